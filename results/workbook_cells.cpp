/*
 * Turns raw cell values into the text a sheet shows and gathers that text into rows. A sheet
 * reader measures a cell through CellText, shapes its value with the number, date, time and money
 * functions, and hands whole rows to SheetRows::Add. The format functions only name the kind of a
 * number; the reader then calls the function for that kind and falls back to the plain number when
 * it returns nothing. CellText drops text past the limit without an error, so its length must be
 * checked before its text is used. SheetRows holds a reference to the budget, which must outlive
 * it.
 */
#include "workbook_cells.h"

#include <QDate>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace workbook {

namespace {

constexpr qint64 millisecondsPerDay = 86'400'000;

// True for text that PlainNumber would give back unchanged: "0", "-12", up to 15 digits. "007",
// "-0", "+5" and an empty text fail and take the slower way through NumberOf, which makes "7", "0"
// and "5" of the first three.
bool IsPlainInteger(std::string_view text)
{
    const std::size_t sign = text.starts_with('-') ? 1 : 0;
    const std::size_t digits = text.size() - sign;
    if (digits < 1 || digits > 15 || (digits > 1 && text[sign] == '0')
        || (sign && digits == 1 && text[1] == '0'))
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign), text.end(), IsDigit);
}

// Writes the ten characters by hand, so the year must lie between 0 and 9999: a larger one would
// run past the digit '9'. DateOfSerial checks this before it calls.
QString IsoDate(QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    const char16_t text[10] = { static_cast<char16_t>(u'0' + year / 1000),
        static_cast<char16_t>(u'0' + year / 100 % 10), static_cast<char16_t>(u'0' + year / 10 % 10),
        static_cast<char16_t>(u'0' + year % 10), u'-', static_cast<char16_t>(u'0' + month / 10),
        static_cast<char16_t>(u'0' + month % 10), u'-', static_cast<char16_t>(u'0' + day / 10),
        static_cast<char16_t>(u'0' + day % 10) };
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

// The milliseconds of a serial date-time, rounded as a sheet rounds it for showing, so that
// 35490.99999999999 is the day 35491; nothing for serials no sheet shows as a date.
std::optional<qint64> SerialMilliseconds(double serial)
{
    // 3e6 days reach a little past the year 9999 in both date systems, so DateOfSerial still has
    // to check the year. The bound also keeps the product, at most about 2.6e14, well inside a
    // qint64. The finite check must come first, as llround has no defined result for NaN or
    // infinity.
    if (!std::isfinite(serial) || serial < 0 || serial >= 3e6)
        return std::nullopt;
    return std::llround(serial * static_cast<double>(millisecondsPerDay));
}

// Only these four signs count on their own. Another currency is recognised by FormatOfCode just
// when a [$...] bracket carries it.
bool IsCurrencySign(QChar c)
{
    return c == QLatin1Char('$') || c == QChar(0x20AC) || c == QChar(0xA3) || c == QChar(0xA5);
}

} // namespace

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the caller's bytes, not a copy, and is valid only as long as they are.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsXmlBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsXmlBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

void MakeOneLine(QString& text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20; };
    // The search runs on const iterators first: begin() on a shared QString makes a deep copy,
    // which a text without control characters does not need.
    if (std::any_of(text.cbegin(), text.cend(), control))
        std::replace_if(text.begin(), text.end(), control, QLatin1Char(' '));
}

QString SheetName(QString name)
{
    MakeOneLine(name);
    return QStringLiteral("sheet \"%1\"").arg(name);
}

void CellText::Append(QStringView part)
{
    // The length goes on growing after the text has stopped, so the caller can report the full
    // size. Once the limit is passed the text is incomplete and must not be shown.
    length += part.size();
    if (length <= maxResultsCellCharacters)
        text += part;
}

void CellText::AppendSpaces(qint64 count)
{
    // Counted before the blanks are made: a few bytes in a file can ask for 2^31 of them, and that
    // many must never be allocated.
    length += count;
    if (length <= maxResultsCellCharacters)
        text += QString(count, QLatin1Char(' '));
}

CellText CellOf(QString text)
{
    CellText cell;
    // The length is taken before the text is moved away. An overlong text leaves an empty `text`
    // with a length above the limit, so IsEmpty is still false.
    cell.length = text.size();
    if (cell.length <= maxResultsCellCharacters)
        cell.text = std::move(text);
    return cell;
}

QString DecodeXlsxEscapes(QString text)
{
    if (!text.contains(QLatin1StringView("_x")))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        // An escape is seven characters long, so the last one must exist before it is looked at.
        // What is decoded is not scanned again: "_x005F_x000D_" gives "_", then the rest as it
        // stands, so the result is the literal "_x000D_".
        if (text[at] == QLatin1Char('_') && at + 6 < text.size() && text[at + 1] == QLatin1Char('x')
            && text[at + 6] == QLatin1Char('_')) {
            bool isHex = false;
            const uint code = QStringView(text).sliced(at + 2, 4).toUInt(&isHex, 16);
            if (isHex) {
                decoded += QChar(static_cast<char16_t>(code));
                // Six here and one from the loop pass the whole escape. Text that only looks like
                // one, such as "_xZZZZ_", is copied character by character.
                at += 6;
                continue;
            }
        }
        decoded += text[at];
    }
    return decoded;
}

std::optional<double> NumberOf(std::string_view text)
{
    text = Trimmed(text);
    // from_chars accepts a minus but no plus, so a plus is taken off first.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12a" is no number. from_chars also reads "inf" and
    // "nan", which the last test refuses.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()
        || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString PlainNumber(double value)
{
    const double magnitude = std::fabs(value);
    // Below 1e15 a whole double converts to qint64 exactly, and -0.0 comes out as "0".
    if (value == std::floor(value) && magnitude < 1e15)
        return QString::number(static_cast<qint64>(value));
    // From 1e15 on, whole numbers are still written digit by digit instead of with an exponent;
    // 1e21 and more fall through to the 'g' form below.
    if (value == std::floor(value) && magnitude < 1e21)
        return QString::number(value, 'f', 0);
    if (magnitude < 1e-10 || magnitude >= 1e15)
        return QString::number(value, 'g', 15);
    // The places after the point that make 15 significant digits. For 12.5 the logarithm rounds
    // down to 1, so 13 places give "12.5000000000000", trimmed below to "12.5".
    const int decimals = 14 - static_cast<int>(std::floor(std::log10(magnitude)));
    QString text = QString::number(value, 'f', decimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // A fraction can vanish in the rounding: 2.0000000000000004 is written "2.00000000000000",
    // loses its zeros and would end as "2.".
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString PlainNumber(std::string_view text)
{
    // Most cells hold a small whole number already written so.
    if (IsPlainInteger(text))
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const std::optional<double> value = NumberOf(text);
    // Text that is no number comes back whole, with the blanks around it; "1E3" becomes "1000".
    return value ? PlainNumber(*value) : FromUtf8(text);
}

std::optional<QString> DateOfSerial(double serial, bool from1904)
{
    const std::optional<qint64> milliseconds = SerialMilliseconds(serial);
    if (!milliseconds)
        return std::nullopt;
    const qint64 day = *milliseconds / millisecondsPerDay;
    QDate date;
    if (from1904) {
        // Day 0 is a real date in this system, while in the 1900 system it leaves `date` invalid
        // and gives nothing.
        date = QDate(1904, 1, 1).addDays(day);
    } else if (day == 60) {
        // QDate cannot hold this day, so its text is returned directly.
        return QStringLiteral("1900-02-29");
    } else if (day >= 1) {
        // The day that never was shifts the count by one: day 59 is 1900-02-28 counted from
        // 1899-12-31, day 61 is 1900-03-01 counted from 1899-12-30.
        date = day < 60 ? QDate(1899, 12, 31).addDays(day) : QDate(1899, 12, 30).addDays(day);
    }
    if (!date.isValid() || date.year() > 9999)
        return std::nullopt;
    return IsoDate(date);
}

std::optional<QString> TimeOfSerial(double serial)
{
    const std::optional<qint64> milliseconds = SerialMilliseconds(serial);
    // Tested after the rounding, so a serial a hair below 1 that rounds up to a full day gives
    // nothing rather than "24:00".
    if (!milliseconds || *milliseconds >= millisecondsPerDay)
        return std::nullopt;
    // A part of a second is cut off: 0.75 is 64,800,000 milliseconds, 64800 seconds, shown as
    // "18:00".
    const qint64 seconds = *milliseconds % millisecondsPerDay / 1000;
    const QString hoursMinutes = QStringLiteral("%1:%2")
                                     .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                                     .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
    if (seconds % 60 == 0)
        return hoursMinutes;
    return hoursMinutes + QStringLiteral(":%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// An id outside these ranges is Plain, so its cells stay numbers. ReadStyles asks here only as a
// fallback, for ids the workbook does not define itself.
NumberFormat FormatOfBuiltIn(int id)
{
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36
        || (id >= 50 && id <= 58))
        return { NumberKind::Date, {} };
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return { NumberKind::Time, {} };
    if ((id >= 5 && id <= 8) || id == 42 || id == 44)
        return { NumberKind::Money, {} };
    return {};
}

// A format code shows a date when it has a day, a year or a month in it; an m next to hours or
// seconds is minutes. Quoted text, [brackets] (colours, locales, elapsed hours), escaped
// characters and the characters after _ and * (spacing, fill) are no part of the pattern, but
// they may hold a currency sign: "$", [$€-407], \€.
NumberFormat FormatOfCode(QStringView code)
{
    // The flags are gathered over the whole code and judged only at the end, because what an m
    // means depends on letters that may come after it.
    bool hasDate = false;
    bool hasMonth = false;
    bool hasTime = false;
    QString sign;
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QChar c = code[at];
        if (c == QLatin1Char('"')) {
            const qsizetype end = code.indexOf(QLatin1Char('"'), at + 1);
            // A quote that is never closed takes in the rest of the code; `end` is then negative
            // and the loop stops below.
            const QStringView quoted = code.sliced(at + 1, (end < 0 ? code.size() : end) - at - 1);
            // The first sign found wins. The quoted text around it is kept too, trimmed and cut to
            // eight characters, so "US$ " gives "US$".
            if (sign.isEmpty() && std::any_of(quoted.begin(), quoted.end(), IsCurrencySign))
                sign = quoted.trimmed().left(8).toString();
            if ((at = end) < 0)
                break;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), at + 1);
            const QStringView bracket = code.sliced(at + 1, (end < 0 ? code.size() : end) - at - 1);
            // [$€-407] is a sign and a locale; [$-409] a locale alone.
            if (sign.isEmpty() && bracket.startsWith(QLatin1Char('$')))
                sign = bracket.sliced(1)
                           .left(bracket.indexOf(QLatin1Char('-')) - 1)
                           .left(8)
                           .toString();
            if ((at = end) < 0)
                break;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            if (c == QLatin1Char('\\') && at + 1 < code.size() && IsCurrencySign(code[at + 1])
                && sign.isEmpty())
                sign = code[at + 1];
            // Steps over the character that follows, so the d in \d is not taken for a day.
            ++at;
        } else if (IsCurrencySign(c)) {
            if (sign.isEmpty())
                sign = c;
        } else if (code.sliced(at).startsWith(QLatin1StringView("AM/PM"), Qt::CaseInsensitive)) {
            // The marker is matched whole before single letters are looked at, as its M would
            // otherwise count as a month.
            hasTime = true;
            at += 4;
        } else if (code.sliced(at).startsWith(QLatin1StringView("A/P"), Qt::CaseInsensitive)) {
            hasTime = true;
            at += 2;
        } else {
            const char16_t lower = c.toLower().unicode();
            hasDate = hasDate || lower == u'd' || lower == u'y';
            hasMonth = hasMonth || lower == u'm';
            hasTime = hasTime || lower == u'h' || lower == u's';
        }
    }
    // A date wins over a time and both win over money: "yyyy-mm-dd hh:mm" is a date, "mm:ss" a
    // time, "mmm" alone a date.
    if (hasDate || (hasMonth && !hasTime))
        return { NumberKind::Date, {} };
    if (hasTime)
        return { NumberKind::Time, {} };
    if (!sign.isEmpty())
        return { NumberKind::Money, sign };
    return {};
}

// A negative amount has its minus after the sign, "$-5.00". Both readers call this only for
// amounts below 1e15.
QString MoneyText(double amount, const QString& sign)
{
    return sign + QString::number(amount, 'f', 2);
}

void PutCell(QStringList& cells, qint64 column, const QString& text)
{
    // A cell already there is replaced. `column` must not be negative; column 3 in a row of one
    // cell adds two empty cells first.
    if (column < cells.size()) {
        cells[column] = text;
        return;
    }
    while (cells.size() < column)
        cells.append(QString());
    cells.append(text);
}

QString SheetRows::Row(qint64 row) const
{
    return QStringLiteral("%1, row %2").arg(SheetName(m_name)).arg(row + 1);
}

QString SheetRows::CellTooLong(qint64 row, qsizetype length) const
{
    return QStringLiteral("%1 holds a cell of %2 characters, far more than any results cell")
        .arg(Row(row))
        .arg(length);
}

QString SheetRows::ColumnTooFar(qint64 row, qint64 column) const
{
    return QStringLiteral("%1 holds a value in column %2, past the %3 columns of any results "
                          "table")
        .arg(Row(row))
        .arg(column + 1)
        .arg(maxColumns);
}

// Every check comes before the first change to m_rows, so a refused row leaves the rows as they
// were.
QString SheetRows::Add(qint64 row, const QStringList& cells, qint64 repeat)
{
    // A row without values costs nothing and is not counted against the row limit, however often
    // it repeats.
    if (cells.isEmpty() || row < 0)
        return {};
    if (row + repeat > maxResultsRows)
        return QStringLiteral("%1 holds a value in row %2, past the %3 rows of any results "
                              "table")
            .arg(SheetName(m_name))
            .arg(std::max<qint64>(row, maxResultsRows) + 1)
            .arg(maxResultsRows);
    // Taken before a copy is made: a repeat costs nothing in the file, and a row of long cells
    // repeated a thousand times would otherwise ask for gigabytes once its text is joined.
    const qint64 emptyRowsAbove = std::max<qint64>(row - static_cast<qint64>(m_rows.size()), 0);
    // Empty rows are charged only for a gap below the last row held; a row given out of order
    // leaves the count at zero.
    if (!m_budget.TakeCells(emptyRowsAbove, 0))
        return m_budget.problem();
    for (const QString& cell : cells)
        if (!m_budget.TakeCells(repeat, cell.size()))
            return m_budget.problem();
    for (qint64 index = row; index < row + repeat; ++index) {
        if (index >= static_cast<qint64>(m_rows.size())) {
            // The gap is filled on the first pass only; for the copies after it the size already
            // equals the index.
            m_rows.resize(static_cast<std::size_t>(index));
            m_rows.push_back(cells);
            continue;
        }
        // A row given out of order: its cells go where they belong.
        for (qsizetype column = 0; column < cells.size(); ++column)
            if (!cells[column].isEmpty())
                PutCell(m_rows[static_cast<std::size_t>(index)], column, cells[column]);
    }
    return {};
}

// " 3 " is 3, while "0", "-4", "3x" and an empty text are 1. The upper bound keeps a single count
// from overflowing the 64-bit row and column sums the readers make with it.
qint64 CountOf(std::string_view text)
{
    text = Trimmed(text);
    qint64 count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    constexpr qint64 most = 1LL << 31;
    if (text.empty() || end != text.data() + text.size())
        return 1;
    // A number too large for 64 bits still moves `end` past its digits, so it gets through the
    // test above and is told apart here by its sign.
    if (error == std::errc::result_out_of_range)
        return text.front() == '-' ? 1 : most;
    return error == std::errc() && count >= 1 ? std::min(count, most) : 1;
}

} // namespace workbook
