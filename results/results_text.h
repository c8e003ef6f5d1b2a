#pragma once

// What a results file's bytes are: text in some encoding, a workbook, or a binary of some kind,
// and its text decoded. Qt Core.

#include <QByteArray>
#include <QString>

enum class ResultsFileKind {
    Text, // any encoding; see DecodeResultsText
    Workbook, // a zip archive: .xlsx or .ods
    OldWorkbook, // a binary compound file, as an .xls is
    Page, // HTML
    Json,
    Binary, // refused: `binaryKind` names it
};

struct SniffedResults {
    ResultsFileKind kind = ResultsFileKind::Text;
    QString text; // decoded, for Text, Page and Json
    QString encoding; // "UTF-8", "UTF-16LE", "Windows-1252" ...
    QString binaryKind; // "a PDF document", "an image (PNG)" ...
};

// Tells the kind of file by its first bytes and decodes it: a byte-order mark for UTF-8,
// UTF-16LE or UTF-16BE; UTF-16 without one, told by its zero bytes; otherwise UTF-8 when valid,
// else Windows-1252. No-break, narrow no-break and thin spaces become plain blanks.
SniffedResults SniffResults(const QByteArray& bytes);
