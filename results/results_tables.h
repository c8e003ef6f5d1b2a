#pragma once

// Results that come as tables rather than as lines of text: the sheets of a workbook, the tables
// of a web page, the records of a JSON export. Each reader turns its file into tables of cell
// texts; the row reader then reads a table as lines of tab-separated fields, row for row, so that
// every kind of file meets the same rules. Qt Core only.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

struct ResultsTable {
    // How the table is named to the user: "sheet \"Draws\"", "table 2", "the records".
    QString name;
    // Row r (0-based) is line r + 1 of the table's text, so that a message's line number is the
    // row of the sheet or the table. An empty row is a blank line. Cells hold no tabs or line
    // ends (the readers make them blanks).
    std::vector<QStringList> rows;
};

struct ResultsTables {
    std::vector<ResultsTable> tables; // in the file's order (JSON: the longest list first)
    QString problem; // why the file cannot be read, in words; empty when it can
    // The tables the file hides (a hidden sheet), named as ResultsTable::name: never read and
    // never chosen, however many draws they hold, but named in the reading notes.
    QStringList hidden = {};
};

// What reading one results file may cost, whatever its kind, counted where the work is done: a
// cell that a sheet repeats or a page spans over many rows and columns is copied into every one
// of them, so every copy counts, with all of its characters. A file past any limit is refused in
// words that name the limit, since no results file comes near them and a tiny file could
// otherwise ask for gigabytes.
class ResultsBudget {
public:
    static constexpr qint64 maxCharacters = 64 * 1024 * 1024; // in all cells together
    static constexpr qint64 maxCells = 2'000'000; // in all tables together: 32767 rows of 61
    static constexpr int maxAttributesPerElement = 256;
    static constexpr int maxNamespaceBindings = 1024; // in force at once
    static constexpr int maxNesting = 256; // elements open at once

    // Takes `copies` cells of `characters` characters each. False once the file has gone past
    // either limit, and then for good; problem() says which.
    bool TakeCells(qint64 copies, qint64 characters);
    // Refuses the file with `why` (a limit of the reader's own, or memory that ran out); the
    // first refusal is the one kept.
    void Refuse(QString why);

    bool exhausted() const { return !m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }
    qint64 cells() const { return m_cells; }
    qint64 characters() const { return m_characters; }

private:
    qint64 m_cells = 0;
    qint64 m_characters = 0;
    QString m_problem;
};

// Longer cells than this are refused: no results cell is near it, and a cell of megabytes is a
// broken or hostile file.
inline constexpr qsizetype maxResultsCellCharacters = 4096;
// No results table has more rows than this (32767 draws and lines around them).
inline constexpr int maxResultsRows = 100'000;

// An .xlsx or .ods workbook (a zip archive): every sheet, with date cells as yyyy-MM-dd (in the
// workbook's 1900 or 1904 date system), number cells as numbers written plainly ("5", not "5.0").
ResultsTables ReadWorkbookTables(const QByteArray& bytes);

// A web page, saved or copied from a browser, already decoded: every <table> that has a row, those
// it hides (with the hidden attribute or display:none, inside <noscript> or inside an element so
// hidden) only by name; rows without a table (as copied from a spreadsheet) when it has none; its
// text, a line for each block, when it has neither.
ResultsTables ReadPageTables(const QString& html);

// A JSON export, already decoded: each list of records (an array of objects, alone or anywhere
// in an object) or of rows (a portal's, named by its meta.view.columns), or one record a line;
// the longest list first.
ResultsTables ReadJsonTables(const QString& json);

// A table as the row reader reads it: rows joined by LF, cells by tabs (quotes in them made
// blanks, since a cell is a field already), in UTF-8.
std::string TableText(const ResultsTable& table);
