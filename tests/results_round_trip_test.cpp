// `history export` of a long history, rewritten as each family of results file a player meets
// (other encodings and languages, pasted pages, workbooks, web pages, JSON), read through the one
// door the program and the companion use and merged onto its first 208 draws, gives back the
// same file.
#include "results_file.h"

#include "draw_calendar.h"
#include "history_csv.h"
#include "test_date_order_words.h"
#include "workbook_writer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Must stay at or above ringSize, because the test starts its history from the first ringSize
// draws and expects the other drawCount - ringSize to be appended.
constexpr int drawCount = 2000;

// Pads to at least two digits, so 7 gives "07" and 12 stays "12"; a value of 100 or more would
// keep all its digits.
std::string Two(unsigned value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Day, Month and Year take a draw's zero-based place in the archive, not the draw number printed
// in some families, which is index + 1.
unsigned Day(int index)
{
    return static_cast<unsigned>(DrawDate(index).date.day());
}
unsigned Month(int index)
{
    return static_cast<unsigned>(DrawDate(index).date.month());
}
int Year(int index)
{
    return static_cast<int>(DrawDate(index).date.year());
}

// The separator goes only between numbers, never after the fifth, so callers add their own before
// a further column. With " - " and padding, 3 and 11 come out as "03 - 11".
std::string Joined(const Draw& draw, const char* between, bool padded = false)
{
    std::string text;
    for (std::size_t place = 0; place < 5; ++place) {
        if (place > 0)
            text += between;
        text += padded ? Two(draw.numbers[place]) : std::to_string(draw.numbers[place]);
    }
    return text;
}

// Written out here rather than taken from the locale data the reader uses, so that the test
// does not agree with the reader by construction.
constexpr std::array<const char*, 7> germanDays { "Sonntag", "Montag", "Dienstag", "Mittwoch",
    "Donnerstag", "Freitag", "Samstag" };
// The empty entry at 0 lets the month number 1 to 12 index the table directly. The day tables have
// no such filler: they start at Sunday, so the weekday used as their index has to count from
// Sunday as 0.
constexpr std::array<const char*, 13> germanMonths { "", "Januar", "Februar", "März", "April",
    "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember" };
constexpr std::array<const char*, 7> frenchDays { "dimanche", "lundi", "mardi", "mercredi", "jeudi",
    "vendredi", "samedi" };
constexpr std::array<const char*, 13> frenchMonths { "", "janvier", "février", "mars", "avril",
    "mai", "juin", "juillet", "août", "septembre", "octobre", "novembre", "décembre" };

using Line = std::function<std::string(int index, const Draw& draw)>;

// Lines of text, one a draw, newest first where asked, between a head and a tail.
std::string Lines(const std::vector<Draw>& draws, const Line& line, bool newestFirst,
    const std::string& head = {}, const std::string& tail = {}, const char* end = "\n")
{
    // Each line is built with its archive index before any reversal, so a draw keeps its own date
    // and number whichever way the file runs. The head and tail are added as given and must bring
    // their own line endings.
    std::vector<std::string> lines;
    for (int index = 0; index < static_cast<int>(draws.size()); ++index)
        lines.push_back(line(index, draws[static_cast<std::size_t>(index)]));
    if (newestFirst)
        std::reverse(lines.begin(), lines.end());
    std::string text = head;
    for (const std::string& each : lines)
        text += each + end;
    return text + tail;
}

// The input has to be UTF-8, since QString::fromStdString decodes it as such. Every character must
// also exist in the target encoding, which matters for Latin1: it holds the French accented
// letters but has no euro sign.
QByteArray Encoded(const std::string& utf8, QStringConverter::Encoding encoding, bool mark)
{
    QStringEncoder encoder(
        encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    // encode() hands back a proxy that does its work when converted to QByteArray. The return
    // statement makes that conversion while the encoder and the temporary string are still alive,
    // so the proxy should not be kept in an auto variable.
    return encoder.encode(QString::fromStdString(utf8));
}

// Copies by length rather than up to a terminating zero, which the workbooks need because their
// bytes can include zeros.
QByteArray Bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// Builds the sheet shared by the workbook families: an optional one-cell title, a header, then the
// draws from newest to oldest.
WorkbookRows SheetRows(const std::vector<Draw>& draws, bool withTitle)
{
    WorkbookRows rows;
    if (withTitle)
        rows.push_back({ TextCell("Results since 1993") });
    rows.push_back(
        { TextCell("Draw Date"), TextCell("Ball 1"), TextCell("Ball 2"), TextCell("Ball 3"),
            TextCell("Ball 4"), TextCell("Ball 5"), TextCell("Bonus Ball"), TextCell("Jackpot") });
    for (int index = static_cast<int>(draws.size()) - 1; index >= 0; --index) {
        const Draw& draw = draws[static_cast<std::size_t>(index)];
        std::vector<WorkbookCell> row { DateCell(IsoDrawDate(index)) };
        for (const std::uint8_t number : draw.numbers)
            row.push_back(NumberCell(number));
        // The bonus cycles through 1 to 35, so it looks like a sixth drawn number and may even
        // repeat one of the five. Index 1999 gives 1999 % 35 + 1 = 5, and a jackpot of
        // 3,467,765.50 in the next cell.
        row.push_back(NumberCell(index % 35 + 1));
        row.push_back(MoneyCell(1'000'000 + index * 1234.5));
        rows.push_back(std::move(row));
    }
    return rows;
}

// One way of writing the same draws. The name labels a failure in the test output, and the
// function receives the draws oldest first and returns the finished file's bytes.
struct Family {
    const char* name;
    std::function<QByteArray(const std::vector<Draw>&)> file;
};

TEST(ResultsRoundTrip, EveryFamilyOfALongExportMergesBackToTheSameFile)
{
    // The fixed seed makes runs repeatable with one standard library. std::shuffle may differ
    // between libraries, so no expectation below relies on particular numbers.
    std::mt19937 random(2027);
    std::vector<Draw> archive;
    std::vector<std::uint8_t> numbers(35);
    for (int number = 1; number <= 35; ++number)
        numbers[static_cast<std::size_t>(number - 1)] = static_cast<std::uint8_t>(number);
    for (int index = 0; index < drawCount; ++index) {
        // Taking the first five of a shuffled pool of 1 to 35 guarantees five different numbers in
        // range. The pool need not be put back in order between draws.
        std::shuffle(numbers.begin(), numbers.end(), random);
        archive.push_back(
            SortedDraw(Draw { { numbers[0], numbers[1], numbers[2], numbers[3], numbers[4] } }));
    }
    const std::string exported = FormatHistoryCsv(*DrawHistory::FromArchive(archive));
    // The families are made from what export wrote, read back.
    const HistoryParseResult reread = ParseHistoryCsv(exported);
    // Stops the test here if the export cannot be read back, before the history is dereferenced.
    // The draws reference below points into reread, which therefore has to outlive the loop over
    // the families.
    ASSERT_TRUE(reread.history);
    const std::vector<Draw>& draws = reread.history->Archive();
    const DrawHistory first208
        = *DrawHistory::FromArchive({ draws.begin(), draws.begin() + ringSize });

    // Apart from the date and the five numbers, the columns here (draw numbers, bonus balls,
    // jackpots, times) are distractions: a reader that took one of them for a drawn number would
    // spoil the final comparison.
    const Family families[] = {
        { "UTF-16LE with a byte-order mark, German, weekdays and money",
            [](const std::vector<Draw>& all) {
                const std::string text = Lines(
                    all,
                    [](int index, const Draw& draw) {
                        // Semicolons separate the fields, so the comma after the weekday and the
                        // one in the money amount need no quoting. The draw number before the date
                        // and the Superzahl of 0 to 9 after the numbers are both small integers
                        // that must not be mistaken for drawn ones.
                        return std::to_string(index + 1) + ";"
                            + germanDays[static_cast<std::size_t>(DrawDate(index).weekday)] + ", "
                            + std::to_string(Day(index)) + ". " + germanMonths[Month(index)] + " "
                            + std::to_string(Year(index)) + ";" + Joined(draw, ";") + ";"
                            + std::to_string(index % 10) + ";1.234.567,00\u00A0€";
                    },
                    true,
                    "Ziehung Nr.;Datum;Zahl 1;Zahl 2;Zahl 3;Zahl 4;Zahl 5;Superzahl;Jackpot\r\n",
                    {}, "\r\n");
                return Encoded(text, QStringConverter::Utf16LE, true);
            } },
        { "UTF-16BE without a mark, ISO dates with times",
            [](const std::vector<Draw>& all) {
                // Nothing outside the bytes names the encoding. Without a mark, the byte order
                // shows only in the pattern of the text, where each of these ASCII characters has
                // its zero byte first.
                return Encoded(Lines(
                                   all,
                                   [](int index, const Draw& draw) {
                                       return IsoDrawDate(index) + "T00:00:00.000,"
                                           + Joined(draw, ",");
                                   },
                                   false, "Draw Date,N1,N2,N3,N4,N5\n"),
                    QStringConverter::Utf16BE, false);
            } },
        { "Windows-1252, French weekdays and months",
            [](const std::vector<Draw>& all) {
                return Encoded(Lines(
                                   all,
                                   [](int index, const Draw& draw) {
                                       // The std::string wrapper is needed because two plain
                                       // character pointers cannot be added. Latin1 can stand in
                                       // for Windows-1252 here because the two differ only in
                                       // bytes 0x80 to 0x9F, and letters such as é lie above that
                                       // range.
                                       return std::string(frenchDays[static_cast<std::size_t>(
                                                  DrawDate(index).weekday)])
                                           + " " + std::to_string(Day(index)) + " "
                                           + frenchMonths[Month(index)] + " "
                                           + std::to_string(Year(index)) + "\t" + Joined(draw, "\t")
                                           + "\t" + "7";
                                   },
                                   true,
                                   "Date du tirage\tBoule 1\tBoule 2\tBoule 3\tBoule 4\tBoule 5\t"
                                   "Numéro complémentaire\n"),
                    QStringConverter::Latin1, false);
            } },
        { "a page copied from a browser: title, two-digit years, bonus after +, notices",
            [](const std::vector<Draw>& all) {
                return Bytes(Lines(
                    all,
                    [](int index, const Draw& draw) {
                        // 4 March 2005 becomes "3/4/05", which alone could also be 3 April, so the
                        // order has to be worked out from more than one such line. The bonus runs
                        // from 01 to 20: day 19 gives 20, day 20 gives 01 and day 31 gives 12.
                        return std::to_string(Month(index)) + "/" + std::to_string(Day(index)) + "/"
                            + Two(static_cast<unsigned>(Year(index) % 100)) + "\u00A0\u00A0"
                            + Joined(draw, " - ", true) + " + " + Two(Day(index) % 20 + 1);
                    },
                    true, "Past results\n\nDate\tNumbers\n", "\nPage 1 of 1\n© 2027 Results\n"));
            } },
        { "an .xlsx workbook, dates as serial numbers, a title row and a second sheet",
            [](const std::vector<Draw>& all) {
                // The draws are on the second sheet, behind one that holds a single line of text,
                // so reading only the first sheet would find none.
                return Bytes(
                    XlsxOfSheets({ { "Notes", { { TextCell("Copied from the results page") } } },
                                     { "Draws", SheetRows(all, true) } },
                        {}));
            } },
        { "an .xlsx workbook in the 1904 date system, inline strings",
            [](const std::vector<Draw>& all) {
                WorkbookOptions options;
                // Serial numbers in this system count from 1904 instead of 1900, so the same date
                // has a serial 1,462 lower. Ignoring the workbook's setting would move every draw
                // by about four years.
                options.date1904 = true;
                // Puts each text in its own cell instead of a table shared by the workbook, so the
                // headers have to be read by a different route than in the previous family.
                options.sharedStrings = false;
                return Bytes(XlsxOf(SheetRows(all, false), options));
            } },
        { "an .ods workbook padded as office programs pad it",
            [](const std::vector<Draw>& all) { return Bytes(OdsOf(SheetRows(all, true))); } },
        { "a saved web page, one number a cell under a spanning header",
            [](const std::vector<Draw>& all) {
                return Bytes(Lines(
                    all,
                    [](int index, const Draw& draw) {
                        // Each row has seven cells: a date, five numbers and a jackpot. The header
                        // has only three, and its middle cell spans five columns, so header and
                        // data line up only if the span is counted. The script in the page head
                        // also contains cell markup that is not part of the table.
                        std::string row = "<tr><td>" + std::to_string(Day(index)) + "."
                            + std::to_string(Month(index)) + "." + std::to_string(Year(index))
                            + "</td>";
                        for (const std::uint8_t number : draw.numbers)
                            row += "<td>" + Two(number) + "</td>";
                        return row + "<td>$1,000,000</td></tr>";
                    },
                    true,
                    "<!DOCTYPE html><html><head><title>Results</title><script>var x = "
                    "'<td>1</td>';</script></head><body><h1>Past results</h1><table><thead><tr>"
                    "<th>Date</th><th colspan=\"5\">Winning Numbers</th><th>Jackpot</th></tr>"
                    "</thead><tbody>\n",
                    "</tbody></table><p>Page 1 of 1</p></body></html>\n"));
            } },
        { "a JSON export, an object holding the records",
            [](const std::vector<Draw>& all) {
                std::string text = "{\"count\": " + std::to_string(all.size()) + ", \"draws\": [";
                for (int index = 0; index < static_cast<int>(all.size()); ++index) {
                    // The comma goes before every record but the first, because JSON allows none
                    // after the last. The records run oldest first.
                    if (index > 0)
                        text += ",\n";
                    // The five numbers share one string, such as "03 11 19 24 30", while the bonus
                    // is a quoted "07" and the jackpot a bare number with a fraction.
                    text += "{\"drawNumber\": " + std::to_string(index + 1) + ", \"drawDate\": \""
                        + IsoDrawDate(index) + "T00:00:00.000\", \"winningNumbers\": \""
                        + Joined(all[static_cast<std::size_t>(index)], " ", true)
                        + "\", \"megaBall\": \"07\", \"jackpot\": 1234567.5}";
                }
                return Bytes(text + "]}\n");
            } },
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        // Every family gets the same name, with no extension, and automatic date order, so the
        // format, encoding and order of day and month must all come from the content.
        const ResultsFile file
            = ReadResultsOfBytes(QStringLiteral("F"), family.file(draws), { DateOrder::Auto });
        const ResultsFilePlan planned = PlanMergeOfFile(first208, file, false, testWords);
        // A failed assertion leaves the whole test, so the families after it are not tried. The
        // problem text is cut to 400 characters to keep the message readable.
        ASSERT_EQ(planned.plan.refusal, MergeRefusal::None)
            << planned.problem.left(400).toStdString();
        // With 208 draws in the starting history, 208 must be recognised as already present and
        // 1,792 added; a draw lost, doubled or misdated would upset these counts or the text
        // compared below.
        EXPECT_EQ(planned.plan.same, ringSize);
        EXPECT_EQ(planned.plan.appended, drawCount - ringSize);
        ASSERT_TRUE(planned.plan.merged);
        // Comparing the whole exported text checks every draw at once, including those the counts
        // alone would pass with a wrong number.
        EXPECT_EQ(FormatHistoryCsv(*planned.plan.merged), exported);
    }
}

} // namespace
