#include "workbook_xml.h"

#include "results_tables.h"
#include "workbook_cells.h"

#include <QStringDecoder>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace workbook {

namespace {

// The pieces the parser gets. A start tag that ends within one piece is parsed at once, and
// libxml2 2.9 checks the attributes of a tag against each other, pair by pair: a piece of this
// size holds at most some 3000 of them, a few milliseconds of checking, before the limit below
// refuses the tag.
constexpr qsizetype pieceBytes = 16 * 1024;

Space SpaceOfUri(std::string_view uri)
{
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:office:1.0")
        return Space::Office;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:table:1.0")
        return Space::Table;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:text:1.0")
        return Space::Text;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:style:1.0")
        return Space::Style;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")
        return Space::Drawing;
    return Space::Other;
}

std::string_view ViewOf(const unsigned char* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// The handlers of every part: a copy goes into each parser, and nothing in it changes.
const xmlSAXHandler& Handlers()
{
    static const xmlSAXHandler handlers = [] {
        // Once for the process, before any parser exists on any thread.
        xmlInitParser();
        xmlSAXHandler sax;
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        return sax;
    }();
    return handlers;
}

} // namespace

void XmlPart::ParserFree::operator()(xmlParserCtxt* parser) const
{
    xmlFreeParserCtxt(parser);
}

XmlPart::XmlPart(const QByteArray& bytes, QString what)
    : m_bytes(bytes)
    , m_what(std::move(what))
    , m_outOfMemory(QStringLiteral("memory ran out while reading %1").arg(m_what))
{
    // Workbook parts are UTF-8; UTF-16 is allowed, and made UTF-8 here once, its declaration
    // then ignored.
    const bool bom16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const bool zero16 = bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0');
    const bool utf16 = bom16 || zero16;
    if (utf16) {
        const bool bigEndian = bytes.startsWith("\xFE\xFF") || (!bom16 && bytes[0] == '\0');
        QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        m_bytes = QString(decoder(bytes)).toUtf8();
    }
    xmlSAXHandler sax = Handlers();
    sax.startElementNs = &XmlPart::OnStart;
    sax.endElementNs = &XmlPart::OnEnd;
    sax.characters = &XmlPart::OnCharacters;
    sax.cdataBlock = &XmlPart::OnCharacters;
    sax.ignorableWhitespace = &XmlPart::OnCharacters;
    sax.internalSubset = &XmlPart::OnDocumentType;
    sax.serror = &XmlPart::OnError;
    m_parser.reset(xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr));
    if (!m_parser) {
        m_refusal = m_outOfMemory;
        return;
    }
    // No XML_PARSE_NOENT (entities stay unexpanded), no DTDLOAD (no external subset is
    // fetched), no HUGE (libxml2's limits on names, values and depth hold).
    xmlCtxtUseOptions(m_parser.get(),
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING
            | (utf16 ? XML_PARSE_IGNORE_ENC : 0));
}

XmlPart::~XmlPart() = default;

void XmlPart::OnStart(void* part, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri,
    int namespaces, const xmlChar**, int attributes, int, const xmlChar** values)
{
    XmlPart& self = *static_cast<XmlPart*>(part);
    // Nothing may unwind through the parser's C frames.
    try {
        self.Start(local, prefix, uri, namespaces, attributes, values);
    } catch (const std::bad_alloc&) {
        self.Refuse(self.m_outOfMemory);
    }
}

void XmlPart::OnEnd(void* part, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri)
{
    XmlPart& self = *static_cast<XmlPart*>(part);
    try {
        self.End(local, prefix, uri);
    } catch (const std::bad_alloc&) {
        self.Refuse(self.m_outOfMemory);
    }
}

void XmlPart::OnCharacters(void* part, const xmlChar* text, int length)
{
    XmlPart& self = *static_cast<XmlPart*>(part);
    try {
        self.Characters(text, length);
    } catch (const std::bad_alloc&) {
        self.Refuse(self.m_outOfMemory);
    }
}

void XmlPart::OnDocumentType(void* part, const xmlChar*, const xmlChar*, const xmlChar*)
{
    // No workbook has one, and its entities are how a small file is made to expand to
    // gigabytes or to read other files: refused before its declarations are read.
    static_cast<XmlPart*>(part)->Refuse(
        QStringLiteral("the workbook's XML declares a document type, which no workbook does"));
}

void XmlPart::OnError(void* part, xmlError* error)
{
    XmlPart& self = *static_cast<XmlPart*>(part);
    if (error == nullptr || !self.m_error.isEmpty() || self.m_rootEnded)
        return;
    if (error->code == XML_ERR_NO_MEMORY) {
        if (self.m_refusal.isEmpty())
            self.m_refusal = self.m_outOfMemory;
        return;
    }
    // Warnings and the namespace errors (a prefix that nothing binds) leave the part readable,
    // as they leave it well-formed.
    if (error->level != XML_ERR_FATAL)
        return;
    try {
        QString message = QString::fromUtf8(error->message ? error->message : "").trimmed();
        MakeOneLine(message);
        message.replace(QChar(0x7F), QLatin1Char(' '));
        self.m_error
            = message.isEmpty() ? QStringLiteral("error %1").arg(error->code) : message.left(200);
        self.m_errorLine = error->line;
    } catch (const std::bad_alloc&) {
        if (self.m_refusal.isEmpty())
            self.m_refusal = self.m_outOfMemory;
    }
}

void XmlPart::Refuse(const QString& why)
{
    if (m_refusal.isEmpty())
        m_refusal = why;
    if (m_parser)
        xmlStopParser(m_parser.get());
}

Space XmlPart::SpaceOf(const xmlChar* prefix, const xmlChar* uri)
{
    if (uri == nullptr)
        return prefix == nullptr ? Space::None : Space::Other;
    // The parser keeps one copy of each namespace name, so the same pointer is the same name.
    for (const Resolved& resolved : m_resolved)
        if (resolved.uri == uri)
            return resolved.space;
    const Space space = SpaceOfUri(ViewOf(uri));
    m_resolved[m_nextResolved] = { uri, space };
    m_nextResolved = (m_nextResolved + 1) % std::size(m_resolved);
    return space;
}

std::uint32_t XmlPart::Keep(const xmlChar* text, std::size_t length)
{
    const std::size_t offset = m_arena.size();
    m_arena.append(reinterpret_cast<const char*>(text), length);
    return static_cast<std::uint32_t>(offset);
}

void XmlPart::Start(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int namespaces,
    int attributes, const xmlChar** values)
{
    if (Stopped())
        return;
    if (m_declared.size() >= static_cast<std::size_t>(ResultsBudget::maxNesting)) {
        Refuse(QStringLiteral("%1 nests more than %2 elements in one another, far more than "
                              "any workbook")
                   .arg(m_what)
                   .arg(ResultsBudget::maxNesting));
        return;
    }
    if (attributes > ResultsBudget::maxAttributesPerElement) {
        Refuse(QStringLiteral("%1 holds an element of more than %2 attributes, far more than "
                              "any workbook")
                   .arg(m_what)
                   .arg(ResultsBudget::maxAttributesPerElement));
        return;
    }
    if (namespaces > ResultsBudget::maxNamespaceBindings - m_bindings) {
        Refuse(QStringLiteral("%1 declares more than %2 namespaces at once, far more than any "
                              "workbook")
                   .arg(m_what)
                   .arg(ResultsBudget::maxNamespaceBindings));
        return;
    }
    m_declared.push_back(namespaces);
    m_bindings += namespaces;
    Event event;
    event.token = Token::StartElement;
    event.space = SpaceOf(prefix, uri);
    event.local = ViewOf(local);
    event.first = static_cast<std::uint32_t>(m_attributes.size());
    event.count = static_cast<std::uint32_t>(attributes);
    // Each attribute is five pointers: its local name, prefix, namespace, value and value end.
    for (int index = 0; index < attributes; ++index) {
        const xmlChar* const* attribute = values + 5 * index;
        Attr kept;
        kept.space = SpaceOf(attribute[1], attribute[2]);
        kept.prefixed = attribute[1] != nullptr;
        kept.local = ViewOf(attribute[0]);
        kept.length = static_cast<std::uint32_t>(attribute[4] - attribute[3]);
        kept.offset = Keep(attribute[3], kept.length);
        m_attributes.push_back(kept);
    }
    m_events.push_back(event);
}

void XmlPart::End(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri)
{
    if (Stopped() || m_declared.empty())
        return;
    m_bindings -= m_declared.back();
    m_declared.pop_back();
    Event event;
    event.token = Token::EndElement;
    event.space = SpaceOf(prefix, uri);
    event.local = ViewOf(local);
    m_events.push_back(event);
    if (m_declared.empty()) {
        // What follows the root is no part of the document.
        m_rootEnded = true;
        xmlStopParser(m_parser.get());
    }
}

void XmlPart::Characters(const xmlChar* text, int length)
{
    if (Stopped() || m_declared.empty() || length <= 0)
        return;
    // The parser hands text over in runs of a few hundred bytes; a run that follows a run is
    // one text, and nothing was kept after it.
    if (!m_events.empty() && m_events.back().token == Token::Characters) {
        Keep(text, static_cast<std::size_t>(length));
        m_events.back().count += static_cast<std::uint32_t>(length);
        return;
    }
    Event event;
    event.token = Token::Characters;
    event.count = static_cast<std::uint32_t>(length);
    event.first = Keep(text, static_cast<std::size_t>(length));
    m_events.push_back(event);
}

// libxml2 parses a start tag only once its end is in the pieces fed, and then checks its
// attributes pair by pair: a tag of millions of attributes would take hours. So while the parser
// waits for the end of a tag, its attributes are counted here (every attribute and namespace
// declaration has one quoted value, and a '>' outside quotes ends the tag), and a tag of too many
// is refused before the parser sees its end.
void XmlPart::CountPendingTag()
{
    xmlParserCtxt* const parser = m_parser.get();
    if (parser->instate != XML_PARSER_START_TAG || parser->input == nullptr
        || parser->input->cur == nullptr || parser->input->end == nullptr)
        return;
    const xmlChar* const begin = parser->input->cur;
    const std::size_t waiting = static_cast<std::size_t>(parser->input->end - begin);
    const std::uint64_t at
        = static_cast<std::uint64_t>(parser->input->consumed) + (begin - parser->input->base);
    if (at != m_pendingAt) {
        m_pendingAt = at;
        m_pendingCounted = 0;
        m_pendingValues = 0;
        m_pendingQuote = 0;
    }
    constexpr int most
        = ResultsBudget::maxAttributesPerElement + ResultsBudget::maxNamespaceBindings;
    for (; m_pendingCounted < waiting; ++m_pendingCounted) {
        const char c = static_cast<char>(begin[m_pendingCounted]);
        if (m_pendingQuote != 0) {
            if (c == m_pendingQuote) {
                m_pendingQuote = 0;
                if (++m_pendingValues > most) {
                    Refuse(QStringLiteral("%1 holds an element of more than %2 attributes and "
                                          "namespace declarations, far more than any workbook")
                               .arg(m_what)
                               .arg(most));
                    return;
                }
            }
        } else if (c == '"' || c == '\'') {
            m_pendingQuote = c;
        } else if (c == '>') {
            return; // the parser reads the tag once it is fed on
        }
    }
}

bool XmlPart::Feed()
{
    if (m_finished || !m_parser)
        return false;
    if (Stopped()) {
        m_finished = true;
        return false;
    }
    const qsizetype piece = std::min(pieceBytes, m_bytes.size() - m_fed);
    const bool last = m_fed + piece == m_bytes.size();
    xmlParseChunk(m_parser.get(), m_bytes.constData() + m_fed, static_cast<int>(piece), last);
    m_fed += piece;
    if (last)
        m_finished = true;
    else if (!Stopped())
        CountPendingTag();
    return true;
}

XmlPart::Token XmlPart::Next()
{
    if (m_token == Token::End)
        return m_token;
    while (m_nextEvent == m_events.size()) {
        m_events.clear();
        m_attributes.clear();
        m_arena.clear();
        m_nextEvent = 0;
        // A refusal or an error ends the part at once; the end of the root after the tokens
        // before it.
        if (!m_refusal.isEmpty() || !m_error.isEmpty() || m_rootEnded || !Feed()) {
            m_current = {};
            return m_token = Token::End;
        }
        if (!m_refusal.isEmpty() || !m_error.isEmpty()) {
            m_current = {};
            return m_token = Token::End;
        }
    }
    m_current = m_events[m_nextEvent++];
    return m_token = m_current.token;
}

std::string_view XmlPart::Attribute(std::string_view local) const
{
    if (m_token != Token::StartElement)
        return {};
    for (std::uint32_t index = 0; index < m_current.count; ++index) {
        const Attr& attribute = m_attributes[m_current.first + index];
        if (!attribute.prefixed && attribute.local == local)
            return std::string_view(m_arena).substr(attribute.offset, attribute.length);
    }
    return {};
}

std::string_view XmlPart::Attribute(Space space, std::string_view local) const
{
    if (m_token != Token::StartElement)
        return {};
    for (std::uint32_t index = 0; index < m_current.count; ++index) {
        const Attr& attribute = m_attributes[m_current.first + index];
        if (attribute.space == space && attribute.local == local)
            return std::string_view(m_arena).substr(attribute.offset, attribute.length);
    }
    return {};
}

std::string_view XmlPart::PrefixedAttribute(std::string_view local) const
{
    if (m_token != Token::StartElement)
        return {};
    for (std::uint32_t index = 0; index < m_current.count; ++index) {
        const Attr& attribute = m_attributes[m_current.first + index];
        if (attribute.prefixed && attribute.local == local)
            return std::string_view(m_arena).substr(attribute.offset, attribute.length);
    }
    return {};
}

std::string_view XmlPart::Text() const
{
    if (m_token != Token::Characters)
        return {};
    return std::string_view(m_arena).substr(m_current.first, m_current.count);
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
    if (!m_refusal.isEmpty())
        return m_refusal;
    if (m_error.isEmpty())
        return {};
    return QStringLiteral("%1 is not well-formed XML: %2 (line %3)")
        .arg(m_what, m_error)
        .arg(m_errorLine);
}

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

} // namespace workbook
