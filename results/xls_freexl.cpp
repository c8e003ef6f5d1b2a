#include "xls_stream.h"

#include "workbook_cells.h"

#include <freexl.h>

#include <new>
#include <string>
#include <vector>

// FreeXL parses the whole file when it opens it and makes room for every cell a sheet's
// DIMENSION record declares, so a file of a few kilobytes can ask for gigabytes. It is opened
// twice: first for its metadata only (freexl_open_info reads the sheets' declared sizes without
// making room for their cells), and only when every sheet fits the budget for its cells.

namespace {

using namespace workbook;

// A FreeXL handle, closed however the reading ends (FreeXL asks for a close after a failed
// open too).
class XlsHandle {
public:
    XlsHandle() = default;
    ~XlsHandle()
    {
        if (m_handle != nullptr)
            freexl_close(m_handle);
    }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;

    const void** out() { return &m_handle; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

QString ProblemOf(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("memory ran out while reading the workbook");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("this is an old binary Office file that holds no workbook (such as "
                              "a Word document, or a workbook protected by a password): save it "
                              "as CSV or as a workbook (.xlsx, .ods)");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("the old Excel workbook (.xls) holds text in a character set that "
                              "cannot be read: save it as CSV or as a workbook (.xlsx, .ods)");
    default:
        return QStringLiteral("the old Excel workbook (.xls) is damaged and cannot be read "
                              "(FreeXL error %1)")
            .arg(code);
    }
}

struct SheetSize {
    QString name;
    unsigned int rows = 0;
    unsigned short columns = 0;
};

// The sheets' names and declared sizes, from the metadata alone; each within the limits, and
// all of their cells together within the budget's.
QString SizesOf(const char* path, std::vector<SheetSize>& sheets)
{
    XlsHandle info;
    if (const int code = freexl_open_info(path, info.out()); code != FREEXL_OK)
        return ProblemOf(code);
    unsigned int value = 0;
    if (freexl_get_info(info.get(), FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK
        && value == FREEXL_BIFF_OBFUSCATED)
        return QStringLiteral("the old Excel workbook (.xls) is protected by a password: save it "
                              "without one, as CSV or as a workbook (.xlsx, .ods)");
    unsigned int count = 0;
    if (const int code = freexl_get_info(info.get(), FREEXL_BIFF_SHEET_COUNT, &count);
        code != FREEXL_OK)
        return ProblemOf(code);
    if (count > static_cast<unsigned int>(maxSheets))
        return QStringLiteral("the workbook has %1 sheets, more than the %2 of any results file")
            .arg(count)
            .arg(maxSheets);
    qint64 cells = 0;
    for (unsigned int index = 0; index < count; ++index) {
        SheetSize sheet;
        const char* name = nullptr;
        if (const int code
            = freexl_get_worksheet_name(info.get(), static_cast<unsigned short>(index), &name);
            code != FREEXL_OK)
            return ProblemOf(code);
        sheet.name = QString::fromUtf8(name != nullptr ? name : "");
        if (const int code
            = freexl_select_active_worksheet(info.get(), static_cast<unsigned short>(index));
            code != FREEXL_OK)
            return ProblemOf(code);
        if (const int code = freexl_worksheet_dimensions(info.get(), &sheet.rows, &sheet.columns);
            code != FREEXL_OK)
            return ProblemOf(code);
        if (sheet.rows > static_cast<unsigned int>(maxResultsRows))
            return QStringLiteral("%1 declares %2 rows, past the %3 rows of any results table")
                .arg(SheetName(sheet.name))
                .arg(sheet.rows)
                .arg(maxResultsRows);
        if (sheet.columns > maxColumns)
            return QStringLiteral("%1 declares %2 columns, past the %3 of any results table")
                .arg(SheetName(sheet.name))
                .arg(sheet.columns)
                .arg(maxColumns);
        cells += static_cast<qint64>(sheet.rows) * sheet.columns;
        if (cells > ResultsBudget::maxCells)
            return QStringLiteral("the workbook declares more than %1 cells in its sheets, far "
                                  "more than any results file")
                .arg(ResultsBudget::maxCells);
        sheets.push_back(std::move(sheet));
    }
    return {};
}

// A cell's text as the sheet shows it; false for a cell FreeXL cannot give.
bool TextOf(const FreeXL_CellValue& value, QString& text)
{
    switch (value.type) {
    case FREEXL_CELL_NULL:
        text.clear();
        return true;
    case FREEXL_CELL_INT:
        text = QString::number(value.value.int_value);
        return true;
    case FREEXL_CELL_DOUBLE:
        text = PlainNumber(value.value.double_value);
        return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        text = QString::fromUtf8(value.value.text_value);
        MakeOneLine(text);
        return true;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        // yyyy-MM-dd, from the serial in the workbook's date system; a date's time of day is
        // left out, as the other workbooks' readers leave it.
        text = QString::fromLatin1(value.value.text_value).left(10);
        return true;
    case FREEXL_CELL_TIME:
        // hh:mm:ss; a time on the hour or minute without its seconds, as a sheet shows it.
        text = QString::fromLatin1(value.value.text_value);
        if (text.size() == 8 && text.endsWith(QLatin1StringView(":00")))
            text.chop(3);
        return true;
    default:
        return false;
    }
}

QString ReadSheet(const void* handle, unsigned short index, const SheetSize& size,
    ResultsBudget& budget, ResultsTable& table)
{
    if (const int code = freexl_select_active_worksheet(handle, index); code != FREEXL_OK)
        return ProblemOf(code);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int code = freexl_worksheet_dimensions(handle, &rows, &columns); code != FREEXL_OK)
        return ProblemOf(code);
    // The full parse must declare what the metadata did; a sheet that grew would escape the
    // budget's check.
    if (rows > size.rows || columns > size.columns)
        return ProblemOf(FREEXL_CRAFTED_FILE);
    SheetRows sheet(size.name, budget);
    QStringList cells;
    QString text;
    for (unsigned int row = 0; row < rows; ++row) {
        cells.clear();
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (const int code = freexl_get_cell_value(handle, row, column, &value);
                code != FREEXL_OK)
                return ProblemOf(code);
            if (!TextOf(value, text))
                return ProblemOf(FREEXL_CRAFTED_FILE);
            if (text.size() > maxResultsCellCharacters)
                return sheet.CellTooLong(row, text.size());
            if (!text.isEmpty())
                PutCell(cells, column, text);
        }
        if (const QString problem = sheet.Add(row, cells); !problem.isEmpty())
            return problem;
    }
    table = sheet.Take();
    return {};
}

void Append(QByteArray& stream, xls::Record kind, const QString& text = {})
{
    const QByteArray bytes = text.toUtf8();
    const auto length = static_cast<quint32>(bytes.size());
    stream.append(static_cast<char>(kind));
    for (int shift = 0; shift < 32; shift += 8)
        stream.append(static_cast<char>((length >> shift) & 0xFF));
    stream.append(bytes);
}

} // namespace

namespace xls {

ResultsTables ReadWithFreeXl(const char* path)
{
    ResultsTables result;
    try {
        std::vector<SheetSize> sizes;
        if ((result.problem = SizesOf(path, sizes)).isEmpty()) {
            XlsHandle handle;
            ResultsBudget budget;
            if (const int code = freexl_open(path, handle.out()); code != FREEXL_OK)
                result.problem = ProblemOf(code);
            for (std::size_t index = 0; index < sizes.size() && result.problem.isEmpty(); ++index) {
                ResultsTable table;
                result.problem = ReadSheet(
                    handle.get(), static_cast<unsigned short>(index), sizes[index], budget, table);
                result.tables.push_back(std::move(table));
            }
            if (result.problem.isEmpty())
                result.problem = budget.problem();
        }
    } catch (const std::bad_alloc&) {
        result = {};
        result.problem = QStringLiteral("memory ran out while reading the workbook");
    }
    if (!result.problem.isEmpty())
        result.tables.clear();
    return result;
}

QByteArray Encode(const ResultsTables& tables)
{
    QByteArray stream;
    if (!tables.problem.isEmpty()) {
        Append(stream, Record::Problem, tables.problem);
        return stream;
    }
    for (const ResultsTable& table : tables.tables) {
        Append(stream, Record::Table, table.name);
        for (const QStringList& row : table.rows) {
            Append(stream, Record::Row);
            for (const QString& cell : row)
                Append(stream, Record::Cell, cell);
        }
    }
    return stream;
}

} // namespace xls
