// The row reader's rules for what stands beside the five numbers of a line (a bonus, money, a
// sixth ball, the winners of each tier) and its answers to lines and files of hostile shape.
#include "results_reader.h"

#include "draw_calendar.h"
#include "results_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first draw or the first error of `text`, as "1997-03-01 5 7 24 27 35" or "LINE: message".
std::string FirstRead(const std::string& text)
{
    const ResultsReadResult read = ReadResults(text, {});
    if (!read.errors.empty())
        return std::to_string(read.errors[0].line) + ": " + read.errors[0].message;
    if (read.draws.empty())
        return "nothing";
    std::string first = IsoDrawDate(read.draws[0].index);
    for (const std::uint8_t number : read.draws[0].draw.numbers)
        first += " " + std::to_string(number);
    return first;
}

struct Case {
    const char* name;
    std::string text;
    std::string read; // what FirstRead gives
};

void ExpectEachCase(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstRead(c.text), c.read) << c.text;
    }
}

const std::string draw = "1997-03-01 5 7 24 27 35";

// A bonus after the five is passed over; before the fifth it would leave another number in the
// place of one of the five, so the line is refused, naming the bonus and where it stands.
TEST(ReadResults, ABonusCountsOnlyAfterTheFifthNumber)
{
    ExpectEachCase({
        { "in parentheses after the five", "1997-03-01 5 7 24 27 35 (9)\n", draw },
        { "after a plus", "1997-03-01 5 7 24 27 35 + 9\n", draw },
        { "after a plus, joined", "1997-03-01 5 7 24 27 35 +9\n", draw },
        { "in spaced parentheses", "1997-03-01 5 7 24 27 35 ( 9 )\n", draw },
        { "after a draw number and the five", "372 1997-03-01 5 7 24 27 35 (9)\n", draw },
        { "numbers first, the bonus before the date", "5 7 24 27 35 (9) 1997-03-01\n", draw },
        { "in one numbers column", "Date;Winning Numbers\n1997-03-01;5 7 24 27 35 (9)\n", draw },
        // A time's offset is no bonus.
        { "an offset after a time", "1997-03-01 20:15 +0100 5 7 24 27 35\n", draw },
        { "second of the six", "1997-03-01 5 (7) 24 27 35 9\n",
            "1: bonus \"(7)\" after only 1 of the five numbers; a bonus comes only after them" },
        { "first of the six", "1997-03-01 (5) 7 24 27 35 9\n",
            "1: bonus \"(5)\" before the five numbers; a bonus comes only after them" },
        { "first, before the date", "(5) 7 24 27 35 9 1997-03-01\n",
            "1: bonus \"(5)\" before the five numbers; a bonus comes only after them" },
        { "first field of a CSV line", "1997-03-01,(5),7,24,27,35,9\n",
            "1: bonus \"(5)\" before the five numbers; a bonus comes only after them" },
        { "after a plus, fourth", "1997-03-01 5 7 24 + 27 35\n",
            "1: bonus \"+ 27\" after only 3 of the five numbers; a bonus comes only after them" },
        // With a draw number before the date, the five follow it.
        { "fifth after a draw number", "1 1997-03-01 5 7 24 27 (35) 9\n",
            "1: bonus \"(35)\" after only 4 of the five numbers; a bonus comes only after them" },
        { "inside one numbers column", "Date;Winning Numbers\n1997-03-01;5 7 (24) 27 35 9\n",
            "2: bonus \"(24)\" after only 2 of the five numbers; a bonus comes only after them" },
        { "in the second of five numbered columns",
            "Date,N1,N2,N3,N4,N5\n1997-03-01,5,(7),24,27,35\n",
            "2: bonus \"(7)\" after only 1 of the five numbers; a bonus comes only after them" },
    });
}

// Money is an amount with its sign or code beside it, or one with thousands and decimals. One
// blank away from its sign, an amount that could be a number of a draw is not money, and a sign
// beside no amount stays, to be read as the stray text it is.
TEST(ReadResults, MoneyIsAnAmountBesideItsSign)
{
    ExpectEachCase({
        { "dollars, touching", draw + " $1,000,000\n", draw },
        { "euros after the amount", draw + " 1.234.567,00 \xE2\x82\xAC\n", draw },
        { "euros before the amount", draw + " \xE2\x82\xAC 1.234.567,00\n", draw },
        { "a code and blank-grouped thousands", draw + " EUR 950 000\n", draw },
        { "pounds, two digits touching",
            draw
                + " \xC2\xA3"
                  "25\n",
            draw },
        { "two digits, the sign after, touching", draw + " 25\xE2\x82\xAC\n", draw },
        { "past 35, one blank away", draw + " \xE2\x82\xAC 40\n", draw },
        { "thousands and decimals, no sign", draw + " 1,234,567.00\n", draw },
        { "quoted in a CSV line", "1997-03-01,5,7,24,27,35,\"$1,234,567.00\"\n", draw },
        { "a sign before the five", "1997-03-01 \xE2\x82\xAC 5 7 24 27 35 9\n",
            "1: stray text \"\xE2\x82\xAC\"" },
        { "a sign before a small number after the five", draw + " \xE2\x82\xAC 9\n",
            "1: stray text \"\xE2\x82\xAC\"" },
        { "a sign between the fifth and a small number", "1997-03-01 5 7 24 27 35 $ 9\n",
            "1: stray text \"$\"" },
        { "a code touching its amount", draw + " USD5\n", draw },
        { "a code inside a word", draw + " EUROPE\n", "1: stray text \"EUROPE\"" },
    });
}

std::string Numbered(const char* date, const char* prefix, int count, const char* extra = "")
{
    std::string header = date;
    for (int place = 1; place <= count; ++place)
        header += std::string(",") + prefix + std::to_string(place);
    return header + extra + "\n";
}

// Five numbered columns are the draw; a sixth numbered beside them is another game or a column
// not known, unless its header names a bonus. Reading five of six would store a draw that never
// was.
TEST(ReadResults, ABallNumberedPastTheFiveRefusesTheHeaderUnlessItNamesABonus)
{
    const std::string six = "1997-03-01,5,7,24,27,35,9\n";
    const std::string refusal = " numbers a ball past the five: the file is of another game, or "
                                "the column is one not known (a bonus column is passed over when "
                                "its header says so)";
    ExpectEachCase({
        { "Ball 1 to Ball 6", Numbered("Date", "Ball ", 6) + six,
            "1: \"Ball 6\" (column 7)" + refusal },
        { "1 to 6", Numbered("Date", "", 6) + six, "1: \"6\" (column 7)" + refusal },
        { "N1 to N6", Numbered("Draw Date", "N", 6) + six, "1: \"N6\" (column 7)" + refusal },
        { "Zahl 1 to Zahl 7, German",
            "Datum;Zahl 1;Zahl 2;Zahl 3;Zahl 4;Zahl 5;Zahl 6;Zahl 7\n"
            "1997-03-01;5;7;24;27;35;9;11\n",
            "1: \"Zahl 6\" (column 7)" + refusal },
        { "ordinals", "Date,1st,2nd,3rd,4th,5th,6th\n" + six, "1: \"6th\" (column 7)" + refusal },
        { "Bonus Ball", Numbered("Date", "Ball ", 5, ",Bonus Ball") + six, draw },
        { "Bonus 6", Numbered("Date", "Ball ", 5, ",Bonus 6") + six, draw },
        { "Extra", Numbered("Date", "N", 5, ",Extra") + six, draw },
        { "Powerball", Numbered("Date", "Ball ", 5, ",Powerball") + six, draw },
        { "Superzahl",
            "Datum;Zahl 1;Zahl 2;Zahl 3;Zahl 4;Zahl 5;Superzahl\n"
            "1997-03-01;5;7;24;27;35;9\n",
            draw },
        { "Complementario",
            "Fecha;Bola 1;Bola 2;Bola 3;Bola 4;Bola 5;Complementario\n"
            "1997-03-01;5;7;24;27;35;9\n",
            draw },
        { "numéro chance",
            "Date;Boule 1;Boule 2;Boule 3;Boule 4;Boule 5;Num\xC3\xA9ro chance\n"
            "1997-03-01;5;7;24;27;35;9\n",
            draw },
        // Another game's column that numbers no ball.
        { "Spiel 77",
            "Datum;Zahl 1;Zahl 2;Zahl 3;Zahl 4;Zahl 5;Spiel 77\n"
            "1997-03-01;5;7;24;27;35;1234567\n",
            draw },
        // Without numbered columns beside it, a ball's column is one of numbers like "Winning
        // Numbers", and six numbers are no draw.
        { "beside one numbers column", "Date,Winning Numbers,Ball 6\n1997-03-01,5 7 24 27 35,9\n",
            "2: not five numbers (found 6)" },
    });
}

// The winners of each tier, the prizes, the jackpot, the payout and counts stand in columns of
// numbers beside the draw's, and are never among them.
TEST(ReadResults, TierPrizeAndCountColumnsAreNeverNumbersOfTheDraw)
{
    ExpectEachCase({
        { "winners per tier, tabs",
            "Date\tN1\tN2\tN3\tN4\tN5\t5 of 5\t4 of 5\t3 of 5\n"
            "1997-03-01\t5\t7\t24\t27\t35\t0\t12\t345\n",
            draw },
        { "tiers with a bonus and slashes",
            "Date,N1,N2,N3,N4,N5,5+1,5/5,4/5\n"
            "1997-03-01,5,7,24,27,35,0,1,23\n",
            draw },
        { "winners, prize, jackpot, payout, count",
            "Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Winners,Prize,Jackpot,Payout,Count\n"
            "1997-03-01,5,7,24,27,35,3,100,5000000,300,12\n",
            draw },
        { "match 5, match 4",
            "Date,Winning Numbers,Match 5,Match 4,Match 3\n"
            "1997-03-01,5 7 24 27 35,0,12,345\n",
            draw },
        { "German tiers",
            "Datum;Zahl 1;Zahl 2;Zahl 3;Zahl 4;Zahl 5;5 Richtige;Gewinnklasse 2;Anzahl\n"
            "1997-03-01;5;7;24;27;35;0;12;345\n",
            draw },
        { "Spanish and Dutch counts",
            "Fecha;Combinación;Aciertos 5;Cantidad;Aantal\n"
            "1997-03-01;5 7 24 27 35;0;12;345\n",
            draw },
    });
}

std::string Repeated(const std::string& unit, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes)
        text += unit;
    return text;
}

// Files built from one shape repeated, each as it reads: what they hold, never a wrong draw, and
// a line past the words a line may hold refused by its line. (How their time grows with their
// length is shown by the benchmark.)
TEST(ReadResults, FilesOfOneShapeRepeatedReadAsTheyShould)
{
    const std::string words = "more than 65536 words on the line, far more than a line of "
                              "results holds";
    const std::string threeDraws = "1997-03-01 5 7 24 27 35\n1997-03-05 2 11 19 30 33\n"
                                   "1997-03-08 1 9 14 22 34\n";
    const std::string numbersButNoDate
        = "1: the file holds no draws: line 1 holds numbers, but no date on the line";
    ExpectEachCase({
        { "money repeated", Repeated("$1,000,000 ", 1 << 18), numbersButNoDate },
        { "a sign and a small number repeated", Repeated("\xE2\x82\xAC 1 ", 1 << 18),
            "1: the file holds no draws: line 1 holds numbers, but " + words },
        // Without a date among its first words, a long line is no draw gone wrong: around the
        // draws it is passed over like any other line that is no draw.
        { "a long line of numbers", Repeated("5 ", 1 << 18),
            "1: the file holds no draws: line 1 holds numbers, but " + words },
        { "draws, then a long line", threeDraws + Repeated("5 ", 1 << 18), draw },
        { "draws, a long line, draws", threeDraws + Repeated("5 ", 1 << 18) + "\n" + threeDraws,
            "4: " + words },
        { "a long line with a date", "1997-03-01 " + Repeated("5 ", 1 << 18), "1: " + words },
        { "many short lines", Repeated("1\n", 1 << 18), "1: the file holds no draws" },
        { "draws, then lines passed over", threeDraws + Repeated("x\n\n", 1 << 18), draw },
        { "titles that name a date, then draws",
            Repeated("Date,a,b,c,d,e,f,g,h,i,j\n", 1 << 18) + threeDraws, draw },
        { "draws, then lines that are wrong",
            threeDraws + Repeated("x 1997-03-01 5\n", 1 << 18) + threeDraws,
            "4: stray text \"x\"" },
    });
    // A line of exactly as many words as a line may hold is read; one more is refused.
    const std::string longest = Repeated("x ", 2 * 65536);
    EXPECT_EQ(ReadResults(draw + "\n" + longest + "\n", {}).passedOver, std::vector<int> { 2 });
    EXPECT_EQ(FirstRead(draw + "\n" + longest + "x\n" + draw + "\n"), "2: " + words);
}

// Of many wrong lines only the first are reported, however the lines around the draws fall.
TEST(ReadResults, ReportsTheFirstWrongLinesWhereverTheDrawsStand)
{
    const std::string wrong = "1997-03-01 5 7 24 27 x\n"; // a draw gone wrong: never passed over
    const std::string notice
        = "Page 1 of 3\n"; // passed over before the first draw or after the last
    struct Lines {
        const char* name;
        std::string text;
        std::vector<int> errorLines;
    };
    const Lines cases[] = {
        { "notices before the draws, wrong lines after",
            notice + notice + draw + "\n" + wrong + wrong + wrong, { 4, 5, 6 } },
        { "notices between draws are wrong", draw + "\n" + notice + wrong + notice + draw + "\n",
            { 2, 3, 4 } },
        { "notices after the last draw are passed over",
            draw + "\n" + wrong + draw + "\n" + notice + notice, { 2 } },
        { "the limit, past notices between draws",
            draw + "\n" + notice + notice + notice + wrong + wrong + draw + "\n", { 2, 3, 4 } },
    };
    for (const Lines& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultsReadResult read = ReadResults(c.text, {}, 3);
        std::vector<int> lines;
        for (const HistoryFileError& error : read.errors)
            lines.push_back(error.line);
        EXPECT_EQ(lines, c.errorLines);
    }
}

TEST(PassedOverNote, NamesTwentyRangesAndCountsTheRest)
{
    std::vector<int> lines;
    for (int line = 2; line <= 100; line += 2)
        lines.push_back(line);
    EXPECT_EQ(PassedOverNote(lines),
        "lines 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40 and 30 "
        "more passed over: no draw, before the first draw or after the last");
    EXPECT_EQ(PassedOverNote({ 1, 2, 3, 9 }),
        "lines 1-3, 9 passed over: no draw, before the first draw or after the last");
}

// Why a text gives no draws is a fact, beside the errors that say it: the callers decide on it
// (which table of a page to take, whether to tell of no table at all), never on the words.
TEST(ReadResults, SaysWhyThereAreNoDrawsAsAFact)
{
    struct FactCase {
        const char* name;
        std::string text;
        DateOrder order;
        ResultsProblem problem;
        int numbersLine;
    };
    const std::vector<FactCase> cases {
        { "draws", "1997-03-01 5 7 24 27 35\n", DateOrder::Auto, ResultsProblem::None, 0 },
        { "nothing", "\n", DateOrder::Auto, ResultsProblem::NoDraws, 0 },
        { "titles only", "Results\nAll draws\n", DateOrder::Auto, ResultsProblem::NoDraws, 0 },
        { "numbers without a date", "5 7 24 27 35\n", DateOrder::Auto, ResultsProblem::NoDraws, 1 },
        { "a bad line", "1997-03-01 5 7 24 27 36\n", DateOrder::Auto, ResultsProblem::BadLines, 0 },
        { "a draw twice, other numbers", "1997-03-01 5 7 24 27 35\n1997-03-01 1 2 3 4 5\n",
            DateOrder::Auto, ResultsProblem::BadLines, 0 },
        { "a sixth ball", "Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6\n", DateOrder::Auto,
            ResultsProblem::BadHeader, 0 },
        { "two ways", "22/02/1997 1 2 3 4 5\n2/26/1997 1 2 3 4 6\n", DateOrder::Auto,
            ResultsProblem::DatesTwoWays, 0 },
        { "against day first", "3/15/1997 1 2 3 4 5\n", DateOrder::DayFirst,
            ResultsProblem::AgainstOrder, 0 },
        { "against month first", "15/3/1997 1 2 3 4 5\n", DateOrder::MonthFirst,
            ResultsProblem::AgainstOrder, 0 },
        { "either way", "3/5/1997 2 11 19 30 33\n", DateOrder::Auto, ResultsProblem::OrderOpen, 0 },
    };
    for (const FactCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ResultsReadResult read = ReadResults(c.text, { c.order, nullptr });
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.numbersLine, c.numbersLine);
        EXPECT_EQ(read.draws.empty(), c.problem != ResultsProblem::None);
    }
}

// The reader names no option and no button: each caller puts the order of dates into its own
// words, in the errors and in the notes.
TEST(ReadErrorsInWords, NamesTheOrdersAsEachCallerDoes)
{
    const DateOrderWords companion { .dayFirst = "--day-first",
        .monthFirst = "--month-first",
        .asked = "was given",
        .choose = "give --day-first or --month-first",
        .chooseInError = true };
    const DateOrderWords dialog { .dayFirst = "\"Read dates day first\"",
        .monthFirst = "\"Read dates month first\"",
        .asked = "was chosen",
        .choose = "choose how to read them",
        .chooseInError = false };
    const auto worded = [](const ResultsReadResult& read, const DateOrderWords& words) {
        const std::vector<HistoryFileError> errors = ReadErrorsInWords(read, read.errors, words);
        return errors.size() == 1 ? std::to_string(errors[0].line) + ": " + errors[0].message
                                  : std::string("errors: ") + std::to_string(errors.size());
    };

    const ResultsReadResult against
        = ReadResults("3/1/1997 5 7 24 27 35\n3/15/1997 1 2 3 4 5\n", { DateOrder::DayFirst });
    EXPECT_EQ(against.errors.at(0).message, "\"3/15/1997\" has its month first");
    EXPECT_EQ(worded(against, companion),
        "2: --day-first was given, but \"3/15/1997\" has its month first");
    EXPECT_EQ(worded(against, dialog),
        "2: \"Read dates day first\" was chosen, but \"3/15/1997\" has its month first");
    const ResultsReadResult againstMonth
        = ReadResults("15/3/1997 1 2 3 4 5\n", { DateOrder::MonthFirst });
    EXPECT_EQ(worded(againstMonth, companion),
        "1: --month-first was given, but \"15/3/1997\" has its day first");

    const ResultsReadResult open = ReadResults("3/5/1997 2 11 19 30 33\n", {});
    const std::string bothWays = "1: the dates read both ways: \"3/5/1997\" is 1997-03-05 read "
                                 "month first and 1997-05-03 read day first, and either way every "
                                 "date is a draw date";
    EXPECT_EQ(worded(open, companion), bothWays + "; give --day-first or --month-first");
    EXPECT_EQ(worded(open, dialog), bothWays);
    EXPECT_EQ(DateOrderNote(open, companion),
        "the dates read both ways; give --day-first or --month-first");
    EXPECT_EQ(DateOrderNote(open, dialog), "the dates read both ways; choose how to read them");

    const ResultsReadResult bySchedule
        = ReadResults("01/03/1997 5 7 24 27 35\n05/03/1997 2 11 19 30 33\n", {});
    EXPECT_EQ(DateOrderNote(bySchedule, companion),
        "dates such as 3/1/1997 read day first, the one way that makes them draw dates "
        "(--month-first reads them the other way)");
    EXPECT_EQ(DateOrderNote(bySchedule, dialog),
        "dates such as 3/1/1997 read day first, the one way that makes them draw dates "
        "(\"Read dates month first\" reads them the other way)");

    // Other errors are the reader's as they are, one or many.
    const ResultsReadResult bad = ReadResults("1997-03-01 5 7 24 27 36\nx\n1997-03-05 1 2\n", {});
    EXPECT_EQ(worded(bad, companion), worded(bad, dialog));
    EXPECT_EQ(ReadErrorsInWords(bad, bad.errors, companion).size(), bad.errors.size());
}

} // namespace
