/*
 * Checks the text form of a draw history both ways: reading text into a DrawHistory or into errors
 * with line numbers, and writing a history back as text. Most inputs grow from one fixture of 210
 * draws that depends only on the draw index; its lines are joined into a file, and a single line
 * can be swapped to make a fault. The same draws are also built as a history without the parser,
 * so reading and writing are compared with a separate result. The fixture has to keep at least 208
 * draws, or its files would be refused as too short.
 */
#include "history_csv.h"

#include "draw_calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

// The five numbers of draw `index` in the small fixture files: ascending and valid, and
// different from one draw to the next.
std::array<int, 5> FixtureNumbers(int index)
{
    // The shift runs from 0 to 6, so each number stays in its own band of seven: 1 to 7, 8 to 14,
    // up to 29 to 35. That keeps the five distinct and the last at most 35. Index 9 has shift 2
    // and gives 3, 10, 17, 24, 31, the same as index 2.
    const int shift = index % 7;
    return { 1 + shift, 8 + shift, 15 + shift, 22 + shift, 29 + shift };
}

// The index counts from 0 but the draw number in the file from 1, so index 0 gives
// 1,1993-04-17,1,8,15,22,29. RefusedFiles spells out such lines, so a change to the numbers here
// has to be carried over there.
std::string DrawLine(int index)
{
    const std::array<int, 5> n = FixtureNumbers(index);
    std::string line = std::to_string(index + 1) + "," + IsoDrawDate(index);
    for (const int number : n)
        line += "," + std::to_string(number);
    return line;
}

// The lines of a history file of `draws` draws, header first, without line ends.
std::vector<std::string> FixtureLines(int draws)
{
    std::vector<std::string> lines { std::string(historyHeader) };
    for (int index = 0; index < draws; ++index)
        lines.push_back(DrawLine(index));
    return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& lineEnd = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

// A 210-draw file with line `lineNumber` (1-based, the header is line 1) replaced by `text`.
std::string WithLine(int lineNumber, const std::string& text)
{
    // The call to at() throws if lineNumber is outside 1 to 211. The replacement may hold a line
    // break of its own, which moves the later lines down by one; the case with a blank line
    // between draws relies on that.
    std::vector<std::string> lines = FixtureLines(210);
    lines.at(lineNumber - 1) = text;
    return Join(lines);
}

// Converts the fixture straight into draws, oldest first, with no text in between. The dereference
// at the end counts on FromArchive accepting these 210 draws, so FixtureNumbers must stay valid.
DrawHistory FixtureHistory()
{
    std::vector<Draw> archive;
    for (int index = 0; index < 210; ++index) {
        const std::array<int, 5> n = FixtureNumbers(index);
        Draw draw;
        for (int place = 0; place < 5; ++place)
            draw.numbers[place] = static_cast<std::uint8_t>(n[place]);
        archive.push_back(draw);
    }
    return *DrawHistory::FromArchive(archive);
}

// One broken file and the single error it must give. The field what only labels the failure
// output; line counts from 1, and message is compared in full, so rewording a parser message means
// changing it here too.
struct RefusedFile {
    const char* what;
    std::string text;
    int line;
    std::string message;
};

std::vector<RefusedFile> RefusedFiles()
{
    const std::string header(historyHeader);
    std::vector<std::string> withoutHeader = FixtureLines(210);
    withoutHeader.erase(withoutHeader.begin());
    // Line 4 holds draw 3 of Saturday May 1, 1993: 3,1993-05-01,3,10,17,24,31.
    return {
        { "empty file", "", 1, "the file is empty; its first line must be " + header },
        { "header cut short", WithLine(1, "draw,date,n1,n2,n3,n4"), 1,
            "the first line must be " + header + ", not \"draw,date,n1,n2,n3,n4\"" },
        { "header in capitals", WithLine(1, "Draw,Date,N1,N2,N3,N4,N5"), 1,
            "the first line must be " + header + ", not \"Draw,Date,N1,N2,N3,N4,N5\"" },
        { "no header", Join(withoutHeader), 1,
            "the first line must be " + header + ", not \"1,1993-04-17,1,8,15,22,29\"" },
        { "header with a trailing space", WithLine(1, header + " "), 1,
            "the first line must be " + header + ", not \"" + header + " \"" },
        { "draw number skipped", WithLine(4, "4,1993-05-01,3,10,17,24,31"), 4,
            "draw number 4 is out of sequence (expected 3)" },
        { "draw number missing", WithLine(4, ",1993-05-01,3,10,17,24,31"), 4,
            "the draw number is missing" },
        { "draw number with a space", WithLine(4, " 3,1993-05-01,3,10,17,24,31"), 4,
            "stray text in the draw number: \" 3\"" },
        { "draw number with a sign", WithLine(4, "+3,1993-05-01,3,10,17,24,31"), 4,
            "stray text in the draw number: \"+3\"" },
        { "tabs for commas", WithLine(4, "3\t1993-05-01\t3\t10\t17\t24\t31"), 4,
            "stray text in the draw number: "
            "\"3\\x091993-05-01\\x093\\x0910\\x0917\\x0924\\x0931\"" },
        { "long stray text", WithLine(4, std::string(100, 'x')), 4,
            "stray text in the draw number: \"" + std::string(40, 'x') + "...\"" },
        { "byte order mark inside the file",
            WithLine(4,
                "\xEF\xBB\xBF"
                "3,1993-05-01,3,10,17,24,31"),
            4, "stray text in the draw number: \"\\xEF\\xBB\\xBF3\"" },
        { "date a day late", WithLine(4, "3,1993-05-02,3,10,17,24,31"), 4,
            "date 1993-05-02 is not the date of draw 3 (expected 1993-05-01)" },
        { "date of the next draw", WithLine(4, "3,1993-05-08,3,10,17,24,31"), 4,
            "date 1993-05-08 is not the date of draw 3 (expected 1993-05-01)" },
        { "date in another form", WithLine(4, "3,05/01/1993,3,10,17,24,31"), 4,
            "stray text in the date: \"05/01/1993\" (expected 1993-05-01)" },
        { "date missing", WithLine(4, "3,,3,10,17,24,31"), 4,
            "the date is missing (expected 1993-05-01)" },
        { "only a draw number", WithLine(4, "3"), 4, "the date is missing (expected 1993-05-01)" },
        { "number 36", WithLine(4, "3,1993-05-01,3,10,17,24,36"), 4,
            "number 36 is outside 1 to 35" },
        { "number 0", WithLine(4, "3,1993-05-01,0,10,17,24,31"), 4, "number 0 is outside 1 to 35" },
        { "huge number", WithLine(4, "3,1993-05-01,3,10,17,24,99999999999999999999"), 4,
            "number 999999999999... is outside 1 to 35" },
        { "repeated number", WithLine(4, "3,1993-05-01,3,10,17,10,31"), 4,
            "number 10 is repeated" },
        { "repeated in other spelling", WithLine(4, "3,1993-05-01,3,10,17,010,31"), 4,
            "number 10 is repeated" },
        { "four numbers", WithLine(4, "3,1993-05-01,3,10,17,24"), 4,
            "fewer than five numbers (found 4)" },
        { "no numbers", WithLine(4, "3,1993-05-01"), 4, "fewer than five numbers (found 0)" },
        { "six numbers", WithLine(4, "3,1993-05-01,3,10,17,24,31,35"), 4,
            "more than five numbers (found 6)" },
        { "number missing", WithLine(4, "3,1993-05-01,3,,17,24,31"), 4, "number 2 is missing" },
        { "space before a number", WithLine(4, "3,1993-05-01, 3,10,17,24,31"), 4,
            "stray text in number 1: \" 3\"" },
        { "signed number", WithLine(4, "3,1993-05-01,3,-10,17,24,31"), 4,
            "stray text in number 2: \"-10\"" },
        { "letter for a digit", WithLine(4, "3,1993-05-01,3,10,17,24,3l"), 4,
            "stray text in number 5: \"3l\"" },
        { "space at the line end", WithLine(4, "3,1993-05-01,3,10,17,24,31 "), 4,
            "stray text in number 5: \"31 \"" },
        { "carriage return inside a line", WithLine(4, "3,1993-05-01,3,10\r,17,24,31"), 4,
            "stray text in number 2: \"10\\x0D\"" },
        { "trailing comma", WithLine(4, "3,1993-05-01,3,10,17,24,31,"), 4,
            "stray text after the fifth number: \"\"" },
        { "extra field", WithLine(4, "3,1993-05-01,3,10,17,24,31,x"), 4,
            "stray text after the fifth number: \"x\"" },
        { "blank line between draws", WithLine(4, "\n3,1993-05-01,3,10,17,24,31"), 4,
            "blank line between draws; blank lines are allowed only at the end of the file" },
        { "header only", header + "\n", 2, "the file holds 0 draws; a history holds at least 208" },
        { "207 draws", Join(FixtureLines(207)), 209,
            "the file holds 207 draws; a history holds at least 208" },
        { "207 draws and blank lines", Join(FixtureLines(207)) + "\n\n", 209,
            "the file holds 207 draws; a history holds at least 208" },
        { "32768 draws", Join(FixtureLines(32768)), 32769,
            "more than 32767 draws; a history holds at most 32767" },
        // Reading stops at the limit rather than checking every line of a huge file.
        { "40000 draws", Join(FixtureLines(40000)), 32769,
            "more than 32767 draws; a history holds at most 32767" },
    };
}

TEST(ParseHistoryCsvTest, RefusesEachFaultAtItsLine)
{
    for (const RefusedFile& file : RefusedFiles()) {
        SCOPED_TRACE(file.what);
        const HistoryParseResult result = ParseHistoryCsv(file.text);
        EXPECT_FALSE(result.history.has_value());
        // One fault gives one error: a wrong line does not throw the lines after it off.
        ASSERT_EQ(result.errors.size(), 1u);
        // The assertion above leaves the test when the count is not one, so errors[0] exists here.
        // The files after that one are then not tried.
        EXPECT_EQ(result.errors[0].line, file.line);
        EXPECT_EQ(result.errors[0].message, file.message);
    }
}

// Every variant holds the same 210 draws in another spelling, so each must give a history equal to
// FixtureHistory and, written out again, the same canonical text.
TEST(ParseHistoryCsvTest, AcceptsEveryWrittenVariant)
{
    const std::vector<std::string> lines = FixtureLines(210);
    std::vector<std::string> reversed = lines;
    std::vector<std::string> zeroPadded = lines;
    for (int index = 0; index < 210; ++index) {
        const std::array<int, 5> n = FixtureNumbers(index);
        std::string prefix = std::to_string(index + 1) + "," + IsoDrawDate(index);
        reversed[index + 1] = prefix;
        // Draw numbers and drawn numbers get zeros, the date does not. Draw 1 becomes
        // 001,1993-04-17,01,08,015,022,029, so a padded number may have three digits.
        zeroPadded[index + 1] = "00" + prefix;
        for (int place = 4; place >= 0; --place)
            reversed[index + 1] += "," + std::to_string(n[place]);
        for (int place = 0; place < 5; ++place)
            zeroPadded[index + 1] += ",0" + std::to_string(n[place]);
    }
    std::string mixedEnds;
    // The header and every second line after it end in CRLF, the others in LF, so the parser
    // cannot settle the line end once from the first line.
    for (std::size_t i = 0; i < lines.size(); ++i)
        mixedEnds += lines[i] + (i % 2 == 0 ? "\r\n" : "\n");
    std::string noFinalLineEnd = Join(lines);
    // Removes one character, which is the whole line end only because Join was called with its
    // default LF.
    noFinalLineEnd.pop_back();

    const struct {
        const char* what;
        std::string text;
    } variants[] = {
        { "as written", Join(lines) },
        { "CRLF line ends", Join(lines, "\r\n") },
        { "mixed line ends", mixedEnds },
        { "no line end after the last draw", noFinalLineEnd },
        { "blank lines at the end", Join(lines) + "\n\n\n" },
        { "CRLF blank lines at the end", Join(lines, "\r\n") + "\r\n\r\n" },
        { "byte order mark", "\xEF\xBB\xBF" + Join(lines) },
        { "numbers in descending order", Join(reversed) },
        { "leading zeros", Join(zeroPadded) },
    };

    const DrawHistory expected = FixtureHistory();
    const std::string canonical = FormatHistoryCsv(expected);
    for (const auto& variant : variants) {
        SCOPED_TRACE(variant.what);
        const HistoryParseResult result = ParseHistoryCsv(variant.text);
        ASSERT_TRUE(result.errors.empty())
            << result.errors[0].line << ": " << result.errors[0].message;
        ASSERT_TRUE(result.history.has_value());
        EXPECT_EQ(*result.history, expected);
        EXPECT_EQ(result.history->CheckInvariants(), "");
        EXPECT_EQ(FormatHistoryCsv(*result.history), canonical);
    }
}

TEST(FormatHistoryCsvTest, WritesHeaderLfAndAscendingNumbers)
{
    const std::string text = FormatHistoryCsv(FixtureHistory());
    EXPECT_EQ(text, Join(FixtureLines(210)));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_TRUE(text.starts_with("draw,date,n1,n2,n3,n4,n5\n1,1993-04-17,1,8,15,22,29\n"));
}

TEST(FormatHistoryCsvTest, LargestHistoryRoundTrips)
{
    std::mt19937 random(1993);
    std::vector<Draw> archive;
    for (int index = 0; index < maxTotalDraws; ++index) {
        std::array<std::uint8_t, 35> pool;
        for (int n = 0; n < 35; ++n)
            pool[n] = static_cast<std::uint8_t>(n + 1);
        std::shuffle(pool.begin(), pool.end(), random);
        Draw draw;
        std::copy_n(pool.begin(), 5, draw.numbers.begin());
        // The archive read back is compared with this one, and reading gives ascending numbers, so
        // the draws must be sorted before they are kept.
        archive.push_back(SortedDraw(draw));
    }
    const DrawHistory history = *DrawHistory::FromArchive(archive);

    const std::string text = FormatHistoryCsv(history);
    const HistoryParseResult result = ParseHistoryCsv(text);
    ASSERT_TRUE(result.errors.empty()) << result.errors[0].line << ": " << result.errors[0].message;
    ASSERT_TRUE(result.history.has_value());
    EXPECT_EQ(result.history->Archive(), archive);
    EXPECT_EQ(FormatHistoryCsv(*result.history), text);
}

TEST(ParseHistoryCsvTest, CollectsErrorsInLineOrderUpToTheLimit)
{
    // Every draw line has a number out of range, and there are other faults among them.
    std::vector<std::string> lines = FixtureLines(210);
    for (std::size_t i = 1; i < lines.size(); ++i)
        lines[i] += "0"; // 30 -> 300 and so on: the last number is out of range
    lines[5] = "5,1993-05-15,x,1,2,3,4";
    const std::string text = Join(lines);

    // Limits 1 and 3 stop before the error on draw 5, 20 includes it, and 500 is more than the 210
    // wrong lines, so there the expected count is 210.
    for (const int maxErrors : { 1, 3, 20, 500 }) {
        SCOPED_TRACE(maxErrors);
        const HistoryParseResult result = ParseHistoryCsv(text, maxErrors);
        EXPECT_FALSE(result.history.has_value());
        const std::size_t expectedCount = std::min(maxErrors, 210);
        ASSERT_EQ(result.errors.size(), expectedCount);
        for (std::size_t i = 0; i < result.errors.size(); ++i)
            EXPECT_EQ(result.errors[i].line, static_cast<int>(i) + 2);
        if (result.errors.size() > 4) {
            EXPECT_EQ(result.errors[4].message, "stray text in number 1: \"x\"");
        }
    }
    EXPECT_EQ(ParseHistoryCsv(text).errors.size(), 20u);
    // A limit below one still reports that the file is wrong.
    EXPECT_EQ(ParseHistoryCsv(text, 0).errors.size(), 1u);
}

} // namespace
