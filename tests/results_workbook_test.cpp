#include "results_tables.h"

#include "hostile_workbooks.h"
#include "results_file.h"
#include "test_date_order_words.h"
#include "workbook_writer.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string mainSpace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

ResultsTables Read(const std::string& bytes)
{
    return ReadWorkbookTables(QByteArray::fromStdString(bytes));
}

// The first row of the only sheet, its cells joined by tabs.
std::string FirstRow(const ResultsTables& read)
{
    if (!read.problem.isEmpty())
        return "problem: " + read.problem.toStdString();
    if (read.tables.size() != 1 || read.tables[0].rows.empty())
        return "no row";
    return read.tables[0].rows[0].join(QLatin1Char('\t')).toStdString();
}

ZipMember& Member(std::vector<ZipMember>& parts, const std::string& name)
{
    for (ZipMember& part : parts)
        if (part.name == name)
            return part;
    throw std::runtime_error("no part " + name);
}

// The styles of the cell tests: cell style N is format formats[N].
const std::vector<std::string> formats = {
    "0", // 0: General
    "14", // 1: m/d/yyyy, built in
    "164", // 2: a date with a time
    "165", // 3: dollars
    "166", // 4: a colour, whose d is no day
    "167", // 5: quoted text with a d and a y
    "168", // 6: euros, the sign in brackets
    "20", // 7: h:mm, built in
    "169", // 8: a written month
};
const std::string customFormats = "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd hh:mm\"/>"
                                  "<numFmt numFmtId=\"165\" formatCode=\"&quot;$&quot;#,##0.00\"/>"
                                  "<numFmt numFmtId=\"166\" formatCode=\"[Red]0.00\"/>"
                                  "<numFmt numFmtId=\"167\" formatCode=\"0&quot; days yet&quot;\"/>"
                                  "<numFmt numFmtId=\"168\" formatCode=\"[$\u20AC-407] #,##0.00\"/>"
                                  "<numFmt numFmtId=\"169\" formatCode=\"mmm d, yyyy\"/>";

// An .xlsx of one sheet whose first row holds `cells` (the XML of its <c> elements), with the
// styles above and the shared strings `strings` (the XML of their <si> elements).
std::string XlsxOfCells(
    const std::string& cells, const std::string& strings = {}, bool date1904 = false)
{
    WorkbookOptions options;
    options.date1904 = date1904;
    std::vector<ZipMember> parts = XlsxParts({ { "Sheet1", { { TextCell("x") } } } }, options);
    Member(parts, "xl/worksheets/sheet1.xml").data = "<worksheet xmlns=\"" + mainSpace
        + "\"><sheetData><row r=\"1\">" + cells + "</row></sheetData></worksheet>";
    std::string styles = "<styleSheet xmlns=\"" + mainSpace + "\"><numFmts>" + customFormats
        + "</numFmts><cellXfs>";
    for (const std::string& format : formats)
        styles += "<xf numFmtId=\"" + format + "\"/>";
    Member(parts, "xl/styles.xml").data = styles + "</cellXfs></styleSheet>";
    Member(parts, "xl/sharedStrings.xml").data
        = "<sst xmlns=\"" + mainSpace + "\"><si><t>x</t></si>" + strings + "</sst>";
    return ZipOf(parts);
}

std::string OdsWithContent(const std::string& data)
{
    std::vector<ZipMember> parts = OdsParts({ { "Draws", {} } });
    Member(parts, "content.xml").data = data;
    return ZipOf(parts);
}

// An .ods whose content.xml holds `tables` (the XML of its <table:table> elements).
std::string OdsOfTables(const std::string& tables)
{
    return OdsWithContent(
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
        "<office:spreadsheet>"
        + tables + "</office:spreadsheet></office:body></office:document-content>");
}

// An .ods of one sheet whose first row holds `cells` (the XML of its cell elements).
std::string OdsOfCells(const std::string& cells)
{
    return OdsOfTables("<table:table table:name=\"Sheet1\"><table:table-row>" + cells
        + "</table:table-row></table:table>");
}

struct CellCase {
    const char* what;
    std::string bytes;
    std::string expected; // the first row, cells joined by tabs
};

TEST(ReadWorkbookTables, GivesEachCellAsTheSheetShowsIt)
{
    const CellCase cases[] = {
        // Dates: serial numbers in a date format, in either date system.
        { "a built-in date format", XlsxOfCells("<c s=\"1\"><v>35490</v></c>"), "1997-03-01" },
        { "the 1904 date system", XlsxOfCells("<c s=\"1\"><v>34028</v></c>", {}, true),
            "1997-03-01" },
        { "the first days of 1900, the day that was not, and the day after",
            XlsxOfCells("<c s=\"1\"><v>1</v></c><c s=\"1\"><v>59</v></c><c s=\"1\"><v>60</v></c>"
                        "<c s=\"1\"><v>61</v></c>"),
            "1900-01-01\t1900-02-28\t1900-02-29\t1900-03-01" },
        { "a date with its time, and one a hair before midnight",
            XlsxOfCells("<c s=\"2\"><v>35490.833333333336</v></c>"
                        "<c s=\"2\"><v>35490.999999999993</v></c>"),
            "1997-03-01\t1997-03-02" },
        { "a written month", XlsxOfCells("<c s=\"8\"><v>35494</v></c>"), "1997-03-05" },
        { "a stored ISO date", XlsxOfCells("<c t=\"d\"><v>1997-03-08T00:00:00</v></c>"),
            "1997-03-08" },
        { "a time of day", XlsxOfCells("<c s=\"7\"><v>0.83333333333333337</v></c>"), "20:00" },
        // Numbers, whose format has a d, m or y only in a colour or in quoted text.
        { "numbers written plainly",
            XlsxOfCells("<c><v>5</v></c><c><v>5.0000000000000009</v></c>"
                        "<c><v>4.9999999999999991</v></c><c><v>0.30000000000000004</v></c>"
                        "<c><v>-12.5</v></c><c><v>1E3</v></c>"),
            "5\t5\t5\t0.3\t-12.5\t1000" },
        { "formats that only look like dates",
            XlsxOfCells("<c s=\"4\"><v>35490</v></c><c s=\"5\"><v>35490</v></c>"), "35490\t35490" },
        // Money keeps its sign and its cents, so that the row reader passes it over.
        { "money", XlsxOfCells("<c s=\"3\"><v>12000000</v></c><c s=\"6\"><v>1234.5</v></c>"),
            "$12000000.00\t\u20AC1234.50" },
        // Strings.
        { "shared strings, rich text and a phonetic reading left out",
            XlsxOfCells("<c t=\"s\"><v>1</v></c><c t=\"s\"><v>0</v></c>",
                "<si><r><t xml:space=\"preserve\">Ball </t></r><r><rPr><b/></rPr><t>1</t></r>"
                "<rPh sb=\"0\" eb=\"1\"><t>ball</t></rPh></si>"),
            "Ball 1\tx" },
        { "inline strings, formula strings, truths, errors",
            XlsxOfCells("<c t=\"inlineStr\"><is><t>Draw Date</t></is></c>"
                        "<c t=\"str\"><f>A1</f><v>Draw Date</v></c><c t=\"b\"><v>1</v></c>"
                        "<c t=\"e\"><v>#N/A</v></c><c t=\"s\"/>"),
            "Draw Date\tDraw Date\tTRUE" },
        { "line ends and tabs become blanks, escapes are decoded",
            XlsxOfCells("<c t=\"inlineStr\"><is><t>a\tb\nc_x000D_d_x005F_x0041_</t></is></c>"),
            "a b c d_x0041_" },
        { "XML's own entities, character references, CDATA, comments",
            XlsxOfCells("<c t=\"inlineStr\"><is><t>a&amp;b&lt;&#x41;&#66;<![CDATA[<c>]]><!-- d -->"
                        "</t></is></c>"),
            "a&b<AB<c>" },
        { "a sheet in UTF-16",
            [] {
                std::vector<ZipMember> parts = XlsxParts({ { "Sheet1", {} } });
                const QString sheet = QString::fromStdString("<?xml version=\"1.0\" "
                                                             "encoding=\"UTF-16\"?><worksheet "
                                                             "xmlns=\""
                    + mainSpace + "\"><sheetData><row><c t=\"inlineStr\"><is><t>Ziehung \u00FC"
                    + "</t></is></c></row></sheetData></worksheet>");
                Member(parts, "xl/worksheets/sheet1.xml").data = std::string("\xFF\xFE")
                    + std::string(reinterpret_cast<const char*>(sheet.utf16()),
                        static_cast<std::size_t>(sheet.size()) * 2);
                return ZipOf(parts);
            }(),
            "Ziehung \u00FC" },
        { "cells placed by their reference, gaps left empty",
            XlsxOfCells("<c r=\"B1\"><v>1</v></c><c r=\"D1\"><v>2</v></c><c><v>3</v></c>"),
            "\t1\t\t2\t3" },
        // OpenDocument: typed cells, repeats, covered cells.
        { "an OpenDocument number, date, date with a time and money",
            OdsOfCells("<table:table-cell office:value-type=\"float\" "
                       "office:value=\"4.9999999999999991\"><text:p>5.00</text:p>"
                       "</table:table-cell><table:table-cell office:value-type=\"date\" "
                       "office:date-value=\"1997-03-01\"><text:p>01/03/97</text:p>"
                       "</table:table-cell><table:table-cell office:value-type=\"date\" "
                       "office:date-value=\"1997-03-05T20:00:00\"><text:p>05/03/97 20:00</text:p>"
                       "</table:table-cell><table:table-cell office:value-type=\"currency\" "
                       "office:currency=\"EUR\" office:value=\"12000000\"><text:p>12.000.000,00 "
                       "\u20AC</text:p></table:table-cell>"),
            "5\t1997-03-01\t1997-03-05\t12.000.000,00 \u20AC" },
        { "OpenDocument namespaces by other prefixes",
            OdsWithContent("<o:document-content xmlns:o=\"urn:oasis:names:tc:opendocument:xmlns:"
                           "office:1.0\" xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:table:"
                           "1.0\"><o:body><o:spreadsheet><t:table t:name=\"S\"><t:table-row>"
                           "<t:table-cell o:value-type=\"float\" o:value=\"5\"/>"
                           "<table:table-cell xmlns:table=\"urn:other\" o:value-type=\"float\" "
                           "o:value=\"6\"/><t:table-cell o:value-type=\"float\" "
                           "office:value=\"7\"/></t:table-row></t:table></o:spreadsheet>"
                           "</o:body></o:document-content>"),
            "5" },
        { "OpenDocument text: spans, spaces, tabs, paragraphs, notes left out",
            OdsOfCells("<table:table-cell office:value-type=\"string\"><office:annotation>"
                       "<text:p>a note</text:p></office:annotation><text:p>Ball<text:s "
                       "text:c=\"2\"/><text:span>1</text:span></text:p><text:p>and<text:tab/>2"
                       "</text:p></table:table-cell>"),
            "Ball  1 and 2" },
        { "repeated cells, and a title over covered cells",
            OdsOfCells("<table:table-cell table:number-columns-spanned=\"2\" "
                       "office:value-type=\"string\"><text:p>Draw</text:p></table:table-cell>"
                       "<table:covered-table-cell office:value-type=\"string\"><text:p>hidden"
                       "</text:p></table:covered-table-cell><table:table-cell "
                       "table:number-columns-repeated=\"2\"/><table:table-cell "
                       "office:value-type=\"float\" office:value=\"7\" "
                       "table:number-columns-repeated=\"3\"/><table:table-cell "
                       "table:number-columns-repeated=\"1019\"/>"),
            "Draw\t\t\t\t7\t7\t7" },
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FirstRow(Read(c.bytes)), c.expected);
    }
}

// Office programs pad a sheet to its last column and row; the padding makes no rows.
TEST(ReadWorkbookTables, GivesEverySheetInOrderWithoutItsPadding)
{
    const std::vector<WorkbookSheet> sheets = { { "Notes", { { TextCell("From the page") } } },
        { "Draws",
            { { TextCell("Date"), {}, TextCell("N1") }, {},
                { DateCell("1997-03-01"), {}, NumberCell(5) } } },
        { "Empty", {} } };
    const std::vector<std::vector<std::string>> expected
        = { { "From the page" }, { "Date\t\tN1", "", "1997-03-01\t\t5" }, {} };
    for (const bool ods : { false, true }) {
        SCOPED_TRACE(ods ? "ods" : "xlsx");
        const ResultsTables read = Read(ods ? OdsOfSheets(sheets) : XlsxOfSheets(sheets));
        ASSERT_EQ(read.problem.toStdString(), "");
        ASSERT_EQ(read.tables.size(), 3u);
        for (std::size_t index = 0; index < sheets.size(); ++index) {
            EXPECT_EQ(
                read.tables[index].name.toStdString(), "sheet \"" + sheets[index].name + "\"");
            std::vector<std::string> rows;
            for (const QStringList& row : read.tables[index].rows)
                rows.push_back(row.join(QLatin1Char('\t')).toStdString());
            EXPECT_EQ(rows, expected[index]);
        }
    }
}

TEST(ReadWorkbookTables, RepeatsOpenDocumentRowsInsideGroups)
{
    const ResultsTables read = Read(OdsOfTables(
        "<table:table table:name=\"Draws\"><table:table-column/><table:table-header-rows>"
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>N1</text:p>"
        "</table:table-cell></table:table-row></table:table-header-rows><table:table-row-group>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
        "office:value-type=\"float\" office:value=\"5\"/></table:table-row></table:table-row-group>"
        "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell/></table:table-row>"
        "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"6\"/>"
        "</table:table-row><table:table-row table:number-rows-repeated=\"1048570\">"
        "<table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
        "</table:table>"));
    ASSERT_EQ(read.problem.toStdString(), "");
    ASSERT_EQ(read.tables.size(), 1u);
    const std::vector<QStringList> rows = { { "N1" }, { "5" }, { "5" }, {}, {}, {}, { "6" } };
    EXPECT_EQ(read.tables[0].rows, rows);
}

// --- Refusals ------------------------------------------------------------------------------------

// `zip` with `change` made to both headers of its member `name`: to the field at `localAt` of
// its local header and at `centralAt` of its entry in the central directory.
template <typename Change>
std::string WithHeaders(std::string zip, const std::string& name, std::size_t localAt,
    std::size_t centralAt, Change change)
{
    const auto patch = [&](const char* signature, std::size_t fieldAt, std::size_t nameAt) {
        for (std::size_t at = zip.find(signature); at != std::string::npos;
             at = zip.find(signature, at + 4)) {
            if (zip.compare(at + nameAt, name.size(), name) == 0)
                change(zip.data() + at + fieldAt);
        }
    };
    patch("PK\x03\x04", localAt, 30);
    patch("PK\x01\x02", centralAt, 46);
    return zip;
}

// The member `name` said to unpack to `size` bytes.
std::string WithDeclaredSize(const std::string& zip, const std::string& name, std::uint32_t size)
{
    return WithHeaders(zip, name, 22, 24, [size](char* field) { std::memcpy(field, &size, 4); });
}

// The member `name` marked as encrypted, as a zip password marks it.
std::string WithEncrypted(const std::string& zip, const std::string& name)
{
    return WithHeaders(
        zip, name, 6, 8, [](char* flags) { *flags = static_cast<char>(*flags | 1); });
}

const std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                           "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                           "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
                           "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
                           "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
                           "<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">]>";

std::string XlsxWith(const std::string& name, const std::string& data)
{
    std::vector<ZipMember> parts = XlsxParts({ { "Draws", { { TextCell("Date") } } } });
    Member(parts, name).data = data;
    return ZipOf(parts);
}

struct RefusalCase {
    const char* what;
    std::string bytes;
    std::string problem; // the start of the problem
};

TEST(ReadWorkbookTables, RefusesWhatNoResultsWorkbookIsInWords)
{
    const std::string sheetStart = "<worksheet xmlns=\"" + mainSpace + "\"><sheetData>";
    const std::string sheetEnd = "</sheetData></worksheet>";
    const std::string odsStart
        = "<office:document-content "
          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
          "<office:body><office:spreadsheet><table:table table:name=\"D\">";
    const std::string odsEnd = "</table:table></office:spreadsheet></office:body>"
                               "</office:document-content>";
    const std::string draws = XlsxOf({ { TextCell("Date") } });
    const std::string bomb
        = ZipOf({ { "mimetype", "application/vnd.oasis.opendocument.spreadsheet" },
            { "content.xml", "<", 65 << 20 } });
    const RefusalCase cases[] = {
        // Bombs: what the archive says, and what it really holds.
        { "a part of 65 MiB of zeros", bomb, "the workbook unpacks to more than 64 MiB" },
        { "the same, its size a lie", WithDeclaredSize(bomb, "content.xml", 1000),
            "the workbook unpacks to more than 64 MiB" },
        { "entities that expand to a billion",
            XlsxWith("xl/workbook.xml", laughs + "<workbook>&lol5;</workbook>"),
            "the workbook's XML declares a document type" },
        { "an entity that XML does not know",
            XlsxWith("xl/worksheets/sheet1.xml",
                sheetStart + "<row><c t=\"inlineStr\"><is><t>&nbsp;</t></is></c></row>" + sheetEnd),
            "the workbook's sheet \"Draws\" is not well-formed XML" },
        { "an external entity", OdsWithContent("<!DOCTYPE d SYSTEM \"/etc/passwd\"><d>&x;</d>"),
            "the workbook's XML declares a document type" },
        // Limits of a results table.
        { "a cell of a megabyte",
            XlsxWith("xl/worksheets/sheet1.xml",
                sheetStart + "<row><c t=\"inlineStr\"><is><t>" + std::string(1 << 20, 'a')
                    + "</t></is></c></row>" + sheetEnd),
            "sheet \"Draws\", row 1 holds a cell of 1048576 characters" },
        { "a cell of a million blanks",
            OdsWithContent(odsStart
                + "<table:table-row><table:table-cell><text:p>a<text:s text:c=\"1000000\"/>"
                  "</text:p></table:table-cell></table:table-row>"
                + odsEnd),
            "sheet \"D\", row 1 holds a cell of 1000001 characters" },
        { "a value past the last row",
            XlsxWith("xl/worksheets/sheet1.xml",
                sheetStart + "<row r=\"100001\"><c><v>1</v></c></row>" + sheetEnd),
            "sheet \"Draws\" holds a value in row 100001, past the 100000 rows" },
        { "a row repeated past the last row",
            OdsWithContent(odsStart
                + "<table:table-row table:number-rows-repeated=\"200000\"><table:table-cell "
                  "office:value-type=\"float\" office:value=\"1\"/></table:table-row>"
                + odsEnd),
            "sheet \"D\" holds a value in row 100001" },
        { "a value past the last column",
            XlsxWith("xl/worksheets/sheet1.xml",
                sheetStart + "<row><c r=\"AMK1\"><v>1</v></c></row>" + sheetEnd),
            "sheet \"Draws\", row 1 holds a value in column 1025" },
        { "a small file of millions of cells",
            OdsWithContent(odsStart
                + "<table:table-row table:number-rows-repeated=\"5000\"><table:table-cell "
                  "office:value-type=\"float\" office:value=\"1\" "
                  "table:number-columns-repeated=\"1000\"/></table:table-row>"
                + odsEnd),
            "it holds more than 2000000 cells" },
        // Archives that hold no workbook, or no readable one.
        { "a document", ZipOf({ { "word/document.xml", "<document/>" } }),
            "this is a word-processing document (.docx), not a workbook" },
        { "an OpenDocument text",
            ZipOf({ { "mimetype", "application/vnd.oasis.opendocument.text" },
                { "content.xml", "<d/>" } }),
            "this is an OpenDocument file of another kind "
            "(application/vnd.oasis.opendocument.text)" },
        { "a zip of a CSV file", ZipOf({ { "results/draws.csv", "Date;N1\n" } }),
            "this is a zip archive of files (results/draws.csv), not a workbook: unzip it" },
        { "a zip password", WithEncrypted(draws, "xl/workbook.xml"),
            "the workbook's part xl/workbook.xml is encrypted" },
        { "an OpenDocument password",
            [] {
                std::vector<ZipMember> parts = OdsParts({ { "Draws", {} } });
                Member(parts, "META-INF/manifest.xml").data
                    = "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:"
                      "xmlns:manifest:1.0\"><manifest:file-entry manifest:full-path="
                      "\"content.xml\"><manifest:encryption-data/></manifest:file-entry>"
                      "</manifest:manifest>";
                Member(parts, "content.xml").data = "\x8F\x01 not XML";
                return ZipOf(parts);
            }(),
            "the workbook is protected by a password" },
        { "a broken zip", draws.substr(0, draws.size() / 2),
            "the workbook is not a readable zip archive" },
        { "a damaged part",
            [&] {
                std::string broken = ZipOf(XlsxParts({ { "Draws", {} } }), true);
                const std::size_t at = broken.find("<sheets>");
                broken[at + 1] = 'X';
                return broken;
            }(),
            "the workbook's part xl/workbook.xml cannot be unpacked" },
        // Workbooks that do not hold together.
        { "broken XML", XlsxWith("xl/workbook.xml", "<workbook><sheets></workbook>"),
            "the workbook's list of sheets is not well-formed XML" },
        { "a sheet that is not there",
            [] {
                std::vector<ZipMember> parts = XlsxParts({ { "Draws", {} } });
                Member(parts, "xl/worksheets/sheet1.xml").name = "xl/worksheets/other.xml";
                return ZipOf(parts);
            }(),
            "the workbook lists a sheet \"Draws\" that it does not hold" },
        { "a shared string that is not there",
            XlsxWith("xl/worksheets/sheet1.xml",
                sheetStart + "<row r=\"3\"><c t=\"s\"><v>7</v></c></row>" + sheetEnd),
            "sheet \"Draws\", row 3 refers to shared string \"7\"" },
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ResultsTables read = Read(c.bytes);
        EXPECT_TRUE(read.tables.empty());
        EXPECT_TRUE(read.problem.toStdString().starts_with(c.problem))
            << read.problem.toStdString();
    }
}

// Files made to exhaust a reader: each is refused as it reaches a limit of the budget, in words
// that name the limit, having cost no more than its size.
TEST(ReadWorkbookTables, RefusesHostileWorkbooksAtTheLimitTheyReach)
{
    using namespace hostile_workbooks;
    const std::string characters = "its cells hold more than 67108864 characters in all";
    const RefusalCase cases[] = {
        // 518 bytes that repeat one cell of 4090 characters two million times.
        { "a long cell repeated across and down", RepeatedCellOds(1999, 1000, 4090), characters },
        { "a long shared string in every cell", SharedStringXlsx(4090, 1000, 20), characters },
        { "a row padded far to the right, repeated",
            OdsOfContent(odsRoot + odsBody
                + "<table:table-row table:number-rows-repeated=\"5000\"><table:table-cell "
                  "table:number-columns-repeated=\"1000\"/><table:table-cell "
                  "office:value-type=\"float\" office:value=\"1\"/></table:table-row>"
                + odsEnd),
            "it holds more than 2000000 cells" },
        { "attributes past the limit", ManyAttributesOds(257),
            "the workbook's content holds an element of more than 256 attributes" },
        // A tag the parser would check pair by pair once it ends is refused before it ends.
        { "a megabyte of attributes on one tag", ManyAttributesOds(0, 1 << 20),
            "the workbook's content holds an element of more than 1280 attributes and namespace "
            "declarations" },
        { "namespaces past the limit on one element", ManyNamespacesOds(1022),
            "the workbook's content declares more than 1024 namespaces at once" },
        { "namespaces past the limit, ten on each of 110 elements", NestedOds(110, 10),
            "the workbook's content declares more than 1024 namespaces at once" },
        // Seven elements hold a cell's paragraph: 250 spans inside it make 257 open at once.
        { "nesting past the limit", NestedOds(250),
            "the workbook's content nests more than 256 elements in one another" },
        // Programs differ in which of the two they read, so no reading can be trusted.
        { "a cell given twice in its row", CellTwiceXlsx(true),
            "sheet \"Draws\" gives cell B2 twice" },
        { "a row given twice", CellTwiceXlsx(false), "sheet \"Draws\" gives row 2 twice" },
        { "two members of one name", TwiceNamedXlsx(),
            "the workbook holds two parts named xl/worksheets/sheet1.xml" },
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ResultsTables read = Read(c.bytes);
        EXPECT_TRUE(read.tables.empty());
        EXPECT_TRUE(read.problem.toStdString().starts_with(c.problem))
            << read.problem.toStdString();
    }
}

// Up to each limit a workbook is read: the limits are of the file, not of what office programs
// write, which stays far below them.
TEST(ReadWorkbookTables, ReadsWorkbooksRightAtTheLimits)
{
    using namespace hostile_workbooks;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "256 attributes", ManyAttributesOds(256) },
        { "1024 namespaces in force, 1021 and the three of the cells", ManyNamespacesOds(1021) },
        { "256 elements open at once", NestedOds(249) },
        { "a long cell repeated to just under the characters of the budget",
            RepeatedCellOds(16, 1000, 4096) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ResultsTables read = Read(c.bytes);
        EXPECT_EQ(read.problem.toStdString(), "");
        EXPECT_EQ(read.tables.size(), 1u);
    }
}

// A sheet the workbook hides (hidden, very hidden, or hidden by its style) is never the one read,
// though it holds more draws than the one it shows, and the reading notes name it.
TEST(ReadWorkbookTables, PassesOverHiddenSheets)
{
    using namespace hostile_workbooks;
    for (const auto& [kind, bytes] :
        { std::pair("xlsx", HiddenSheetsXlsx()), std::pair("ods", HiddenSheetsOds()) }) {
        SCOPED_TRACE(kind);
        const ResultsTables read = Read(bytes);
        ASSERT_EQ(read.problem.toStdString(), "");
        ASSERT_EQ(read.tables.size(), 1u);
        EXPECT_EQ(read.tables[0].name.toStdString(), "sheet \"Shown\"");
        EXPECT_EQ(read.hidden, QStringList({ "sheet \"Hidden\"", "sheet \"Out of sight\"" }));

        const ResultsFile file
            = ReadResultsOfBytes(QStringLiteral("F"), QByteArray::fromStdString(bytes), {});
        EXPECT_EQ(file.read.draws.size(), 1u);
        EXPECT_EQ(ReadingNotes(file, testWords).split(QLatin1Char('\n')).mid(0, 2),
            QStringList({ "read as a workbook, sheet \"Shown\"",
                "passed over sheet \"Hidden\", sheet \"Out of sight\", which the file hides" }));
    }
    // Draws only in hidden sheets are no draws of the file.
    const ResultsFile file = ReadResultsOfBytes(
        QStringLiteral("F"), QByteArray::fromStdString(HiddenSheetsXlsx({ DrawSheets()[1] })), {});
    EXPECT_EQ(file.problem.toStdString(),
        "it holds no table of draws that it shows: sheet \"Hidden\", hidden, is passed over");
}

// The fuzz seeds of the hostile shapes are the shapes: each seed file is what Seeds() makes, so
// that the fuzzer starts from every one of them.
TEST(ReadWorkbookTables, KeepsTheHostileShapesAsFuzzSeeds)
{
    for (const auto& [name, bytes] : hostile_workbooks::Seeds()) {
        SCOPED_TRACE(name);
        QFile seed(QStringLiteral(TG_RESULTS_FILES "/") + QString::fromStdString(name));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        EXPECT_TRUE(seed.readAll() == QByteArray::fromStdString(bytes))
            << "remake the seeds: tg_write_hostile_workbooks tests/results_files";
    }
}

// Memory that runs out while a workbook is read refuses the file; it never ends the program.
// The child process is given little more address space than it has, and a workbook whose
// cells need some 120 MB.
TEST(ReadWorkbookTables, RefusesTheFileWhenMemoryRunsOut)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs far more address space than the limit";
#endif
    using namespace hostile_workbooks;
    const std::string cell = "<table:table-row><table:table-cell office:value-type=\"string\">"
                             "<text:p>"
        + std::string(4000, 'x') + "</text:p></table:table-cell></table:table-row>";
    std::string content = odsRoot + odsBody;
    FillTo(content, cell, 60 << 20);
    const QByteArray bytes = QByteArray::fromStdString(OdsOfContent(content + odsEnd));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit
            = static_cast<rlim_t>(pages) * static_cast<rlim_t>(getpagesize()) + (40 << 20);
        const rlimit space { limit, limit };
        setrlimit(RLIMIT_AS, &space);
        const ResultsTables read = ReadWorkbookTables(bytes);
        _exit(read.problem.startsWith(QStringLiteral("memory ran out")) ? 0
                : read.problem.isEmpty()                                ? 2
                                                                        : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: read in full; 3: refused for another reason";
}

} // namespace
