#include "results_tables.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

// A JSON export holds its draws as a list of records ([{"drawDate": ..., "numbers": ...}, ...]),
// alone or somewhere inside an object ({"data": {"results": [...]}}); an open-data portal gives
// a list of rows with the column names beside them ({"meta": {"view": {"columns": [...]}},
// "data": [[...], ...]}); a log or a stream gives one record a line. Each list becomes a table
// of a header and a row a record, which the row reader then reads like any other. Qt's parser
// refuses documents nested deeper than it can read; everything here walks the document with
// queues and stacks of its own, never by recursion, and every table stays within the limits of
// results_tables.h.

namespace {

// No results table has nearly as many: a draw has a date, five numbers, some prizes.
constexpr int maxColumns = 1000;
// The lists of records and rows made tables, the longest first. Files with more are lists of
// prizes or links of one draw each, of which the longest are the ones that matter.
constexpr std::size_t maxTables = 100;
// How much of the key that held a list names its table.
constexpr qsizetype nameCharacters = 60;

// Where each key first appears in the text. QJsonObject keeps its keys sorted by name, but the
// header should show the columns in the order the export wrote them.
using KeyPlaces = QHash<QString, qsizetype>;

// The text of a JSON string's inside, its escapes undone. The text has been read by Qt's
// parser already, so its escapes are well-formed; \u escapes are UTF-16 code units, which a
// QString holds as they come, surrogate pairs included.
QString Unescaped(QByteArrayView inside)
{
    if (!inside.contains('\\'))
        return QString::fromUtf8(inside);
    QString text;
    qsizetype plain = 0;
    for (qsizetype at = 0; at < inside.size(); ++at) {
        if (inside[at] != '\\')
            continue;
        text += QString::fromUtf8(inside.sliced(plain, at - plain));
        if (++at >= inside.size())
            return text;
        const char escaped = inside[at];
        plain = at + 1;
        switch (escaped) {
        case 'b':
            text += QLatin1Char('\b');
            break;
        case 'f':
            text += QLatin1Char('\f');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'u':
            if (at + 4 < inside.size()) {
                bool isHex = false;
                const uint unit = QString::fromLatin1(inside.sliced(at + 1, 4)).toUInt(&isHex, 16);
                if (isHex)
                    text += QChar(static_cast<char16_t>(unit));
                at += 4;
                plain = at + 1;
            }
            break;
        default:
            text += QLatin1Char(escaped);
        }
    }
    text += QString::fromUtf8(inside.sliced(plain));
    return text;
}

KeyPlaces PlacesOfKeys(QByteArrayView utf8)
{
    KeyPlaces places;
    for (qsizetype at = 0; at < utf8.size(); ++at) {
        if (utf8[at] != '"')
            continue;
        qsizetype end = at + 1;
        while (end < utf8.size() && utf8[end] != '"')
            end += utf8[end] == '\\' ? 2 : 1;
        if (end >= utf8.size())
            break;
        qsizetype after = end + 1;
        while (after < utf8.size()
            && (utf8[after] == ' ' || utf8[after] == '\t' || utf8[after] == '\n'
                || utf8[after] == '\r'))
            ++after;
        if (after < utf8.size() && utf8[after] == ':') {
            QString key = Unescaped(utf8.sliced(at + 1, end - at - 1));
            if (!places.contains(key))
                places.insert(std::move(key), places.size());
        }
        at = end;
    }
    return places;
}

// The keys of a record in the order the text wrote them.
QStringList KeysInOrder(const QJsonObject& object, const KeyPlaces& places)
{
    QStringList keys = object.keys();
    std::vector<std::pair<qsizetype, qsizetype>> order; // place in the text, place in `keys`
    order.reserve(static_cast<std::size_t>(keys.size()));
    for (qsizetype index = 0; index < keys.size(); ++index)
        order.emplace_back(places.value(keys[index], places.size()), index);
    std::sort(order.begin(), order.end());
    QStringList ordered;
    ordered.reserve(keys.size());
    for (const auto& [place, index] : order)
        ordered.append(std::move(keys[index]));
    return ordered;
}

// --- Texts -------------------------------------------------------------------------------------

// A key as the words of a header cell, so that the row reader finds the words it knows:
// "draw_date" -> "draw date", "drawDate" -> "draw Date", "ball1" -> "ball 1". A single letter
// keeps its number ("n1"), as a results header writes it.
QString KeyWords(QStringView key)
{
    QString words;
    words.reserve(key.size() + 4);
    bool blank = false;
    qsizetype letters = 0; // the letters just before, in this word
    for (const QChar c : key) {
        if (c == QLatin1Char('_') || c == QLatin1Char(' ') || c.unicode() < 0x20) {
            blank = !words.isEmpty();
            letters = 0;
            continue;
        }
        if (!words.isEmpty() && !blank) {
            const QChar before = words.back();
            blank = (before.isLower() && c.isUpper()) || (letters > 1 && c.isDigit());
        }
        if (blank) {
            words += QLatin1Char(' ');
            letters = 0;
            blank = false;
        }
        words += c;
        letters = c.isLetter() ? letters + 1 : 0;
    }
    return words;
}

// A number as a results file writes it: whole numbers without a point ("5", not "5.0") and
// exactly as far as a 64-bit integer holds them, others in the fewest digits that read back
// as the same number.
QString NumberText(const QJsonValue& value)
{
    const qint64 whole = value.toInteger(0);
    if (whole == value.toInteger(1))
        return QString::number(whole);
    const double number = value.toDouble();
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e21)
        return QString::number(number, 'f', 0);
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString ScalarText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return NumberText(value);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {}; // null; a record or a list inside a row's cell
    }
}

bool IsScalar(const QJsonValue& value)
{
    return !value.isArray() && !value.isObject();
}

// The text of a cell. A list of plain values is one cell of them all ("numbers": [5, 7, 24, 27,
// 35] is "5 7 24 27 35"); a list that holds lists or records holds no text of a cell, and is
// left empty. The text may be longer than a cell may be, for the caller to refuse, but not much.
QString CellText(const QJsonValue& value)
{
    QString text;
    if (!value.isArray()) {
        text = ScalarText(value);
    } else {
        const QJsonArray items = value.toArray();
        for (const QJsonValue item : items) {
            if (!IsScalar(item))
                return {};
            const QString part = ScalarText(item);
            if (part.isEmpty())
                continue;
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += part;
            if (text.size() > maxResultsCellCharacters)
                break;
        }
    }
    // Tabs, line ends and other control characters become blanks: a cell is one field of a line.
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return text;
}

// The key that held a list names it; the list that is the document, or is in it, has none.
QString TableName(const QString& key)
{
    if (key.isEmpty())
        return QStringLiteral("the records");
    QString name = key.size() > nameCharacters ? key.left(nameCharacters) + QChar(0x2026) : key;
    for (QChar& c : name)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return QStringLiteral("records \"%1\"").arg(name);
}

// Where the parser stopped, as a person counts: "line 3, character 14". Qt's parser gives the
// place of the wrong character for some errors and of the one after it for others.
QString PlaceInText(QByteArrayView utf8, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, utf8.size());
    const QByteArrayView before = utf8.first(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype line = before.count('\n') + 1;
    const qsizetype character = QString::fromUtf8(before.sliced(lineStart)).size() + 1;
    return QStringLiteral("line %1, character %2").arg(line).arg(character);
}

// --- Tables ------------------------------------------------------------------------------------

// The messages about a table, named as the user knows it.
class TableProblems {
public:
    explicit TableProblems(QString name)
        : m_name(std::move(name))
    { }

    QString TooManyRows() const
    {
        return QStringLiteral("%1 hold more entries than the %2 rows of any results table")
            .arg(m_name)
            .arg(maxResultsRows);
    }
    QString TooManyColumns() const
    {
        return QStringLiteral("%1 hold more than %2 different keys or columns, far more than any "
                              "results table")
            .arg(m_name)
            .arg(maxColumns);
    }
    QString CellTooLong(qsizetype entry, qsizetype length) const
    {
        return QStringLiteral("entry %1 of %2 holds a value of %3 characters, far more than any "
                              "results cell")
            .arg(entry + 1)
            .arg(m_name)
            .arg(length);
    }
    QString NameTooLong(qsizetype length) const
    {
        return QStringLiteral("%1 name a column in %2 characters, far more than any results "
                              "header")
            .arg(m_name)
            .arg(length);
    }

private:
    QString m_name;
};

// Every row as wide as the header, so that the row reader reads each by the header's columns.
void PadRows(ResultsTable& table)
{
    const qsizetype width = table.rows.front().size();
    for (QStringList& row : table.rows)
        if (!row.isEmpty() && row.size() < width)
            row.resize(width);
}

void PutCell(QStringList& cells, qsizetype column, QString text)
{
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = std::move(text);
}

// A list of records: a header of the union of their keys, in the order they first come, then
// a row a record. A record inside a record is flattened, its keys after the outer key's
// ("draw": {"date": ...} is the column "draw date"), as deep as it goes: a column is a node of
// a tree of keys, so that no key's path is ever written out more than once.
QString ReadRecords(const QJsonArray& records, const KeyPlaces& places, ResultsTable& table)
{
    const TableProblems problems(table.name);
    if (records.size() + 1 > maxResultsRows) // and the header
        return problems.TooManyRows();
    struct Node {
        QString words;
        qsizetype column = -1; // for a key that holds a value, not a record
    };
    std::vector<Node> nodes { Node {} }; // 0: the record itself
    QHash<std::pair<qsizetype, QString>, qsizetype> children;
    QStringList header;
    struct Frame {
        QJsonObject object;
        QStringList keys;
        qsizetype next = 0;
        qsizetype node = 0;
    };
    std::vector<Frame> stack;
    table.rows.reserve(static_cast<std::size_t>(records.size()) + 1);
    table.rows.emplace_back();
    for (qsizetype entry = 0; entry < records.size(); ++entry) {
        QStringList cells;
        const QJsonValue record = records[entry];
        if (record.isObject()) {
            const QJsonObject object = record.toObject();
            stack.push_back({ object, KeysInOrder(object, places), 0, 0 });
        }
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.keys.size()) {
                stack.pop_back();
                continue;
            }
            const QString& key = frame.keys[frame.next++];
            const qsizetype parent = frame.node;
            const QJsonValue value = frame.object.value(key);
            auto found = children.find({ parent, key });
            if (found == children.end()) {
                // Keys that hold records count too: a tree of thousands of empty records is no
                // table either.
                if (nodes.size() > 2 * static_cast<std::size_t>(maxColumns))
                    return problems.TooManyColumns();
                const QString& outer = nodes[static_cast<std::size_t>(parent)].words;
                QString words = KeyWords(key);
                if (!outer.isEmpty())
                    words = words.isEmpty() ? outer : outer + QLatin1Char(' ') + words;
                if (words.size() > maxResultsCellCharacters)
                    return problems.NameTooLong(words.size());
                nodes.push_back({ std::move(words), -1 });
                found = children.insert({ parent, key }, static_cast<qsizetype>(nodes.size()) - 1);
            }
            const qsizetype node = *found;
            if (value.isObject()) {
                const QJsonObject inner = value.toObject();
                stack.push_back({ inner, KeysInOrder(inner, places), 0, node });
                continue;
            }
            Node& column = nodes[static_cast<std::size_t>(node)];
            if (column.column < 0) {
                if (header.size() == maxColumns)
                    return problems.TooManyColumns();
                column.column = header.size();
                header.append(column.words);
            }
            QString text = CellText(value);
            if (text.size() > maxResultsCellCharacters)
                return problems.CellTooLong(entry, text.size());
            PutCell(cells, column.column, std::move(text));
        }
        table.rows.push_back(std::move(cells));
    }
    table.rows.front() = std::move(header);
    PadRows(table);
    return {};
}

// A list of rows. With the names of its columns (a portal's meta.view.columns), a header of
// them comes first, and the portal's own bookkeeping (":sid", ":created_at", ":updated_at",
// whose words the row reader would take for a second date) is left out; without, the rows are
// the cells alone.
QString ReadRows(const QJsonArray& rows, const QJsonArray& columns, ResultsTable& table)
{
    const TableProblems problems(table.name);
    if (rows.size() + (columns.isEmpty() ? 0 : 1) > maxResultsRows)
        return problems.TooManyRows();
    if (columns.size() > maxColumns)
        return problems.TooManyColumns();
    std::vector<bool> bookkeeping;
    QStringList header;
    for (const QJsonValue column : columns) {
        const QJsonObject named = column.toObject();
        const QString name = named.value(QLatin1StringView("name")).toString();
        const bool ofThePortal = name.startsWith(QLatin1Char(':'))
            || named.value(QLatin1StringView("fieldName")).toString().startsWith(QLatin1Char(':'));
        bookkeeping.push_back(ofThePortal);
        if (ofThePortal)
            continue;
        QString words = KeyWords(name);
        if (words.size() > maxResultsCellCharacters)
            return problems.NameTooLong(words.size());
        header.append(std::move(words));
    }
    table.rows.reserve(static_cast<std::size_t>(rows.size()) + 1);
    if (!columns.isEmpty())
        table.rows.push_back(std::move(header));
    for (qsizetype entry = 0; entry < rows.size(); ++entry) {
        const QJsonArray items = rows[entry].toArray();
        if (items.size() > maxColumns)
            return problems.TooManyColumns();
        QStringList cells;
        cells.reserve(items.size());
        for (qsizetype place = 0; place < items.size(); ++place) {
            if (place < static_cast<qsizetype>(bookkeeping.size())
                && bookkeeping[static_cast<std::size_t>(place)])
                continue;
            QString text = CellText(items[place]);
            if (text.size() > maxResultsCellCharacters)
                return problems.CellTooLong(entry, text.size());
            cells.append(std::move(text));
        }
        table.rows.push_back(std::move(cells));
    }
    if (!columns.isEmpty())
        PadRows(table);
    return {};
}

// --- Finding the lists -------------------------------------------------------------------------

enum class ListKind { Records, Rows, Other };

// A list of records holds records (and perhaps nulls), a list of rows holds lists; any other
// list is looked into for such lists.
ListKind KindOf(const QJsonArray& list)
{
    bool records = false;
    bool rows = false;
    for (const QJsonValue item : list) {
        if (item.isObject())
            records = true;
        else if (item.isArray())
            rows = true;
        else if (!item.isNull())
            return ListKind::Other;
    }
    if (records != rows)
        return records ? ListKind::Records : ListKind::Rows;
    return ListKind::Other;
}

struct FoundList {
    QJsonArray list;
    ListKind kind;
    QString name;
    QJsonArray columns; // a portal's names of the columns of its rows
};

// The lists of records or rows in the document, breadth-first, not those inside another: a
// record's list of prizes is part of its draw. Longest first, at most maxTables.
std::vector<FoundList> FindLists(const QJsonDocument& document, const KeyPlaces& places)
{
    struct Place {
        QJsonValue value;
        QString key; // that held it, or the list it is in
        bool top = false;
        bool portal = false; // the portal's "data", whose columns meta.view.columns names
    };
    std::vector<Place> queue;
    queue.push_back(
        { document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), {},
            true });
    const QJsonObject root = document.object();
    const QJsonArray portalColumns = root.value(QLatin1StringView("meta"))
                                         .toObject()
                                         .value(QLatin1StringView("view"))
                                         .toObject()
                                         .value(QLatin1StringView("columns"))
                                         .toArray();
    const bool isPortal
        = !portalColumns.isEmpty() && root.value(QLatin1StringView("data")).isArray();
    std::vector<FoundList> found;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const Place place = std::move(queue[next]);
        if (place.value.isObject()) {
            const QJsonObject object = place.value.toObject();
            for (const QString& key : KeysInOrder(object, places)) {
                if (place.top && isPortal && key == QLatin1StringView("meta"))
                    continue; // the description of the portal's rows, not data
                const QJsonValue value = object.value(key);
                if (!IsScalar(value))
                    queue.push_back(
                        { value, key, false, place.top && key == QLatin1StringView("data") });
            }
            continue;
        }
        const QJsonArray list = place.value.toArray();
        const ListKind kind = KindOf(list);
        if (kind == ListKind::Other) {
            for (const QJsonValue item : list)
                if (!IsScalar(item))
                    queue.push_back({ item, place.key, false, false });
            continue;
        }
        found.push_back({ list, kind, TableName(place.key),
            kind == ListKind::Rows && place.portal ? portalColumns : QJsonArray() });
    }
    std::stable_sort(found.begin(), found.end(),
        [](const FoundList& a, const FoundList& b) { return a.list.size() > b.list.size(); });
    if (found.size() > maxTables)
        found.resize(maxTables);
    return found;
}

ResultsTables TablesOf(const std::vector<FoundList>& lists, const KeyPlaces& places)
{
    ResultsTables result;
    for (const FoundList& found : lists) {
        ResultsTable table { found.name, {} };
        result.problem = found.kind == ListKind::Records
            ? ReadRecords(found.list, places, table)
            : ReadRows(found.list, found.columns, table);
        if (!result.problem.isEmpty())
            break;
        result.tables.push_back(std::move(table));
    }
    if (result.tables.empty() && result.problem.isEmpty())
        result.problem = QStringLiteral("it holds no list of draws (no list of records or rows)");
    return result;
}

QString NotJson(const QJsonParseError& error, QByteArrayView utf8)
{
    return QStringLiteral("it is not valid JSON: %1 near %2")
        .arg(error.errorString(), PlaceInText(utf8, error.offset));
}

// One record a line, when the whole text is not one document: each line must then be one.
// Nothing when the first line is no record, so that the text's own error is told.
std::optional<ResultsTables> ReadRecordLines(const QByteArray& utf8, const KeyPlaces& places)
{
    QJsonArray records;
    qsizetype line = 0;
    for (qsizetype start = 0; start < utf8.size();) {
        qsizetype end = utf8.indexOf('\n', start);
        if (end < 0)
            end = utf8.size();
        const QByteArray text = utf8.sliced(start, end - start).trimmed();
        start = end + 1;
        ++line;
        if (text.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            if (records.isEmpty())
                return std::nullopt;
            ResultsTables result;
            result.problem = error.error != QJsonParseError::NoError
                ? QStringLiteral("line %1 is not valid JSON: %2 near character %3")
                      .arg(line)
                      .arg(error.errorString())
                      .arg(QString::fromUtf8(
                               text.first(std::clamp<qsizetype>(error.offset, 0, text.size())))
                               .size()
                          + 1)
                : QStringLiteral("line %1 holds no record in braces, as the lines before it do")
                      .arg(line);
            return result;
        }
        if (records.size() + 1 == maxResultsRows) // with the header, one more is too many
            return ResultsTables { {}, TableProblems(TableName({})).TooManyRows() };
        records.append(document.object());
    }
    return TablesOf({ { records, ListKind::Records, TableName({}), {} } }, places);
}

} // namespace

ResultsTables ReadJsonTables(const QString& json)
{
    const QByteArray utf8 = json.toUtf8();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    ResultsTables result;
    if (error.error == QJsonParseError::NoError) {
        const KeyPlaces places = PlacesOfKeys(utf8);
        result = TablesOf(FindLists(document, places), places);
    } else if (std::optional<ResultsTables> lines = error.error == QJsonParseError::GarbageAtEnd
            ? ReadRecordLines(utf8, PlacesOfKeys(utf8))
            : std::nullopt) {
        result = std::move(*lines);
    } else {
        result.problem = NotJson(error, utf8);
    }
    if (!result.problem.isEmpty())
        result.tables.clear();
    return result;
}
