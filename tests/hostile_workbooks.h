#pragma once

// Workbooks built to exhaust a reader, each shape at the size asked for: the tests read them
// small, the benchmark at growing sizes (with their parts stored, so that the file is as large
// as its XML), and the fuzz seeds in tests/results_files/hostile_*.{ods,xlsx} are these shapes
// written small (Seeds(); tg_write_hostile_workbooks writes them).
//
//   const std::string bytes = RepeatedCellOds(1999, 1000, 4090); // 518 bytes, 8 Gi characters

#include "workbook_writer.h"

#include <string>
#include <utility>
#include <vector>

namespace hostile_workbooks {

inline const std::string odsRoot
    = "<office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
inline const std::string odsBody
    = "><office:body><office:spreadsheet><table:table table:name=\"D\">";
inline const std::string odsEnd
    = "</table:table></office:spreadsheet></office:body></office:document-content>";
inline const std::string xlsxMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// `unit` repeated until `text` is at least `bytes` long.
inline void FillTo(std::string& text, const std::string& unit, std::size_t bytes)
{
    while (text.size() < bytes)
        text += unit;
}

inline std::string OdsOfContent(const std::string& content, bool stored = false)
{
    return ZipOf({ { "mimetype", "application/vnd.oasis.opendocument.spreadsheet", 0, true },
                     { "content.xml", content } },
        stored);
}

// An .xlsx of one sheet, "Draws", whose sheet part is `sheet` and whose shared strings are
// `strings` (the XML of their <si> elements).
inline std::string XlsxOfSheet(
    const std::string& sheet, const std::string& strings = {}, bool stored = false)
{
    std::vector<ZipMember> parts = XlsxParts({ { "Draws", {} } });
    std::erase_if(parts, [](const ZipMember& part) { return part.name == "xl/sharedStrings.xml"; });
    for (ZipMember& part : parts)
        if (part.name == "xl/worksheets/sheet1.xml")
            part.data = sheet;
    // Where the strings always are, when the relationships name no other place.
    parts.push_back(
        { "xl/sharedStrings.xml", "<sst xmlns=\"" + xlsxMain + "\">" + strings + "</sst>" });
    return ZipOf(parts, stored);
}

inline std::string XlsxSheetXml(const std::string& rows)
{
    return "<worksheet xmlns=\"" + xlsxMain + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

// A row of one text cell of `characters` characters, the cell repeated `columns` times across
// and the row `rows` times down, written `times` times (at least `bytes` of XML).
inline std::string RepeatedCellOds(int rows, int columns, int characters, std::size_t bytes = 0)
{
    const std::string row = "<table:table-row table:number-rows-repeated=\"" + std::to_string(rows)
        + "\"><table:table-cell office:value-type=\"string\" table:number-columns-repeated=\""
        + std::to_string(columns) + "\"><text:p>" + std::string(characters, 'x')
        + "</text:p></table:table-cell></table:table-row>";
    std::string content = odsRoot + odsBody + row;
    FillTo(content, row, bytes);
    return OdsOfContent(content + odsEnd, bytes > 0);
}

// One shared string of `characters` characters that every cell refers to, `columns` cells a
// row, `rows` rows (or as many as make `bytes` of XML).
inline std::string SharedStringXlsx(int characters, int columns, int rows, std::size_t bytes = 0)
{
    std::string row = "<row>";
    for (int column = 0; column < columns; ++column)
        row += "<c t=\"s\"><v>0</v></c>";
    row += "</row>";
    std::string rowsXml;
    for (int index = 0; index < rows; ++index)
        rowsXml += row;
    FillTo(rowsXml, row, bytes);
    return XlsxOfSheet(XlsxSheetXml(rowsXml),
        "<si><t>" + std::string(static_cast<std::size_t>(characters), 'x') + "</t></si>",
        bytes > 0);
}

// The root of content.xml with `count` empty attributes (or as many as make `bytes`).
inline std::string ManyAttributesOds(int count, std::size_t bytes = 0)
{
    std::string attributes;
    for (int index = 0; index < count || attributes.size() < bytes; ++index)
        attributes += " a" + std::to_string(index) + "=\"\"";
    return OdsOfContent(odsRoot + attributes + odsBody + odsEnd, bytes > 0);
}

// The root of content.xml with one empty attribute written `count` times over: the shape of a
// 65 KB file of 16.7 million attributes.
inline std::string RepeatedAttributeOds(int count)
{
    std::string attributes;
    for (int index = 0; index < count; ++index)
        attributes += " a=\"\"";
    return OdsOfContent(odsRoot + attributes + odsBody + odsEnd);
}

// `declarations` namespaces declared on the root, the ODF ones among the first, and then cells
// whose every name asks for a prefix: a reader that looks prefixes up through the declarations
// in force does `declarations` steps for each name. At least `bytes` of XML.
inline std::string ManyNamespacesOds(int declarations, std::size_t bytes = 0)
{
    std::string root = odsRoot;
    for (int index = 0; index < declarations; ++index)
        root += " xmlns:p" + std::to_string(index) + "=\"urn:p" + std::to_string(index) + "\"";
    const std::string row = "<table:table-row><table:table-cell office:value-type=\"float\" "
                            "office:value=\"1\"/><table:table-cell office:value-type=\"float\" "
                            "office:value=\"2\"/></table:table-row>";
    std::string content = root + odsBody + row;
    FillTo(content, row, bytes);
    return OdsOfContent(content + odsEnd, bytes > 0);
}

// Elements nested `depth` deep inside a cell's paragraph, each declaring `declarations`
// namespaces, the nest written again after itself until there are `bytes` of XML.
inline std::string NestedOds(int depth, int declarations = 0, std::size_t bytes = 0)
{
    std::string nest;
    for (int level = 0; level < depth; ++level) {
        nest += "<text:span";
        for (int index = 0; index < declarations; ++index)
            nest += " xmlns:q" + std::to_string(index) + "=\"urn:q" + std::to_string(level) + "\"";
        nest += '>';
    }
    for (int level = 0; level < depth; ++level)
        nest += "</text:span>";
    const std::string row = "<table:table-row><table:table-cell office:value-type=\"string\">"
                            "<text:p>"
        + nest + "</text:p></table:table-cell></table:table-row>";
    std::string content = odsRoot + odsBody + row;
    FillTo(content, row, bytes);
    return OdsOfContent(content + odsEnd, bytes > 0);
}

// An .xlsx whose sheet gives a cell twice, in one row or in a row given twice.
inline std::string CellTwiceXlsx(bool sameRow)
{
    const std::string rows = sameRow
        ? "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>5</v></c><c r=\"B2\"><v>7</v></c>"
          "</row>"
        : "<row r=\"2\"><c r=\"B2\"><v>5</v></c></row><row r=\"2\"><c r=\"B2\"><v>7</v></c></row>";
    return XlsxOfSheet(XlsxSheetXml(rows));
}

// Three sheets of draws, the one shown holding the fewest: "Shown" one draw, "Hidden" two and
// "Out of sight" three.
inline std::vector<WorkbookSheet> DrawSheets()
{
    const auto draws = [](const std::vector<const char*>& dates) {
        WorkbookRows rows = { { TextCell("Date"), TextCell("N1"), TextCell("N2"), TextCell("N3"),
            TextCell("N4"), TextCell("N5") } };
        for (const char* date : dates)
            rows.push_back({ DateCell(date), NumberCell(5), NumberCell(7), NumberCell(24),
                NumberCell(27), NumberCell(35) });
        return rows;
    };
    return { { "Shown", draws({ "1997-03-01" }) },
        { "Hidden", draws({ "1997-03-01", "1997-03-05" }) },
        { "Out of sight", draws({ "1997-03-01", "1997-03-05", "1997-03-08" }) } };
}

inline void ReplaceFirst(std::string& text, const std::string& what, const std::string& with)
{
    text.replace(text.find(what), what.size(), with);
}

// The sheets of DrawSheets() as an .xlsx, "Hidden" hidden and "Out of sight" very hidden (shown
// by no menu, only by a macro); `sheets` gives others to hide the same way.
inline std::string HiddenSheetsXlsx(const std::vector<WorkbookSheet>& sheets = DrawSheets())
{
    std::vector<ZipMember> parts = XlsxParts(sheets);
    for (ZipMember& part : parts) {
        if (part.name != "xl/workbook.xml")
            continue;
        ReplaceFirst(part.data, "name=\"Hidden\"", "name=\"Hidden\" state=\"hidden\"");
        if (part.data.find("name=\"Out of sight\"") != std::string::npos)
            ReplaceFirst(
                part.data, "name=\"Out of sight\"", "name=\"Out of sight\" state=\"veryHidden\"");
    }
    return ZipOf(parts);
}

// The same as an .ods: "Hidden" by its own attribute, "Out of sight" by its style.
inline std::string HiddenSheetsOds()
{
    WorkbookOptions unpadded;
    unpadded.padded = false;
    std::vector<ZipMember> parts = OdsParts(DrawSheets(), unpadded);
    for (ZipMember& part : parts) {
        if (part.name != "content.xml")
            continue;
        ReplaceFirst(part.data, "<office:automatic-styles/>",
            "<office:automatic-styles><style:style style:name=\"ta2\" style:family=\"table\">"
            "<style:table-properties table:display=\"false\"/></style:style>"
            "</office:automatic-styles>");
        ReplaceFirst(
            part.data, "table:name=\"Hidden\"", "table:name=\"Hidden\" table:display=\"false\"");
        ReplaceFirst(part.data, "table:name=\"Out of sight\"",
            "table:name=\"Out of sight\" table:style-name=\"ta2\"");
    }
    return ZipOf(parts);
}

// An .xlsx of two sheets whose second sheet part is named as the first: the archive then holds
// two members of one name.
inline std::string TwiceNamedXlsx()
{
    std::string zip = ZipOf(XlsxParts(
        { { "Draws", { { TextCell("first") } } }, { "Other", { { TextCell("second") } } } }));
    const std::string second = "xl/worksheets/sheet2.xml";
    const std::string first = "xl/worksheets/sheet1.xml";
    for (std::size_t at = zip.find(second); at != std::string::npos; at = zip.find(second, at))
        zip.replace(at, second.size(), first);
    return zip;
}

// Each shape written small, as the fuzz seeds are: the file name and its bytes.
inline std::vector<std::pair<std::string, std::string>> Seeds()
{
    return { { "hostile_repeated_cell.ods", RepeatedCellOds(1999, 1000, 4090) },
        { "hostile_shared_string.xlsx", SharedStringXlsx(4090, 1000, 20) },
        { "hostile_attributes.ods", RepeatedAttributeOds(1 << 20) },
        { "hostile_namespaces.ods", ManyNamespacesOds(1022) },
        { "hostile_namespaces_nested.ods", NestedOds(110, 10) },
        { "hostile_nesting.ods", NestedOds(100000) },
        { "hostile_cell_twice.xlsx", CellTwiceXlsx(true) },
        { "hostile_row_twice.xlsx", CellTwiceXlsx(false) },
        { "hostile_twice_named.xlsx", TwiceNamedXlsx() },
        { "hostile_hidden_sheets.xlsx", HiddenSheetsXlsx() },
        { "hostile_hidden_sheets.ods", HiddenSheetsOds() } };
}

} // namespace hostile_workbooks
