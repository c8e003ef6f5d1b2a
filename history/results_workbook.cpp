#include "results_tables.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// A workbook is a zip archive of XML parts: an .xlsx holds a list of sheets, one part for each
// sheet, a table of shared strings and a table of styles (which tell date cells from numbers);
// an .ods holds every sheet in content.xml, each cell typed. Both are outside input: the archive
// is read from memory with every part's size checked while it unpacks, the XML with a reader
// that keeps no stack of ours and expands no entities, and every table stays within the limits
// of results_tables.h, so that a damaged or hostile file is refused in about the time and memory
// a text file of its size takes.

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
// No part of a results workbook is near these: a sheet of 32767 draws unpacks to a few MiB.
constexpr qint64 maxPartBytes = 64 * mebibyte;
constexpr qint64 maxUnpackedBytes = 128 * mebibyte;
// Sheets are padded to their last column and row with empty cells, which cost nothing here;
// values beyond these limits are refused.
constexpr qint64 maxColumns = 1024;
constexpr qint64 maxCells = 2'000'000; // in all sheets together: 32767 rows of 61 cells
constexpr int maxSheets = 1000;

constexpr qint64 millisecondsPerDay = 86'400'000;

const QLatin1StringView odsSpreadsheetType("application/vnd.oasis.opendocument.spreadsheet");
const QLatin1StringView odsTemplateType("application/vnd.oasis.opendocument.spreadsheet-template");
const QLatin1StringView odsOffice("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1StringView odsTable("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QLatin1StringView odsText("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1StringView odsDrawing("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");

QString TooLarge(qint64 limit)
{
    return QStringLiteral("the workbook unpacks to more than %1 MiB, far more than any results "
                          "file: it may be damaged or built to exhaust memory")
        .arg(limit / mebibyte);
}

QString SheetName(QString name)
{
    for (QChar& c : name)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return QStringLiteral("sheet \"%1\"").arg(name);
}

// --- The archive -------------------------------------------------------------------------------

struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

class Archive {
public:
    // Opens the archive in `bytes`, which must outlive it; returns why it cannot be opened.
    QString Open(const QByteArray& bytes);
    bool Holds(const QString& name) const { return Locate(name) >= 0; }
    // Unpacks part `name` into `bytes`, refusing one of more than `limit` bytes and one that
    // takes what all parts read so far unpacked past maxUnpackedBytes.
    QString Read(const QString& name, QByteArray& bytes, qint64 limit = maxPartBytes);

private:
    zip_int64_t Locate(const QString& name) const
    {
        // An exact name: a search that ignores case would go through every member each time.
        return zip_name_locate(m_zip.get(), name.toUtf8().constData(), 0);
    }

    std::unique_ptr<zip_t, ZipDiscard> m_zip;
    qint64 m_unpacked = 0;
};

QString Archive::Open(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    if (zip_source_t* source = zip_source_buffer_create(
            bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error)) {
        m_zip.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
        if (!m_zip)
            zip_source_free(source);
    }
    QString problem;
    if (!m_zip)
        problem = QStringLiteral("the workbook is not a readable zip archive: %1")
                      .arg(QString::fromUtf8(zip_error_strerror(&error)));
    zip_error_fini(&error);
    return problem;
}

QString Archive::Read(const QString& name, QByteArray& bytes, qint64 limit)
{
    bytes.clear();
    const auto cannot = [&name](const char* reason) {
        return QStringLiteral("the workbook's part %1 cannot be unpacked: %2")
            .arg(name, QString::fromUtf8(reason));
    };
    const zip_int64_t index = Locate(name);
    if (index < 0)
        return QStringLiteral("the workbook holds no part %1").arg(name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return cannot(zip_strerror(m_zip.get()));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return QStringLiteral("the workbook's part %1 is encrypted: save the workbook again "
                              "without a password")
            .arg(name);
    if ((stat.valid & ZIP_STAT_COMP_METHOD)
        && !zip_compression_method_supported(stat.comp_method, 0))
        return QStringLiteral("the workbook's part %1 is compressed by a method this program "
                              "cannot unpack (method %2)")
            .arg(name)
            .arg(stat.comp_method);

    const bool partLimited = limit <= maxUnpackedBytes - m_unpacked;
    const qint64 allowed = partLimited ? limit : maxUnpackedBytes - m_unpacked;
    const QString tooLarge = TooLarge(partLimited ? limit : maxUnpackedBytes);
    // The declared size refuses an honest bomb before it unpacks; a lying one is caught by the
    // count below, which never lets more than `allowed` + 1 bytes in.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > static_cast<zip_uint64_t>(allowed))
        return tooLarge;
    const std::unique_ptr<zip_file_t, ZipFileClose> file(
        zip_fopen_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file)
        return cannot(zip_strerror(m_zip.get()));
    if (stat.valid & ZIP_STAT_SIZE)
        bytes.reserve(static_cast<qsizetype>(stat.size));
    constexpr qint64 chunk = 256 * 1024;
    for (;;) {
        const qsizetype before = bytes.size();
        const qint64 wanted = std::min(chunk, allowed + 1 - before);
        bytes.resize(before + wanted);
        const zip_int64_t got
            = zip_fread(file.get(), bytes.data() + before, static_cast<zip_uint64_t>(wanted));
        if (got < 0) {
            bytes.clear();
            return cannot(zip_file_strerror(file.get()));
        }
        bytes.resize(before + static_cast<qsizetype>(got));
        if (bytes.size() > allowed) {
            bytes.clear();
            return tooLarge;
        }
        if (got == 0)
            break;
    }
    m_unpacked += bytes.size();
    return {};
}

// --- XML -----------------------------------------------------------------------------------------

// One XML part. Next() is readNext() that refuses a document type: no workbook has one, and
// its entities are how a small file is made to expand to gigabytes.
class XmlPart {
public:
    XmlPart(const QByteArray& bytes, QString what)
        : m_reader(bytes)
        , m_what(std::move(what))
    { }

    QXmlStreamReader& reader() { return m_reader; }
    QXmlStreamReader::TokenType Next()
    {
        const QXmlStreamReader::TokenType token = m_reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            m_doctype = true;
            m_reader.raiseError(QStringLiteral("a document type"));
        }
        return token;
    }
    bool AtEnd() const { return m_reader.atEnd(); }
    bool IsStart(QStringView name) const
    {
        return m_reader.tokenType() == QXmlStreamReader::StartElement && m_reader.name() == name;
    }
    QStringView Attribute(QLatin1StringView name) const
    {
        return m_reader.attributes().value(name);
    }
    // Why the part could not be read, or nothing.
    QString Problem() const
    {
        if (m_doctype)
            return QStringLiteral("the workbook's XML declares a document type, which no "
                                  "workbook does");
        if (!m_reader.hasError())
            return {};
        return QStringLiteral("%1 is not well-formed XML: %2 (line %3)")
            .arg(m_what, m_reader.errorString())
            .arg(m_reader.lineNumber());
    }

private:
    QXmlStreamReader m_reader;
    QString m_what;
    bool m_doctype = false;
};

// Reads on to the end of the element just started, its children included.
void SkipElement(XmlPart& xml)
{
    int depth = 0;
    while (!xml.AtEnd()) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement && depth-- == 0)
            return;
    }
}

// --- Cells ---------------------------------------------------------------------------------------

// A cell's text as it is read, with its full length: the text is kept only up to the limit of a
// cell, so that an overlong cell is refused with its length but never held.
struct CellText {
    QString text;
    qsizetype length = 0;

    bool IsEmpty() const { return length == 0; }
    void Append(QStringView part)
    {
        length += part.size();
        if (length <= maxResultsCellCharacters)
            text += part;
    }
    void AppendSpaces(qint64 count)
    {
        length += count;
        if (length <= maxResultsCellCharacters)
            text += QString(count, QLatin1Char(' '));
    }
};

CellText CellOf(QString text)
{
    CellText cell;
    cell.length = text.size();
    if (cell.length <= maxResultsCellCharacters)
        cell.text = std::move(text);
    return cell;
}

// Tabs, line ends and other control characters become blanks: a cell is one field of a line.
void MakeOneLine(QString& text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20; };
    if (std::any_of(text.cbegin(), text.cend(), control))
        std::replace_if(text.begin(), text.end(), control, QLatin1Char(' '));
}

// The text of an .xlsx string writes characters XML cannot hold as _xHHHH_ (a carriage return
// as _x000D_); "_x005F_" is an underscore.
QString DecodeXlsxEscapes(QString text)
{
    if (!text.contains(QLatin1StringView("_x")))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == QLatin1Char('_') && at + 6 < text.size() && text[at + 1] == QLatin1Char('x')
            && text[at + 6] == QLatin1Char('_')) {
            bool isHex = false;
            const uint code = QStringView(text).sliced(at + 2, 4).toUInt(&isHex, 16);
            if (isHex) {
                decoded += QChar(static_cast<char16_t>(code));
                at += 6;
                continue;
            }
        }
        decoded += text[at];
    }
    return decoded;
}

bool IsPlainInteger(QStringView text)
{
    const qsizetype sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digits = text.size() - sign;
    if (digits < 1 || digits > 15 || (digits > 1 && text[sign] == QLatin1Char('0'))
        || (sign && digits == 1 && text[1] == QLatin1Char('0')))
        return false;
    return std::all_of(text.begin() + sign, text.end(), [](QChar c) { return c.isDigit(); });
}

// A number as a sheet shows it in its general format: whole numbers without a point or an
// exponent, others with 15 significant digits (the digits a sheet keeps), written out in full
// unless they are very small.
QString PlainNumber(double value)
{
    const double magnitude = std::fabs(value);
    if (value == std::floor(value) && magnitude < 1e15)
        return QString::number(static_cast<qint64>(value));
    if (value == std::floor(value) && magnitude < 1e21)
        return QString::number(value, 'f', 0);
    if (magnitude < 1e-10 || magnitude >= 1e15)
        return QString::number(value, 'g', 15);
    const int decimals = 14 - static_cast<int>(std::floor(std::log10(magnitude)));
    QString text = QString::number(value, 'f', decimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString PlainNumber(QStringView text)
{
    // Most cells hold a small whole number already written so.
    if (IsPlainInteger(text))
        return text.toString();
    bool isNumber = false;
    const double value = text.trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value))
        return text.toString();
    return PlainNumber(value);
}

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
    if (!std::isfinite(serial) || serial < 0 || serial >= 3e6)
        return std::nullopt;
    return std::llround(serial * static_cast<double>(millisecondsPerDay));
}

// The date of a serial, without its time of day: in the 1900 system day 1 is 1900-01-01 and
// day 60 the 1900-02-29 that system counts although there was none; in the 1904 system day 0
// is 1904-01-01.
std::optional<QString> DateOfSerial(double serial, bool from1904)
{
    const std::optional<qint64> milliseconds = SerialMilliseconds(serial);
    if (!milliseconds)
        return std::nullopt;
    const qint64 day = *milliseconds / millisecondsPerDay;
    QDate date;
    if (from1904) {
        date = QDate(1904, 1, 1).addDays(day);
    } else if (day == 60) {
        return QStringLiteral("1900-02-29");
    } else if (day >= 1) {
        date = day < 60 ? QDate(1899, 12, 31).addDays(day) : QDate(1899, 12, 30).addDays(day);
    }
    if (!date.isValid() || date.year() > 9999)
        return std::nullopt;
    return IsoDate(date);
}

// The time of day of a serial below 1: "20:00", or "20:00:15" when it has seconds. A larger
// one is a span of days and hours, which is left a number.
std::optional<QString> TimeOfSerial(double serial)
{
    const std::optional<qint64> milliseconds = SerialMilliseconds(serial);
    if (!milliseconds || *milliseconds >= millisecondsPerDay)
        return std::nullopt;
    const qint64 seconds = *milliseconds % millisecondsPerDay / 1000;
    const QString hoursMinutes = QStringLiteral("%1:%2")
                                     .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                                     .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
    if (seconds % 60 == 0)
        return hoursMinutes;
    return hoursMinutes + QStringLiteral(":%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// How a number cell is shown, from its number format.
enum class NumberKind { Plain, Date, Time };

NumberKind KindOfBuiltInFormat(int id)
{
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36
        || (id >= 50 && id <= 58))
        return NumberKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return NumberKind::Time;
    return NumberKind::Plain;
}

// A format code shows a date when it has a day, a year or a month in it; an m next to hours or
// seconds is minutes. Quoted text, [brackets] (colours, locales, elapsed hours), escaped
// characters and the characters after _ and * (spacing, fill) are no part of the pattern.
NumberKind KindOfFormatCode(QStringView code)
{
    bool hasDate = false;
    bool hasMonth = false;
    bool hasTime = false;
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QChar c = code[at];
        if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
            at = code.indexOf(c == QLatin1Char('"') ? QLatin1Char('"') : QLatin1Char(']'), at + 1);
            if (at < 0)
                break;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++at;
        } else if (code.sliced(at).startsWith(QLatin1StringView("AM/PM"), Qt::CaseInsensitive)) {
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
    if (hasDate || (hasMonth && !hasTime))
        return NumberKind::Date;
    return hasTime ? NumberKind::Time : NumberKind::Plain;
}

// --- Tables --------------------------------------------------------------------------------------

// Puts `text` into column `column` (0-based) of a row; the cells left of it that hold nothing
// become empty cells.
void PutCell(QStringList& cells, qint64 column, const QString& text)
{
    if (column < cells.size()) {
        cells[column] = text;
        return;
    }
    while (cells.size() < column)
        cells.append(QString());
    cells.append(text);
}

// The rows of one sheet as they are read. Only rows with a value are added; the rows above one
// that hold nothing become empty rows, the rows below the last are never made.
class SheetRows {
public:
    SheetRows(const QString& name, qint64& cellsInAll)
        : m_name(name)
        , m_cellsInAll(cellsInAll)
    { }

    // Where row `row` (0-based) is, for a message.
    QString Row(qint64 row) const
    {
        return QStringLiteral("%1, row %2").arg(SheetName(m_name)).arg(row + 1);
    }
    QString CellTooLong(qint64 row, qsizetype length) const
    {
        return QStringLiteral("%1 holds a cell of %2 characters, far more than any results cell")
            .arg(Row(row))
            .arg(length);
    }
    QString ColumnTooFar(qint64 row, qint64 column) const
    {
        return QStringLiteral("%1 holds a value in column %2, past the %3 columns of any results "
                              "table")
            .arg(Row(row))
            .arg(column + 1)
            .arg(maxColumns);
    }

    // Row `row` (0-based) and the `repeat` - 1 rows below it hold `cells`.
    QString Add(qint64 row, const QStringList& cells, qint64 repeat = 1)
    {
        if (cells.isEmpty() || row < 0)
            return {};
        if (row + repeat > maxResultsRows)
            return QStringLiteral("%1 holds a value in row %2, past the %3 rows of any results "
                                  "table")
                .arg(SheetName(m_name))
                .arg(std::max<qint64>(row, maxResultsRows) + 1)
                .arg(maxResultsRows);
        m_cellsInAll += cells.size() * repeat;
        if (m_cellsInAll > maxCells)
            return QStringLiteral("the workbook holds more than %1 cells, far more than any "
                                  "results file")
                .arg(maxCells);
        for (qint64 index = row; index < row + repeat; ++index) {
            if (index >= static_cast<qint64>(m_rows.size())) {
                m_rows.resize(static_cast<std::size_t>(index));
                m_rows.push_back(cells);
                continue;
            }
            // A row written twice, or out of order: its cells go where they belong.
            for (qsizetype column = 0; column < cells.size(); ++column)
                if (!cells[column].isEmpty())
                    PutCell(m_rows[static_cast<std::size_t>(index)], column, cells[column]);
        }
        return {};
    }

    ResultsTable Take() { return { SheetName(m_name), std::move(m_rows) }; }

private:
    QString m_name;
    qint64& m_cellsInAll;
    std::vector<QStringList> m_rows;
};

// A count in an attribute (a repeat, a number of spaces): 1 when missing or not a count.
qint64 CountOf(QStringView text)
{
    bool isNumber = false;
    const qint64 count = text.toLongLong(&isNumber);
    return isNumber && count >= 1 ? std::min<qint64>(count, 1LL << 31) : 1;
}

// --- .xlsx ---------------------------------------------------------------------------------------

struct XlsxWorkbook {
    std::vector<CellText> sharedStrings;
    std::vector<NumberKind> styles; // by cell style (the s of a cell)
    bool from1904 = false;
};

struct Relationship {
    QString type;
    QString part; // the member of the archive
};

// The text of a string item (<si> or <is>), just started: its <t>, or the <t> of each of its
// runs, joined; phonetic readings (<rPh>) are left out.
void ReadStringItem(XmlPart& xml, CellText& cell)
{
    int depth = 0;
    while (!xml.AtEnd()) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.reader().name() == u"t")
                cell.Append(DecodeXlsxEscapes(xml.reader().readElementText()));
            else if (xml.reader().name() == u"rPh")
                SkipElement(xml);
            else
                ++depth;
        } else if (token == QXmlStreamReader::EndElement && depth-- == 0) {
            return;
        }
    }
}

QString ReadSharedStrings(const QByteArray& bytes, XlsxWorkbook& book)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's table of shared strings"));
    while (!xml.AtEnd()) {
        xml.Next();
        if (xml.IsStart(u"si")) {
            CellText cell;
            ReadStringItem(xml, cell);
            book.sharedStrings.push_back(std::move(cell));
        }
    }
    return xml.Problem();
}

QString ReadStyles(const QByteArray& bytes, XlsxWorkbook& book)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's table of styles"));
    QHash<int, NumberKind> customFormats;
    // The formats and styles of cells; the styles of conditional formats have formats too.
    bool inFormats = false;
    bool inCellStyles = false;
    while (!xml.AtEnd()) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::EndElement) {
            inFormats = inFormats && xml.reader().name() != u"numFmts";
            inCellStyles = inCellStyles && xml.reader().name() != u"cellXfs";
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.reader().name();
        if (name == u"numFmts") {
            inFormats = true;
        } else if (name == u"numFmt" && inFormats) {
            customFormats.insert(xml.Attribute(QLatin1StringView("numFmtId")).toInt(),
                KindOfFormatCode(xml.Attribute(QLatin1StringView("formatCode"))));
        } else if (name == u"cellXfs") {
            inCellStyles = true;
        } else if (name == u"xf" && inCellStyles) {
            const int id = xml.Attribute(QLatin1StringView("numFmtId")).toInt();
            book.styles.push_back(customFormats.value(id, KindOfBuiltInFormat(id)));
            SkipElement(xml);
        }
    }
    return xml.Problem();
}

struct SheetEntry {
    QString name;
    QString relationship;
};

QString ReadSheetList(const QByteArray& bytes, XlsxWorkbook& book, std::vector<SheetEntry>& sheets)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's list of sheets"));
    while (!xml.AtEnd()) {
        xml.Next();
        if (xml.IsStart(u"workbookPr")) {
            const QStringView date1904 = xml.Attribute(QLatin1StringView("date1904"));
            book.from1904 = date1904 == u"1" || date1904 == u"true";
        } else if (xml.IsStart(u"sheet")) {
            SheetEntry sheet { xml.Attribute(QLatin1StringView("name")).toString(), {} };
            // r:id, whatever its prefix.
            for (const QXmlStreamAttribute& attribute : xml.reader().attributes())
                if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                    sheet.relationship = attribute.value().toString();
            if (sheets.size() == static_cast<std::size_t>(maxSheets))
                return QStringLiteral("the workbook holds more than %1 sheets, far more than any "
                                      "results file")
                    .arg(maxSheets);
            sheets.push_back(std::move(sheet));
        }
    }
    return xml.Problem();
}

QString ReadRelationships(const QByteArray& bytes, QHash<QString, Relationship>& relationships)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's list of parts"));
    while (!xml.AtEnd()) {
        xml.Next();
        if (!xml.IsStart(u"Relationship")
            || xml.Attribute(QLatin1StringView("TargetMode")) == u"External")
            continue;
        // Targets are relative to the folder of the workbook part, or absolute in the archive.
        const QString target = xml.Attribute(QLatin1StringView("Target")).toString();
        QString part = target.startsWith(QLatin1Char('/'))
            ? QDir::cleanPath(target).mid(1)
            : QDir::cleanPath(QStringLiteral("xl/") + target);
        relationships.insert(xml.Attribute(QLatin1StringView("Id")).toString(),
            { xml.Attribute(QLatin1StringView("Type")).toString(), std::move(part) });
    }
    return xml.Problem();
}

// The 0-based column of a cell reference such as "C5"; -1 when it names none.
qint64 ColumnOfReference(QStringView reference)
{
    qint64 column = 0;
    qsizetype letters = 0;
    for (; letters < reference.size() && letters < 4; ++letters) {
        const char16_t c = reference[letters].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c - u'A' + 1);
    }
    if (letters == 0 || (letters < reference.size() && !reference[letters].isDigit()))
        return -1;
    return column - 1;
}

// The text of a cell element, just started.
QString ReadXlsxCell(
    XmlPart& xml, const XlsxWorkbook& book, const SheetRows& sheet, qint64 row, CellText& cell)
{
    const QXmlStreamAttributes attributes = xml.reader().attributes();
    const QStringView type = attributes.value(QLatin1StringView("t"));
    QString value;
    while (!xml.AtEnd()) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.reader().name() == u"v")
            value = xml.reader().readElementText();
        else if (xml.reader().name() == u"is")
            ReadStringItem(xml, cell);
        else
            SkipElement(xml); // a formula, a list of extensions
    }
    if (type == u"e") { // an error (#DIV/0!) shows no value
        cell = {};
    } else if (type == u"inlineStr") {
        return {}; // read from <is> above
    } else if (type == u"s") {
        bool isNumber = false;
        const qint64 index = value.toLongLong(&isNumber);
        if (!isNumber || index < 0 || index >= static_cast<qint64>(book.sharedStrings.size())) {
            QString shown = value.trimmed().left(20);
            MakeOneLine(shown);
            return QStringLiteral("%1 refers to shared string \"%2\", which the workbook does "
                                  "not hold")
                .arg(sheet.Row(row), shown);
        }
        cell = book.sharedStrings[static_cast<std::size_t>(index)];
    } else if (type == u"str") {
        cell = CellOf(DecodeXlsxEscapes(std::move(value)));
    } else if (type == u"b") {
        cell = CellOf(value == u"1" ? QStringLiteral("TRUE")
                : value == u"0"     ? QStringLiteral("FALSE")
                                    : value);
    } else if (type == u"d") {
        // An ISO date, perhaps with a time: the date is what counts.
        const bool isDate = QDate::fromString(value.left(10), Qt::ISODate).isValid();
        cell = CellOf(isDate ? value.left(10) : value);
    } else if (!value.isEmpty()) {
        const qsizetype style = attributes.value(QLatin1StringView("s")).toInt();
        const NumberKind kind = style >= 0 && style < static_cast<qsizetype>(book.styles.size())
            ? book.styles[static_cast<std::size_t>(style)]
            : NumberKind::Plain;
        std::optional<QString> shown;
        if (kind != NumberKind::Plain) {
            bool isNumber = false;
            const double serial = value.toDouble(&isNumber);
            if (isNumber)
                shown = kind == NumberKind::Date ? DateOfSerial(serial, book.from1904)
                                                 : TimeOfSerial(serial);
        }
        cell = CellOf(shown ? std::move(*shown) : PlainNumber(value));
    }
    return {};
}

QString ReadXlsxSheet(
    const QByteArray& bytes, const XlsxWorkbook& book, SheetRows& sheet, const QString& name)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's %1").arg(SheetName(name)));
    bool inSheetData = false;
    qint64 row = -1;
    QStringList cells;
    qint64 column = -1;
    while (!xml.AtEnd()) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::EndElement) {
            const QStringView element = xml.reader().name();
            if (element == u"sheetData")
                break; // the rest of the sheet (merged cells, print settings) holds no values
            if (element == u"row" && inSheetData) {
                if (const QString problem = sheet.Add(row, cells); !problem.isEmpty())
                    return problem;
                cells.clear();
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView element = xml.reader().name();
        if (element == u"sheetData") {
            inSheetData = true;
        } else if (!inSheetData) {
            if (element != u"worksheet" && element != u"chartsheet")
                SkipElement(xml);
        } else if (element == u"row") {
            // Rows and cells without a reference follow the one before.
            bool isNumber = false;
            const qint64 number = xml.Attribute(QLatin1StringView("r")).toLongLong(&isNumber);
            row = isNumber && number >= 1 ? std::min<qint64>(number, 1LL << 40) - 1 : row + 1;
            column = -1;
        } else if (element == u"c") {
            const qint64 referenced = ColumnOfReference(xml.Attribute(QLatin1StringView("r")));
            column = referenced >= 0 ? referenced : column + 1;
            CellText cell;
            if (const QString problem = ReadXlsxCell(xml, book, sheet, row, cell);
                !problem.isEmpty())
                return problem;
            if (cell.IsEmpty())
                continue;
            if (cell.length > maxResultsCellCharacters)
                return sheet.CellTooLong(row, cell.length);
            if (column >= maxColumns)
                return sheet.ColumnTooFar(row, column);
            MakeOneLine(cell.text);
            PutCell(cells, column, cell.text);
        } else {
            SkipElement(xml);
        }
    }
    return xml.Problem();
}

ResultsTables ReadXlsx(Archive& archive)
{
    ResultsTables result;
    QByteArray bytes;
    XlsxWorkbook book;
    std::vector<SheetEntry> sheets;
    QHash<QString, Relationship> relationships;
    const QString listPart = QStringLiteral("xl/workbook.xml");
    const QString relationshipsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    if ((result.problem = archive.Read(listPart, bytes)).isEmpty())
        result.problem = ReadSheetList(bytes, book, sheets);
    if (result.problem.isEmpty() && archive.Holds(relationshipsPart)) {
        if ((result.problem = archive.Read(relationshipsPart, bytes)).isEmpty())
            result.problem = ReadRelationships(bytes, relationships);
    }
    // The tables of strings and styles are where the relationships say, or where they always are.
    const auto partOf = [&relationships](QLatin1StringView type, const char* usual) {
        for (const Relationship& relationship : relationships)
            if (relationship.type.endsWith(type))
                return relationship.part;
        return QString::fromLatin1(usual);
    };
    const QString stringsPart = partOf(QLatin1StringView("/sharedStrings"), "xl/sharedStrings.xml");
    if (result.problem.isEmpty() && archive.Holds(stringsPart)) {
        if ((result.problem = archive.Read(stringsPart, bytes)).isEmpty())
            result.problem = ReadSharedStrings(bytes, book);
    }
    const QString stylesPart = partOf(QLatin1StringView("/styles"), "xl/styles.xml");
    if (result.problem.isEmpty() && archive.Holds(stylesPart)) {
        if ((result.problem = archive.Read(stylesPart, bytes)).isEmpty())
            result.problem = ReadStyles(bytes, book);
    }
    qint64 cellsInAll = 0;
    for (const SheetEntry& entry : sheets) {
        if (!result.problem.isEmpty())
            break;
        const auto found = relationships.constFind(entry.relationship);
        if (found == relationships.cend() || !archive.Holds(found->part)) {
            result.problem = QStringLiteral("the workbook lists a %1 that it does not hold")
                                 .arg(SheetName(entry.name));
            break;
        }
        if (!(result.problem = archive.Read(found->part, bytes)).isEmpty())
            break;
        SheetRows sheet(entry.name, cellsInAll);
        result.problem = ReadXlsxSheet(bytes, book, sheet, entry.name);
        result.tables.push_back(sheet.Take());
    }
    return result;
}

// --- .ods ----------------------------------------------------------------------------------------

bool IsElement(const QXmlStreamReader& reader, QLatin1StringView space, QStringView name)
{
    return reader.name() == name && reader.namespaceUri() == space;
}

// The text of a paragraph (<text:p>), just started, added to `cell`. White space is as an
// OpenDocument reader shows it: runs of blanks, tabs and line ends collapse to one blank, a
// <text:s text:c="N"/> is N blanks, a tab or a line break is a blank. Notes, comments and
// drawings anchored in the paragraph are no part of its text.
void ReadParagraph(XmlPart& xml, CellText& cell)
{
    QXmlStreamReader& reader = xml.reader();
    bool afterBlank = true;
    int depth = 0;
    while (!xml.AtEnd()) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::Characters) {
            QString text;
            for (const QChar c : reader.text()) {
                const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t')
                    || c == QLatin1Char('\n') || c == QLatin1Char('\r');
                if (!blank || !afterBlank)
                    text += blank ? QLatin1Char(' ') : c;
                afterBlank = blank;
            }
            cell.Append(text);
        } else if (token == QXmlStreamReader::StartElement) {
            if (IsElement(reader, odsText, u"s")) {
                cell.AppendSpaces(
                    CountOf(reader.attributes().value(odsText, QLatin1StringView("c"))));
                afterBlank = false;
                SkipElement(xml);
            } else if (IsElement(reader, odsText, u"tab")
                || IsElement(reader, odsText, u"line-break")) {
                cell.Append(u" ");
                afterBlank = false;
                SkipElement(xml);
            } else if (IsElement(reader, odsText, u"note")
                || IsElement(reader, odsOffice, u"annotation")
                || reader.namespaceUri() == odsDrawing) {
                SkipElement(xml);
            } else {
                ++depth; // a span, a link: their text is the paragraph's
            }
        } else if (token == QXmlStreamReader::EndElement && depth-- == 0) {
            return;
        }
    }
}

// The text of a cell (<table:table-cell> or <table:covered-table-cell>), just started: its
// value for a number or a date, the text of its paragraphs for the rest.
void ReadOdsCell(XmlPart& xml, CellText& cell)
{
    const QXmlStreamAttributes attributes = xml.reader().attributes();
    const QStringView type = attributes.value(odsOffice, QLatin1StringView("value-type"));
    const QStringView number = attributes.value(odsOffice, QLatin1StringView("value"));
    const QStringView date = attributes.value(odsOffice, QLatin1StringView("date-value"));
    const bool isNumber
        = (type == u"float" || type == u"percentage" || type == u"currency") && !number.isEmpty();
    const bool isDate = type == u"date" && !date.isEmpty();
    if (isNumber || isDate) {
        cell = CellOf(isNumber ? PlainNumber(number) : date.left(10).toString());
        SkipElement(xml);
        return;
    }
    int paragraphs = 0;
    while (!xml.AtEnd()) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (IsElement(xml.reader(), odsText, u"p")) {
            if (paragraphs++ > 0)
                cell.Append(u" ");
            ReadParagraph(xml, cell);
        } else {
            SkipElement(xml); // a comment, a drawing, a table inside the cell
        }
    }
    if (paragraphs == 0)
        cell = CellOf(attributes.value(odsOffice, QLatin1StringView("string-value")).toString());
}

// One row (<table:table-row>), just started, with its repeats.
QString ReadOdsRow(XmlPart& xml, SheetRows& sheet, qint64& row)
{
    const qint64 repeat = CountOf(
        xml.reader().attributes().value(odsTable, QLatin1StringView("number-rows-repeated")));
    QStringList cells;
    qint64 column = 0;
    while (!xml.AtEnd()) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!IsElement(xml.reader(), odsTable, u"table-cell")
            && !IsElement(xml.reader(), odsTable, u"covered-table-cell")) {
            SkipElement(xml);
            continue;
        }
        const qint64 columns = CountOf(xml.reader().attributes().value(
            odsTable, QLatin1StringView("number-columns-repeated")));
        CellText cell;
        ReadOdsCell(xml, cell);
        if (!cell.IsEmpty()) {
            if (cell.length > maxResultsCellCharacters)
                return sheet.CellTooLong(row, cell.length);
            if (column + columns > maxColumns)
                return sheet.ColumnTooFar(row, std::max(column, maxColumns));
            MakeOneLine(cell.text);
            for (qint64 copy = 0; copy < columns; ++copy)
                PutCell(cells, column + copy, cell.text);
        }
        column += columns;
    }
    const QString problem = sheet.Add(row, cells, repeat);
    row += repeat;
    return problem;
}

// One sheet (<table:table>), just started. Its rows may be in groups, nested.
QString ReadOdsTable(XmlPart& xml, SheetRows& sheet)
{
    qint64 row = 0;
    int depth = 0;
    while (!xml.AtEnd()) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::EndElement && depth-- == 0)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamReader& reader = xml.reader();
        if (IsElement(reader, odsTable, u"table-row")) {
            if (const QString problem = ReadOdsRow(xml, sheet, row); !problem.isEmpty())
                return problem;
        } else if (IsElement(reader, odsTable, u"table-row-group")
            || IsElement(reader, odsTable, u"table-header-rows")
            || IsElement(reader, odsTable, u"table-rows")) {
            ++depth;
        } else {
            SkipElement(xml); // columns, shapes, named ranges
        }
    }
    return {};
}

ResultsTables ReadOds(Archive& archive)
{
    ResultsTables result;
    QByteArray bytes;
    if (!(result.problem = archive.Read(QStringLiteral("content.xml"), bytes)).isEmpty())
        return result;
    XmlPart xml(bytes, QStringLiteral("the workbook's content"));
    QXmlStreamReader& reader = xml.reader();
    // document-content > body > spreadsheet > table; the styles and scripts around are skipped.
    int depth = 0;
    qint64 cellsInAll = 0;
    while (!xml.AtEnd() && result.problem.isEmpty()) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::EndElement && --depth == 2)
            break; // the end of the spreadsheet
        if (token != QXmlStreamReader::StartElement)
            continue;
        if ((depth == 0 && IsElement(reader, odsOffice, u"document-content"))
            || (depth == 1 && IsElement(reader, odsOffice, u"body"))
            || (depth == 2 && IsElement(reader, odsOffice, u"spreadsheet"))) {
            ++depth;
        } else if (depth == 3 && IsElement(reader, odsTable, u"table")) {
            if (result.tables.size() == static_cast<std::size_t>(maxSheets)) {
                result.problem = QStringLiteral("the workbook holds more than %1 sheets, far more "
                                                "than any results file")
                                     .arg(maxSheets);
                break;
            }
            SheetRows sheet(
                reader.attributes().value(odsTable, QLatin1StringView("name")).toString(),
                cellsInAll);
            result.problem = ReadOdsTable(xml, sheet);
            result.tables.push_back(sheet.Take());
        } else {
            SkipElement(xml);
        }
    }
    if (result.problem.isEmpty())
        result.problem = xml.Problem();
    return result;
}

// --- The kind of workbook ------------------------------------------------------------------------

enum class WorkbookKind { Xlsx, Ods, None };

WorkbookKind KindOf(Archive& archive, QString& problem)
{
    const QString mimetypePart = QStringLiteral("mimetype");
    QByteArray mimetype;
    const bool hasMimetype
        = archive.Holds(mimetypePart) && archive.Read(mimetypePart, mimetype, 1024).isEmpty();
    const QString type = QString::fromLatin1(mimetype.trimmed());
    if (type == odsSpreadsheetType || type == odsTemplateType)
        return WorkbookKind::Ods;
    if (archive.Holds(QStringLiteral("xl/workbook.xml")))
        return WorkbookKind::Xlsx;
    const bool isPrintable = std::all_of(type.cbegin(), type.cend(),
        [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
    if (type.startsWith(QLatin1StringView("application/vnd.oasis.opendocument.")) && isPrintable
        && type.size() <= 100) {
        problem = QStringLiteral("an OpenDocument file of another kind (%1), not a spreadsheet")
                      .arg(type);
        return WorkbookKind::None;
    }
    // Some programs leave the mimetype out of a spreadsheet.
    if (!hasMimetype && archive.Holds(QStringLiteral("content.xml")))
        return WorkbookKind::Ods;
    problem = QStringLiteral("a zip archive that holds no workbook (no xl/workbook.xml or "
                             "OpenDocument spreadsheet)");
    return WorkbookKind::None;
}

} // namespace

ResultsTables ReadWorkbookTables(const QByteArray& bytes)
{
    ResultsTables result;
    Archive archive;
    if ((result.problem = archive.Open(bytes)).isEmpty()) {
        switch (KindOf(archive, result.problem)) {
        case WorkbookKind::Xlsx:
            result = ReadXlsx(archive);
            break;
        case WorkbookKind::Ods:
            result = ReadOds(archive);
            break;
        case WorkbookKind::None:
            break;
        }
    }
    if (!result.problem.isEmpty())
        result.tables.clear();
    return result;
}
