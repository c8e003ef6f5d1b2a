#include "results_tables.h"

#include <gumbo.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// A web page is read by gumbo, an HTML parser that builds the tree a browser builds, and its
// tree is walked with a stack of our own. Gumbo has no limits of its own: its time grows with
// the square of the page's nesting (200000 nested <div> take most of a minute), and a small page
// of misnested formatting tags makes it build gigabytes of elements. So the nesting is measured
// before gumbo sees the page, and everything gumbo allocates is counted against a budget, past
// which the parse is abandoned and its memory freed. The tables then stay within the limits of
// results_tables.h, so that a damaged or hostile page is refused with a message.

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
// Browsers stop nesting at 512 elements; results pages nest a few dozen deep.
constexpr int maxNesting = 512;
// A page of 8 MiB of table cells takes gumbo about 200 MiB in all.
constexpr qint64 maxParserBytes = 512 * mebibyte;
// A colspan or rowspan beyond these is clamped to them, as browsers clamp them.
constexpr int maxColumnSpan = 1000;
constexpr int maxRowSpan = 65534;
// Columns beyond this are no part of any results table and are dropped.
constexpr int maxColumns = 1024;
constexpr qint64 maxCells = 2'000'000; // in all tables together, spanned cells counted

const QString pageTextName = QStringLiteral("the page's text");

// --- Nesting -------------------------------------------------------------------------------------

// How deep the page nests, measured by a scan of its tags that follows the parser's main rules:
// void elements hold nothing, an end tag closes what it names and what is open inside it, a
// new paragraph, list item or cell closes the one before, and formatting elements (<b>, <font>)
// that another tag closes stay counted, since the parser opens them again at the next text. It
// counts a little more than the parser nests on misnested pages, never less on ordinary ones.
class NestingScan {
public:
    // Scans `html`; false when it nests deeper than maxNesting.
    bool Scan(std::string_view html);
    bool HasTable() const { return m_hasTable; }
    bool HasTableParts() const { return m_hasTableParts; }

private:
    struct Entry {
        std::string name;
        bool foreign = false; // inside <svg> or <math>
    };
    struct Debt {
        std::string name;
        std::string key; // the name and attributes, for the parser's limit of three alike
        int markers = 0; // the markers open when it was closed
    };

    void StartTag(const std::string& name, std::string_view attributes, bool selfClosing);
    void EndTag(const std::string& name);
    void Push(std::string name, bool foreign) { m_stack.push_back({ std::move(name), foreign }); }
    void PopTo(std::size_t index);
    void Owe(const std::string& name, const std::string& key);
    // The topmost entry named `name` above the first of `markers`; -1 if none.
    long Find(std::initializer_list<std::string_view> names,
        std::initializer_list<std::string_view> markers) const;
    int Markers() const;
    bool Deep() const { return m_stack.size() + m_debts.size() > std::size_t { maxNesting }; }

    std::vector<Entry> m_stack;
    std::vector<std::string> m_keys; // the attributes of each formatting entry, by entry
    std::vector<Debt> m_debts;
    bool m_hasTable = false;
    bool m_hasTableParts = false;
};

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsVoid(std::string_view name)
{
    return IsOneOf(name,
        { "area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image",
            "img", "input", "keygen", "link", "menuitem", "meta", "param", "source", "track", "wbr",
            "isindex" });
}

bool IsFormatting(std::string_view name)
{
    return IsOneOf(name,
        { "a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong",
            "tt", "u" });
}

// Elements the parser closes past without a second thought; any other may be special to it, and
// the scan then leaves the nesting as it is, which counts more, never less.
bool IsPlainInline(std::string_view name)
{
    return IsFormatting(name)
        || IsOneOf(name,
            { "abbr", "acronym", "bdi", "bdo", "cite", "data", "del", "dfn", "ins", "kbd", "label",
                "mark", "q", "rb", "rp", "rt", "rtc", "ruby", "samp", "span", "sub", "sup", "time",
                "var" });
}

bool ClosesParagraph(std::string_view name)
{
    return IsOneOf(name,
        { "address", "article", "aside", "blockquote", "center", "dir", "div", "dl", "fieldset",
            "figcaption", "figure", "footer", "header", "hgroup", "menu", "nav", "ol", "p",
            "section", "ul", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "listing", "form", "li",
            "dd", "dt", "xmp", "plaintext" });
}

bool IsHeading(std::string_view name)
{
    return IsOneOf(name, { "h1", "h2", "h3", "h4", "h5", "h6" });
}

// The elements whose end tag closes everything open inside them, whatever it is.
bool IsClosedInScope(std::string_view name)
{
    return IsOneOf(name,
        { "address", "article", "aside", "blockquote", "button", "center", "dir", "div", "dl",
            "fieldset", "figcaption", "figure", "footer", "header", "hgroup", "listing", "menu",
            "nav", "ol", "pre", "section", "ul", "applet", "marquee", "object", "dd", "dt",
            "select", "template" });
}

// The elements whose text the parser does not read as tags.
bool IsRawText(std::string_view name)
{
    return IsOneOf(
        name, { "script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title" });
}

// The tags of foreign content (<svg>, <math>) that end it.
bool LeavesForeignContent(std::string_view name)
{
    return IsOneOf(name,
        { "b", "big", "blockquote", "body", "br", "center", "code", "dd", "div", "dl", "dt", "em",
            "embed", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "i", "img", "li", "listing",
            "menu", "meta", "nobr", "ol", "p", "pre", "ruby", "s", "small", "span", "strong",
            "strike", "sub", "sup", "table", "tt", "u", "ul", "var", "font" });
}

// The foreign elements whose content is read as HTML again.
bool IsIntegrationPoint(std::string_view name)
{
    return IsOneOf(name,
        { "foreignobject", "desc", "title", "mi", "mo", "mn", "ms", "mtext", "annotation-xml" });
}

// The markers that bound the parser's search for an open element ("in scope").
const std::initializer_list<std::string_view> scopeMarkers { "applet", "caption", "html", "table",
    "td", "th", "marquee", "object", "template", "mi", "mo", "mn", "ms", "mtext", "annotation-xml",
    "foreignobject", "desc", "title" };
const std::initializer_list<std::string_view> buttonScopeMarkers { "applet", "caption", "html",
    "table", "td", "th", "marquee", "object", "template", "mi", "mo", "mn", "ms", "mtext",
    "annotation-xml", "foreignobject", "desc", "title", "button" };
const std::initializer_list<std::string_view> listScopeMarkers { "applet", "caption", "html",
    "table", "td", "th", "marquee", "object", "template", "mi", "mo", "mn", "ms", "mtext",
    "annotation-xml", "foreignobject", "desc", "title", "ol", "ul" };
const std::initializer_list<std::string_view> tableScopeMarkers { "html", "table", "template" };
const std::initializer_list<std::string_view> cellMarkers { "applet", "caption", "td", "th",
    "marquee", "object", "template" };

long NestingScan::Find(std::initializer_list<std::string_view> names,
    std::initializer_list<std::string_view> markers) const
{
    for (std::size_t index = m_stack.size(); index-- > 0;) {
        const Entry& entry = m_stack[index];
        if (!entry.foreign && IsOneOf(entry.name, names))
            return static_cast<long>(index);
        if (IsOneOf(entry.name, markers))
            return -1;
    }
    return -1;
}

int NestingScan::Markers() const
{
    return static_cast<int>(std::count_if(m_stack.begin(), m_stack.end(),
        [](const Entry& entry) { return !entry.foreign && IsOneOf(entry.name, cellMarkers); }));
}

// Another formatting element the parser may open again; it keeps three alike at most.
void NestingScan::Owe(const std::string& name, const std::string& key)
{
    const int markers = Markers();
    const auto alike = [&](const Debt& debt) { return debt.key == key && debt.markers == markers; };
    if (std::count_if(m_debts.begin(), m_debts.end(), alike) >= 3)
        m_debts.erase(std::find_if(m_debts.begin(), m_debts.end(), alike));
    m_debts.push_back({ name, key, markers });
}

// Closes the entry at `index` and all above it.
void NestingScan::PopTo(std::size_t index)
{
    for (std::size_t above = m_stack.size(); above-- > index;) {
        const Entry entry = std::move(m_stack[above]);
        const std::string key = std::move(m_keys[above]);
        m_stack.pop_back();
        m_keys.pop_back();
        if (above > index && !entry.foreign && IsFormatting(entry.name)) {
            Owe(entry.name, key);
        } else if (!entry.foreign && IsOneOf(entry.name, cellMarkers)) {
            // The end of a cell forgets the formatting closed inside it.
            const int markers = Markers();
            std::erase_if(m_debts, [markers](const Debt& debt) { return debt.markers > markers; });
        }
    }
}

void NestingScan::StartTag(const std::string& name, std::string_view attributes, bool selfClosing)
{
    m_hasTable = m_hasTable || name == "table";
    m_hasTableParts = m_hasTableParts
        || IsOneOf(name, { "tr", "td", "th", "thead", "tbody", "tfoot", "caption" });
    const bool inForeign
        = !m_stack.empty() && m_stack.back().foreign && !IsIntegrationPoint(m_stack.back().name);
    if (inForeign && !LeavesForeignContent(name)) {
        if (!selfClosing) {
            Push(name, true);
            m_keys.emplace_back();
        }
        return;
    }
    if (name == "svg" || name == "math") {
        if (!selfClosing) {
            Push(name, true);
            m_keys.emplace_back();
        }
        return;
    }
    if (IsOneOf(name, { "html", "head", "body" }))
        return; // opened once, by the parser
    if (!inForeign) {
        if (ClosesParagraph(name)) {
            if (const long p = Find({ "p" }, buttonScopeMarkers); p >= 0)
                PopTo(static_cast<std::size_t>(p));
        }
        if (name == "li" || name == "dd" || name == "dt") {
            const bool item = name == "li";
            for (std::size_t index = m_stack.size(); index-- > 0;) {
                const Entry& entry = m_stack[index];
                if (!entry.foreign
                    && (item ? entry.name == "li" : entry.name == "dd" || entry.name == "dt")) {
                    PopTo(index);
                    break;
                }
                if (entry.foreign
                    || !(IsPlainInline(entry.name) || entry.name == "address" || entry.name == "div"
                        || entry.name == "p"))
                    break;
            }
        } else if (IsHeading(name) && !m_stack.empty() && IsHeading(m_stack.back().name)) {
            PopTo(m_stack.size() - 1);
        } else if (name == "option" || name == "optgroup") {
            if (!m_stack.empty() && m_stack.back().name == "option")
                PopTo(m_stack.size() - 1);
            if (name == "optgroup" && !m_stack.empty() && m_stack.back().name == "optgroup")
                PopTo(m_stack.size() - 1);
        } else if (name == "td" || name == "th") {
            if (const long cell = Find({ "td", "th" }, tableScopeMarkers); cell >= 0)
                PopTo(static_cast<std::size_t>(cell));
        } else if (name == "tr") {
            if (const long row = Find({ "tr" }, tableScopeMarkers); row >= 0)
                PopTo(static_cast<std::size_t>(row));
        } else if (IsOneOf(name, { "tbody", "thead", "tfoot" })) {
            if (const long group = Find({ "tbody", "thead", "tfoot" }, tableScopeMarkers);
                group >= 0)
                PopTo(static_cast<std::size_t>(group));
        } else if (name == "button") {
            if (const long button = Find({ "button" }, scopeMarkers); button >= 0)
                PopTo(static_cast<std::size_t>(button));
        } else if (name == "a" || name == "nobr") {
            EndTag(name); // a second link closes the first
        }
    }
    if (IsVoid(name))
        return;
    Push(name, false);
    m_keys.push_back(IsFormatting(name) ? name + ' ' + std::string(attributes) : std::string());
}

void NestingScan::EndTag(const std::string& name)
{
    // Foreign content closes the foreign element of the name, or lets HTML's rules decide.
    std::size_t index = m_stack.size();
    while (index > 0 && m_stack[index - 1].foreign) {
        --index;
        if (m_stack[index].name == name) {
            PopTo(index);
            return;
        }
    }
    if (IsOneOf(name, { "html", "head", "body", "br" }))
        return;
    if (IsFormatting(name)) {
        const long open = Find({ name }, {});
        if (open >= 0) {
            const auto start = m_stack.begin() + open + 1;
            const bool plain = std::all_of(start, m_stack.end(),
                [](const Entry& entry) { return !entry.foreign && IsPlainInline(entry.name); });
            if (plain) {
                PopTo(static_cast<std::size_t>(open));
            } else {
                // The parser moves it below the block inside it; it stays open, counted here.
                const std::string key = m_keys[static_cast<std::size_t>(open)];
                m_stack.erase(m_stack.begin() + open);
                m_keys.erase(m_keys.begin() + open);
                Owe(name, key);
            }
            return;
        }
        const auto owed = std::find_if(m_debts.rbegin(), m_debts.rend(),
            [&name](const Debt& debt) { return debt.name == name; });
        if (owed != m_debts.rend())
            m_debts.erase(std::next(owed).base());
        return;
    }
    long open = -1;
    if (name == "p")
        open = Find({ "p" }, buttonScopeMarkers);
    else if (name == "li")
        open = Find({ "li" }, listScopeMarkers);
    else if (IsHeading(name))
        open = Find({ "h1", "h2", "h3", "h4", "h5", "h6" }, scopeMarkers);
    else if (IsOneOf(name, { "table", "tbody", "thead", "tfoot", "tr", "td", "th", "caption" }))
        open = Find({ name }, tableScopeMarkers);
    else if (IsClosedInScope(name))
        open = Find({ name }, scopeMarkers);
    else if (name == "form" || name == "colgroup") {
        // The parser takes out the form alone, and a column group only when it is the last.
        const long form = Find({ name }, scopeMarkers);
        if (form >= 0 && (name == "form" || form + 1 == static_cast<long>(m_stack.size()))) {
            m_stack.erase(m_stack.begin() + form);
            m_keys.erase(m_keys.begin() + form);
        }
        return;
    } else {
        // Any other end tag closes the element of its name unless something special is in the
        // way.
        for (std::size_t place = m_stack.size(); place-- > 0;) {
            if (m_stack[place].name == name && !m_stack[place].foreign) {
                open = static_cast<long>(place);
                break;
            }
            if (m_stack[place].foreign || !IsPlainInline(m_stack[place].name))
                break;
        }
    }
    if (open >= 0)
        PopTo(static_cast<std::size_t>(open));
}

bool IsTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool NestingScan::Scan(std::string_view html)
{
    std::size_t at = 0;
    const std::size_t size = html.size();
    const auto skipTo = [&](std::string_view end) {
        const std::size_t found = html.find(end, at);
        at = found == std::string_view::npos ? size : found + end.size();
    };
    while ((at = html.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = html.substr(at);
        if (rest.starts_with("<!--")) {
            at += 4;
            if (html.substr(at).starts_with(">")) {
                at += 1;
            } else if (html.substr(at).starts_with("->")) {
                at += 2;
            } else {
                // A comment ends at the first --> or --!>.
                const std::size_t plain = html.find("-->", at);
                const std::size_t bang = html.find("--!>", at);
                at = std::min(plain == std::string_view::npos ? size : plain + 3,
                    bang == std::string_view::npos ? size : bang + 4);
            }
            continue;
        }
        const bool isEnd = rest.size() > 1 && rest[1] == '/';
        const std::size_t nameAt = at + (isEnd ? 2 : 1);
        if (nameAt >= size || !IsAsciiLetter(html[nameAt])) {
            // <!DOCTYPE>, <?xml?>, </ followed by no name: up to the next >; a lone < is text.
            if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?' || isEnd))
                skipTo(">");
            else
                ++at;
            continue;
        }
        std::size_t end = nameAt;
        while (end < size && !IsTagSpace(html[end]) && html[end] != '/' && html[end] != '>')
            ++end;
        std::string name(html.substr(nameAt, end - nameAt));
        for (char& c : name)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        // The attributes, with quoted values that may hold a >.
        const std::size_t attributesAt = end;
        bool selfClosing = false;
        while (end < size && html[end] != '>') {
            const char c = html[end];
            if (IsTagSpace(c) || c == '/') {
                selfClosing = c == '/';
                ++end;
                continue;
            }
            selfClosing = false;
            ++end;
            while (end < size && !IsTagSpace(html[end]) && html[end] != '/' && html[end] != '>'
                && html[end] != '=')
                ++end;
            std::size_t value = end;
            while (value < size && IsTagSpace(html[value]))
                ++value;
            if (value >= size || html[value] != '=')
                continue;
            ++value;
            while (value < size && IsTagSpace(html[value]))
                ++value;
            if (value < size && (html[value] == '"' || html[value] == '\'')) {
                const std::size_t close = html.find(html[value], value + 1);
                end = close == std::string_view::npos ? size : close + 1;
            } else {
                end = value;
                while (end < size && !IsTagSpace(html[end]) && html[end] != '>')
                    ++end;
            }
        }
        if (end >= size)
            break; // a tag cut off by the end of the page is no tag
        const std::string_view attributes = html.substr(attributesAt, end - attributesAt);
        at = end + 1;
        if (isEnd) {
            EndTag(name);
            continue;
        }
        const bool inHtml
            = m_stack.empty() || !m_stack.back().foreign || IsIntegrationPoint(m_stack.back().name);
        StartTag(name, attributes, selfClosing);
        if (Deep())
            return false;
        if (inHtml && name == "plaintext")
            break; // the rest of the page is text
        if (inHtml && IsRawText(name) && !m_stack.empty() && m_stack.back().name == name) {
            // The text runs to the first end tag of the element's name.
            for (;;) {
                const std::size_t close = html.find("</", at);
                if (close == std::string_view::npos) {
                    at = size;
                    break;
                }
                at = close + 2;
                const std::string_view candidate = html.substr(at, name.size());
                const bool same = candidate.size() == name.size()
                    && std::equal(candidate.begin(), candidate.end(), name.begin(),
                        [](char a, char b) { return (a | 0x20) == b; });
                const std::size_t after = at + name.size();
                if (same
                    && (after >= size || IsTagSpace(html[after]) || html[after] == '/'
                        || html[after] == '>')) {
                    at = close;
                    break;
                }
            }
        }
    }
    return true;
}

// --- Gumbo's memory ------------------------------------------------------------------------------

// Every block gumbo allocates, linked, so that an abandoned parse can be freed.
struct alignas(std::max_align_t) Block {
    Block* previous;
    Block* next;
};

struct ParserMemory {
    std::jmp_buf exhausted;
    qint64 allocated = 0;
    Block* blocks = nullptr;

    ~ParserMemory()
    {
        while (blocks != nullptr) {
            Block* next = blocks->next;
            std::free(blocks);
            blocks = next;
        }
    }
};

void* Allocate(void* userdata, std::size_t size)
{
    auto* memory = static_cast<ParserMemory*>(userdata);
    memory->allocated += static_cast<qint64>(size);
    auto* block = memory->allocated <= maxParserBytes
        ? static_cast<Block*>(std::malloc(sizeof(Block) + size))
        : nullptr;
    // Gumbo cannot be told to stop; leaving it for the point before the parse is the only way
    // out. Its frames hold nothing to clean up but these blocks.
    if (block == nullptr)
        std::longjmp(memory->exhausted, 1);
    block->previous = nullptr;
    block->next = memory->blocks;
    if (memory->blocks != nullptr)
        memory->blocks->previous = block;
    memory->blocks = block;
    return block + 1;
}

void Deallocate(void* userdata, void* pointer)
{
    if (pointer == nullptr)
        return;
    auto* memory = static_cast<ParserMemory*>(userdata);
    Block* block = static_cast<Block*>(pointer) - 1;
    if (block->previous != nullptr)
        block->previous->next = block->next;
    else
        memory->blocks = block->next;
    if (block->next != nullptr)
        block->next->previous = block->previous;
    std::free(block);
}

// The parse, or nothing when it took more memory than the budget.
GumboOutput* Parse(ParserMemory& memory, const GumboOptions& options, const std::string& html)
{
    if (setjmp(memory.exhausted) != 0)
        return nullptr;
    return gumbo_parse_with_options(&options, html.data(), html.size());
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
    const QString& Text() const { return m_text; }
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

// Elements that begin and end a line of text: a blank inside a cell.
bool IsBlock(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_BR:
        return true;
    default:
        return false;
    }
}

// Elements whose content is no text of the page: scripts, styles, the head, drawings, the
// choices of a list box, the text of an input field.
bool IsSkipped(const GumboNode& node)
{
    if (node.type == GUMBO_NODE_TEMPLATE)
        return true;
    if (node.v.element.tag_namespace != GUMBO_NAMESPACE_HTML)
        return true;
    switch (node.v.element.tag) {
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_DATALIST:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
        return true;
    default:
        return false;
    }
}

bool IsPreformatted(GumboTag tag)
{
    return tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_PLAINTEXT
        || tag == GUMBO_TAG_XMP;
}

// A colspan or rowspan as browsers read it: the digits at its start; `fallback` when it has none
// or is zero and zero means nothing, at most `limit`.
int SpanOf(const GumboNode& node, const char* attribute, int fallback, int limit, bool zeroAllowed)
{
    const GumboAttribute* found = gumbo_get_attribute(&node.v.element.attributes, attribute);
    if (found == nullptr)
        return fallback;
    std::string_view value(found->value);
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

bool HasDigit(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// --- Tables --------------------------------------------------------------------------------------

// One table as it is read: its rows, and the cells of rowspans carried down into rows below.
struct TableGrid {
    const GumboNode* element = nullptr;
    std::size_t place = 0; // in the page's tables
    std::vector<QStringList> rows;
    struct Carried {
        int rows = 0; // how many rows below still hold it; INT_MAX to the end of the row group
        QString text;
    };
    std::vector<Carried> carried; // by column
    const GumboNode* row = nullptr; // the open row
    std::vector<bool> occupied; // the columns of the open row that cells from above fill
    int column = 0;
    const GumboNode* cell = nullptr; // the open cell
    CollapsedText cellText;
};

void PutCell(QStringList& cells, int column, const QString& text)
{
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

class PageReader {
public:
    ResultsTables Read(const GumboNode& root);

private:
    void Enter(const GumboNode& node);
    void Leave(const GumboNode& node);
    void AddText(const GumboNode& node);
    void Blank();
    // The edge of an inline element, in the cell or the line being read.
    void Edge();
    void EndLine();
    void BeginRow(TableGrid& table, const GumboNode& node);
    void EndRow(TableGrid& table);
    void EndCell(TableGrid& table);
    TableGrid* Table() { return m_open.empty() ? nullptr : &m_grids[m_open.back()]; }

    std::vector<TableGrid> m_grids; // in the order the tables begin
    std::vector<std::size_t> m_open; // the tables open, the innermost last
    qint64 m_cells = 0;
    QString m_problem;
    // The page's text, a line for each block, for a page without tables.
    std::vector<QStringList> m_lines;
    CollapsedText m_line;
    int m_preformatted = 0;
    QString m_textProblem;
};

ResultsTables PageReader::Read(const GumboNode& root)
{
    struct Frame {
        const GumboNode* node;
        unsigned int next;
    };
    std::vector<Frame> frames { { &root, 0 } };
    while (!frames.empty() && m_problem.isEmpty()) {
        const GumboNode& node = *frames.back().node;
        const GumboVector& children
            = node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
        if (frames.back().next >= children.length) {
            if (node.type != GUMBO_NODE_DOCUMENT)
                Leave(node);
            frames.pop_back();
            continue;
        }
        const auto* child = static_cast<const GumboNode*>(children.data[frames.back().next++]);
        switch (child->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            if (!IsSkipped(*child)) {
                Enter(*child);
                frames.push_back({ child, 0 });
            }
            break;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            AddText(*child);
            break;
        default:
            break;
        }
    }
    EndLine();

    ResultsTables result;
    result.problem = m_problem;
    if (m_grids.empty() && (!m_lines.empty() || !m_textProblem.isEmpty())
        && result.problem.isEmpty()) {
        result.problem = m_textProblem;
        result.tables.push_back({ pageTextName, std::move(m_lines) });
    }
    for (std::size_t place = 0; place < m_grids.size(); ++place)
        result.tables.push_back(
            { QStringLiteral("table %1").arg(place + 1), std::move(m_grids[place].rows) });
    if (!result.problem.isEmpty())
        result.tables.clear();
    return result;
}

void PageReader::Blank()
{
    if (TableGrid* table = Table(); table != nullptr && table->cell != nullptr)
        table->cellText.Blank();
    else if (table == nullptr)
        EndLine();
}

void PageReader::Edge()
{
    if (TableGrid* table = Table(); table != nullptr && table->cell != nullptr)
        table->cellText.Edge();
    else if (table == nullptr)
        m_line.Edge();
}

void PageReader::EndLine()
{
    if (m_line.IsEmpty() || !m_textProblem.isEmpty())
        return;
    if (m_line.Length() > maxResultsCellCharacters) {
        m_textProblem = QStringLiteral("the page's text holds a line of %1 characters, far "
                                       "more than any line of results")
                            .arg(m_line.Length());
    } else if (m_lines.size() == std::size_t { maxResultsRows }) {
        m_textProblem = QStringLiteral("the page's text holds more than %1 lines, past the "
                                       "lines of any results table")
                            .arg(maxResultsRows);
    } else {
        m_lines.push_back({ m_line.Take() });
    }
    m_line = {};
}

void PageReader::AddText(const GumboNode& node)
{
    const QString text = QString::fromUtf8(node.v.text.text);
    TableGrid* table = Table();
    if (table != nullptr) {
        // Text in a table outside its cells (a caption, blanks between rows) is in no row.
        if (table->cell != nullptr)
            table->cellText.Append(text);
        return;
    }
    if (m_preformatted == 0 || !text.contains(QLatin1Char('\n'))) {
        m_line.Append(text);
        return;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (index > 0)
            EndLine();
        m_line.Append(lines[index]);
    }
}

void PageReader::Enter(const GumboNode& node)
{
    const GumboTag tag = node.v.element.tag;
    TableGrid* table = Table();
    if (tag == GUMBO_TAG_TABLE) {
        Blank();
        m_open.push_back(m_grids.size());
        m_grids.push_back({});
        m_grids.back().element = &node;
        m_grids.back().place = m_grids.size() - 1;
        return;
    }
    if (IsPreformatted(tag))
        ++m_preformatted;
    if (table != nullptr && node.parent != nullptr) {
        const GumboNode* parent = node.parent;
        if ((tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TFOOT)
            && parent == table->element) {
            table->carried.clear(); // a rowspan ends with its row group
            return;
        }
        const bool inGroup = parent->type == GUMBO_NODE_ELEMENT
            && (parent->v.element.tag == GUMBO_TAG_TBODY || parent->v.element.tag == GUMBO_TAG_THEAD
                || parent->v.element.tag == GUMBO_TAG_TFOOT)
            && parent->parent == table->element;
        if (tag == GUMBO_TAG_TR && table->row == nullptr && (parent == table->element || inGroup)) {
            BeginRow(*table, node);
            return;
        }
        if ((tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) && table->cell == nullptr
            && parent == table->row) {
            table->cell = &node;
            table->cellText = {};
            return;
        }
    }
    if (IsBlock(tag))
        Blank();
    else
        Edge();
}

void PageReader::Leave(const GumboNode& node)
{
    const GumboTag tag = node.v.element.tag;
    TableGrid* table = Table();
    if (table != nullptr && &node == table->element) {
        if (table->row != nullptr)
            EndRow(*table);
        if (table->rows.size() > std::size_t { maxResultsRows })
            m_problem = QStringLiteral("table %1 holds more than %2 rows, past the rows of any "
                                       "results table")
                            .arg(table->place + 1)
                            .arg(maxResultsRows);
        table->carried.clear();
        m_open.pop_back();
        Blank();
        return;
    }
    if (IsPreformatted(tag))
        --m_preformatted;
    if (table != nullptr) {
        if (&node == table->cell) {
            EndCell(*table);
            return;
        }
        if (&node == table->row) {
            EndRow(*table);
            return;
        }
        if ((tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TFOOT)
            && node.parent == table->element) {
            table->carried.clear();
            return;
        }
    }
    if (IsBlock(tag))
        Blank();
    else
        Edge();
}

void PageReader::BeginRow(TableGrid& table, const GumboNode& node)
{
    table.row = &node;
    table.column = 0;
    table.occupied.assign(table.carried.size(), false);
    QStringList cells;
    for (std::size_t column = 0; column < table.carried.size(); ++column) {
        TableGrid::Carried& carried = table.carried[column];
        if (carried.rows <= 0)
            continue;
        PutCell(cells, static_cast<int>(column), carried.text);
        table.occupied[column] = true;
        if (carried.rows != INT_MAX)
            --carried.rows;
    }
    table.rows.push_back(std::move(cells));
}

void PageReader::EndRow(TableGrid& table)
{
    if (table.cell != nullptr)
        EndCell(table);
    table.row = nullptr;
    m_cells += table.rows.back().size();
    if (m_cells > maxCells)
        m_problem = QStringLiteral("the page's tables hold more than %1 cells, far more than any "
                                   "results page")
                        .arg(maxCells);
    else if (table.rows.size() > std::size_t { maxResultsRows })
        m_problem = QStringLiteral("table %1 holds more than %2 rows, past the rows of any "
                                   "results table")
                        .arg(table.place + 1)
                        .arg(maxResultsRows);
}

// Places the cell just read in its row, at the first column that no cell from above fills, and
// over as many columns and rows as it spans. A header over several columns ("Winning Numbers"
// over the five numbers) names each of them; a value over several columns is read once, from
// the first.
void PageReader::EndCell(TableGrid& table)
{
    const GumboNode& node = *table.cell;
    table.cell = nullptr;
    if (table.cellText.Length() > maxResultsCellCharacters) {
        m_problem
            = QStringLiteral("table %1, row %2 holds a cell of %3 characters, far more than any "
                             "results cell")
                  .arg(table.place + 1)
                  .arg(table.rows.size())
                  .arg(table.cellText.Length());
        return;
    }
    const QString text = table.cellText.Take();
    const int columns = SpanOf(node, "colspan", 1, maxColumnSpan, false);
    const int rows = SpanOf(node, "rowspan", 1, maxRowSpan, true);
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
        PutCell(cells, column, shown);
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
    std::string bytes = html.toStdString();
    NestingScan nesting;
    if (!nesting.Scan(bytes))
        return { {},
            QStringLiteral("the page nests its elements more than %1 deep, far deeper "
                           "than any results page: it may be damaged or built to "
                           "exhaust the reader")
                .arg(maxNesting) };
    // Rows copied from a spreadsheet come without their table, and rows outside a table are no
    // rows to the parser.
    if (!nesting.HasTable() && nesting.HasTableParts())
        bytes = "<table>" + bytes + "</table>";

    ParserMemory memory;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = Allocate;
    options.deallocator = Deallocate;
    options.userdata = &memory;
    options.stop_on_first_error = false;
    options.max_errors = 100; // they are not shown; each holds a copy of the open elements
    GumboOutput* output = Parse(memory, options, bytes);
    if (output == nullptr)
        return { {},
            QStringLiteral("reading the page takes more than %1 MiB, far more than any "
                           "results page: it may be damaged or built to exhaust memory")
                .arg(maxParserBytes / mebibyte) };
    ResultsTables result = PageReader().Read(*output->document);
    gumbo_destroy_output(&options, output);
    return result;
}
