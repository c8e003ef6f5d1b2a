#include "results_tables.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

// A web page is read by libxml2's HTML parser through its SAX interface: the parser tokenizes the
// page, closes what a careless editor left open and reports each element as it opens and closes,
// and the reader keeps only the tables (or, on a page without any, the text) it builds from
// them, never a tree of the page. Nothing is fetched (no network, no DTD, no entity but HTML's
// own), the parser's messages are dropped, and the page's own charset is ignored: it comes
// decoded, as UTF-8.
//
// What the parser may be made to do is bounded: elements nest at most ResultsBudget::maxNesting
// deep, an element has at most ResultsBudget::maxAttributesPerElement attributes (libxml2 2.9
// compares each attribute of a tag with all before it, so a tag of a million attributes would
// take hours), references are decoded before it sees them (it looks each name up slowly), and
// every cell placed in a table, spanned copies included, is paid for from the file's
// ResultsBudget. Past any limit the parse is stopped and the page refused in words; memory that
// runs out is a refusal too.

namespace {

// A colspan or rowspan beyond these is clamped to them, as browsers clamp them.
constexpr int maxColumnSpan = 1000;
constexpr int maxRowSpan = 65534;
// Columns beyond this are no part of any results table and are dropped.
constexpr int maxColumns = 1024;
// The parser keeps the attributes of the tag it reads in an array that it doubles as it fills
// (ctxt->maxatts, two entries an attribute); past this size the tag it reads has more attributes
// than any element may have, and the rest of the page is withheld from it.
constexpr int maxAttributeEntries = 4 * ResultsBudget::maxAttributesPerElement;

const QString pageTextName = QStringLiteral("the page's text");

QString TooManyAttributes()
{
    return QStringLiteral("the page holds an element with more than %1 attributes, far more than "
                          "any results page: it may be damaged or built to exhaust the reader")
        .arg(ResultsBudget::maxAttributesPerElement);
}

QString TooDeep()
{
    return QStringLiteral("the page nests its elements more than %1 deep, far deeper than any "
                          "results page: it may be damaged or built to exhaust the reader")
        .arg(ResultsBudget::maxNesting);
}

QString OutOfMemory()
{
    return QStringLiteral("the memory ran out while reading the page");
}

// --- Elements ------------------------------------------------------------------------------------

enum ElementFlag : unsigned {
    Block = 1, // begins and ends a line of text: a blank inside a cell
    Skipped = 2, // holds no text of the page: scripts, styles, the head, drawings, list boxes
    Preformatted = 4, // keeps its line ends, in the page's text
    Hides = 8, // shows nothing of what it holds: <noscript> (scripts run in a browser)
    TableElement = 16,
    RowGroup = 32,
    Row = 64,
    Cell = 128,
};

unsigned FlagsOf(std::string_view name)
{
    // The parser gives the names of HTML elements in lower case.
    static const std::unordered_map<std::string_view, unsigned> flags = [] {
        std::unordered_map<std::string_view, unsigned> table;
        for (const char* block : { "address", "article", "aside", "blockquote", "body", "caption",
                 "center", "dd", "details", "dir", "div", "dl", "dt", "fieldset", "figcaption",
                 "figure", "footer", "form", "frameset", "h1", "h2", "h3", "h4", "h5", "h6",
                 "header", "hgroup", "hr", "html", "legend", "li", "main", "menu", "nav", "ol", "p",
                 "section", "summary", "ul", "br" })
            table[block] = Block;
        for (const char* preformatted : { "pre", "listing", "plaintext", "xmp" })
            table[preformatted] = Block | Preformatted;
        // Drawings (<svg>, <math>) and the title show no text of the page either.
        for (const char* skipped : { "head", "title", "script", "style", "template", "select",
                 "datalist", "textarea", "iframe", "noembed", "noframes", "svg", "math" })
            table[skipped] = Skipped;
        table["noscript"] = Hides;
        table["table"] = Block | TableElement;
        for (const char* group : { "thead", "tbody", "tfoot" })
            table[group] = Block | RowGroup;
        table["tr"] = Block | Row;
        table["td"] = Block | Cell;
        table["th"] = Block | Cell;
        return table;
    }();
    const auto found = flags.find(name);
    return found == flags.end() ? 0 : found->second;
}

bool IsTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a style attribute hides its element: display:none or visibility:hidden (or collapse),
// in any case, with blanks and !important anywhere they may stand.
bool StyleHides(std::string_view style)
{
    std::string declaration;
    const auto hides = [&declaration] {
        const std::size_t colon = declaration.find(':');
        if (colon == std::string::npos)
            return false;
        const std::string_view property = std::string_view(declaration).substr(0, colon);
        std::string_view value = std::string_view(declaration).substr(colon + 1);
        if (const std::size_t bang = value.find('!'); bang != std::string_view::npos)
            value = value.substr(0, bang);
        return (property == "display" && value == "none")
            || (property == "visibility" && (value == "hidden" || value == "collapse"));
    };
    for (const char c : style) {
        if (c == ';') {
            if (hides())
                return true;
            declaration.clear();
        } else if (!IsTagSpace(c)) {
            declaration += Lower(c);
        }
    }
    return hides();
}

// The attribute's value, or nothing when the element does not have it; an attribute without a
// value (<td hidden>) has an empty one.
const char* AttributeOf(const xmlChar** attributes, std::string_view name)
{
    if (attributes == nullptr)
        return nullptr;
    for (const xmlChar** at = attributes; at[0] != nullptr; at += 2) {
        if (name == reinterpret_cast<const char*>(at[0]))
            return at[1] == nullptr ? "" : reinterpret_cast<const char*>(at[1]);
    }
    return nullptr;
}

int AttributeCount(const xmlChar** attributes)
{
    int count = 0;
    for (const xmlChar** at = attributes; at != nullptr && at[0] != nullptr; at += 2)
        ++count;
    return count;
}

// A colspan or rowspan as browsers read it: the digits at its start; `fallback` when it has none
// or is zero and zero means nothing, at most `limit`.
int SpanOf(const char* found, int fallback, int limit, bool zeroAllowed)
{
    if (found == nullptr)
        return fallback;
    std::string_view value(found);
    while (!value.empty() && IsTagSpace(value.front()))
        value.remove_prefix(1);
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    if (value.empty() || value.front() < '0' || value.front() > '9')
        return fallback;
    int span = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            break;
        span = std::min(span * 10 + (c - '0'), limit);
    }
    return span == 0 && !zeroAllowed ? fallback : span;
}

// --- Text ----------------------------------------------------------------------------------------

// Text as a browser shows it: runs of white space (and any other control character, or a line
// or paragraph separator) are one blank, and there is none at the start or the end. The text is
// kept only up to the limit of a cell, its full length counted, so that an overlong cell is
// refused with its length but never held.
class CollapsedText {
public:
    bool IsEmpty() const { return m_length == 0; }
    qsizetype Length() const { return m_length; }
    // A blank, such as the edge of a block or a <br>: it shows only between words.
    void Blank() { m_blank = true; }
    // The edge of an inline element: a blank only between two digits. Results pages draw each
    // ball as an element of its own (<span class="ball">5</span><span class="ball">7</span>),
    // whose texts run together without one, while "<b>Sat</b>urday" stays one word.
    void Edge() { m_edge = true; }
    void Append(QStringView text)
    {
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code <= 0x20 || code == 0x7f || code == 0x85 || code == 0x2028 || code == 0x2029) {
                m_blank = true;
                continue;
            }
            if (m_length > 0 && (m_blank || (m_edge && m_last.isDigit() && c.isDigit())))
                Add(QLatin1Char(' '));
            m_blank = false;
            m_edge = false;
            m_last = c;
            Add(c);
        }
    }
    QString Take()
    {
        QString text = std::move(m_text);
        *this = {};
        return text;
    }

private:
    void Add(QChar c)
    {
        if (++m_length <= maxResultsCellCharacters)
            m_text += c;
    }

    QString m_text;
    qsizetype m_length = 0;
    bool m_blank = false;
    bool m_edge = false;
    QChar m_last;
};

bool HasDigit(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// --- References ------------------------------------------------------------------------------

// libxml2 2.9 looks a named reference up in its list of HTML's entities one entry after another,
// and reports each '&' that begins none: 8 MiB of "&z;" or of "&" take it seconds. So the
// references are decoded before the parser sees the page, with the parser's own list of entities
// and as it decodes them (a name needs its ';'). Those of the characters that mark HTML up
// (< > & " ') are left to the parser, as the number it reads at once; an '&' that begins no
// reference is given to it as a stand-in that the reader turns back into '&'.
constexpr char32_t ampersandStandIn = 0xFDD0; // a noncharacter, which no page means to show
constexpr char32_t replacement = 0xFFFD;

const std::unordered_map<std::string, char32_t>& EntityValues()
{
    static const std::unordered_map<std::string, char32_t> values = [] {
        std::unordered_map<std::string, char32_t> table;
        // HTML 4's entities all stand for characters below U+2700.
        for (unsigned value = 1; value < 0x2700; ++value) {
            const htmlEntityDesc* entity = htmlEntityValueLookup(value);
            if (entity != nullptr && entity->value == value)
                table.emplace(entity->name, value);
        }
        return table;
    }();
    return values;
}

bool IsCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD && c != ampersandStandIn) || (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    const char lower = Lower(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The reference at `at` (an '&'): the character it stands for and where it ends; nothing (0)
// when it is none.
char32_t ReadReference(const char*& at, const char* end)
{
    const char* next = at + 1;
    char32_t value = 0;
    if (next < end && *next == '#') {
        ++next;
        const bool hex = next < end && (*next == 'x' || *next == 'X');
        next += hex ? 1 : 0;
        const char* digits = next;
        for (; next < end && (hex ? HexValue(*next) >= 0 : IsDigit(*next)); ++next)
            value = std::min<char32_t>(
                value * (hex ? 16 : 10) + (hex ? HexValue(*next) : *next - '0'), 0x110000);
        if (next == digits)
            return 0;
        if (!IsCharacter(value))
            value = replacement;
    } else {
        const char* name = next;
        if (next >= end || !(IsAsciiLetter(*next) || *next == '_' || *next == ':'))
            return 0;
        while (next < end
            && (IsAsciiLetter(*next) || IsDigit(*next) || *next == '_' || *next == '-'
                || *next == ':' || *next == '.'))
            ++next;
        if (next >= end || *next != ';')
            return 0;
        const auto& values = EntityValues();
        const auto found = values.find(std::string(name, next));
        if (found == values.end())
            return 0;
        value = found->second;
    }
    if (next < end && *next == ';')
        ++next;
    at = next;
    return value;
}

// The page as the parser is given it: its references decoded, and no NUL, which the parser takes
// for the end of the page (a browser shows it as nothing).
QByteArray ForParser(const QByteArray& utf8)
{
    QByteArray out;
    out.reserve(utf8.size() + utf8.size() / 8);
    const char* at = utf8.constData();
    const char* const end = at + utf8.size();
    while (at < end) {
        const char* plain = at;
        while (plain < end && *plain != '&' && *plain != '\0' && *plain != '\xEF')
            ++plain;
        out.append(at, plain - at);
        at = plain;
        if (at == end)
            break;
        if (*at == '\0') {
            AppendUtf8(out, replacement);
            ++at;
        } else if (*at == '\xEF') {
            // The stand-in, written in the page itself, is no '&'.
            const bool standIn = end - at >= 3 && at[1] == '\xB7' && at[2] == '\x90';
            if (standIn)
                AppendUtf8(out, replacement);
            else
                out += *at;
            at += standIn ? 3 : 1;
        } else if (const char32_t value = ReadReference(at, end); value == 0) {
            AppendUtf8(out, ampersandStandIn);
            ++at;
        } else if (value == '<' || value == '>' || value == '&' || value == '"' || value == '\'') {
            out += "&#" + QByteArray::number(static_cast<uint>(value)) + ';';
        } else {
            AppendUtf8(out, value);
        }
    }
    return out;
}

// --- Tables --------------------------------------------------------------------------------------

// One table as it is read: its rows, and the cells of rowspans carried down into rows below.
struct TableGrid {
    std::size_t place = 0; // in the page's tables
    bool hidden = false;
    std::vector<QStringList> rows;
    struct Carried {
        int rows = 0; // how many rows below still hold it; INT_MAX to the end of the row group
        QString text;
    };
    std::vector<Carried> carried; // by column
    bool rowOpen = false;
    std::vector<bool> occupied; // the columns of the open row that cells from above fill
    int column = 0;
    bool cellOpen = false;
    int cellColumns = 1; // the open cell's colspan and rowspan
    int cellRows = 1;
    CollapsedText cellText;
};

// The number that names a table on the page, counted from 1; the rows copied without their
// table are table 1, the only one.
std::size_t Number(const TableGrid& table)
{
    return table.place == SIZE_MAX ? 1 : table.place + 1;
}

// What an open element is to the reader.
enum class Role {
    Other,
    Table, // the element of a table
    RowGroup, // a <thead>, <tbody> or <tfoot> of the innermost table
    Row, // the open row of the innermost table
    StrayRow, // a row outside any table, of the rows copied without their table
    Cell, // the open cell of the innermost table
};

struct OpenElement {
    unsigned flags = 0;
    Role role = Role::Other;
    bool hidden = false; // it or an element around it hides what it holds
};

class PageReader {
public:
    explicit PageReader(ResultsBudget& budget)
        : m_budget(budget)
    { }

    // Reads `utf8`, a page written in UTF-8 as ForParser() writes it.
    ResultsTables Read(const QByteArray& utf8);

private:
    // The parser's callbacks. They run inside the parser, written in C: nothing may be thrown
    // through it, so each catches what it may throw and stops the parse.
    static void OnStart(void* context, const xmlChar* name, const xmlChar** attributes);
    static void OnEnd(void* context, const xmlChar* name);
    static void OnText(void* context, const xmlChar* text, int length);
    static void OnError(void* context, xmlErrorPtr error);
    static int OnInput(void* context, char* buffer, int length);

    template <typename Step> void Guarded(Step step);
    void FollowParser(int opened);
    void Stop(QString why);

    void Start(std::string_view name, const xmlChar** attributes);
    void End();
    void Text(const char* text, int length);

    void Blank();
    // The edge of an inline element, in the cell or the line being read.
    void Edge();
    void EndLine();
    void BeginTable(bool hidden);
    void EndTable();
    void BeginRow(TableGrid& table);
    void EndRow(TableGrid& table);
    void EndCell(TableGrid& table);
    bool Place(QStringList& cells, int column, const QString& text);
    TableGrid* Table() { return m_open.empty() ? nullptr : &m_open.back(); }

    ResultsBudget& m_budget;
    htmlParserCtxtPtr m_parser = nullptr;
    QByteArray m_input;
    qsizetype m_given = 0; // how much of the input the parser has had
    bool m_stopped = false;
    int m_redefined = 0; // attributes written twice in the tag being read

    std::vector<OpenElement> m_elements;
    int m_skipping = 0; // skipped elements open
    std::vector<TableGrid> m_open; // the tables open, the innermost last
    // The tables read, by their place on the page; those without a row are left out.
    struct ReadTable {
        std::size_t place;
        bool hidden; // read, but named only: a browser does not show it
        ResultsTable table;
    };
    std::vector<ReadTable> m_read;
    bool m_sawTable = false;
    std::size_t m_tables = 0; // the page's own tables
    // Rows outside any table, as a spreadsheet copies them: one table of their own, read only
    // when the page has no table. It is among the open tables while one of its rows is open.
    TableGrid m_strays;
    // The page's text, a line for each block, for a page without tables.
    std::vector<QStringList> m_lines;
    CollapsedText m_line;
    int m_preformatted = 0;
    QString m_textProblem;
};

template <typename Step> void PageReader::Guarded(Step step)
{
    if (m_stopped)
        return;
    try {
        step();
    } catch (const std::bad_alloc&) {
        Stop(OutOfMemory());
    }
}

void PageReader::Stop(QString why)
{
    m_budget.Refuse(std::move(why));
    if (!m_stopped && m_parser != nullptr)
        xmlStopParser(m_parser);
    m_stopped = true;
}

void PageReader::OnStart(void* context, const xmlChar* name, const xmlChar** attributes)
{
    auto* reader = static_cast<PageReader*>(context);
    reader->Guarded([&] {
        reader->m_redefined = 0;
        reader->FollowParser(1); // the parser has opened the element already
        if (AttributeCount(attributes) > ResultsBudget::maxAttributesPerElement)
            reader->Stop(TooManyAttributes());
        else if (reader->m_elements.size() >= std::size_t { ResultsBudget::maxNesting })
            reader->Stop(TooDeep());
        else
            reader->Start(reinterpret_cast<const char*>(name), attributes);
    });
}

void PageReader::OnEnd(void* context, const xmlChar*)
{
    auto* reader = static_cast<PageReader*>(context);
    reader->Guarded([&] {
        reader->m_redefined = 0;
        // The parser closes the innermost element it has open, and forgets it just after.
        reader->FollowParser(0);
        if (!reader->m_elements.empty())
            reader->End();
    });
}

void PageReader::OnText(void* context, const xmlChar* text, int length)
{
    auto* reader = static_cast<PageReader*>(context);
    reader->Guarded([&] {
        reader->FollowParser(0);
        reader->Text(reinterpret_cast<const char*>(text), length);
    });
}

// The parser forgets a tag it could not read to its end without saying so: what it holds open
// (its nameNr, counting `opened` it has just opened) is what the reader keeps open.
void PageReader::FollowParser(int opened)
{
    const auto open = static_cast<std::size_t>(std::max(0, m_parser->nameNr - opened));
    while (m_elements.size() > open)
        End();
}

// The parser's complaints about the page are not shown: pages are rarely valid HTML, and the
// reader says what matters in its own words. Two are heeded: memory that ran out, and a tag that
// writes its attributes again and again, each of which the parser compares with all before it.
void PageReader::OnError(void* context, xmlErrorPtr error)
{
    auto* reader = static_cast<PageReader*>(context);
    if (error == nullptr || reader->m_stopped)
        return;
    if (error->code == XML_ERR_NO_MEMORY)
        reader->Stop(OutOfMemory());
    else if (error->code == XML_ERR_ATTRIBUTE_REDEFINED
        && ++reader->m_redefined > ResultsBudget::maxAttributesPerElement)
        reader->Stop(TooManyAttributes());
}

// The parser takes the page a few kilobytes at a time as it reads, also in the middle of a tag,
// which is where a tag of too many attributes is stopped before the parser has compared them all.
int PageReader::OnInput(void* context, char* buffer, int length)
{
    auto* reader = static_cast<PageReader*>(context);
    if (reader->m_stopped)
        return 0;
    if (reader->m_parser->maxatts > maxAttributeEntries) {
        reader->m_budget.Refuse(TooManyAttributes());
        reader->m_stopped = true; // the parser stops at the end of what it has
        return 0;
    }
    const qsizetype given = std::min<qsizetype>(length, reader->m_input.size() - reader->m_given);
    std::memcpy(buffer, reader->m_input.constData() + reader->m_given, static_cast<size_t>(given));
    reader->m_given += given;
    return static_cast<int>(given);
}

ResultsTables PageReader::Read(const QByteArray& utf8)
{
    // libxml2 sets up its tables once per process; this is its thread-safe way to do so before
    // readers run at the same time.
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialised;

    m_input = utf8;
    m_parser = htmlNewParserCtxt();
    if (m_parser == nullptr) {
        m_budget.Refuse(OutOfMemory());
        return { {}, m_budget.problem() };
    }
    // Only these callbacks: no tree is built, no DTD or entity is looked up, nothing is loaded.
    htmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.startElement = OnStart;
    handler.endElement = OnEnd;
    handler.characters = OnText;
    handler.ignorableWhitespace = OnText;
    handler.cdataBlock = OnText;
    handler.serror = OnError;
    handler.initialized = XML_SAX2_MAGIC; // so that the parser reports through serror
    std::memcpy(m_parser->sax, &handler, sizeof handler);
    m_parser->userData = this;
    // No HTML_PARSE_HUGE: the parser keeps its own limits on names and text too.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR
        | HTML_PARSE_NOWARNING | HTML_PARSE_NOIMPLIED | HTML_PARSE_IGNORE_ENC;
    htmlCtxtReadIO(m_parser, OnInput, nullptr, this, nullptr, "UTF-8", options);
    htmlFreeParserCtxt(m_parser);
    m_parser = nullptr;
    m_stopped = true;
    if (m_budget.exhausted())
        return { {}, m_budget.problem() };

    // Whatever the parser left open is closed as at the end of the page.
    while (!m_elements.empty())
        End();
    EndLine();
    if (m_budget.exhausted())
        return { {}, m_budget.problem() };

    ResultsTables result;
    if (!m_sawTable && !m_strays.rows.empty()) {
        result.tables.push_back({ QStringLiteral("table 1"), std::move(m_strays.rows) });
        return result;
    }
    if (!m_sawTable) {
        if (!m_textProblem.isEmpty())
            return { {}, m_textProblem };
        if (!m_lines.empty())
            result.tables.push_back({ pageTextName, std::move(m_lines) });
        return result;
    }
    // A table ends before the table around it: the order of their beginnings is restored.
    std::sort(m_read.begin(), m_read.end(),
        [](const ReadTable& one, const ReadTable& other) { return one.place < other.place; });
    for (ReadTable& read : m_read) {
        if (read.hidden)
            result.hidden << read.table.name;
        else
            result.tables.push_back(std::move(read.table));
    }
    return result;
}

void PageReader::Start(std::string_view name, const xmlChar** attributes)
{
    const unsigned flags = FlagsOf(name);
    OpenElement element;
    element.flags = flags;
    const bool outerHidden = !m_elements.empty() && m_elements.back().hidden;
    const char* style = AttributeOf(attributes, "style");
    element.hidden = outerHidden || (flags & Hides) != 0
        || AttributeOf(attributes, "hidden") != nullptr || (style != nullptr && StyleHides(style));
    if ((flags & Skipped) != 0 || m_skipping > 0) {
        if ((flags & Skipped) != 0)
            ++m_skipping;
        m_elements.push_back(element);
        return;
    }
    const Role parent = m_elements.empty() ? Role::Other : m_elements.back().role;
    TableGrid* table = Table();
    if ((flags & TableElement) != 0) {
        Blank();
        m_sawTable = true;
        element.role = Role::Table;
        m_elements.push_back(element);
        BeginTable(element.hidden);
        return;
    }
    if ((flags & Preformatted) != 0)
        ++m_preformatted;
    if (table != nullptr) {
        if ((flags & RowGroup) != 0 && parent == Role::Table) {
            table->carried.clear(); // a rowspan ends with its row group
            element.role = Role::RowGroup;
        } else if ((flags & Row) != 0 && !table->rowOpen
            && (parent == Role::Table || parent == Role::RowGroup)) {
            element.role = Role::Row;
            BeginRow(*table);
        } else if ((flags & Cell) != 0 && !table->cellOpen
            && (parent == Role::Row || parent == Role::StrayRow)) {
            element.role = Role::Cell;
            table->cellOpen = true;
            table->cellText = {};
            table->cellColumns
                = SpanOf(AttributeOf(attributes, "colspan"), 1, maxColumnSpan, false);
            table->cellRows = SpanOf(AttributeOf(attributes, "rowspan"), 1, maxRowSpan, true);
        }
    } else if ((flags & Row) != 0 && m_open.empty()) {
        // Rows copied from a spreadsheet come without their table.
        m_strays.place = SIZE_MAX;
        m_open.push_back(std::move(m_strays));
        element.role = Role::StrayRow;
        BeginRow(m_open.back());
    }
    if (element.role == Role::Other) {
        if ((flags & Block) != 0)
            Blank();
        else
            Edge();
    }
    m_elements.push_back(element);
}

void PageReader::End()
{
    const OpenElement element = m_elements.back();
    m_elements.pop_back();
    if ((element.flags & Skipped) != 0) {
        --m_skipping;
        return;
    }
    if (m_skipping > 0)
        return;
    TableGrid* table = Table();
    switch (element.role) {
    case Role::Table:
        EndTable();
        return;
    case Role::RowGroup:
        table->carried.clear();
        return;
    case Role::Row:
        EndRow(*table);
        return;
    case Role::StrayRow:
        EndRow(*table);
        m_strays = std::move(m_open.back());
        m_open.pop_back();
        return;
    case Role::Cell:
        EndCell(*table);
        return;
    case Role::Other:
        break;
    }
    if ((element.flags & Preformatted) != 0)
        --m_preformatted;
    if ((element.flags & Block) != 0)
        Blank();
    else
        Edge();
}

void PageReader::Text(const char* text, int length)
{
    if (m_skipping > 0)
        return;
    TableGrid* table = Table();
    if (table != nullptr && !table->cellOpen)
        return; // text in a table outside its cells (a caption, blanks between rows) is in no row
    if (table == nullptr && (m_sawTable || !m_textProblem.isEmpty()))
        return; // the page's text is read only from a page without tables
    QString decoded = QString::fromUtf8(text, length);
    decoded.replace(QChar(static_cast<char16_t>(ampersandStandIn)), QLatin1Char('&'));
    if (table != nullptr) {
        table->cellText.Append(decoded);
        return;
    }
    if (m_preformatted == 0 || !decoded.contains(QLatin1Char('\n'))) {
        m_line.Append(decoded);
        return;
    }
    const QStringList lines = decoded.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (index > 0)
            EndLine();
        m_line.Append(lines[index]);
    }
}

void PageReader::Blank()
{
    if (TableGrid* table = Table(); table != nullptr && table->cellOpen)
        table->cellText.Blank();
    else if (table == nullptr)
        EndLine();
}

void PageReader::Edge()
{
    if (TableGrid* table = Table(); table != nullptr && table->cellOpen)
        table->cellText.Edge();
    else if (table == nullptr)
        m_line.Edge();
}

void PageReader::EndLine()
{
    if (m_line.IsEmpty() || !m_textProblem.isEmpty() || m_sawTable)
        return;
    if (m_line.Length() > maxResultsCellCharacters) {
        m_textProblem = QStringLiteral("the page's text holds a line of %1 characters, far "
                                       "more than any line of results")
                            .arg(m_line.Length());
    } else if (m_lines.size() == std::size_t { maxResultsRows }) {
        m_textProblem = QStringLiteral("the page's text holds more than %1 lines, past the "
                                       "lines of any results table")
                            .arg(maxResultsRows);
    } else if (m_budget.TakeCells(1, m_line.Length())) {
        m_lines.push_back({ m_line.Take() });
    } else {
        Stop(m_budget.problem());
    }
    m_line = {};
}

void PageReader::BeginTable(bool hidden)
{
    m_open.emplace_back();
    m_open.back().place = m_tables++;
    m_open.back().hidden = hidden;
}

void PageReader::EndTable()
{
    TableGrid* table = Table();
    if (table == nullptr)
        return;
    if (table->rowOpen)
        EndRow(*table);
    if (!table->rows.empty())
        m_read.push_back({ table->place, table->hidden,
            { QStringLiteral("table %1").arg(table->place + 1), std::move(table->rows) } });
    m_open.pop_back();
    Blank();
}

void PageReader::BeginRow(TableGrid& table)
{
    if (table.rows.size() == std::size_t { maxResultsRows }) {
        Stop(QStringLiteral("table %1 holds more than %2 rows, past the rows of any results table")
                 .arg(Number(table))
                 .arg(maxResultsRows));
        return;
    }
    table.rowOpen = true;
    table.column = 0;
    table.occupied.assign(table.carried.size(), false);
    table.rows.emplace_back();
    QStringList& cells = table.rows.back();
    for (std::size_t column = 0; column < table.carried.size(); ++column) {
        TableGrid::Carried& carried = table.carried[column];
        if (carried.rows <= 0)
            continue;
        if (!Place(cells, static_cast<int>(column), carried.text))
            return;
        table.occupied[column] = true;
        if (carried.rows != INT_MAX)
            --carried.rows;
    }
}

void PageReader::EndRow(TableGrid& table)
{
    if (table.cellOpen)
        EndCell(table);
    table.rowOpen = false;
}

// Puts `text` at `column` of the row, paying for it and for the empty cells before it.
bool PageReader::Place(QStringList& cells, int column, const QString& text)
{
    const qint64 padding = std::max<qint64>(0, column - cells.size());
    if (!m_budget.TakeCells(padding, 0) || !m_budget.TakeCells(1, text.size())) {
        Stop(m_budget.problem());
        return false;
    }
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    return true;
}

// Places the cell just read in its row, at the first column that no cell from above fills, and
// over as many columns and rows as it spans. A header over several columns ("Winning Numbers"
// over the five numbers) names each of them; a value over several columns is read once, from
// the first.
void PageReader::EndCell(TableGrid& table)
{
    table.cellOpen = false;
    if (table.cellText.Length() > maxResultsCellCharacters) {
        Stop(QStringLiteral("table %1, row %2 holds a cell of %3 characters, far more than any "
                            "results cell")
                 .arg(Number(table))
                 .arg(table.rows.size())
                 .arg(table.cellText.Length()));
        return;
    }
    const QString text = table.cellText.Take();
    const int columns = table.cellColumns;
    const int rows = table.cellRows;
    const bool repeated = !HasDigit(text);
    QStringList& cells = table.rows.back();
    const auto filled = [&table](int column) {
        return column < static_cast<int>(table.occupied.size())
            && table.occupied[static_cast<std::size_t>(column)];
    };
    while (filled(table.column))
        ++table.column;
    const int first = table.column;
    for (int column = first; column < first + columns && column < maxColumns; ++column) {
        if (filled(column))
            continue; // a cell from above is there already
        const QString& shown = column == first || repeated ? text : QString();
        if (!Place(cells, column, shown))
            return;
        if (rows != 1) {
            if (table.carried.size() <= static_cast<std::size_t>(column))
                table.carried.resize(static_cast<std::size_t>(column) + 1);
            table.carried[static_cast<std::size_t>(column)]
                = { rows == 0 ? INT_MAX : rows - 1, shown };
        }
    }
    table.column = std::min(first + columns, maxColumns);
}

} // namespace

ResultsTables ReadPageTables(const QString& html)
{
    ResultsBudget budget;
    try {
        const QByteArray page = ForParser(html.toUtf8());
        return PageReader(budget).Read(page);
    } catch (const std::bad_alloc&) {
        return { {}, OutOfMemory() };
    }
}
