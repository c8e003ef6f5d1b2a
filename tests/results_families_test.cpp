// Results files as players have them, each family read through the same door as the program and
// the companion read them: the bytes, whatever their kind and encoding.
#include "results_file.h"

#include "draw_calendar.h"
#include "history_csv.h"
#include "test_date_order_words.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

namespace {

QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(TG_RESULTS_FILES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

struct Case {
    const char* file;
    DateOrder order;
    MergeRefusal refusal;
    int appended;
    int same;
    std::vector<int> passedOver = {};
    // The start of the first message: "LINE: message" for a bad line, the file's problem else.
    std::string firstError = {};
    std::string kind = {}; // the start of what the file was read as; "" for UTF-8 text
    DateOrderReading dateOrder = DateOrderReading::NotNeeded;
};

// Line numbers first, first + step, ... up to last.
std::vector<int> Every(int first, int last, int step = 1)
{
    std::vector<int> lines;
    for (int line = first; line <= last; line += step)
        lines.push_back(line);
    return lines;
}

// Every family of results file, merged onto the built-in history (newest 1997-02-26); the files
// hold 1997-03-01, 03-05 and 03-08, some also 02-22 and 02-26, which the history has.
TEST(ResultsFamilies, EachFileMergesToTheDrawsItHoldsOrSaysWhyNot)
{
    const auto Auto = DateOrder::Auto;
    const auto None = MergeRefusal::None;
    const auto Bad = MergeRefusal::BadLines;
    const Case cases[] = {
        // Encodings.
        { "encoding_utf16le_bom.txt", Auto, None, 3, 2, {}, {}, "text in UTF-16LE",
            DateOrderReading::ByFile },
        { "encoding_utf16be_no_bom.txt", Auto, None, 3, 2, {}, {}, "text in UTF-16BE",
            DateOrderReading::ByFile },
        { "encoding_windows1252_french.csv", Auto, None, 3, 0, {}, {}, "text in Windows-1252" },
        // Date forms.
        { "dates_with_times.csv", Auto, None, 3, 1, {}, {}, {}, DateOrderReading::BySchedule },
        { "dates_two_digit_years.txt", Auto, None, 3, 1, {}, {}, {}, DateOrderReading::ByFile },
        { "dates_month_name_forms.txt", Auto, None, 3, 1 },
        { "dates_year_first_slashes.txt", Auto, None, 3, 0 },
        { "dates_compact_digits_and_weekday_in_parentheses.txt", Auto, None, 3, 1 },
        // A file of nothing but draws in an unknown form says what is wrong with the first.
        { "dates_in_a_form_not_read.txt", Auto, Bad, 0, 0, {},
            "1: the file holds no draws: line 2 holds numbers, but stray text \"1997-Mar-01\"" },
        // Languages.
        { "language_german.csv", Auto, None, 3, 0 },
        { "language_spanish.csv", Auto, None, 3, 0 },
        { "language_italian_dutch_portuguese.txt", Auto, None, 3, 0 },
        { "language_weekday_wrong.csv", Auto, Bad, 0, 0, {},
            "2: the weekday \"Mittwoch\" does not match 1997-03-01, a Saturday" },
        // Columns.
        { "columns_bonus_money_winners.csv", Auto, None, 3, 0, {}, {}, {},
            DateOrderReading::BySchedule },
        { "columns_bonus_after_plus_and_parentheses.txt", Auto, None, 3, 0 },
        { "columns_numbers_with_slashes.txt", Auto, None, 3, 0 },
        // The set of balls and the machine; the date a prize may be claimed until, a weekday in
        // capitals, the combination again beside the five columns.
        { "columns_ball_set_and_machine.csv", Auto, None, 3, 0 },
        { "columns_draw_and_claim_dates.csv", Auto, None, 3, 0, {}, {}, {},
            DateOrderReading::BySchedule },
        { "lines_as_sentences.txt", Auto, None, 3, 0 },
        { "columns_pipes_wiki_table.txt", Auto, None, 3, 0, { 2 } },
        { "columns_ordinal_headers_italian.csv", Auto, None, 3, 0, {}, {}, {},
            DateOrderReading::BySchedule },
        // The winners of each tier beside the five numbered columns.
        { "columns_winners_per_tier.txt", Auto, None, 3, 0 },
        // A sixth numbered ball: another game, or a column not known.
        { "columns_six_balls.csv", Auto, Bad, 0, 0, {},
            "1: \"Ball 6\" (column 7) numbers a ball past the five" },
        { "columns_numbered_one_to_six.csv", Auto, Bad, 0, 0, {},
            "1: \"6\" (column 7) numbers a ball past the five" },
        // A bonus before the fifth number, and a sign beside no amount: refused, never read as
        // a draw without the number they stand for.
        { "bonus_inside_the_five.txt", Auto, Bad, 0, 0, {},
            "1: bonus \"(7)\" after only 1 of the five numbers" },
        { "bonus_before_the_five.txt", Auto, Bad, 0, 0, {},
            "1: bonus \"(5)\" before the five numbers" },
        { "bonus_before_the_five_csv.csv", Auto, Bad, 0, 0, {},
            "1: bonus \"(5)\" before the five numbers" },
        { "money_sign_beside_no_amount.txt", Auto, Bad, 0, 0, {},
            "1: stray text \"\xE2\x82\xAC\"" },
        // One shape repeated (fuzz seeds too): read or refused by what they hold.
        { "hostile_money_repeated.txt", Auto, Bad, 0, 0, {},
            "1: the file holds no draws: line 1 holds numbers, but no date on the line" },
        { "hostile_sign_and_small_number_repeated.txt", Auto, Bad, 0, 0, {},
            "1: the file holds no draws: line 1 holds numbers, but stray text" },
        { "hostile_long_line.txt", Auto, Bad, 0, 0, {},
            "2: more than 65536 words on the line, far more than a line of results holds" },
        { "hostile_short_lines.txt", Auto, Bad, 0, 0, {}, "1: the file holds no draws" },
        { "hostile_lines_passed_over.txt", Auto, None, 3, 0, Every(4, 4 + 2 * 21845, 2) },
        { "hostile_titles_naming_a_date.txt", Auto, None, 3, 0, Every(1, 2621) },
        // Text that opens like a JSON list but is none: read as text, without tripping RapidJSON.
        { "text_bracketed_title.txt", Auto, None, 1, 0, { 1 } },
        // Lines around the table: passed over and listed; between draws, refused.
        { "browser_copy.txt", Auto, None, 3, 0, { 1, 2, 8, 9 } },
        { "browser_copy_notice_between.txt", Auto, Bad, 0, 0, {},
            "3: stray text \"Advertisement\"" },
        // Day or month first: the draw schedule decides, an option forces, both ways refuse.
        { "order_by_schedule_day_first.csv", Auto, None, 3, 0, {}, {}, {},
            DateOrderReading::BySchedule },
        { "order_by_schedule_day_first.csv", DateOrder::MonthFirst, Bad, 0, 0, {},
            "2: \"01/03/1997\" (1997-01-03, a Friday) is not a draw date" },
        { "order_reads_both_ways.txt", Auto, Bad, 0, 0, {},
            "1: the dates read both ways: \"3/5/1997\" is 1997-03-05 read month first and "
            "1997-05-03 read day first" },
        // A line wrong in another way is named first: it may not have come to its date.
        { "order_open_with_a_line_wrong_otherwise.txt", Auto, Bad, 0, 0, {},
            "1: not five numbers (found 6)" },
        { "order_reads_both_ways.txt", DateOrder::DayFirst, MergeRefusal::NotJoining, 0, 0, {}, {},
            {}, DateOrderReading::Given },
        // Workbooks.
        { "workbook_draws.xlsx", Auto, None, 3, 1, { 1 }, {}, "a workbook, sheet \"Draws\"" },
        { "workbook_draws.ods", Auto, None, 3, 1, { 1 }, {}, "a workbook, sheet \"Draws\"" },
        { "workbook_old_xls.xls", Auto, None, 3, 1, {}, {},
            "an old workbook (.xls), sheet \"Draws\"" },
        // Web pages.
        { "page_saved_results.html", Auto, None, 3, 1, { 6 }, {}, "a web page, table 1",
            DateOrderReading::ByFile },
        { "page_copied_fragment.html", Auto, None, 3, 0, {}, {}, "a web page, table 1" },
        // JSON exports.
        { "json_records.json", Auto, None, 3, 1, {}, {}, "a JSON export, the records" },
        { "json_portal_rows.json", Auto, None, 3, 0, {}, {}, "a JSON export, records \"data\"" },
        { "json_nested.json", Auto, None, 3, 0, {}, {}, "a JSON export, records \"results\"" },
        { "json_lines.json", Auto, None, 3, 1, {}, {}, "a JSON export, the records" },
        { "json_not_but_text_in_brackets.txt", Auto, None, 1, 0, { 1 } },
        // Binaries: one line that names the kind of file.
        { "binary_old_workbook.xls", Auto, Bad, 0, 0, {},
            "the old Excel workbook (.xls) is damaged" },
        { "binary_document.pdf", Auto, Bad, 0, 0, {},
            "this is a PDF document, not a results file" },
        { "binary_image.png", Auto, Bad, 0, 0, {}, "this is an image (PNG)" },
    };
    const DrawHistory builtIn = BuiltInHistory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ResultsFile file
            = ReadResultsOfBytes(QStringLiteral("F"), Fixture(c.file), { c.order });
        const ResultsFilePlan planned = PlanMergeOfFile(builtIn, file, false, testWords);
        const MergePlan& plan = planned.plan;
        EXPECT_EQ(plan.refusal, c.refusal) << planned.problem.toStdString();
        EXPECT_EQ(plan.appended, c.appended);
        EXPECT_EQ(plan.same, c.same);
        EXPECT_EQ(file.read.passedOver, c.passedOver);
        EXPECT_TRUE(c.kind.empty() ? file.kind.isEmpty()
                                   : file.kind.startsWith(QString::fromStdString(c.kind)))
            << file.kind.toStdString();
        if (c.refusal != MergeRefusal::BadLines) {
            EXPECT_EQ(file.read.dateOrder, c.dateOrder);
        }
        const std::string problem = planned.problem.toStdString();
        if (c.firstError.empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_TRUE(problem.starts_with("F:" + c.firstError)
                || problem.starts_with("F: " + c.firstError))
                << problem;
        }
        // Messages show text, never bytes.
        EXPECT_EQ(problem.find("\\x"), std::string::npos) << problem;
    }
}

} // namespace
