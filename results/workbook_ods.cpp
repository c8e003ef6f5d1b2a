#include "workbook_sheets.h"

#include "workbook_cells.h"
#include "workbook_xml.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace workbook {

namespace {

using Token = XmlPart::Token;

// No workbook has more styles of tables than it has sheets.
constexpr qsizetype maxHiddenStyles = maxSheets;

// The text of a paragraph (<text:p>), just started, added to `cell`. White space is as an
// OpenDocument reader shows it: runs of blanks, tabs and line ends collapse to one blank, a
// <text:s text:c="N"/> is N blanks, a tab or a line break is a blank. Notes, comments and
// drawings anchored in the paragraph are no part of its text.
void ReadParagraph(XmlPart& xml, CellText& cell)
{
    bool afterBlank = true;
    int depth = 0;
    std::string text;
    while (!xml.AtEnd()) {
        const Token token = xml.Next();
        if (token == Token::Characters) {
            text.clear();
            for (const char c : xml.Text()) {
                const bool blank = IsXmlBlank(c);
                if (!blank || !afterBlank)
                    text += blank ? ' ' : c;
                afterBlank = blank;
            }
            cell.Append(FromUtf8(text));
        } else if (token == Token::StartElement) {
            if (xml.IsElement(Space::Text, "s")) {
                cell.AppendSpaces(CountOf(xml.Attribute(Space::Text, "c")));
                afterBlank = false;
                SkipElement(xml);
            } else if (xml.IsElement(Space::Text, "tab")
                || xml.IsElement(Space::Text, "line-break")) {
                cell.Append(u" ");
                afterBlank = false;
                SkipElement(xml);
            } else if (xml.IsElement(Space::Text, "note")
                || xml.IsElement(Space::Office, "annotation")
                || xml.ElementSpace() == Space::Drawing) {
                SkipElement(xml);
            } else {
                ++depth; // a span, a link: their text is the paragraph's
            }
        } else if (token == Token::EndElement && depth-- == 0) {
            return;
        }
    }
}

// The text of a cell (<table:table-cell>), just started: its value for a number or a date,
// the text of its paragraphs for the rest. Money is what the sheet shows ("12.000.000,00 €"),
// which the row reader passes over, or else its amount and currency.
void ReadOdsCell(XmlPart& xml, CellText& cell)
{
    const std::string_view type = xml.Attribute(Space::Office, "value-type");
    const std::string_view number = xml.Attribute(Space::Office, "value");
    const std::string_view date = xml.Attribute(Space::Office, "date-value");
    const bool isNumber = (type == "float" || type == "percentage") && !number.empty();
    const bool isDate = type == "date" && !date.empty();
    if (isNumber || isDate) {
        cell = CellOf(isNumber ? PlainNumber(number) : FromUtf8(date.substr(0, 10)));
        SkipElement(xml);
        return;
    }
    // The attributes last only until the next token.
    double amount = 0;
    bool isAmount = false;
    if (type == "currency") {
        if (const std::optional<double> value = NumberOf(number)) {
            amount = *value;
            isAmount = std::fabs(amount) < 1e15;
        }
    }
    const QString currency = FromUtf8(xml.Attribute(Space::Office, "currency").substr(0, 8));
    const std::string stringValue(xml.Attribute(Space::Office, "string-value"));
    int paragraphs = 0;
    while (NextChild(xml)) {
        if (xml.IsElement(Space::Text, "p")) {
            if (paragraphs++ > 0)
                cell.Append(u" ");
            ReadParagraph(xml, cell);
        } else {
            SkipElement(xml); // a comment, a drawing, a table inside the cell
        }
    }
    if (paragraphs > 0 && !cell.IsEmpty())
        return;
    if (isAmount)
        cell = CellOf(MoneyText(amount, {}) + QLatin1Char(' ') + currency);
    else if (paragraphs == 0)
        cell = CellOf(QString::fromStdString(stringValue));
}

// One row (<table:table-row>), just started, with its repeats.
QString ReadOdsRow(XmlPart& xml, SheetRows& sheet, qint64& row)
{
    const qint64 repeat = CountOf(xml.Attribute(Space::Table, "number-rows-repeated"));
    QStringList cells;
    qint64 column = 0;
    while (NextChild(xml)) {
        const bool covered = xml.IsElement(Space::Table, "covered-table-cell");
        if (!covered && !xml.IsElement(Space::Table, "table-cell")) {
            SkipElement(xml);
            continue;
        }
        const qint64 columns = CountOf(xml.Attribute(Space::Table, "number-columns-repeated"));
        CellText cell;
        // A covered cell is one that a merged cell spans: what it holds is hidden.
        if (covered)
            SkipElement(xml);
        else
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
        const Token token = xml.Next();
        if (token == Token::EndElement && depth-- == 0)
            break;
        if (token != Token::StartElement)
            continue;
        if (xml.IsElement(Space::Table, "table-row")) {
            if (const QString problem = ReadOdsRow(xml, sheet, row); !problem.isEmpty())
                return problem;
        } else if (xml.IsElement(Space::Table, "table-row-group")
            || xml.IsElement(Space::Table, "table-header-rows")
            || xml.IsElement(Space::Table, "table-rows")) {
            ++depth;
        } else {
            SkipElement(xml); // columns, shapes, named ranges
        }
    }
    return {};
}

// The names of the styles of tables that hide them (<style:style style:family="table"> with
// <style:table-properties table:display="false"/>), from the automatic styles just started.
void ReadHiddenTableStyles(XmlPart& xml, QSet<QString>& hiddenStyles)
{
    while (NextChild(xml)) {
        if (!xml.IsElement(Space::Style, "style")
            || xml.Attribute(Space::Style, "family") != "table") {
            SkipElement(xml);
            continue;
        }
        const QString name = FromUtf8(xml.Attribute(Space::Style, "name"));
        while (NextChild(xml)) {
            if (xml.IsElement(Space::Style, "table-properties")
                && Trimmed(xml.Attribute(Space::Table, "display")) == "false"
                && hiddenStyles.size() < maxHiddenStyles)
                hiddenStyles.insert(name);
            SkipElement(xml);
        }
    }
}

} // namespace

ResultsTables ReadOds(WorkbookZip& archive, ResultsBudget& budget)
{
    ResultsTables result;
    QByteArray bytes;
    // A password encrypts the parts and lists how in the manifest, which stays readable.
    const QString manifestPart = QStringLiteral("META-INF/manifest.xml");
    if (archive.Holds(manifestPart) && archive.Read(manifestPart, bytes, mebibyte).isEmpty()
        && bytes.contains("encryption-data")) {
        result.problem = QStringLiteral("the workbook is protected by a password: save it "
                                        "again without one");
        return result;
    }
    if (!(result.problem = archive.Read(QStringLiteral("content.xml"), bytes)).isEmpty())
        return result;
    XmlPart xml(bytes, QStringLiteral("the workbook's content"));
    // document-content > body > spreadsheet > table; the scripts and fonts around are skipped,
    // the automatic styles (before the body) read for the styles that hide tables.
    QSet<QString> hiddenStyles;
    int depth = 0;
    while (!xml.AtEnd() && result.problem.isEmpty()) {
        const Token token = xml.Next();
        if (token == Token::EndElement && --depth == 2)
            break; // the end of the spreadsheet
        if (token != Token::StartElement)
            continue;
        if ((depth == 0 && xml.IsElement(Space::Office, "document-content"))
            || (depth == 1 && xml.IsElement(Space::Office, "body"))
            || (depth == 2 && xml.IsElement(Space::Office, "spreadsheet"))) {
            ++depth;
        } else if (depth == 1 && xml.IsElement(Space::Office, "automatic-styles")) {
            ReadHiddenTableStyles(xml, hiddenStyles);
        } else if (depth == 3 && xml.IsElement(Space::Table, "table")) {
            if (result.tables.size() + result.hidden.size()
                == static_cast<std::size_t>(maxSheets)) {
                result.problem = QStringLiteral("the workbook holds more than %1 sheets, far more "
                                                "than any results file")
                                     .arg(maxSheets);
                break;
            }
            const QString name = FromUtf8(xml.Attribute(Space::Table, "name"));
            // Hidden by its own attribute or by its style; draws kept out of sight are never
            // the ones merged.
            if (Trimmed(xml.Attribute(Space::Table, "display")) == "false"
                || hiddenStyles.contains(FromUtf8(xml.Attribute(Space::Table, "style-name")))) {
                result.hidden.push_back(SheetName(name));
                SkipElement(xml);
                continue;
            }
            SheetRows sheet(name, budget);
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

} // namespace workbook
