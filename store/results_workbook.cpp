#include "results_tables.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QStringDecoder>

#include <zip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A workbook is a zip archive of XML parts: an .xlsx holds a list of sheets, one part for each
// sheet, a table of shared strings and a table of styles (which tell date cells from numbers);
// an .ods holds every sheet in content.xml, each cell typed. Both are outside input: the archive
// is read from memory with every part's size checked while it unpacks, the XML with a scanner
// that recurses nowhere and expands no entities, and every table stays within the limits of
// results_tables.h, so that a damaged or hostile file is refused in about the time and memory a
// text file of its size takes.

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
// No part of a results workbook is near these: a sheet of 32767 draws unpacks to 8 MiB in an
// .xlsx, to some 30 MiB in an .ods that spells out every cell.
constexpr qint64 maxPartBytes = 64 * mebibyte;
constexpr qint64 maxUnpackedBytes = 128 * mebibyte;
// Sheets are padded to their last column and row with empty cells, which cost nothing here;
// values beyond these limits are refused.
constexpr qint64 maxColumns = 1024;
constexpr qint64 maxCells = 2'000'000; // in all sheets together: 32767 rows of 61 cells
constexpr int maxSheets = 1000;
// Office programs allow some 64000 cell styles.
constexpr qsizetype maxStyles = 65536;

constexpr qint64 millisecondsPerDay = 86'400'000;

const QLatin1StringView odsSpreadsheetType("application/vnd.oasis.opendocument.spreadsheet");
const QLatin1StringView odsTemplateType("application/vnd.oasis.opendocument.spreadsheet-template");

QString TooLarge(qint64 limit)
{
    return QStringLiteral("the workbook unpacks to more than %1 MiB, far more than any results "
                          "file: it may be damaged or built to exhaust memory")
        .arg(limit / mebibyte);
}

// Tabs, line ends and other control characters become blanks: a cell is one field of a line.
void MakeOneLine(QString& text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20; };
    if (std::any_of(text.cbegin(), text.cend(), control))
        std::replace_if(text.begin(), text.end(), control, QLatin1Char(' '));
}

QString SheetName(QString name)
{
    MakeOneLine(name);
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
    // What an archive that holds no workbook is, in words.
    QString OtherKind() const;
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

QString Archive::OtherKind() const
{
    const struct {
        const char* part;
        const char* kind;
    } documents[] = {
        { "word/document.xml", "this is a word-processing document (.docx), not a workbook" },
        { "ppt/presentation.xml", "this is a presentation (.pptx), not a workbook" },
        { "xl/workbook.bin",
            "this is a binary workbook (.xlsb), which this program cannot read: save it as an "
            ".xlsx workbook or as CSV" },
    };
    for (const auto& document : documents)
        if (zip_name_locate(m_zip.get(), document.part, 0) >= 0)
            return QString::fromUtf8(document.kind);
    // Results are sometimes downloaded as a zip of text files; the first few members tell.
    const zip_int64_t members = std::min<zip_int64_t>(zip_get_num_entries(m_zip.get(), 0), 100);
    for (zip_int64_t index = 0; index < members; ++index) {
        const char* member = zip_get_name(m_zip.get(), static_cast<zip_uint64_t>(index), 0);
        const QString name = member ? QString::fromUtf8(member) : QString();
        for (const char* extension : { ".csv", ".txt", ".tsv" }) {
            if (name.endsWith(QLatin1StringView(extension), Qt::CaseInsensitive)
                && name.size() <= 200) {
                QString shown = name;
                MakeOneLine(shown);
                return QStringLiteral("this is a zip archive of files (%1), not a workbook: "
                                      "unzip it and merge the file inside")
                    .arg(shown);
            }
        }
    }
    return QStringLiteral("this is a zip archive that holds no workbook (no xl/workbook.xml or "
                          "OpenDocument spreadsheet)");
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
    constexpr qint64 chunk = 256 * 1024;
    if (stat.valid & ZIP_STAT_SIZE)
        bytes.reserve(static_cast<qsizetype>(std::min<zip_uint64_t>(stat.size, allowed) + chunk));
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

// The namespaces an .ods names its elements and attributes in; the .xlsx parts are read by local
// names alone, since each part is of one vocabulary.
enum class Space { None, Office, Table, Text, Drawing, Other };

Space SpaceOf(std::string_view uri)
{
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:office:1.0")
        return Space::Office;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:table:1.0")
        return Space::Table;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:text:1.0")
        return Space::Text;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")
        return Space::Drawing;
    return Space::Other;
}

bool IsXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsXmlBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsXmlBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

void AppendUtf8(std::string& text, char32_t point)
{
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | point >> 6);
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | point >> 12);
        text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | point >> 18);
        text += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// One XML part, read token by token. QXmlStreamReader takes several times as long as the rest
// of a merge over the tens of megabytes of a padded sheet, so the parts are scanned here: the
// tags are checked to nest, text and attribute values are decoded only when asked for, and a
// document type is refused, since no workbook has one and its entities are how a small file is
// made to expand to gigabytes. Entities other than the five of XML are errors, never expanded.
class XmlPart {
public:
    enum class Token { StartElement, EndElement, Characters, End };

    XmlPart(const QByteArray& bytes, QString what);

    // The next token; End at the end of the part or at its first error.
    Token Next();
    bool AtEnd() const { return m_token == Token::End; }
    // The local name of the element just started or ended.
    std::string_view Name() const { return m_local; }
    bool IsStart(std::string_view local) const
    {
        return m_token == Token::StartElement && m_local == local;
    }
    // Whether the element just started or ended is `local` in namespace `space`.
    bool IsElement(Space space, std::string_view local) const
    {
        return m_local == local && SpaceOfPrefix(m_prefix, true) == space;
    }
    Space ElementSpace() const { return SpaceOfPrefix(m_prefix, true); }
    // The decoded value of the attribute `local` without a prefix, or of `local` in `space`, of
    // the element just started; empty when it has none. Valid until the next token.
    std::string_view Attribute(std::string_view local) const;
    std::string_view Attribute(Space space, std::string_view local) const;
    // The value of an attribute `local` with any prefix but xmlns (as r:id).
    std::string_view PrefixedAttribute(std::string_view local) const;
    // The text of the characters just read, decoded, in UTF-8; valid until the next token.
    std::string_view Text();
    // Reads on to the end of the element just started; returns its text, its children's
    // included, in UTF-8 or as a string.
    std::string ElementBytes();
    QString ElementText() { return QString::fromStdString(ElementBytes()); }
    // Why the part could not be read, or nothing.
    QString Problem() const;

private:
    struct Attr {
        std::string_view prefix;
        std::string_view local;
        std::string_view raw;
        mutable std::string decoded;
        mutable bool isDecoded = false;
    };
    struct Binding {
        std::string_view prefix; // empty for the default namespace
        Space space;
        std::size_t depth;
    };

    Token Fail(const char* reason);
    Token ReadTag();
    bool ReadAttributes(std::size_t& at);
    // The decoded value, made once; an undeclared entity leaves it empty.
    std::string_view Value(const Attr& attribute) const;
    Space SpaceOfPrefix(std::string_view prefix, bool element) const;

    QByteArray m_bytes;
    std::string_view m_data;
    std::size_t m_at = 0;
    QString m_what;
    Token m_token = Token::Characters;
    std::string_view m_prefix;
    std::string_view m_local;
    std::string_view m_raw; // the characters just read
    bool m_rawIsCdata = false;
    std::string m_decoded;
    bool m_pendingEnd = false; // an empty element <a/> ends at the next token
    bool m_started = false; // the root element has started
    std::vector<std::string_view> m_open; // qualified names of the open elements
    std::vector<Attr> m_attributes;
    std::size_t m_attributeCount = 0;
    std::vector<Binding> m_bindings;
    // The spaces of the prefixes last asked for, while the bindings stay as they are.
    struct Resolved {
        std::string_view prefix;
        Space space;
    };
    mutable std::array<Resolved, 4> m_resolved {};
    mutable std::size_t m_resolvedCount = 0;
    mutable std::size_t m_nextResolved = 0;
    void PopBindings();
    QString m_error;
    std::size_t m_errorAt = 0;
    bool m_doctype = false;
};

XmlPart::XmlPart(const QByteArray& bytes, QString what)
    : m_bytes(bytes)
    , m_what(std::move(what))
{
    // Workbook parts are UTF-8; UTF-16 is allowed, and made UTF-8 once.
    const bool bom16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const bool zero16 = bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0');
    if (bom16 || zero16) {
        const bool bigEndian = bytes.startsWith("\xFE\xFF") || (!bom16 && bytes[0] == '\0');
        QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        m_bytes = QString(decoder(bytes)).toUtf8();
    }
    m_data = std::string_view(m_bytes.constData(), static_cast<std::size_t>(m_bytes.size()));
    if (m_data.starts_with("\xEF\xBB\xBF"))
        m_at = 3;
}

void XmlPart::PopBindings()
{
    while (!m_bindings.empty() && m_bindings.back().depth > m_open.size()) {
        m_bindings.pop_back();
        m_resolvedCount = 0;
        m_nextResolved = 0;
    }
}

XmlPart::Token XmlPart::Fail(const char* reason)
{
    if (m_error.isEmpty() && !m_doctype) {
        m_error = QString::fromUtf8(reason);
        m_errorAt = m_at;
    }
    m_at = m_data.size();
    return m_token = Token::End;
}

XmlPart::Token XmlPart::Next()
{
    if (m_token == Token::End)
        return m_token;
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_open.pop_back();
        PopBindings();
        if (m_started && m_open.empty())
            m_at = m_data.size(); // what follows the root is no part of the document
        return m_token = Token::EndElement;
    }
    m_attributeCount = 0;
    for (;;) {
        if (m_at >= m_data.size()) {
            if (!m_started || !m_open.empty())
                return Fail("the part ends before its elements do");
            return m_token = Token::End;
        }
        if (m_data[m_at] != '<') {
            const std::size_t end = std::min(m_data.find('<', m_at), m_data.size());
            m_raw = m_data.substr(m_at, end - m_at);
            m_rawIsCdata = false;
            m_at = end;
            if (!m_open.empty())
                return m_token = Token::Characters;
            if (!Trimmed(m_raw).empty())
                return Fail("text outside the elements");
            continue;
        }
        const std::string_view rest = m_data.substr(m_at);
        if (rest.starts_with("<?") || rest.starts_with("<!--")) {
            const bool comment = rest[1] == '!';
            const std::size_t end = rest.find(comment ? "-->" : "?>", comment ? 4 : 2);
            if (end == std::string_view::npos)
                return Fail(comment ? "a comment that does not end" : "an unended instruction");
            m_at += end + (comment ? 3 : 2);
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = rest.find("]]>", 9);
            if (end == std::string_view::npos || m_open.empty())
                return Fail("a misplaced or endless CDATA section");
            m_raw = rest.substr(9, end - 9);
            m_rawIsCdata = true;
            m_at += end + 3;
            return m_token = Token::Characters;
        }
        if (rest.starts_with("<!")) {
            m_doctype = rest.starts_with("<!DOCTYPE") || rest.starts_with("<!ENTITY");
            return Fail("a declaration");
        }
        return ReadTag();
    }
}

XmlPart::Token XmlPart::ReadTag()
{
    std::size_t at = m_at + 1;
    const bool isEnd = at < m_data.size() && m_data[at] == '/';
    if (isEnd)
        ++at;
    const std::size_t nameStart = at;
    while (at < m_data.size() && !IsXmlBlank(m_data[at]) && m_data[at] != '>' && m_data[at] != '/')
        ++at;
    const std::string_view name = m_data.substr(nameStart, at - nameStart);
    if (name.empty() || at >= m_data.size())
        return Fail("a tag without a name or an end");
    const std::size_t colon = name.find(':');
    m_prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
    m_local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    if (isEnd) {
        while (at < m_data.size() && IsXmlBlank(m_data[at]))
            ++at;
        if (at >= m_data.size() || m_data[at] != '>')
            return Fail("an end tag that does not end");
        if (m_open.empty() || m_open.back() != name)
            return Fail("an end tag that does not match its start tag");
        m_at = at + 1;
        m_open.pop_back();
        PopBindings();
        if (m_open.empty())
            m_at = m_data.size();
        return m_token = Token::EndElement;
    }
    m_started = true;
    if (!ReadAttributes(at))
        return Fail("a tag whose attributes are not well-formed");
    m_open.push_back(name);
    m_pendingEnd = m_data[at] == '/';
    m_at = at + (m_pendingEnd ? 2 : 1);
    // Namespaces declared here hold for this element and those inside it.
    for (std::size_t index = 0; index < m_attributeCount; ++index) {
        const Attr& attribute = m_attributes[index];
        if (attribute.prefix == "xmlns"
            || (attribute.prefix.empty() && attribute.local == "xmlns")) {
            m_bindings.push_back({ attribute.prefix.empty() ? std::string_view() : attribute.local,
                SpaceOf(Value(attribute)), m_open.size() });
            m_resolvedCount = 0;
            m_nextResolved = 0;
        }
    }
    return m_token = Token::StartElement;
}

// Reads the attributes of a start tag from `at` up to its '>' or "/>", where `at` is left.
bool XmlPart::ReadAttributes(std::size_t& at)
{
    for (;;) {
        while (at < m_data.size() && IsXmlBlank(m_data[at]))
            ++at;
        if (at >= m_data.size())
            return false;
        if (m_data[at] == '>')
            return true;
        if (m_data[at] == '/')
            return at + 1 < m_data.size() && m_data[at + 1] == '>';
        const std::size_t nameStart = at;
        while (at < m_data.size() && !IsXmlBlank(m_data[at]) && m_data[at] != '='
            && m_data[at] != '>' && m_data[at] != '/')
            ++at;
        const std::string_view name = m_data.substr(nameStart, at - nameStart);
        while (at < m_data.size() && IsXmlBlank(m_data[at]))
            ++at;
        if (name.empty() || at >= m_data.size() || m_data[at] != '=')
            return false;
        ++at;
        while (at < m_data.size() && IsXmlBlank(m_data[at]))
            ++at;
        if (at >= m_data.size() || (m_data[at] != '"' && m_data[at] != '\''))
            return false;
        const std::size_t valueEnd = m_data.find(m_data[at], at + 1);
        if (valueEnd == std::string_view::npos)
            return false;
        if (m_attributeCount == m_attributes.size())
            m_attributes.emplace_back();
        Attr& attribute = m_attributes[m_attributeCount++];
        const std::size_t colon = name.find(':');
        attribute.prefix
            = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
        attribute.local = colon == std::string_view::npos ? name : name.substr(colon + 1);
        attribute.raw = m_data.substr(at + 1, valueEnd - at - 1);
        attribute.isDecoded = false;
        at = valueEnd + 1;
    }
}

// Decodes the references and line ends of `raw`, text or an attribute's value, into `out`;
// false on an entity that is not one of XML's own.
bool DecodeXml(std::string_view raw, std::string& out, bool attribute)
{
    out.clear();
    for (std::size_t at = 0; at < raw.size(); ++at) {
        const char c = raw[at];
        if (c == '\r') {
            // A line end is one LF, whatever the file had.
            out += attribute ? ' ' : '\n';
            if (at + 1 < raw.size() && raw[at + 1] == '\n')
                ++at;
        } else if (attribute && (c == '\t' || c == '\n')) {
            out += ' ';
        } else if (c != '&') {
            out += c;
        } else {
            const std::size_t semicolon = raw.find(';', at);
            if (semicolon == std::string_view::npos || semicolon - at > 12)
                return false;
            const std::string_view name = raw.substr(at + 1, semicolon - at - 1);
            at = semicolon;
            if (name == "lt")
                out += '<';
            else if (name == "gt")
                out += '>';
            else if (name == "amp")
                out += '&';
            else if (name == "quot")
                out += '"';
            else if (name == "apos")
                out += '\'';
            else if (name.starts_with('#') && name.size() > 1) {
                const bool hex = name[1] == 'x';
                const std::string_view digits = name.substr(hex ? 2 : 1);
                std::uint32_t point = 0;
                const auto [end, error] = std::from_chars(
                    digits.data(), digits.data() + digits.size(), point, hex ? 16 : 10);
                if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()
                    || point == 0 || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
                    return false;
                AppendUtf8(out, point);
            } else {
                return false; // an entity no document type declared
            }
        }
    }
    return true;
}

std::string_view XmlPart::Value(const Attr& attribute) const
{
    if (attribute.isDecoded)
        return attribute.decoded;
    if (attribute.raw.find_first_of("&\r\n\t") == std::string_view::npos)
        return attribute.raw;
    if (!DecodeXml(attribute.raw, attribute.decoded, true))
        attribute.decoded.clear();
    attribute.isDecoded = true;
    return attribute.decoded;
}

Space XmlPart::SpaceOfPrefix(std::string_view prefix, bool element) const
{
    if (prefix.empty() && !element)
        return Space::None;
    // A sheet's cells ask for the same few prefixes over and over, among the dozens that an
    // office program declares.
    for (std::size_t index = 0; index < m_resolvedCount; ++index)
        if (m_resolved[index].prefix == prefix)
            return m_resolved[index].space;
    Space space = prefix.empty() ? Space::None : Space::Other;
    for (auto binding = m_bindings.rbegin(); binding != m_bindings.rend(); ++binding) {
        if (binding->prefix == prefix) {
            space = binding->space;
            break;
        }
    }
    m_resolved[m_nextResolved] = { prefix, space };
    m_nextResolved = (m_nextResolved + 1) % m_resolved.size();
    m_resolvedCount = std::min(m_resolvedCount + 1, m_resolved.size());
    return space;
}

std::string_view XmlPart::Attribute(std::string_view local) const
{
    for (std::size_t index = 0; index < m_attributeCount; ++index)
        if (m_attributes[index].local == local && m_attributes[index].prefix.empty())
            return Value(m_attributes[index]);
    return {};
}

std::string_view XmlPart::Attribute(Space space, std::string_view local) const
{
    for (std::size_t index = 0; index < m_attributeCount; ++index)
        if (m_attributes[index].local == local
            && SpaceOfPrefix(m_attributes[index].prefix, false) == space)
            return Value(m_attributes[index]);
    return {};
}

std::string_view XmlPart::PrefixedAttribute(std::string_view local) const
{
    for (std::size_t index = 0; index < m_attributeCount; ++index)
        if (m_attributes[index].local == local && !m_attributes[index].prefix.empty()
            && m_attributes[index].prefix != "xmlns")
            return Value(m_attributes[index]);
    return {};
}

std::string_view XmlPart::Text()
{
    if (m_rawIsCdata || m_raw.find_first_of("&\r") == std::string_view::npos)
        return m_raw;
    if (!DecodeXml(m_raw, m_decoded, false)) {
        Fail("an entity no document type declared");
        return {};
    }
    return m_decoded;
}

std::string XmlPart::ElementBytes()
{
    std::string text;
    int depth = 0;
    while (!AtEnd()) {
        const Token token = Next();
        if (token == Token::Characters)
            text += Text();
        else if (token == Token::StartElement)
            ++depth;
        else if (token == Token::EndElement && depth-- == 0)
            break;
    }
    return text;
}

QString XmlPart::Problem() const
{
    if (m_doctype)
        return QStringLiteral("the workbook's XML declares a document type, which no "
                              "workbook does");
    if (m_error.isEmpty())
        return {};
    const std::size_t lines = static_cast<std::size_t>(
        std::count(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(m_errorAt), '\n'));
    return QStringLiteral("%1 is not well-formed XML: %2 (line %3)")
        .arg(m_what, m_error)
        .arg(lines + 1);
}

// Reads on to the end of the element just started, its children included.
void SkipElement(XmlPart& xml)
{
    int depth = 0;
    while (!xml.AtEnd()) {
        const XmlPart::Token token = xml.Next();
        if (token == XmlPart::Token::StartElement)
            ++depth;
        else if (token == XmlPart::Token::EndElement && depth-- == 0)
            return;
    }
}

// Reads on to the next child of the element just started, past text between children (each
// child read to its end before the next is asked for); false at the element's end.
bool NextChild(XmlPart& xml)
{
    while (!xml.AtEnd()) {
        const XmlPart::Token token = xml.Next();
        if (token == XmlPart::Token::EndElement)
            return false;
        if (token == XmlPart::Token::StartElement)
            return true;
    }
    return false;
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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsPlainInteger(std::string_view text)
{
    const std::size_t sign = text.starts_with('-') ? 1 : 0;
    const std::size_t digits = text.size() - sign;
    if (digits < 1 || digits > 15 || (digits > 1 && text[sign] == '0')
        || (sign && digits == 1 && text[1] == '0'))
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign), text.end(), IsDigit);
}

// The number in `text`, as XML writes numbers: "5", "-12.5", "1E3", blanks around.
std::optional<double> NumberOf(std::string_view text)
{
    text = Trimmed(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()
        || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

QString PlainNumber(std::string_view text)
{
    // Most cells hold a small whole number already written so.
    if (IsPlainInteger(text))
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const std::optional<double> value = NumberOf(text);
    return value ? PlainNumber(*value) : FromUtf8(text);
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

// How a number cell is shown, from its number format: money keeps the sign its format shows
// (none for the built-in currency formats, whose sign is the reader's locale's).
enum class NumberKind { Plain, Date, Time, Money };
struct NumberFormat {
    NumberKind kind = NumberKind::Plain;
    QString sign;
};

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

bool IsCurrencySign(QChar c)
{
    return c == QLatin1Char('$') || c == QChar(0x20AC) || c == QChar(0xA3) || c == QChar(0xA5);
}

// A format code shows a date when it has a day, a year or a month in it; an m next to hours or
// seconds is minutes. Quoted text, [brackets] (colours, locales, elapsed hours), escaped
// characters and the characters after _ and * (spacing, fill) are no part of the pattern, but
// they may hold a currency sign: "$", [$€-407], \€.
NumberFormat FormatOfCode(QStringView code)
{
    bool hasDate = false;
    bool hasMonth = false;
    bool hasTime = false;
    QString sign;
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QChar c = code[at];
        if (c == QLatin1Char('"')) {
            const qsizetype end = code.indexOf(QLatin1Char('"'), at + 1);
            const QStringView quoted = code.sliced(at + 1, (end < 0 ? code.size() : end) - at - 1);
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
            ++at;
        } else if (IsCurrencySign(c)) {
            if (sign.isEmpty())
                sign = c;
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
        return { NumberKind::Date, {} };
    if (hasTime)
        return { NumberKind::Time, {} };
    if (!sign.isEmpty())
        return { NumberKind::Money, sign };
    return {};
}

// Money as the row reader knows it: the sign and the amount with its cents, "$12000000.00".
QString MoneyText(double amount, const QString& sign)
{
    return sign + QString::number(amount, 'f', 2);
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
qint64 CountOf(std::string_view text)
{
    text = Trimmed(text);
    qint64 count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    constexpr qint64 most = 1LL << 31;
    if (text.empty() || end != text.data() + text.size())
        return 1;
    if (error == std::errc::result_out_of_range)
        return text.front() == '-' ? 1 : most;
    return error == std::errc() && count >= 1 ? std::min(count, most) : 1;
}

// --- .xlsx ---------------------------------------------------------------------------------------

struct XlsxWorkbook {
    std::vector<CellText> sharedStrings;
    std::vector<NumberFormat> styles; // by cell style (the s of a cell)
    bool from1904 = false;
};

struct Relationship {
    QString type;
    QString part; // the member of the archive
};

using Token = XmlPart::Token;

// The text of a string item (<si> or <is>), just started: its <t>, or the <t> of each of its
// runs, joined; phonetic readings (<rPh>) are left out.
void ReadStringItem(XmlPart& xml, CellText& cell)
{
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
            if (book.sharedStrings.size() == static_cast<std::size_t>(maxCells))
                return QStringLiteral("the workbook holds more than %1 strings, far more than "
                                      "any results file")
                    .arg(maxCells);
            CellText cell;
            ReadStringItem(xml, cell);
            book.sharedStrings.push_back(std::move(cell));
        }
    }
    return xml.Problem();
}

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
    QHash<int, NumberFormat> customFormats;
    // The formats and styles of cells; the styles of conditional formats have formats too.
    bool inFormats = false;
    bool inCellStyles = false;
    while (!xml.AtEnd()) {
        const Token token = xml.Next();
        if (token == Token::EndElement) {
            inFormats = inFormats && xml.Name() != "numFmts";
            inCellStyles = inCellStyles && xml.Name() != "cellXfs";
        }
        if (token != Token::StartElement)
            continue;
        const std::string_view name = xml.Name();
        if (name == "numFmts") {
            inFormats = true;
        } else if (name == "numFmt" && inFormats) {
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
            book.styles.push_back(customFormats.value(id, FormatOfBuiltIn(id)));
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
        if (xml.IsStart("workbookPr")) {
            const std::string_view date1904 = Trimmed(xml.Attribute("date1904"));
            book.from1904 = date1904 == "1" || date1904 == "true";
        } else if (xml.IsStart("sheet")) {
            if (sheets.size() == static_cast<std::size_t>(maxSheets))
                return QStringLiteral("the workbook holds more than %1 sheets, far more than any "
                                      "results file")
                    .arg(maxSheets);
            // r:id, whatever its prefix.
            sheets.push_back(
                { FromUtf8(xml.Attribute("name")), FromUtf8(xml.PrefixedAttribute("id")) });
        }
    }
    return xml.Problem();
}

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
    std::size_t letters = 0;
    for (; letters < reference.size() && letters < 4; ++letters) {
        const char c = reference[letters] >= 'a' ? static_cast<char>(reference[letters] - 32)
                                                 : reference[letters];
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + (c - 'A' + 1);
    }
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
    while (NextChild(xml)) {
        if (xml.Name() == "v")
            value = xml.ElementBytes();
        else if (xml.Name() == "is")
            ReadStringItem(xml, cell);
        else
            SkipElement(xml); // a formula, a list of extensions
    }
    if (type == "e") { // an error (#DIV/0!) shows no value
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
        if (error != std::errc() || end != digits.data() + digits.size() || index < 0
            || index >= static_cast<qint64>(book.sharedStrings.size())) {
            QString shown = FromUtf8(digits).left(20);
            MakeOneLine(shown);
            return QStringLiteral("%1 refers to shared string \"%2\", which the workbook does "
                                  "not hold")
                .arg(sheet.Row(row), shown);
        }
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
        const bool isDate = QDate::fromString(text.left(10), Qt::ISODate).isValid();
        cell = CellOf(isDate ? text.left(10) : text);
    } else if (!value.empty()) {
        const NumberFormat format = style >= 0 && style < static_cast<int>(book.styles.size())
            ? book.styles[static_cast<std::size_t>(style)]
            : NumberFormat {};
        std::optional<QString> shown;
        if (format.kind != NumberKind::Plain) {
            if (const std::optional<double> number = NumberOf(value)) {
                switch (format.kind) {
                case NumberKind::Date:
                    shown = DateOfSerial(*number, book.from1904);
                    break;
                case NumberKind::Time:
                    shown = TimeOfSerial(*number);
                    break;
                case NumberKind::Money:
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

QString ReadXlsxSheet(
    const QByteArray& bytes, const XlsxWorkbook& book, SheetRows& sheet, const QString& name)
{
    XmlPart xml(bytes, QStringLiteral("the workbook's %1").arg(SheetName(name)));
    bool inSheetData = false;
    qint64 row = -1;
    QStringList cells;
    qint64 column = -1;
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
            if (element != "worksheet" && element != "chartsheet")
                SkipElement(xml);
        } else if (element == "row") {
            // Rows and cells without a reference follow the one before.
            const std::string_view reference = Trimmed(xml.Attribute("r"));
            qint64 number = 0;
            const auto [end, error]
                = std::from_chars(reference.data(), reference.data() + reference.size(), number);
            const bool isNumber = !reference.empty() && end == reference.data() + reference.size()
                && (error == std::errc() || error == std::errc::result_out_of_range);
            if (error == std::errc::result_out_of_range)
                number = 1LL << 40;
            row = isNumber && number >= 1 ? std::min<qint64>(number, 1LL << 40) - 1 : row + 1;
            column = -1;
            cells.clear();
        } else if (element == "c") {
            const qint64 referenced = ColumnOfReference(Trimmed(xml.Attribute("r")));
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

ResultsTables ReadOds(Archive& archive)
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
    // document-content > body > spreadsheet > table; the styles and scripts around are skipped.
    int depth = 0;
    qint64 cellsInAll = 0;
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
        } else if (depth == 3 && xml.IsElement(Space::Table, "table")) {
            if (result.tables.size() == static_cast<std::size_t>(maxSheets)) {
                result.problem = QStringLiteral("the workbook holds more than %1 sheets, far more "
                                                "than any results file")
                                     .arg(maxSheets);
                break;
            }
            SheetRows sheet(FromUtf8(xml.Attribute(Space::Table, "name")), cellsInAll);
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
        problem = QStringLiteral("this is an OpenDocument file of another kind (%1), not a "
                                 "spreadsheet")
                      .arg(type);
        return WorkbookKind::None;
    }
    // Some programs leave the mimetype out of a spreadsheet.
    if (!hasMimetype && archive.Holds(QStringLiteral("content.xml")))
        return WorkbookKind::Ods;
    problem = archive.OtherKind();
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
