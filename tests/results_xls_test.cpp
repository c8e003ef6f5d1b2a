// Old Excel workbooks (.xls) through FreeXL, in the reader's own process. The fixtures are written
// by tests/make_xls_fixtures.py (no .xls writer comes with the system); the damaged and oversized
// cases are made from them here, a few bytes changed.
#include "results_xls.h"

#include "results_file.h"
#include "xls_stream.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(TG_RESULTS_FILES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

std::string Rows(const ResultsTable& table)
{
    std::string text;
    for (const QStringList& row : table.rows)
        text += row.join(QLatin1Char('|')).toStdString() + "\n";
    return text;
}

// Points the staging at a folder of the test's own, so that what it leaves behind can be seen.
class XlsReader : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        m_saved = qgetenv("XDG_RUNTIME_DIR");
        m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // Every read, whatever its end, removes its temporary folder and file.
        EXPECT_TRUE(QDir(m_runtime.path())
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
        if (m_hadRuntime)
            qputenv("XDG_RUNTIME_DIR", m_saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    QTemporaryDir m_runtime;
    QByteArray m_saved;
    bool m_hadRuntime = false;
};

TEST_F(XlsReader, ReadsEverySheetWithDatesInTheWorkbooksSystemAndNumbersWrittenPlainly)
{
    const std::string draws = "Draw date|N1|N2|N3|N4|N5|Jackpot\n"
                              "1997-02-26|8|17|19|28|29|125000.5\n"
                              "1997-03-01|5|7|24|27|35|90000\n"
                              "1997-03-05|2|11|19|30|33|12500000\n"
                              "1997-03-08|1|9|14|22|34|2.5\n";
    for (const char* name : { "workbook_old_xls.xls", "workbook_old_xls_1904.xls" }) {
        SCOPED_TRACE(name);
        const ResultsTables read = ReadXlsTables(Fixture(name));
        ASSERT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
        ASSERT_FALSE(read.tables.empty());
        EXPECT_EQ(read.tables.back().name.toStdString(), "sheet \"Draws\"");
        EXPECT_EQ(Rows(read.tables.back()), draws);
    }
}

// FreeXL does not say which sheets are hidden: the hidden one is read as a table too, and the
// sheet with the most draws is still the one merged.
TEST_F(XlsReader, AHiddenSheetIsReadAndTheSheetWithMostDrawsMerged)
{
    const QByteArray bytes = Fixture("workbook_old_xls.xls");
    const ResultsTables read = ReadXlsTables(bytes);
    ASSERT_EQ(read.tables.size(), 2U);
    EXPECT_EQ(read.tables[0].name.toStdString(), "sheet \"Old draws\"");
    EXPECT_EQ(Rows(read.tables[0]), "Draw date|N1|N2|N3|N4|N5|Jackpot\n1997-03-01|1|2|3|4|6|0\n");

    const ResultsFile file = ReadResultsOfBytes(QStringLiteral("draws.xls"), bytes, {});
    EXPECT_TRUE(file.problem.isEmpty()) << file.problem.toStdString();
    EXPECT_EQ(file.kind.toStdString(), "an old workbook (.xls), sheet \"Draws\"");
    EXPECT_EQ(file.read.draws.size(), 4U);
}

// The DIMENSION record of the fixture's only sheet: its last row + 1 and last column + 1.
void Declare(QByteArray& bytes, std::uint32_t rows, std::uint16_t columns)
{
    const qsizetype record = bytes.indexOf(QByteArrayView("\x00\x02\x0e\x00", 4));
    ASSERT_GE(record, 0);
    std::memcpy(bytes.data() + record + 8, &rows, sizeof rows);
    std::memcpy(bytes.data() + record + 14, &columns, sizeof columns);
}

// Sizes are checked on what the file declares, before FreeXL makes room for a single cell.
TEST_F(XlsReader, ASheetDeclaredTooLargeIsRefusedBeforeItsCellsAreRead)
{
    struct Case {
        std::uint32_t rows;
        std::uint16_t columns;
        const char* problem; // "" for a sheet that is read
    };
    const Case cases[] = {
        { 5, 7, "" },
        { 100'000, 7, "" },
        { 100'001, 7, "sheet \"Draws\" declares 100001 rows, past the 100000 rows" },
        { 5, 2000, "sheet \"Draws\" declares 2000 columns, past the 1024" },
        { 65'535, 256, "the workbook declares more than 2000000 cells" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.rows);
        QByteArray bytes = Fixture("workbook_old_xls_1904.xls");
        Declare(bytes, test.rows, test.columns);
        const ResultsTables read = ReadXlsTables(bytes);
        if (*test.problem == '\0')
            EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
        else
            EXPECT_TRUE(read.problem.startsWith(QString::fromUtf8(test.problem)))
                << read.problem.toStdString();
        EXPECT_EQ(read.tables.empty(), *test.problem != '\0');
    }
    const ResultsTables hostile = ReadXlsTables(Fixture("hostile_old_xls_dimensions.xls"));
    EXPECT_TRUE(hostile.problem.startsWith(QStringLiteral("the workbook declares more than")))
        << hostile.problem.toStdString();
}

TEST_F(XlsReader, ADamagedFileOrAnotherOfficeFileIsRefusedInWords)
{
    const QByteArray good = Fixture("workbook_old_xls.xls");
    // A Word document is a compound file too, its stream named otherwise.
    QByteArray noWorkbook = good;
    const QByteArray name = QStringLiteral("Workbook").toUtf8();
    QByteArray utf16;
    for (char c : name)
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    const qsizetype entry = noWorkbook.indexOf(utf16);
    ASSERT_GE(entry, 0);
    noWorkbook[entry + 14] = 'l';
    // The sector after the header is the file's allocation table, which chains the sectors.
    QByteArray scrambled = good;
    for (qsizetype place = 512; place < 1024; place += 3)
        scrambled[place] = static_cast<char>(scrambled[place] ^ 0x5A);

    struct Case {
        const char* what;
        QByteArray bytes;
        const char* problem;
    };
    const Case cases[] = {
        { "the header alone", Fixture("binary_old_workbook.xls"),
            "the old Excel workbook (.xls) is damaged" },
        { "cut short", good.left(good.size() / 2), "the old Excel workbook (.xls) is damaged" },
        { "scrambled", scrambled, "the old Excel workbook (.xls) is damaged" },
        { "no workbook stream", noWorkbook,
            "this is an old binary Office file that holds no workbook" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const ResultsTables read = ReadXlsTables(test.bytes);
        EXPECT_TRUE(read.problem.startsWith(QString::fromUtf8(test.problem)))
            << read.problem.toStdString();
        EXPECT_TRUE(read.tables.empty());
    }
}

QByteArray Record(char kind, const QByteArray& text = {}, qsizetype length = -1)
{
    const auto size = static_cast<quint32>(length < 0 ? text.size() : length);
    QByteArray record(1, kind);
    for (int shift = 0; shift < 32; shift += 8)
        record.append(static_cast<char>((size >> shift) & 0xFF));
    return record + text;
}

// What the reader's process writes back is read as untrusted input: whatever the process did
// on a hostile file, the tables keep every limit, and a broken answer refuses the file.
TEST(XlsStream, TheReadersAnswerIsReadWithinTheLimits)
{
    const QByteArray table = Record('T', "sheet \"Draws\"");
    const QByteArray row = Record('R');
    const QByteArray broken = "the reader of .xls workbooks gave back a broken answer";
    QByteArray manyRows = table;
    for (int count = 0; count <= maxResultsRows; ++count)
        manyRows += row;
    struct Case {
        const char* what;
        QByteArray stream;
        QByteArray problem; // empty for a stream that is read
    };
    const Case cases[] = {
        { "a table", table + row + Record('C', "1997-03-01") + Record('C', "5"), {} },
        { "its problem", Record('P', "the workbook is damaged"), "the workbook is damaged" },
        { "cut short", table + row + Record('C', "5").chopped(1), broken },
        { "a length past the end", table + Record('C', "5", 1 << 30), broken },
        { "a cell outside a row", table + Record('C', "5"), broken },
        { "a row outside a table", row, broken },
        { "an unknown record", table + Record('X'), broken },
        { "a cell too long", table + row + Record('C', QByteArray(5000, 'x')), broken },
        { "too many rows", manyRows, broken },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ResultsBudget budget;
        const ResultsTables read = xls::Decode(test.stream, budget);
        EXPECT_EQ(read.problem.toStdString(), test.problem.toStdString());
        EXPECT_EQ(read.tables.empty(), !test.problem.isEmpty());
    }
    ResultsBudget budget;
    const ResultsTables read = xls::Decode(table + row + Record('C', "a\tb"), budget);
    ASSERT_EQ(read.tables.size(), 1U);
    EXPECT_EQ(Rows(read.tables[0]), "a b\n");
    EXPECT_EQ(budget.cells(), 1);
}

} // namespace
