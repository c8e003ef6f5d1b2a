#include "canvas.h"
#include "format_number.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class CanvasTest : public testing::Test {
protected:
    void SetUp() override { image.fill(ToQRgb(LightGray)); }

    QRgb At(int x, int y) const { return image.pixel(x, y); }
    // True when every pixel of the rectangle (right and bottom exclusive) is `colour`.
    bool AllOf(PixelRect area, Colour colour) const
    {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (At(x, y) != ToQRgb(colour))
                    return false;
            }
        }
        return true;
    }
    bool AnyOf(PixelRect area, Colour colour) const
    {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (At(x, y) == ToQRgb(colour))
                    return true;
            }
        }
        return false;
    }

    QImage image { 64, 48, QImage::Format_RGB32 };
    Canvas canvas { image };
};

TEST_F(CanvasTest, WidthOneLineLeavesItsEndPointUntouched)
{
    DrawLine(canvas, 5, 10, 5, 11, PenStyle::Solid, 1, Black);
    EXPECT_EQ(At(5, 10), ToQRgb(Black));
    EXPECT_EQ(At(5, 11), ToQRgb(LightGray));

    DrawLine(canvas, 10, 20, 14, 20, PenStyle::Solid, 1, Red); // horizontal
    EXPECT_TRUE(AllOf({ 10, 20, 14, 21 }, Red));
    EXPECT_EQ(At(14, 20), ToQRgb(LightGray));

    DrawLine(canvas, 30, 30, 20, 25, PenStyle::Solid, 1, Blue); // diagonal, drawn backwards
    EXPECT_EQ(At(30, 30), ToQRgb(Blue));
    EXPECT_EQ(At(20, 25), ToQRgb(LightGray));

    DrawLine(canvas, 40, 40, 40, 40, PenStyle::Solid, 1, Blue); // a point: nothing
    EXPECT_EQ(At(40, 40), ToQRgb(LightGray));
}

TEST_F(CanvasTest, WiderLinesAreCentredAndCoverBothEnds)
{
    DrawLine(canvas, 10, 5, 10, 8, PenStyle::Solid, 3, Purple);
    EXPECT_TRUE(AllOf({ 9, 5, 12, 9 }, Purple));
    EXPECT_FALSE(AnyOf({ 8, 4, 9, 10 }, Purple));
    EXPECT_FALSE(AnyOf({ 12, 4, 13, 10 }, Purple));
    EXPECT_FALSE(AnyOf({ 9, 4, 12, 5 }, Purple));
    EXPECT_FALSE(AnyOf({ 9, 9, 12, 10 }, Purple));

    DrawLine(canvas, 20, 30, 26, 30, PenStyle::Solid, 2, Green); // the extra pixel goes before
    EXPECT_TRUE(AllOf({ 20, 29, 27, 31 }, Green));
    EXPECT_FALSE(AnyOf({ 20, 31, 27, 32 }, Green));

    // A diagonal wide line is a run of `width` pixels at every step across its direction.
    DrawLine(canvas, 40, 10, 50, 20, PenStyle::Solid, 3, Navy);
    EXPECT_TRUE(AllOf({ 44, 15, 47, 16 }, Navy));
    EXPECT_EQ(At(50, 20), ToQRgb(Navy));
}

TEST_F(CanvasTest, DottedLineFillsItsGapsWithTheTextBackground)
{
    DrawLine(canvas, 0, 5, 30, 5, PenStyle::Solid, 1, Black);
    DrawLine(canvas, 0, 5, 30, 5, PenStyle::Dotted, 1, Magenta);
    EXPECT_FALSE(AnyOf({ 0, 5, 30, 6 }, Black));
    EXPECT_TRUE(AnyOf({ 0, 5, 30, 6 }, Magenta));
    EXPECT_TRUE(AnyOf({ 0, 5, 30, 6 }, LightGray));
    EXPECT_EQ(At(0, 5), ToQRgb(Magenta)); // a dotted line starts with a dot
}

TEST_F(CanvasTest, FrameBoxDrawsTheOutlineOnlyAndLightGrayErasesIt)
{
    image.fill(ToQRgb(Black));
    FrameBox(canvas, 10, 10, 30, 20, 3, Red);
    EXPECT_TRUE(AllOf({ 9, 9, 32, 12 }, Red)); // top edge, corners included
    EXPECT_TRUE(AllOf({ 29, 9, 32, 22 }, Red)); // right edge
    EXPECT_TRUE(AllOf({ 12, 12, 29, 19 }, Black)); // inside untouched
    EXPECT_EQ(At(8, 15), ToQRgb(Black));
    EXPECT_EQ(At(32, 15), ToQRgb(Black));

    FrameBox(canvas, 10, 10, 30, 20, 3, LightGray);
    EXPECT_FALSE(AnyOf({ 0, 0, 64, 48 }, Red));

    FrameBox(canvas, 40, 30, 45, 35, 1, Blue); // width 1: both corners included
    EXPECT_EQ(At(40, 30), ToQRgb(Blue));
    EXPECT_EQ(At(45, 35), ToQRgb(Blue));
    EXPECT_EQ(At(46, 35), ToQRgb(Black));
}

TEST_F(CanvasTest, FillBoxSpansToOneLessThanRightAndBottom)
{
    image.fill(ToQRgb(Black));
    FillBox(canvas, 2, 2, 10, 12, 1, Red);
    EXPECT_EQ(At(2, 2), ToQRgb(Red));
    EXPECT_EQ(At(9, 11), ToQRgb(Red));
    EXPECT_EQ(At(10, 5), ToQRgb(Black));
    EXPECT_EQ(At(5, 12), ToQRgb(Black));
    EXPECT_TRUE(AllOf({ 3, 3, 9, 11 }, LightGray));

    // The frame of every view: a width-3 border centred on (1, 1)-(636, 438).
    QImage client(clientWidth, clientHeight, QImage::Format_RGB32);
    client.fill(ToQRgb(Black));
    Canvas whole(client);
    FillBox(whole, 1, 1, 637, 439, 3, Red);
    EXPECT_EQ(client.pixel(0, 0), ToQRgb(Red));
    EXPECT_EQ(client.pixel(2, 2), ToQRgb(Red));
    EXPECT_EQ(client.pixel(3, 3), ToQRgb(LightGray));
    EXPECT_EQ(client.pixel(634, 436), ToQRgb(LightGray));
    EXPECT_EQ(client.pixel(635, 437), ToQRgb(Red));
    EXPECT_EQ(client.pixel(637, 439), ToQRgb(Red));
    EXPECT_EQ(client.pixel(638, 200), ToQRgb(Black));
}

TEST_F(CanvasTest, DrawingStaysInsideTheClip)
{
    Canvas clipped(image, { 10, 10, 20, 20 });
    FillBox(clipped, 0, 0, 64, 48, 3, Red);
    DrawLine(clipped, 0, 15, 63, 15, PenStyle::Solid, 5, Blue);
    DrawText(clipped, 5, 5, "8888", 4);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
            if (!inside) {
                ASSERT_EQ(At(x, y), ToQRgb(LightGray)) << x << "," << y;
            }
        }
    }
    // Far outside the image: clipped away, not written out of bounds.
    DrawLine(canvas, -100, -100, 1000, 1000, PenStyle::Solid, 3, Blue);
    FillBox(canvas, -50, -50, 5000, 5000, 5, Red);
}

TEST_F(CanvasTest, TextIsOpaqueAndBlanksEraseEarlierDigits)
{
    SetTextColour(canvas, Black);
    const int digit = TextWidth("0", 1);
    const int line = TextLineHeight();
    DrawText(canvas, 4, 4, "17", 2);
    EXPECT_TRUE(AnyOf({ 4, 4, 4 + digit, 4 + line }, Black));

    DrawText(canvas, 4, 4, " 7", 2);
    EXPECT_TRUE(AllOf({ 4, 4, 4 + digit, 4 + line }, LightGray)); // the tens digit is gone

    // The units cell is exactly what "7" alone draws.
    QImage alone(64, 48, QImage::Format_RGB32);
    alone.fill(ToQRgb(LightGray));
    Canvas aloneCanvas(alone);
    DrawText(aloneCanvas, 4 + digit, 4, "7", 1);
    EXPECT_EQ(image.copy(4 + digit, 4, digit, line), alone.copy(4 + digit, 4, digit, line));

    // Text is drawn on its background even over another colour.
    image.fill(ToQRgb(Blue));
    SetTextColour(canvas, Yellow);
    DrawText(canvas, 0, 0, "  ", 2);
    EXPECT_TRUE(AllOf({ 0, 0, 2 * digit, line }, LightGray));
}

TEST_F(CanvasTest, CountCutsTheTextAndItsWidth)
{
    SetTextColour(canvas, Black);
    DrawText(canvas, 0, 0, FormatNumber(208, 2), 2);
    QImage twenty(64, 48, QImage::Format_RGB32);
    twenty.fill(ToQRgb(LightGray));
    Canvas twentyCanvas(twenty);
    DrawText(twentyCanvas, 0, 0, "20", 2);
    EXPECT_EQ(image, twenty);
    EXPECT_EQ(TextWidth("208", 2), TextWidth("20", 2));
}

TEST(CanvasFont, FitsTheLayoutsOfTheViews)
{
    const int digit = TextWidth("0", 1);
    for (const char* character : { "1", "2", "3", "4", "5", "6", "7", "8", "9", " " })
        EXPECT_EQ(TextWidth(character, 1), digit) << '"' << character << '"';
    EXPECT_GE(digit, 6);
    EXPECT_LE(digit, 8);
    EXPECT_LE(TextLineHeight(), 15);
    EXPECT_GE(TextLineHeight(), 12);
}

TEST(CanvasFont, DrawsOnlyPaletteColours)
{
    QImage image(clientWidth, 40, QImage::Format_RGB32);
    image.fill(ToQRgb(Navy));
    Canvas canvas(image);
    SetTextColour(canvas, Orange);
    const std::string all = "The quick brown fox jumps over the lazy dog 0123456789 ,.'()-%";
    DrawText(canvas, 0, 0, all, static_cast<int>(all.size()));
    bool sawOrange = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_TRUE(IsPaletteColour(image.pixel(x, y)));
            sawOrange = sawOrange || image.pixel(x, y) == ToQRgb(Orange);
        }
    }
    EXPECT_TRUE(sawOrange);
}

TEST_F(CanvasTest, BlitLogoCopiesAtNaturalSize)
{
    QImage logo(6, 4, QImage::Format_RGB32);
    logo.fill(qRgb(1, 2, 3));
    BlitLogo(canvas, 60, 2, logo); // partly past the right edge
    EXPECT_EQ(At(60, 2), qRgb(1, 2, 3));
    EXPECT_EQ(At(63, 5), qRgb(1, 2, 3));
    EXPECT_EQ(At(59, 2), ToQRgb(LightGray));
    EXPECT_EQ(At(60, 6), ToQRgb(LightGray));
}

TEST_F(CanvasTest, DottedLinesAlternateFromTheirStartInEveryDirection)
{
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        { 3, 5, 40, 5 }, // rightwards
        { 40, 9, 3, 9 }, // leftwards
        { 7, 2, 7, 41 }, // downwards
        { 11, 41, 11, 2 }, // upwards
        { 50, 20, 51, 20 }, // one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")");
        image.fill(ToQRgb(Black));
        canvas.textBackground = Cyan;
        DrawLine(canvas, c.x1, c.y1, c.x2, c.y2, PenStyle::Dotted, 1, Magenta);
        const int stepX = c.x2 > c.x1 ? 1 : c.x2 < c.x1 ? -1 : 0;
        const int stepY = c.y2 > c.y1 ? 1 : c.y2 < c.y1 ? -1 : 0;
        const int length = std::abs(c.x2 - c.x1) + std::abs(c.y2 - c.y1);
        QImage expected(image.size(), QImage::Format_RGB32);
        expected.fill(ToQRgb(Black));
        for (int k = 0; k < length; ++k) // the end point is left out
            expected.setPixel(
                c.x1 + k * stepX, c.y1 + k * stepY, ToQRgb(k % 2 == 0 ? Magenta : Cyan));
        EXPECT_EQ(image, expected);
    }
}

// The clip only cuts: what a primitive draws inside it is what it draws without a clip, and
// nothing outside it changes, wherever the clip's edges cut through lines, dots, glyphs and
// wide areas.
TEST(CanvasClip, ClippedDrawingIsTheWholeDrawingCutToTheClip)
{
    struct Primitive {
        const char* name;
        void (*draw)(Canvas& canvas);
    };
    const Primitive primitives[] = {
        { "wide FillBox", [](Canvas& c) { FillBox(c, 4, 3, 190, 55, 3, Red); } },
        { "FrameBox", [](Canvas& c) { FrameBox(c, 150, 50, 20, 6, 5, Blue); } },
        { "text",
            [](Canvas& c) {
                SetTextColour(c, Navy);
                c.textBackground = Yellow;
                DrawText(c, 9, 21, "Wednesday  August 27, 2025 %@W", 30);
            } },
        { "text cut by its count", [](Canvas& c) { DrawText(c, -3, -4, "M8g#Q", 4); } },
        { "dotted rightwards",
            [](Canvas& c) { DrawLine(c, 2, 30, 197, 30, PenStyle::Dotted, 1, Red); } },
        { "dotted leftwards",
            [](Canvas& c) { DrawLine(c, 197, 31, 2, 31, PenStyle::Dotted, 1, Red); } },
        { "dotted downwards",
            [](Canvas& c) { DrawLine(c, 33, 0, 33, 59, PenStyle::Dotted, 1, Red); } },
        { "dotted upwards",
            [](Canvas& c) { DrawLine(c, 34, 59, 34, 0, PenStyle::Dotted, 1, Red); } },
        { "wide diagonal",
            [](Canvas& c) { DrawLine(c, 5, 55, 180, 8, PenStyle::Solid, 3, Lime); } },
    };
    const PixelRect clips[] = {
        { 0, 0, 200, 60 }, { 13, 24, 101, 33 }, // through glyphs, both dotted rows and the frame
        { 34, 0, 35, 60 }, // one column
        { 0, 31, 200, 32 }, // one row
        { 120, 10, 300, 90 }, // past the image
    };
    for (const Primitive& primitive : primitives) {
        QImage whole(200, 60, QImage::Format_RGB32);
        whole.fill(ToQRgb(Black));
        Canvas wholeCanvas(whole);
        primitive.draw(wholeCanvas);
        for (const PixelRect& clip : clips) {
            SCOPED_TRACE(testing::Message() << primitive.name << " clipped to " << clip.left << ","
                                            << clip.top << "-" << clip.right << "," << clip.bottom);
            QImage image(200, 60, QImage::Format_RGB32);
            image.fill(ToQRgb(Black));
            Canvas clipped(image, clip);
            primitive.draw(clipped);
            QImage expected(200, 60, QImage::Format_RGB32);
            expected.fill(ToQRgb(Black));
            for (int y = std::max(clip.top, 0); y < std::min(clip.bottom, 60); ++y) {
                for (int x = std::max(clip.left, 0); x < std::min(clip.right, 200); ++x)
                    expected.setPixel(x, y, whole.pixel(x, y));
            }
            EXPECT_EQ(image, expected);
        }
    }
}

TEST(FormatNumber, RightAlignsInItsField)
{
    struct Case {
        int value;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        { 7, 2, " 7" },
        { 35, 2, "35" },
        { 20, 3, " 20" },
        { 5, 0, "5" }, // width 0 adds no blanks
        { 208, 2, "208" }, // the field is exceeded, not cut
        { -4, 3, " -4" }, // the minus sign counts toward the width
        { 0, 2, " 0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in width " << c.width);
        EXPECT_EQ(FormatNumber(c.value, c.width), c.expected);
    }
}

} // namespace

namespace {

// The tightest text of the views: the entry window's first hint line at x = 373 must end before
// the hint box's border at x = 628.
TEST(CanvasFont, TheTightestTextFitsItsBox)
{
    const std::string hint = "Use  Left Mouse Button  to  Select  or";
    EXPECT_LT(373 + TextWidth(hint, static_cast<int>(hint.size())), 628);
}

} // namespace
