/*
 * Turns rows of typed cells into the XML parts of a workbook and packs them into a zip archive
 * held in memory, returned as a string of bytes. XlsxOf and OdsOf wrap their rows as one sheet and
 * go through XlsxOfSheets or OdsOfSheets, which build the parts and hand them to ZipOf. XlsxParts
 * and OdsParts return the parts as plain values, so a test can alter, drop or add one and then
 * call ZipOf itself. ZipOf has libzip pull the content of each part through ReadMember while the
 * archive is being closed, and reports failures of libzip by throwing through Fail.
 */
#pragma once

// Writes small workbooks for tests: an .xlsx (texts as shared or inline strings, dates as
// serial numbers styled as dates, in the 1900 or 1904 date system) or an .ods (typed cells, and
// the repeated empty cells and rows that office programs pad a sheet with), from rows of typed
// cells. Also zip archives of any parts, for workbooks broken on purpose.
//
//   const std::string bytes = XlsxOf({ { TextCell("Date"), TextCell("N1") },
//                                      { DateCell("1997-03-01"), NumberCell(5) } });

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

// One typed cell. The helpers below fill it by position, so the order of the fields is part of
// their contract: NumberCell passes an empty text only to reach `number`. Which fields count
// depends on `kind`; the writers ignore the rest.
struct WorkbookCell {
    enum class Kind { Empty, Text, Number, Money, Date };
    Kind kind = Kind::Empty;
    std::string text; // Text: the text; Date: the date as yyyy-mm-dd
    double number = 0; // Number, Money
    std::string shown = {}; // Date in an .ods: the text shown, the ISO date when empty
};

inline WorkbookCell TextCell(std::string text)
{
    return { WorkbookCell::Kind::Text, std::move(text) };
}
inline WorkbookCell NumberCell(double number)
{
    return { WorkbookCell::Kind::Number, {}, number };
}
// A number in a currency format.
inline WorkbookCell MoneyCell(double amount)
{
    return { WorkbookCell::Kind::Money, {}, amount };
}
// The date must be written as yyyy-mm-dd: the .xlsx writer parses it into a serial number, and the
// .ods writer puts it unchanged into the cell's date value. `shown` has no effect in an .xlsx,
// where the number format decides what is displayed.
inline WorkbookCell DateCell(std::string iso, std::string shown = {})
{
    return { WorkbookCell::Kind::Date, std::move(iso), 0, std::move(shown) };
}

using WorkbookRows = std::vector<std::vector<WorkbookCell>>;

struct WorkbookSheet {
    std::string name;
    WorkbookRows rows;
};

// Each writer reads only the options of its own format. `stored` is read by XlsxOfSheets and
// OdsOfSheets, not by the functions that make the parts, so a caller who packs the parts itself
// has to pass it to ZipOf.
struct WorkbookOptions {
    bool sharedStrings = true; // .xlsx: texts in the table of shared strings, else inline
    bool date1904 = false; // .xlsx: the 1904 date system
    std::string dateFormat; // .xlsx: the format code of date cells; built-in 14 (m/d/yyyy) if empty
    bool padded = true; // .ods: rows and the sheet padded with empty cells to 1024 x 1048576
    bool stored = false; // parts stored, not compressed
};

// One file of the archive. Its unpacked size is `data.size() + zeros`, so a huge part can be
// described without holding it in memory. `stored` applies to this member alone, whatever is
// chosen for the whole archive. OdsParts fills the fields by position, so their order matters.
struct ZipMember {
    std::string name;
    std::string data;
    std::uint64_t zeros = 0; // zero bytes after `data`, made as they are packed
    bool stored = false;
};

namespace workbook_writer {

// Turns a libzip error into an exception. The text of the error is copied into the message before
// the throw, so it does not matter that the error object may go away while the stack unwinds.
[[noreturn]] inline void Fail(const char* what, zip_error_t* error)
{
    throw std::runtime_error(
        std::string("workbook writer: ") + what + ": " + (error ? zip_error_strerror(error) : ""));
}

// The bytes of a member, made as libzip asks for them, so that a member of gigabytes of zeros
// costs no memory.
struct MemberSource {
    // Borrowed, not copied: the vector given to ZipOf has to stay alive and unchanged until
    // zip_close has read it.
    const ZipMember* member;
    std::uint64_t offset = 0;
    zip_error_t error {};
};

// The callback through which libzip reads a member; `command` says what it wants and `data`
// changes meaning with it: a buffer to fill for a read, a zip_stat_t for a stat, the error codes
// for an error. A negative result means failure, with the reason left in `source.error`.
inline zip_int64_t ReadMember(
    void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto& source = *static_cast<MemberSource*>(state);
    const std::uint64_t size = source.member->data.size() + source.member->zeros;
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Rewinds, so that a source opened more than once gives its full content each time.
        source.offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // The offset never passes the size, so the subtraction cannot wrap. With 3 bytes of data,
        // 5 zeros and a buffer of 6, the first read gives the 3 bytes and 3 zeros, the second
        // gives 2 zeros, and the third returns 0, which tells libzip that the content has ended.
        const std::uint64_t count = std::min<std::uint64_t>(length, size - source.offset);
        auto* bytes = static_cast<char*>(data);
        for (std::uint64_t index = 0; index < count; ++index) {
            const std::uint64_t at = source.offset + index;
            // The position is compared with the end of `data` for each byte, so one read can run
            // across the border between the real bytes and the zeros.
            bytes[index] = at < source.member->data.size() ? source.member->data[at] : '\0';
        }
        source.offset += count;
        return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = size;
        stat->mtime = 857779200; // 1997-03-08, so that the same parts give the same bytes
        // libzip trusts only the fields flagged here; without the flag for the time it would not
        // use the fixed one.
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source.error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source.error);
        // The state was allocated by ZipOf and belongs to the source from then on. This is the
        // last command a source gets, so nothing may touch `source` afterwards.
        delete &source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Covers opening, reading, closing, stat, error and free, but no seeking: libzip reads the
        // member from front to back.
        return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
        zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Makes text fit for element content and for attributes in double quotes, the only kind written
// here. One pass over the input means that an ampersand it adds is not escaped again: `a<b`
// becomes `a&lt;b`. Callers pass raw text, since text already escaped would be escaped twice.
inline std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Seventeen significant digits are enough to bring back exactly the same double, so a test can
// compare for equality. The text may look odd: 5 gives "5", but 0.1 gives "0.10000000000000001".
// The longest result, with sign and exponent, fits the buffer.
inline std::string NumberText(double number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

// The serial of a date: days since 1899-12-30 (right for every date after February 1900), or
// since 1904-01-01.
inline long SerialOf(const std::string& iso, bool date1904)
{
    using namespace std::chrono;
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    std::sscanf(iso.c_str(), "%d-%u-%u", &year, &month, &day);
    const sys_days date
        = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    // The 1900 system counts a 29 February 1900 that never existed, so starting at 30 December
    // 1899 makes up for it in later dates. The two starts are 1462 days apart: 1997-03-01 is 35490
    // in the 1900 system and 34028 in the 1904 one.
    const sys_days epoch = date1904 ? sys_days(std::chrono::year(1904) / January / 1)
                                    : sys_days(std::chrono::year(1899) / December / 30);
    return static_cast<long>((date - epoch).count());
}

// "A", "B" ... "Z", "AA" for columns 0, 1 ... 25, 26.
inline std::string ColumnName(std::size_t column)
{
    std::string name;
    // Letters come out from the last to the first, in a base 26 that has no zero digit, hence the
    // minus one in both places. Column 27 starts with 28: 27 % 26 gives "B", 27 / 26 leaves 1,
    // which gives "A" in front, so "AB". Column 701 gives "ZZ".
    for (std::size_t left = column + 1; left > 0; left = (left - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (left - 1) % 26));
    return name;
}

inline const char* xmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

} // namespace workbook_writer

// A zip archive of `members`, in their order, deflated unless stored.
inline std::string ZipOf(const std::vector<ZipMember>& members, bool stored = false)
{
    using namespace workbook_writer;
    zip_error_t error {};
    zip_error_init(&error);
    // An empty buffer that libzip owns and grows; the archive is written into it instead of a
    // file.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        Fail("no buffer", &error);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!zip)
        Fail("cannot open", &error);
    // The archive takes over the buffer and lets go of it in zip_close. This extra reference keeps
    // the buffer alive, so that the finished bytes can be read back; zip_source_free below gives
    // it up.
    zip_source_keep(buffer);
    for (const ZipMember& member : members) {
        // Ownership passes along: the source frees the state on ZIP_SOURCE_FREE, and the archive
        // frees the source once zip_file_add has accepted it. No content is read yet.
        auto* state = new MemberSource { &member };
        zip_error_init(&state->error);
        zip_source_t* source = zip_source_function(zip, ReadMember, state);
        const zip_int64_t index
            = source ? zip_file_add(zip, member.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0)
            Fail("cannot add a member", zip_get_error(zip));
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
            stored || member.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The members are read, compressed and written here, so a failure inside ReadMember shows up
    // at this point. On success `zip` is gone and must not be used again; on failure it still
    // exists, which is why its error can be asked for.
    if (zip_close(zip) != 0)
        Fail("cannot write", zip_get_error(zip));
    std::string bytes;
    if (zip_source_open(buffer) != 0)
        Fail("cannot read back", zip_source_error(buffer));
    char chunk[64 * 1024];
    for (zip_int64_t got; (got = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<std::size_t>(got));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

// The parts of an .xlsx of `sheets`, for a test that changes one of them.
inline std::vector<ZipMember> XlsxParts(
    const std::vector<WorkbookSheet>& sheets, const WorkbookOptions& options = {})
{
    using namespace workbook_writer;
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string relationships
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The list of content types, the workbook and its relationships grow side by side as sheets
    // and optional parts are added. Their closing tags are added only when the parts are put
    // together.
    std::string types = std::string(xmlHead)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    std::string workbook = std::string(xmlHead) + "<workbook xmlns=\"" + main + "\" xmlns:r=\""
        + relationships + "\"><workbookPr" + (options.date1904 ? " date1904=\"1\"" : "")
        + "/><sheets>";
    std::string links = std::string(xmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // One table for all sheets, so indexes run on from one sheet to the next. It holds raw text,
    // escaped only when the table is written.
    std::vector<std::string> strings;
    std::vector<ZipMember> sheetParts;
    for (std::size_t index = 0; index < sheets.size(); ++index) {
        const std::string number = std::to_string(index + 1);
        // The path relative to "xl/". The relationship uses it as it is, while the content type
        // and the zip member put the folder in front; the three have to name the same part or the
        // sheet is not found.
        const std::string part = "worksheets/sheet" + number + ".xml";
        types += "<Override PartName=\"/xl/" + part
            + "\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        // The id here must equal the one in the relationship below, as it is the only link from
        // the name of a sheet to its part. Sheets are numbered from 1.
        workbook += "<sheet name=\"" + Escaped(sheets[index].name) + "\" sheetId=\"" + number
            + "\" r:id=\"rId" + number + "\"/>";
        links += "<Relationship Id=\"rId" + number + "\" Type=\"" + relationships
            + "/worksheet\" Target=\"" + part + "\"/>";
        std::string sheet = std::string(xmlHead) + "<worksheet xmlns=\"" + main + "\"><sheetData>";
        for (std::size_t row = 0; row < sheets[index].rows.size(); ++row) {
            const std::string rowNumber = std::to_string(row + 1);
            sheet += "<row r=\"" + rowNumber + "\">";
            for (std::size_t column = 0; column < sheets[index].rows[row].size(); ++column) {
                const WorkbookCell& cell = sheets[index].rows[row][column];
                // The explicit reference lets empty cells be left out without moving the others:
                // in a first row of text, empty, number, the cells written are A1 and C1.
                const std::string reference = " r=\"" + ColumnName(column) + rowNumber + "\"";
                switch (cell.kind) {
                case WorkbookCell::Kind::Empty:
                    break;
                case WorkbookCell::Kind::Text:
                    if (options.sharedStrings) {
                        // The index is taken before the text is appended, so it is the place the
                        // text is about to get. Equal texts are not merged: "a", "b", "a" become
                        // entries 0, 1 and 2.
                        sheet += "<c" + reference + " t=\"s\"><v>" + std::to_string(strings.size())
                            + "</v></c>";
                        strings.push_back(cell.text);
                    } else {
                        sheet += "<c" + reference
                            + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + Escaped(cell.text)
                            + "</t></is></c>";
                    }
                    break;
                case WorkbookCell::Kind::Number:
                    sheet += "<c" + reference + "><v>" + NumberText(cell.number) + "</v></c>";
                    break;
                case WorkbookCell::Kind::Money:
                    // The style number is a position in the `cellXfs` list below: 0 plain, 1 date,
                    // 2 money. Changing the order there changes how these cells are read.
                    sheet
                        += "<c" + reference + " s=\"2\"><v>" + NumberText(cell.number) + "</v></c>";
                    break;
                case WorkbookCell::Kind::Date:
                    // A date is stored as a mere number; the style alone marks it as a date. The
                    // serial must be counted in the same date system that the workbook part
                    // declares, and both follow `options.date1904`.
                    sheet += "<c" + reference + " s=\"1\"><v>"
                        + std::to_string(SerialOf(cell.text, options.date1904)) + "</v></c>";
                    break;
                }
            }
            sheet += "</row>";
        }
        sheet += "</sheetData></worksheet>";
        sheetParts.push_back({ "xl/" + part, sheet });
    }
    // Numbers from 164 up are for formats a workbook defines itself, so the custom date format
    // takes 164 and the money format 165. Built-in 14 needs no definition, so none is written for
    // it.
    const std::string dateFormat = options.dateFormat.empty() ? "14" : "164";
    std::string styles = std::string(xmlHead) + "<styleSheet xmlns=\"" + main + "\"><numFmts>"
        + (options.dateFormat.empty()
                ? ""
                : "<numFmt numFmtId=\"164\" formatCode=\"" + Escaped(options.dateFormat) + "\"/>")
        + "<numFmt numFmtId=\"165\" formatCode=\"&quot;$&quot;#,##0.00\"/></numFmts>"
          "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\""
        + dateFormat
        + "\" applyNumberFormat=\"1\"/><xf numFmtId=\"165\" applyNumberFormat=\"1\"/></cellXfs>"
          "</styleSheet>";
    // An id in words cannot clash with the numbered ids of the sheets.
    links += "<Relationship Id=\"rIdStyles\" Type=\"" + relationships
        + "/styles\" Target=\"styles.xml\"/>";
    types += "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    // The content types come first in the archive but are not complete yet, as the shared strings
    // may still add an entry. The first part is therefore left empty and filled just before the
    // return.
    std::vector<ZipMember> parts { { "[Content_Types].xml", {} },
        { "_rels/.rels",
            std::string(xmlHead)
                + "<Relationships "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\""
                + relationships
                + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>" },
        { "xl/workbook.xml", workbook + "</sheets></workbook>" }, { "xl/styles.xml", styles } };
    // With inline strings, or no text cell in any sheet, the part is left out together with its
    // relationship and content type, so nothing points to a missing part.
    if (options.sharedStrings && !strings.empty()) {
        std::string table = std::string(xmlHead) + "<sst xmlns=\"" + main + "\" count=\""
            + std::to_string(strings.size()) + "\" uniqueCount=\"" + std::to_string(strings.size())
            + "\">";
        for (const std::string& text : strings)
            table += "<si><t xml:space=\"preserve\">" + Escaped(text) + "</t></si>";
        parts.push_back({ "xl/sharedStrings.xml", table + "</sst>" });
        links += "<Relationship Id=\"rIdStrings\" Type=\"" + relationships
            + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        types += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    }
    // Added after the shared strings, because their relationship had to be in `links` first.
    parts.push_back({ "xl/_rels/workbook.xml.rels", links + "</Relationships>" });
    parts.insert(parts.end(), sheetParts.begin(), sheetParts.end());
    parts[0].data = types + "</Types>";
    return parts;
}

inline std::string XlsxOfSheets(
    const std::vector<WorkbookSheet>& sheets, const WorkbookOptions& options = {})
{
    return ZipOf(XlsxParts(sheets, options), options.stored);
}

// An .xlsx of one sheet, "Sheet1".
inline std::string XlsxOf(const WorkbookRows& rows, const WorkbookOptions& options = {})
{
    return XlsxOfSheets({ { "Sheet1", rows } }, options);
}

// The parts of an .ods of `sheets`.
inline std::vector<ZipMember> OdsParts(
    const std::vector<WorkbookSheet>& sheets, const WorkbookOptions& options = {})
{
    using namespace workbook_writer;
    constexpr std::size_t paddedColumns = 1024;
    constexpr std::size_t paddedRows = 1048576;
    std::string content = std::string(xmlHead)
        + "<office:document-content "
          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
          // The other namespaces an office program declares, which a reader looks through.
          "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
          "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
          "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
          "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
          "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
          "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
          "xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\" "
          "xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\" "
          "xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\" "
          "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" "
          "office:version=\"1.3\"><office:automatic-styles/><office:body><office:spreadsheet>";
    // Writes a run of empty cells as one element. The count must be at least 1, which the callers
    // see to.
    const auto emptyCells = [](std::size_t count) {
        return count == 1
            ? std::string("<table:table-cell/>")
            : "<table:table-cell table:number-columns-repeated=\"" + std::to_string(count) + "\"/>";
    };
    for (const WorkbookSheet& sheet : sheets) {
        content += "<table:table table:name=\"" + Escaped(sheet.name) + "\">";
        if (options.padded)
            content += "<table:table-column table:number-columns-repeated=\""
                + std::to_string(paddedColumns) + "\"/>";
        // Empty rows are only counted at first and written as one repeated row when a filled row
        // or the end of the sheet follows. Without padding the count stays 0 and flushing does
        // nothing.
        std::size_t emptyRows = 0;
        const auto flushEmptyRows = [&] {
            if (emptyRows > 0)
                content += "<table:table-row table:number-rows-repeated=\""
                    + std::to_string(emptyRows) + "\">" + emptyCells(paddedColumns)
                    + "</table:table-row>";
            emptyRows = 0;
        };
        for (const std::vector<WorkbookCell>& row : sheet.rows) {
            bool isEmpty = true;
            for (const WorkbookCell& cell : row)
                isEmpty = isEmpty && cell.kind == WorkbookCell::Kind::Empty;
            // A row without cells counts as empty too. Without padding an empty row is not skipped
            // but written as a row element with no cells, so the rows after it keep their place.
            if (isEmpty && options.padded) {
                ++emptyRows;
                continue;
            }
            // The waiting empty rows stand before this one, so they have to be written first.
            flushEmptyRows();
            content += "<table:table-row>";
            // Cells in an .ods carry no address; their place follows from what comes before them.
            // Empty cells between filled ones must therefore be written, as a run put out just
            // before the next filled cell.
            std::size_t empties = 0;
            for (const WorkbookCell& cell : row) {
                if (cell.kind == WorkbookCell::Kind::Empty) {
                    ++empties;
                    continue;
                }
                if (empties > 0)
                    content += emptyCells(empties);
                empties = 0;
                switch (cell.kind) {
                // Not reached, since empty cells were handled above.
                case WorkbookCell::Kind::Empty:
                    break;
                case WorkbookCell::Kind::Text:
                    content += "<table:table-cell office:value-type=\"string\"><text:p>"
                        + Escaped(cell.text) + "</text:p></table:table-cell>";
                    break;
                case WorkbookCell::Kind::Number:
                case WorkbookCell::Kind::Money: {
                    const bool money = cell.kind == WorkbookCell::Kind::Money;
                    char shown[64];
                    // The shown text can be less exact than the value: 1234567 is shown as
                    // "1.23457e+06" while the value attribute keeps all digits. As money, 12.5 is
                    // shown as "12.50 EUR".
                    std::snprintf(shown, sizeof shown, money ? "%.2f EUR" : "%g", cell.number);
                    // The currency variant closes the type attribute and opens another; the quote
                    // that follows closes whichever is open.
                    content += std::string("<table:table-cell office:value-type=\"")
                        + (money ? "currency\" office:currency=\"EUR" : "float")
                        + "\" office:value=\"" + NumberText(cell.number) + "\"><text:p>" + shown
                        + "</text:p></table:table-cell>";
                    break;
                }
                case WorkbookCell::Kind::Date:
                    content += "<table:table-cell office:value-type=\"date\" office:date-value=\""
                        + cell.text + "\"><text:p>"
                        + Escaped(cell.shown.empty() ? cell.text : cell.shown)
                        + "</text:p></table:table-cell>";
                    break;
                }
            }
            // At this point `empties` counts only the empty cells at the end of the row, so the
            // difference is the number of columns already written. For text, empty, number, empty
            // that is 4 - 1 = 3, and 1021 empty cells follow. Without padding, empty cells at the
            // end are dropped.
            if (options.padded && row.size() - empties < paddedColumns)
                content += emptyCells(paddedColumns - (row.size() - empties));
            content += "</table:table-row>";
        }
        if (options.padded) {
            // Joins empty rows at the end of the sheet with the padding in one repeated row. Of 3
            // rows with the last one empty, 1 + 1048573 = 1048574 empty rows follow the 2 filled
            // ones, 1048576 in all. A sheet may not have more rows than that, as the subtraction
            // is unsigned.
            emptyRows += paddedRows - sheet.rows.size();
            flushEmptyRows();
        }
        content += "</table:table>";
    }
    content += "</office:spreadsheet></office:body></office:document-content>";
    const std::string type = "application/vnd.oasis.opendocument.spreadsheet";
    // OpenDocument wants the media type as the first member and uncompressed, so that the format
    // can be recognised from the start of the file. It stays stored even when the other parts are
    // compressed.
    return { { "mimetype", type, 0, true },
        { "META-INF/manifest.xml",
            std::string(xmlHead)
                + "<manifest:manifest "
                  "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                  "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" "
                  "manifest:media-type=\""
                + type
                + "\"/><manifest:file-entry manifest:full-path=\"content.xml\" "
                  "manifest:media-type=\"text/xml\"/></manifest:manifest>" },
        { "content.xml", content } };
}

inline std::string OdsOfSheets(
    const std::vector<WorkbookSheet>& sheets, const WorkbookOptions& options = {})
{
    return ZipOf(OdsParts(sheets, options), options.stored);
}

// An .ods of one sheet, "Sheet1".
inline std::string OdsOf(const WorkbookRows& rows, const WorkbookOptions& options = {})
{
    return OdsOfSheets({ { "Sheet1", rows } }, options);
}
