#pragma once

// One XML part of a workbook, read a token at a time through libxml2's SAX2 push parser. The
// part is handed to the parser in small pieces and the tokens of each piece are queued, so the
// readers of sheets pull tokens as from a stream while the parser never holds more than a piece
// ahead of them. Outside input, so: no network, no document type (it is refused as it starts,
// before any of its entities is declared), no entity but XML's own five, libxml2's own limits
// kept, and the limits of ResultsBudget on attributes, namespace declarations and nesting held,
// each refused in words. Errors are kept, never printed. Each part has a parser of its own and
// nothing is shared between them, so parts may be read on any thread.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlParserCtxt;
struct _xmlError;

namespace workbook {

// The namespaces an .ods names its elements and attributes in; the .xlsx parts are read by local
// names alone, since each part is of one vocabulary. A prefix that no declaration binds is
// Other; no prefix, where no default namespace is declared, is None.
enum class Space { None, Office, Table, Text, Style, Drawing, Other };

class XmlPart {
public:
    enum class Token { StartElement, EndElement, Characters, End };

    // `what` names the part in messages ("the workbook's content").
    XmlPart(const QByteArray& bytes, QString what);
    ~XmlPart();
    XmlPart(const XmlPart&) = delete;
    XmlPart& operator=(const XmlPart&) = delete;

    // The next token; End after the root element ends, at the end of the part, or at its first
    // error or refusal.
    Token Next();
    bool AtEnd() const { return m_token == Token::End; }
    // The local name of the element just started or ended.
    std::string_view Name() const { return m_current.local; }
    bool IsStart(std::string_view local) const
    {
        return m_token == Token::StartElement && m_current.local == local;
    }
    // Whether the element just started or ended is `local` in namespace `space`.
    bool IsElement(Space space, std::string_view local) const
    {
        return m_current.local == local && m_current.space == space;
    }
    Space ElementSpace() const { return m_current.space; }
    // The value of the attribute `local` without a prefix, or of `local` in `space`, of the
    // element just started; empty when it has none. Valid until the next token.
    std::string_view Attribute(std::string_view local) const;
    std::string_view Attribute(Space space, std::string_view local) const;
    // The value of an attribute `local` with any prefix (as r:id).
    std::string_view PrefixedAttribute(std::string_view local) const;
    // The text of the characters just read, in UTF-8; valid until the next token.
    std::string_view Text() const;
    // Reads on to the end of the element just started; returns its text, its children's
    // included, in UTF-8 or as a string.
    std::string ElementBytes();
    QString ElementText() { return QString::fromStdString(ElementBytes()); }
    // Why the part could not be read, or nothing.
    QString Problem() const;

private:
    struct Event {
        Token token = Token::End;
        Space space = Space::None;
        std::string_view local; // in the parser's dictionary, which lives as long as the parser
        std::uint32_t first = 0; // StartElement: the first of its attributes; Characters: the
        std::uint32_t count = 0; // offset of its text in m_arena; the number of either
    };
    struct Attr {
        Space space = Space::None;
        bool prefixed = false;
        std::string_view local;
        std::uint32_t offset = 0; // of its value in m_arena
        std::uint32_t length = 0;
    };
    struct ParserFree {
        void operator()(_xmlParserCtxt* parser) const;
    };

    static void OnStart(void* part, const unsigned char* local, const unsigned char* prefix,
        const unsigned char* uri, int namespaces, const unsigned char** declarations,
        int attributes, int defaulted, const unsigned char** values);
    static void OnEnd(void* part, const unsigned char* local, const unsigned char* prefix,
        const unsigned char* uri);
    static void OnCharacters(void* part, const unsigned char* text, int length);
    static void OnDocumentType(void* part, const unsigned char* name, const unsigned char* publicId,
        const unsigned char* systemId);
    static void OnError(void* part, _xmlError* error);

    void Start(const unsigned char* local, const unsigned char* prefix, const unsigned char* uri,
        int namespaces, int attributes, const unsigned char** values);
    void End(const unsigned char* local, const unsigned char* prefix, const unsigned char* uri);
    void Characters(const unsigned char* text, int length);
    // Refuses the part: `why` is kept (unless a refusal came first) and the parser stopped.
    // Allocates nothing, so that it may answer memory that ran out.
    void Refuse(const QString& why);
    Space SpaceOf(const unsigned char* prefix, const unsigned char* uri);
    std::uint32_t Keep(const unsigned char* text, std::size_t length);
    // Hands the parser the next piece of the part; false once nothing more will come.
    bool Feed();
    void CountPendingTag();
    bool Stopped() const { return !m_refusal.isEmpty() || !m_error.isEmpty() || m_rootEnded; }

    QByteArray m_bytes;
    QString m_what;
    QString m_outOfMemory; // made beforehand: it is needed when nothing more can be made
    std::unique_ptr<_xmlParserCtxt, ParserFree> m_parser;
    qsizetype m_fed = 0;
    bool m_finished = false;

    std::vector<Event> m_events; // queued from the pieces fed so far
    std::vector<Attr> m_attributes;
    std::string m_arena; // the texts and attribute values of the queued events
    std::size_t m_nextEvent = 0;
    Event m_current;
    Token m_token = Token::Characters;

    std::vector<int> m_declared; // namespace declarations of each open element
    int m_bindings = 0; // declarations in force
    bool m_rootEnded = false;
    // The namespaces last resolved: the parser keeps one copy of each name in its dictionary.
    struct Resolved {
        const unsigned char* uri = nullptr;
        Space space = Space::None;
    };
    Resolved m_resolved[4];
    std::size_t m_nextResolved = 0;
    // A start tag the parser waits to see the end of: where it begins in the part, how far its
    // attributes are counted, and in which quote the count stopped.
    std::uint64_t m_pendingAt = ~std::uint64_t { 0 };
    std::size_t m_pendingCounted = 0;
    int m_pendingValues = 0;
    char m_pendingQuote = 0;

    QString m_refusal; // a limit, a document type or memory that ran out
    QString m_error; // the parser's first fatal error
    int m_errorLine = 0;
};

// Reads on to the end of the element just started, its children included.
void SkipElement(XmlPart& xml);
// Reads on to the next child of the element just started, past text between children (each
// child read to its end before the next is asked for); false at the element's end.
bool NextChild(XmlPart& xml);

} // namespace workbook
