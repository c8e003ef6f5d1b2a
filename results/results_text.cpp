#include "results_text.h"

#include <QStringDecoder>

#include <array>
#include <string_view>

namespace {

struct Signature {
    std::string_view bytes;
    const char* kind;
};

// Files that players save by mistake, or are given, in place of a results file: their first
// bytes name them, so that the refusal can say what the file is.
constexpr std::array<Signature, 12> binarySignatures { {
    { "%PDF", "a PDF document" },
    { "\x89PNG", "an image (PNG)" },
    { "\xFF\xD8\xFF", "an image (JPEG)" },
    { "GIF8", "an image (GIF)" },
    { "II*\x00", "an image (TIFF)" },
    { "MM\x00*", "an image (TIFF)" },
    { "\x1F\x8B", "a compressed file (gzip)" },
    { "7z\xBC\xAF\x27\x1C", "a compressed archive (7z)" },
    { "Rar!\x1A\x07", "a compressed archive (RAR)" },
    { "\x7F"
      "ELF",
        "a program" },
    { "SQLite format 3", "a database" },
    { "{\\rtf", "a word-processor document (RTF)" },
} };

bool StartsWith(const QByteArray& bytes, std::string_view prefix)
{
    return bytes.size() >= static_cast<qsizetype>(prefix.size())
        && std::string_view(bytes.constData(), prefix.size()) == prefix;
}

// UTF-16 without a byte-order mark shows itself by its zero bytes: in text that is mostly Latin
// letters and digits every other byte is zero, the odd ones in little-endian order, the even
// ones in big-endian.
QStringConverter::Encoding Utf16ByZeros(const QByteArray& bytes, bool& isUtf16)
{
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype place = 0; place < sample; place += 2) {
        evenZeros += bytes[place] == '\0';
        oddZeros += bytes[place + 1] == '\0';
    }
    const qsizetype pairs = sample / 2;
    isUtf16 = pairs > 0 && (oddZeros * 2 > pairs || evenZeros * 2 > pairs)
        && std::min(oddZeros, evenZeros) * 8 < pairs;
    return oddZeros > evenZeros ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes, bool& failed)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    failed = decoder.hasError();
    return text;
}

// The kind of decoded text: a web page, a JSON export, other XML (which no results program
// writes as results), or plain text.
void TellTextKind(SniffedResults& sniffed)
{
    const QString start = sniffed.text.left(4096).trimmed().toLower();
    if (start.startsWith(QLatin1Char('[')) || start.startsWith(QLatin1Char('{'))) {
        sniffed.kind = ResultsFileKind::Json;
    } else if (start.startsWith(QLatin1Char('<'))) {
        if (start.contains(QLatin1String("<html")) || start.contains(QLatin1String("<table"))
            || start.contains(QLatin1String("<!doctype html"))
            || start.contains(QLatin1String("<tr")) || start.contains(QLatin1String("<body"))
            || start.contains(QLatin1String("<meta")))
            sniffed.kind = ResultsFileKind::Page;
        else if (start.startsWith(QLatin1String("<?xml"))) {
            sniffed.kind = ResultsFileKind::Binary;
            sniffed.binaryKind = QStringLiteral("an XML document of a kind that holds no table "
                                                "this program can read");
        }
    }
}

} // namespace

SniffedResults SniffResults(const QByteArray& bytes)
{
    SniffedResults sniffed;
    if (StartsWith(bytes, "PK\x03\x04") || StartsWith(bytes, "PK\x05\x06")) {
        sniffed.kind = ResultsFileKind::Workbook;
        return sniffed;
    }
    // A compound file: an old .xls, or another binary Office file that its reader tells apart.
    if (StartsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        sniffed.kind = ResultsFileKind::OldWorkbook;
        return sniffed;
    }
    for (const Signature& signature : binarySignatures) {
        if (StartsWith(bytes, signature.bytes)) {
            sniffed.kind = ResultsFileKind::Binary;
            sniffed.binaryKind = QString::fromUtf8(signature.kind);
            return sniffed;
        }
    }

    bool failed = false;
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        sniffed.encoding = QStringLiteral("UTF-8");
        sniffed.text = Decode(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3), failed);
    } else if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
        const bool little = bytes[0] == '\xFF';
        sniffed.encoding = little ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
        sniffed.text = Decode(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
            QByteArrayView(bytes).sliced(2), failed);
    } else if (bytes.contains('\0')) {
        bool isUtf16 = false;
        const QStringConverter::Encoding encoding = Utf16ByZeros(bytes, isUtf16);
        if (!isUtf16) {
            sniffed.kind = ResultsFileKind::Binary;
            sniffed.binaryKind = QStringLiteral("a binary file");
            return sniffed;
        }
        sniffed.encoding = encoding == QStringConverter::Utf16LE ? QStringLiteral("UTF-16LE")
                                                                 : QStringLiteral("UTF-16BE");
        sniffed.text = Decode(encoding, bytes, failed);
    } else {
        sniffed.encoding = QStringLiteral("UTF-8");
        sniffed.text = Decode(QStringConverter::Utf8, bytes, failed);
        if (failed) {
            // Not UTF-8: the one 8-bit encoding that spreadsheet programs on Windows still write.
            QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
            if (decoder.isValid()) {
                sniffed.encoding = QStringLiteral("Windows-1252");
                sniffed.text = decoder(bytes);
            } else {
                sniffed.encoding = QStringLiteral("Latin-1");
                sniffed.text = QString::fromLatin1(bytes);
            }
            failed = false;
        }
    }
    // A broken UTF-16 file, or one that decodes to NULs, holds no text a table could be in.
    if (sniffed.text.contains(QChar(u'\0'))) {
        sniffed.kind = ResultsFileKind::Binary;
        sniffed.binaryKind = QStringLiteral("a binary file");
        return sniffed;
    }
    (void)failed;
    TellTextKind(sniffed);
    return sniffed;
}
