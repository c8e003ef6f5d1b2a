// Feeds arbitrary bytes to one of the readers of tables (the workbook, the page, the JSON or the
// .xls reader, or the .xls reader's answer read back, chosen when the target is built:
// TG_TABLES_READER is 1, 2, 3, 4 or 5). Besides the
// sanitizers' checks: a problem or tables, never both; no table has more rows than the limit,
// and no cell is longer than the limit or holds a tab or a line end.
#include "results_tables.h"
#include "results_xls.h"
#include "xls_stream.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "tables reader: %s\n", what);
    std::abort();
}

ResultsTables Read(const QByteArray& bytes)
{
#if TG_TABLES_READER == 1
    return ReadWorkbookTables(bytes);
#elif TG_TABLES_READER == 2
    return ReadPageTables(QString::fromUtf8(bytes));
#elif TG_TABLES_READER == 3
    return ReadJsonTables(QString::fromUtf8(bytes));
#elif TG_TABLES_READER == 4
    return ReadXlsTables(bytes);
#else
    ResultsBudget budget;
    return xls::Decode(bytes, budget);
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ResultsTables read = Read(bytes);
    Require(read.problem.isEmpty() || read.tables.empty(), "a problem beside tables");
    for (const ResultsTable& table : read.tables) {
        Require(table.rows.size() <= std::size_t { maxResultsRows }, "too many rows");
        for (const QStringList& row : table.rows) {
            for (const QString& cell : row) {
                Require(cell.size() <= maxResultsCellCharacters, "a cell past the limit");
                Require(!cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\n'))
                        && !cell.contains(QLatin1Char('\r')),
                    "a tab or a line end in a cell");
            }
        }
    }
    return 0;
}
