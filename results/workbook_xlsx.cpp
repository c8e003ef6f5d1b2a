/*
 * Reads an .xlsx workbook part by part and turns each shown sheet into a table of cell texts.
 * ReadXlsx takes the list of sheets first, then the relationships that locate the parts, then
 * strings and styles, and the sheets last, because cells refer to both tables by index.
 * XlsxWorkbook carries what the sheets share. Each part's reader walks its tokens once and returns
 * an empty string or the reason for refusing the workbook, and the first reason ends the reading.
 * Attributes have to be taken before the reader moves on to the next token.
 */
#include "workbook_sheets.h"

#include "workbook_cells.h"
#include "workbook_xml.h"

#include <QDate>
#include <QDir>
#include <QHash>

#include <bitset>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace workbook {

namespace {

// Office programs allow some 64000 cell styles.
constexpr qsizetype maxStyles = 65536;

// Filled by ReadSheetList, ReadSharedStrings and ReadStyles, and only read once the sheets begin.
struct XlsxWorkbook {
    // By position in the table. An overlong string is kept as its length alone, so the workbook is
    // refused only if a cell that is read uses it.
    std::vector<CellText> sharedStrings;
    std::vector<NumberFormat> styles; // by cell style (the s of a cell)
    bool from1904 = false;
};

// One entry of the list of parts, stored under its Id, which is what a sheet in the workbook's
// list refers to.
struct Relationship {
    QString type;
    QString part; // the member of the archive
};

using Token = XmlPart::Token;

// The text of a string item (<si> or <is>), just started: its <t>, or the <t> of each of its
// runs, joined; phonetic readings (<rPh>) are left out.
void ReadStringItem(XmlPart& xml, CellText& cell)
{
    // Counts the elements open inside the item. A run raises it to 1 and its end lowers it again,
    // so an end tag met at 0 is the item's own.
    int depth = 0;
    while (!xml.AtEnd()) {
        const Token token = xml.Next();
        if (token == Token::StartElement) {
            if (xml.Name() == "t")
                cell.Append(DecodeXlsxEscapes(xml.ElementText()));
            else if (xml.Name() == "rPh")
                SkipElement(xml);
            else
                ++depth;
        } else if (token == Token::EndElement && depth-- == 0) {
            return;
        }
    }
}

QString ReadSharedStrings(const QByteArray& bytes, XlsxWorkbook& book)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's table of shared strings"));
    while (!xml.AtEnd()) {
        xml.Next();
        if (xml.IsStart("si")) {
            // There are never more strings than cells to hold them.
            if (book.sharedStrings.size() == static_cast<std::size_t>(ResultsBudget::maxCells))
                return QStringLiteral("the workbook holds more than %1 strings, far more than "
                                      "any results file")
                    .arg(ResultsBudget::maxCells);
            CellText cell;
            ReadStringItem(xml, cell);
            // Empty strings are stored as well: leaving one out would shift the index of every
            // string after it.
            book.sharedStrings.push_back(std::move(cell));
        }
    }
    return xml.Problem();
}

// Gives 0 for a missing attribute, for text that does not start with a number and for one too
// large for an int; what follows the digits is ignored. A cell without a style therefore gets
// style 0.
int IntegerOf(std::string_view text)
{
    int value = 0;
    text = Trimmed(text);
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

QString ReadStyles(const QByteArray& bytes, XlsxWorkbook& book)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's table of styles"));
    const QString tooMany = QStringLiteral("the workbook holds more than %1 styles, far more "
                                           "than any results file")
                                .arg(maxStyles);
    // The formats the workbook defines itself, by id. An <xf> finds only those read before it, so
    // this relies on <numFmts> standing ahead of <cellXfs>.
    QHash<int, NumberFormat> customFormats;
    // The formats and styles of cells; the styles of conditional formats have formats too.
    bool inFormats = false;
    bool inCellStyles = false;
    while (!xml.AtEnd()) {
        const Token token = xml.Next();
        if (token == Token::EndElement) {
            // Each flag falls at the end of its own list, so formats and styles that stand
            // elsewhere in the part are not picked up.
            inFormats = inFormats && xml.Name() != "numFmts";
            inCellStyles = inCellStyles && xml.Name() != "cellXfs";
        }
        if (token != Token::StartElement)
            continue;
        const std::string_view name = xml.Name();
        if (name == "numFmts") {
            inFormats = true;
        } else if (name == "numFmt" && inFormats) {
            // Formats and styles count together against one limit, here and for the cell styles
            // below.
            if (customFormats.size() + static_cast<qsizetype>(book.styles.size()) >= maxStyles)
                return tooMany;
            customFormats.insert(IntegerOf(xml.Attribute("numFmtId")),
                FormatOfCode(FromUtf8(xml.Attribute("formatCode"))));
        } else if (name == "cellXfs") {
            inCellStyles = true;
        } else if (name == "xf" && inCellStyles) {
            if (customFormats.size() + static_cast<qsizetype>(book.styles.size()) >= maxStyles)
                return tooMany;
            const int id = IntegerOf(xml.Attribute("numFmtId"));
            // One entry for each <xf>, in order, since the s of a cell is a position in this list.
            // A format defined in the workbook goes before the built-in one with the same id.
            book.styles.push_back(customFormats.value(id, FormatOfBuiltIn(id)));
            SkipElement(xml);
        }
    }
    return xml.Problem();
}

// One sheet of the workbook's list, not yet opened; `relationship` is the key that leads to its
// part.
struct SheetEntry {
    QString name;
    QString relationship;
    // Hidden, or very hidden (shown by no menu, only by a macro): draws kept out of sight are
    // never the ones merged.
    bool hidden = false;
};

// Keeps the sheets in the order of the workbook, which becomes the order of the tables. It also
// sets the date system, which has to be known before a date cell is read.
QString ReadSheetList(const QByteArray& bytes, XlsxWorkbook& book, std::vector<SheetEntry>& sheets)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's list of sheets"));
    while (!xml.AtEnd()) {
        xml.Next();
        if (xml.IsStart("workbookPr")) {
            const std::string_view date1904 = Trimmed(xml.Attribute("date1904"));
            // Both spellings of an XML boolean count; a missing attribute leaves the 1900 system.
            book.from1904 = date1904 == "1" || date1904 == "true";
        } else if (xml.IsStart("sheet")) {
            if (sheets.size() == static_cast<std::size_t>(maxSheets))
                return QStringLiteral("the workbook holds more than %1 sheets, far more than any "
                                      "results file")
                    .arg(maxSheets);
            // r:id, whatever its prefix.
            const std::string_view state = Trimmed(xml.Attribute("state"));
            sheets.push_back(
                { FromUtf8(xml.Attribute("name")), FromUtf8(xml.PrefixedAttribute("id")),
                    state == "hidden" || state == "veryHidden" });
        }
    }
    return xml.Problem();
}

// An Id given twice keeps its last entry. A target outside the archive is left out, so a shown
// sheet that points to one is later refused as not held.
QString ReadRelationships(const QByteArray& bytes, QHash<QString, Relationship>& relationships)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's list of parts"));
    while (!xml.AtEnd()) {
        xml.Next();
        if (!xml.IsStart("Relationship") || xml.Attribute("TargetMode") == "External")
            continue;
        // A workbook relates to its sheets, its strings and styles and a few parts more.
        if (relationships.size() == 4 * maxSheets)
            return QStringLiteral("the workbook holds more than %1 parts, far more than any "
                                  "results file")
                .arg(4 * maxSheets);
        // Targets are relative to the folder of the workbook part, or absolute in the archive.
        const QString target = FromUtf8(xml.Attribute("Target"));
        // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", "/xl/styles.xml" becomes
        // "xl/styles.xml", and "../a.xml" becomes "a.xml": the archive knows its members by such
        // plain names, without a leading slash.
        QString part = target.startsWith(QLatin1Char('/'))
            ? QDir::cleanPath(target).mid(1)
            : QDir::cleanPath(QStringLiteral("xl/") + target);
        relationships.insert(
            FromUtf8(xml.Attribute("Id")), { FromUtf8(xml.Attribute("Type")), std::move(part) });
    }
    return xml.Problem();
}

// The 0-based column of a cell reference such as "C5"; -1 when it names none.
qint64 ColumnOfReference(std::string_view reference)
{
    qint64 column = 0;
    // At most four letters are read, which keeps the number small; a fifth one fails the test
    // after the loop.
    std::size_t letters = 0;
    for (; letters < reference.size() && letters < 4; ++letters) {
        const char c = reference[letters] >= 'a' ? static_cast<char>(reference[letters] - 32)
                                                 : reference[letters];
        if (c < 'A' || c > 'Z')
            break;
        // Letters count from 1, as there is no letter for zero: "C" is 3 and so column 2, "AA" is
        // 1 * 26 + 1 = 27 and so column 26.
        column = column * 26 + (c - 'A' + 1);
    }
    // After the letters comes a digit or nothing, so "C" alone is accepted, while "5" and "C$5"
    // give -1 and the caller takes the next column.
    if (letters == 0 || (letters < reference.size() && !IsDigit(reference[letters])))
        return -1;
    return column - 1;
}

// The text of a cell element, just started.
QString ReadXlsxCell(
    XmlPart& xml, const XlsxWorkbook& book, const SheetRows& sheet, qint64 row, CellText& cell)
{
    // The attributes last only until the next token.
    const std::string type(Trimmed(xml.Attribute("t")));
    const int style = IntegerOf(xml.Attribute("s"));
    std::string value;
    // The children are read before the type is looked at, since <v> and <is> may stand among
    // others; the branches below then decide which of them counts.
    while (NextChild(xml)) {
        if (xml.Name() == "v")
            value = xml.ElementBytes();
        else if (xml.Name() == "is")
            ReadStringItem(xml, cell);
        else
            SkipElement(xml); // a formula, a list of extensions
    }
    if (type == "e") { // an error (#DIV/0!) shows no value
        // Drops whatever an <is> may have put in the cell, so the caller sees it as empty.
        cell = {};
    } else if (type == "inlineStr") {
        return {}; // read from <is> above
    } else if (type == "s") {
        // A string cell whose string was left out shows nothing.
        cell = {};
        if (Trimmed(value).empty())
            return {};
        qint64 index = -1;
        const std::string_view digits = Trimmed(value);
        const auto [end, error]
            = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The index must be a whole number inside the table. A bad one refuses the workbook rather
        // than leaving the cell blank, which would hide a lost value.
        if (error != std::errc() || end != digits.data() + digits.size() || index < 0
            || index >= static_cast<qint64>(book.sharedStrings.size())) {
            // The text comes from the file and may be of any length, so the message shows 20
            // characters of it on one line.
            QString shown = FromUtf8(digits).left(20);
            MakeOneLine(shown);
            return QStringLiteral("%1 refers to shared string \"%2\", which the workbook does "
                                  "not hold")
                .arg(sheet.Row(row), shown);
        }
        // A copy, as many cells may share the string. An overlong one brings only its length,
        // which the caller refuses.
        cell = book.sharedStrings[static_cast<std::size_t>(index)];
    } else if (type == "str") {
        cell = CellOf(DecodeXlsxEscapes(QString::fromStdString(value)));
    } else if (type == "b") {
        cell = CellOf(value == "1" ? QStringLiteral("TRUE")
                : value == "0"     ? QStringLiteral("FALSE")
                                   : QString::fromStdString(value));
    } else if (type == "d") {
        // An ISO date, perhaps with a time: the date is what counts.
        const QString text = QString::fromStdString(value);
        // Only the first ten characters are tested: "2024-05-01T20:00:00" is cut to "2024-05-01",
        // while text that does not begin with a date stays whole.
        const bool isDate = QDate::fromString(text.left(10), Qt::ISODate).isValid();
        cell = CellOf(isDate ? text.left(10) : text);
    } else if (!value.empty()) {
        // A style the table does not hold counts as Plain, so a workbook without styles still
        // shows its numbers.
        const NumberFormat format = style >= 0 && style < static_cast<int>(book.styles.size())
            ? book.styles[static_cast<std::size_t>(style)]
            : NumberFormat {};
        // Stays empty when the format cannot show the value, and the cell then falls back to the
        // plain number: 1.5 in a time format is shown as "1.5".
        std::optional<QString> shown;
        if (format.kind != NumberKind::Plain) {
            if (const std::optional<double> number = NumberOf(value)) {
                switch (format.kind) {
                case NumberKind::Date:
                    // 36526 is "2000-01-01" in the 1900 system and "2004-01-02" in the 1904 one.
                    shown = DateOfSerial(*number, book.from1904);
                    break;
                case NumberKind::Time:
                    shown = TimeOfSerial(*number);
                    break;
                case NumberKind::Money:
                    // From 1e15 on a double no longer holds cents reliably, so such an amount is
                    // shown as a plain number.
                    if (std::fabs(*number) < 1e15)
                        shown = MoneyText(*number, format.sign);
                    break;
                case NumberKind::Plain:
                    break;
                }
            }
        }
        cell = CellOf(shown ? std::move(*shown) : PlainNumber(value));
    }
    return {};
}

// A cell's reference as a sheet names it: column 1 (0-based), row 1 is "B2".
QString CellName(qint64 column, qint64 row)
{
    QString letters;
    // The reverse of ColumnOfReference. Taking 1 off before each division makes up for the missing
    // zero: column 26 starts at 27, gives "A", goes on with 1 and gives "A" again, so "AA".
    for (qint64 rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QLatin1Char(static_cast<char>('A' + (rest - 1) % 26)));
    return letters + QString::number(row + 1);
}

QString ReadXlsxSheet(
    const QByteArray& bytes, const XlsxWorkbook& book, SheetRows& sheet, const QString& name)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's %1").arg(SheetName(name)));
    bool inSheetData = false;
    // One before the first row, so that a first row without a reference becomes row 0; `column`
    // starts the same way in each row.
    qint64 row = -1;
    // The open row's cells, handed to `sheet` at its end tag and then cleared.
    QStringList cells;
    qint64 column = -1;
    // A row or a cell given twice is one that programs read differently (the first, the last,
    // or both merged), so no reading of it can be trusted.
    std::vector<bool> rowsGiven;
    // The columns of the open row only, cleared at each new <row>.
    std::bitset<maxColumns> columnsGiven;
    const auto twice = [&](const QString& what) {
        return QStringLiteral("%1 gives %2 twice, and programs differ in which of the two they "
                              "read")
            .arg(SheetName(name), what);
    };
    while (!xml.AtEnd()) {
        const Token token = xml.Next();
        if (token == Token::EndElement) {
            if (xml.Name() == "sheetData")
                break; // the rest of the sheet (merged cells, print settings) holds no values
            if (xml.Name() == "row" && inSheetData) {
                if (const QString problem = sheet.Add(row, cells); !problem.isEmpty())
                    return problem;
                cells.clear();
            }
            continue;
        }
        if (token != Token::StartElement)
            continue;
        const std::string_view element = xml.Name();
        if (element == "sheetData") {
            inSheetData = true;
        } else if (!inSheetData) {
            // These two are entered, any other element before the data is skipped whole. A chart
            // sheet has no <sheetData>, so it ends as a table without rows.
            if (element != "worksheet" && element != "chartsheet")
                SkipElement(xml);
        } else if (element == "row") {
            // Rows and cells without a reference follow the one before.
            const std::string_view reference = Trimmed(xml.Attribute("r"));
            qint64 number = 0;
            const auto [end, error]
                = std::from_chars(reference.data(), reference.data() + reference.size(), number);
            // A number too large for 64 bits still counts as a reference; treating it as missing
            // would put the row quietly below the one before.
            const bool isNumber = !reference.empty() && end == reference.data() + reference.size()
                && (error == std::errc() || error == std::errc::result_out_of_range);
            // from_chars leaves `number` at 0 here. 2^40 stands for any row far past the limit and
            // leaves room for the rows counted on from it.
            if (error == std::errc::result_out_of_range)
                number = 1LL << 40;
            // "5" is row 4. A missing, malformed or zero reference gives the row after the last
            // one.
            row = isNumber && number >= 1 ? std::min<qint64>(number, 1LL << 40) - 1 : row + 1;
            // Past the last row a row is refused as soon as it holds a value.
            if (row < maxResultsRows) {
                const std::size_t index = static_cast<std::size_t>(row);
                // Grows only up to the row limit, so a huge reference cannot make it ask for
                // memory.
                if (index >= rowsGiven.size())
                    rowsGiven.resize(index + 1);
                if (rowsGiven[index])
                    return twice(QStringLiteral("row %1").arg(row + 1));
                rowsGiven[index] = true;
            }
            column = -1;
            columnsGiven.reset();
            cells.clear();
        } else if (element == "c") {
            const qint64 referenced = ColumnOfReference(Trimmed(xml.Attribute("r")));
            // A cell may lie left of the one before it, as PutCell places it by its column.
            column = referenced >= 0 ? referenced : column + 1;
            if (column < maxColumns) {
                if (columnsGiven[static_cast<std::size_t>(column)])
                    return twice(QStringLiteral("cell %1").arg(CellName(column, row)));
                // Marked before the cell is read, so an empty cell counts as given too.
                columnsGiven[static_cast<std::size_t>(column)] = true;
            }
            CellText cell;
            if (const QString problem = ReadXlsxCell(xml, book, sheet, row, cell);
                !problem.isEmpty())
                return problem;
            // Comes before the limits are checked: a cell that only carries a style may lie past
            // the last column without harm.
            if (cell.IsEmpty())
                continue;
            if (cell.length > maxResultsCellCharacters)
                return sheet.CellTooLong(row, cell.length);
            // Has to stand before PutCell, which would otherwise fill the row with empty cells up
            // to any column named.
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

} // namespace

ResultsTables ReadXlsx(WorkbookZip& archive, ResultsBudget& budget)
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
    // The list of parts may be missing. Strings and styles are then looked for in their usual
    // places, but a shown sheet cannot be found without it and is refused.
    if (result.problem.isEmpty() && archive.Holds(relationshipsPart)) {
        if ((result.problem = archive.Read(relationshipsPart, bytes)).isEmpty())
            result.problem = ReadRelationships(bytes, relationships);
    }
    // The tables of strings and styles are where the relationships say, or where they always are.
    const auto partOf = [&relationships](QLatin1StringView type, const char* usual) {
        // Only the end of the type is compared, as the address before it differs between the
        // variants of the format.
        for (const Relationship& relationship : relationships)
            if (relationship.type.endsWith(type))
                return relationship.part;
        return QString::fromLatin1(usual);
    };
    const QString stringsPart = partOf(QLatin1StringView("/sharedStrings"), "xl/sharedStrings.xml");
    // A workbook may do without this part; a cell that then names a shared string is refused in
    // ReadXlsxCell.
    if (result.problem.isEmpty() && archive.Holds(stringsPart)) {
        if ((result.problem = archive.Read(stringsPart, bytes)).isEmpty())
            result.problem = ReadSharedStrings(bytes, book);
    }
    const QString stylesPart = partOf(QLatin1StringView("/styles"), "xl/styles.xml");
    if (result.problem.isEmpty() && archive.Holds(stylesPart)) {
        if ((result.problem = archive.Read(stylesPart, bytes)).isEmpty())
            result.problem = ReadStyles(bytes, book);
    }
    for (const SheetEntry& entry : sheets) {
        if (!result.problem.isEmpty())
            break;
        // Asked before the part is looked up, so a hidden sheet whose part is missing does not
        // refuse the workbook.
        if (entry.hidden) {
            result.hidden.push_back(SheetName(entry.name));
            continue;
        }
        const auto found = relationships.constFind(entry.relationship);
        if (found == relationships.cend() || !archive.Holds(found->part)) {
            result.problem = QStringLiteral("the workbook lists a %1 that it does not hold")
                                 .arg(SheetName(entry.name));
            break;
        }
        if (!(result.problem = archive.Read(found->part, bytes)).isEmpty())
            break;
        // The budget passes from sheet to sheet, so its limits hold for the whole workbook.
        SheetRows sheet(entry.name, budget);
        result.problem = ReadXlsxSheet(bytes, book, sheet, entry.name);
        // A refused sheet is added too, with the rows read so far, so a caller has to look at
        // `problem` before it uses the tables.
        result.tables.push_back(sheet.Take());
    }
    return result;
}

} // namespace workbook
