// Feeds arbitrary bytes to the history reader. Besides the sanitizers' checks (no crash, no
// out-of-bounds read, no undefined behaviour), it holds the reader to what it promises:
//  - a history is returned exactly when there is no error, and it keeps the store's invariants;
//  - errors come in line order, at most the limit, each a short line of printable UTF-8 text;
//  - reading with a limit of one error gives the first error of the full reading;
//  - an accepted file, written back and read again, gives the same history, and writing that
//    gives the same text.
#include "history_csv.h"
#include "printable_utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr int errorLimit = 20;
// The longest message: a quoted field of 40 characters each shown as up to four bytes (a UTF-8
// sequence or an escape), and the words around it.
constexpr std::size_t longestMessage = 400;

[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(
        stderr, "history reader: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

void Require(bool holds, const char* what, const std::string& detail = {})
{
    if (!holds)
        Fail(what, detail);
}

void CheckErrors(const HistoryParseResult& parsed)
{
    Require(parsed.errors.size() <= static_cast<std::size_t>(errorLimit), "too many errors");
    int previousLine = 1;
    for (const HistoryFileError& error : parsed.errors) {
        Require(error.line >= previousLine, "errors out of line order", error.message);
        previousLine = error.line;
        Require(!error.message.empty(), "an empty error message");
        Require(error.message.size() <= longestMessage, "an overlong error message", error.message);
        Require(IsPrintableUtf8Line(error.message), "an error message with unprintable bytes",
            error.message);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HistoryParseResult parsed = ParseHistoryCsv(text, errorLimit);

    Require(parsed.history.has_value() == parsed.errors.empty(),
        "a history must be returned exactly when there is no error");
    CheckErrors(parsed);

    const HistoryParseResult first = ParseHistoryCsv(text, 1);
    Require(first.errors.size() == (parsed.errors.empty() ? 0U : 1U),
        "a limit of one error gives one error exactly when there are errors");
    if (!first.errors.empty()) {
        Require(first.errors[0].line == parsed.errors[0].line
                && first.errors[0].message == parsed.errors[0].message,
            "the limit of one error changes the first error", first.errors[0].message);
    }

    if (!parsed.history)
        return 0;
    const std::string invariants = parsed.history->CheckInvariants();
    Require(invariants.empty(), "an accepted history breaks an invariant", invariants);

    const std::string written = FormatHistoryCsv(*parsed.history);
    const HistoryParseResult again = ParseHistoryCsv(written, errorLimit);
    if (!again.history) {
        Fail("the written form of an accepted history is refused",
            std::to_string(again.errors.at(0).line) + ": " + again.errors.at(0).message);
    }
    Require(*again.history == *parsed.history, "writing and reading again changes the history");
    Require(FormatHistoryCsv(*again.history) == written, "writing the history twice differs");
    return 0;
}
