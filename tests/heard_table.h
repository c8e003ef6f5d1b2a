#pragma once

// A view's table as a screen reader reads it, and the companion's CSV of the same table as a
// listener should hear it, for the tests that compare the two.
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// The column names, then the rows, each a list of cell texts.
using TableLines = std::vector<std::vector<std::string>>;

// The CSV as a listener hears it: without the columns that only place pixels, and a real to four
// decimals where `heard` has a real (the CSV writes a whole real as "3", the table "3.0000"); a
// count is heard as it is written.
inline TableLines HeardCsv(const QString& csv, const TableLines& heard)
{
    const QStringList pixelColumns { "barHeight", "lineEnd", "lineRise" };
    QList<QStringList> lines;
    for (const QString& line : csv.split('\n', Qt::SkipEmptyParts))
        lines.append(line.split(','));
    if (lines.isEmpty())
        return {};
    QList<int> kept;
    for (int column = 0; column < lines[0].size(); ++column) {
        if (!pixelColumns.contains(lines[0][column]))
            kept.append(column);
    }
    TableLines expected;
    for (std::size_t row = 0; row < std::size_t(lines.size()); ++row) {
        std::vector<std::string> cells;
        for (const int column : kept) {
            QString cell = lines[int(row)][column];
            const bool real = row > 0 && row < heard.size() && cells.size() < heard[row].size()
                && QString::fromStdString(heard[row][cells.size()]).contains('.');
            if (real)
                cell = QString::number(cell.toDouble(), 'f', 4);
            cells.push_back(cell.toStdString());
        }
        expected.push_back(cells);
    }
    return expected;
}

// True when every real of `heard` has exactly four decimals.
inline bool RealsHaveFourDecimals(const TableLines& heard)
{
    for (const std::vector<std::string>& row : heard) {
        for (const std::string& cell : row) {
            const std::size_t point = cell.find('.');
            if (point != std::string::npos && cell.size() - point != 5)
                return false;
        }
    }
    return true;
}
