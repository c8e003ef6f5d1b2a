#include "results_words.h"

#include <utility>

std::vector<HistoryFileError> ReadErrorsInWords(const ResultsReadResult& read,
    std::vector<HistoryFileError> errors, const DateOrderWords& words)
{
    // Each of these problems is the reading's one error.
    if (errors.size() != 1)
        return errors;
    std::string& message = errors.front().message;
    if (read.problem == ResultsProblem::AgainstOrder)
        message = (read.dayFirst ? words.dayFirst : words.monthFirst) + " " + words.asked + ", but "
            + message;
    else if (read.problem == ResultsProblem::OrderOpen && words.chooseInError)
        message += "; " + words.choose;
    return errors;
}

std::string DateOrderNote(const ResultsReadResult& read, const DateOrderWords& words)
{
    const std::string order = read.dayFirst ? "day first" : "month first";
    const std::string& other = read.dayFirst ? words.monthFirst : words.dayFirst;
    switch (read.dateOrder) {
    case DateOrderReading::NotNeeded:
    case DateOrderReading::ByFile:
        return {};
    case DateOrderReading::Given:
        return "dates such as 3/1/1997 read " + order + ", as asked";
    case DateOrderReading::BySchedule:
        return "dates such as 3/1/1997 read " + order + ", the one way that makes them draw dates ("
            + other + " reads them the other way)";
    case DateOrderReading::Open:
        return "the dates read both ways; " + words.choose;
    }
    return {};
}

std::string PassedOverNote(const std::vector<int>& lines)
{
    if (lines.empty())
        return {};
    // A note is read, not searched: past this many ranges the rest are counted.
    constexpr int shownRanges = 20;
    std::string ranges;
    int shown = 0;
    std::size_t place = 0;
    for (; place < lines.size() && shown < shownRanges; ++shown) {
        std::size_t end = place;
        while (end + 1 < lines.size() && lines[end + 1] == lines[end] + 1)
            ++end;
        ranges += (ranges.empty() ? "" : ", ") + std::to_string(lines[place]);
        if (end > place)
            ranges += "-" + std::to_string(lines[end]);
        place = end + 1;
    }
    if (place < lines.size())
        ranges += " and " + std::to_string(lines.size() - place) + " more";
    return std::string(lines.size() == 1 ? "line " : "lines ") + ranges
        + " passed over: no draw, before the first draw or after the last";
}
