#pragma once

// The cells of a workbook's sheets: a cell's text as a sheet shows it (numbers written plainly,
// serial dates in the 1900 or 1904 date system, money with its sign) and the rows of a sheet as
// they are read, every cell of them taken from the file's ResultsBudget.

#include "results_tables.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <string_view>
#include <vector>

namespace workbook {

// Sheets are padded to their last column and row with empty cells, which cost nothing here;
// values beyond these limits are refused.
inline constexpr qint64 maxColumns = 1024;
inline constexpr int maxSheets = 1000;

bool IsDigit(char c);
bool IsXmlBlank(char c);
std::string_view Trimmed(std::string_view text);
QString FromUtf8(std::string_view text);

// Tabs, line ends and other control characters become blanks: a cell is one field of a line.
void MakeOneLine(QString& text);
// "sheet \"Draws\"", the name made one line.
QString SheetName(QString name);

// A cell's text as it is read, with its full length: the text is kept only up to the limit of a
// cell, so that an overlong cell is refused with its length but never held.
struct CellText {
    QString text;
    qsizetype length = 0;

    bool IsEmpty() const { return length == 0; }
    void Append(QStringView part);
    void AppendSpaces(qint64 count);
};
CellText CellOf(QString text);

// The text of an .xlsx string writes characters XML cannot hold as _xHHHH_ (a carriage return
// as _x000D_); "_x005F_" is an underscore.
QString DecodeXlsxEscapes(QString text);

// The number in `text`, as XML writes numbers: "5", "-12.5", "1E3", blanks around.
std::optional<double> NumberOf(std::string_view text);
// A number as a sheet shows it in its general format: whole numbers without a point or an
// exponent, others with 15 significant digits (the digits a sheet keeps), written out in full
// unless they are very small. The text form keeps text that is no number as it is.
QString PlainNumber(double value);
QString PlainNumber(std::string_view text);

// The date of a serial as yyyy-MM-dd, without its time of day: in the 1900 system day 1 is
// 1900-01-01 and day 60 the 1900-02-29 that system counts although there was none; in the 1904
// system day 0 is 1904-01-01. Nothing for serials no sheet shows as a date.
std::optional<QString> DateOfSerial(double serial, bool from1904);
// The time of day of a serial below 1: "20:00", or "20:00:15" when it has seconds. A larger
// one is a span of days and hours, which is left a number.
std::optional<QString> TimeOfSerial(double serial);

// How a number cell is shown, from its number format: money keeps the sign its format shows
// (none for the built-in currency formats, whose sign is the reader's locale's).
enum class NumberKind { Plain, Date, Time, Money };
struct NumberFormat {
    NumberKind kind = NumberKind::Plain;
    QString sign;
};
NumberFormat FormatOfBuiltIn(int id);
// A format code shows a date when it has a day, a year or a month in it; an m next to hours or
// seconds is minutes.
NumberFormat FormatOfCode(QStringView code);
// Money as the row reader knows it: the sign and the amount with its cents, "$12000000.00".
QString MoneyText(double amount, const QString& sign);

// A count in an attribute (a repeat, a number of spaces): 1 when missing or not a count, at
// most 2^31.
qint64 CountOf(std::string_view text);

// Puts `text` into column `column` (0-based) of a row; the cells left of it that hold nothing
// become empty cells.
void PutCell(QStringList& cells, qint64 column, const QString& text);

// The rows of one sheet as they are read. Only rows with a value are added; the rows above one
// that hold nothing become empty rows, the rows below the last are never made. Every cell of a
// row, the empty ones left of a value included, and every empty row above one, is taken from
// the budget once for each copy a repeat makes of it.
class SheetRows {
public:
    SheetRows(const QString& name, ResultsBudget& budget)
        : m_name(name)
        , m_budget(budget)
    { }

    // Where row `row` (0-based) is, for a message.
    QString Row(qint64 row) const;
    QString CellTooLong(qint64 row, qsizetype length) const;
    QString ColumnTooFar(qint64 row, qint64 column) const;

    // Row `row` (0-based) and the `repeat` - 1 rows below it hold `cells`. A row given before
    // gets the cells it did not hold yet. Returns why the sheet is refused, or nothing.
    QString Add(qint64 row, const QStringList& cells, qint64 repeat = 1);

    ResultsTable Take() { return { SheetName(m_name), std::move(m_rows) }; }

private:
    QString m_name;
    ResultsBudget& m_budget;
    std::vector<QStringList> m_rows;
};

} // namespace workbook
