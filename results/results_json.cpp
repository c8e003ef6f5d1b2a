#include "results_tables.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// A JSON export holds its draws as a list of records ([{"drawDate": ..., "numbers": ...}, ...]),
// alone or somewhere inside an object ({"data": {"results": [...]}}); an open-data portal gives
// a list of rows with the column names beside them ({"meta": {"view": {"columns": [...]}},
// "data": [[...], ...]}); a log or a stream gives one record a line. Each list becomes a table
// of a header and a row a record, which the row reader then reads like any other.
//
// RapidJSON reads the text, since it keeps each record's keys in the order the export wrote them
// (Qt's QJsonObject sorts them by name), with its iterative parser: no recursion however deep the
// text, and a document nested deeper than maxNesting is refused as it is read. Where RapidJSON
// finds the text is no JSON, Qt's parser, which reads the same JSON, says why in the words the
// reader has always used. Everything here walks the document with queues and stacks of its own,
// never by recursion, and every table stays within the limits of results_tables.h.

namespace {

// No results table has nearly as many: a draw has a date, five numbers, some prizes.
constexpr int maxColumns = 1000;
// The lists of records and rows made tables, the longest first. Files with more are lists of
// prizes or links of one draw each, of which the longest are the ones that matter.
constexpr std::size_t maxTables = 100;
// How much of the key that held a list names its table.
constexpr qsizetype nameCharacters = 60;

// As deep as Qt's parser reads (and a results file is a few levels deep): deeper is refused
// while it is read, in Qt's words.
constexpr int maxNesting = 1024;

using JsonValue = rapidjson::Value;
using JsonDocument = rapidjson::Document;

QString StringText(const JsonValue& value)
{
    return QString::fromUtf8(value.GetString(), static_cast<qsizetype>(value.GetStringLength()));
}

std::string_view StringView(const JsonValue& value)
{
    return { value.GetString(), value.GetStringLength() };
}

struct Member {
    const JsonValue* name;
    const JsonValue* value;
};

// An object's keys in the order the text wrote them; a key written twice keeps its first place
// and its last value, as Qt's parser keeps the last.
std::vector<Member> MembersOf(const JsonValue& object)
{
    const auto begin = object.MemberBegin();
    const std::size_t count = object.MemberCount();
    std::vector<Member> members;
    members.reserve(count);
    if (count < 2) {
        for (auto member = begin; member != object.MemberEnd(); ++member)
            members.push_back({ &member->name, &member->value });
        return members;
    }
    // Sorted by key, each key's places side by side: its first place and its last value.
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return StringView(begin[a].name) < StringView(begin[b].name);
    });
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kept; // first place, last place
    kept.reserve(count);
    for (std::size_t at = 0; at < count;) {
        std::size_t last = at;
        while (last + 1 < count
            && StringView(begin[order[last + 1]].name) == StringView(begin[order[at]].name))
            ++last;
        kept.emplace_back(order[at], order[last]);
        at = last + 1;
    }
    std::sort(kept.begin(), kept.end());
    for (const auto& [first, last] : kept)
        members.push_back({ &begin[first].name, &begin[last].value });
    return members;
}

// The value of `key` in an object (its last, as above), or none.
const JsonValue* Find(const JsonValue& value, std::string_view key)
{
    if (!value.IsObject())
        return nullptr;
    const JsonValue* found = nullptr;
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member)
        if (StringView(member->name) == key)
            found = &member->value;
    return found;
}

QString StringOf(const JsonValue* value)
{
    return value && value->IsString() ? StringText(*value) : QString();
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
QString NumberText(const JsonValue& value)
{
    if (value.IsInt64())
        return QString::number(value.GetInt64());
    // A whole number past a 64-bit integer, or a number with a point or an exponent.
    const double number = value.GetDouble();
    if (std::isfinite(number) && number == std::floor(number)) {
        if (number >= -0x1p63 && number < 0x1p63)
            return QString::number(static_cast<qint64>(number));
        if (std::fabs(number) < 1e21)
            return QString::number(number, 'f', 0);
    }
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString ScalarText(const JsonValue& value)
{
    if (value.IsString())
        return StringText(value);
    if (value.IsNumber())
        return NumberText(value);
    if (value.IsBool())
        return value.GetBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {}; // null; a record or a list inside a row's cell
}

bool IsScalar(const JsonValue& value)
{
    return !value.IsArray() && !value.IsObject();
}

// The text of a cell. A list of plain values is one cell of them all ("numbers": [5, 7, 24, 27,
// 35] is "5 7 24 27 35"); a list that holds lists or records holds no text of a cell, and is
// left empty. The text may be longer than a cell may be, for the caller to refuse, but not much.
QString CellText(const JsonValue& value)
{
    QString text;
    if (!value.IsArray()) {
        text = ScalarText(value);
    } else {
        for (const JsonValue& item : value.GetArray()) {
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

// The cells of a row as they cost, each with its characters. False once past the budget.
bool TakeRow(const QStringList& cells, ResultsBudget& budget)
{
    for (const QString& cell : cells)
        if (!budget.TakeCells(1, cell.size()))
            return false;
    return true;
}

// Every row as wide as the header, so that the row reader reads each by the header's columns.
// The empty cells count too: a wide first record and a hundred thousand small ones after it
// would otherwise be a hundred million cells out of a file of a megabyte.
bool PadRows(ResultsTable& table, ResultsBudget& budget)
{
    const qsizetype width = table.rows.front().size();
    for (QStringList& row : table.rows) {
        if (!row.isEmpty() && row.size() < width) {
            if (!budget.TakeCells(width - row.size(), 0))
                return false;
            row.resize(width);
        }
    }
    return true;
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
QString ReadRecords(const JsonValue& records, ResultsTable& table, ResultsBudget& budget)
{
    const TableProblems problems(table.name);
    const qsizetype entries = static_cast<qsizetype>(records.Size());
    if (entries + 1 > maxResultsRows) // and the header
        return problems.TooManyRows();
    struct Node {
        QString words;
        qsizetype column = -1; // for a key that holds a value, not a record
    };
    std::vector<Node> nodes { Node {} }; // 0: the record itself
    QHash<std::pair<qsizetype, QString>, qsizetype> children;
    QStringList header;
    struct Frame {
        std::vector<Member> members;
        std::size_t next = 0;
        qsizetype node = 0;
    };
    std::vector<Frame> stack;
    table.rows.reserve(static_cast<std::size_t>(entries) + 1);
    table.rows.emplace_back();
    for (qsizetype entry = 0; entry < entries; ++entry) {
        QStringList cells;
        const JsonValue& record = records[static_cast<rapidjson::SizeType>(entry)];
        if (record.IsObject())
            stack.push_back({ MembersOf(record), 0, 0 });
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.members.size()) {
                stack.pop_back();
                continue;
            }
            const Member member = frame.members[frame.next++];
            const QString key = StringText(*member.name);
            const qsizetype parent = frame.node;
            const JsonValue& value = *member.value;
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
            if (value.IsObject()) {
                stack.push_back({ MembersOf(value), 0, node });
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
        if (!TakeRow(cells, budget))
            return budget.problem();
        table.rows.push_back(std::move(cells));
    }
    if (!TakeRow(header, budget))
        return budget.problem();
    table.rows.front() = std::move(header);
    if (!PadRows(table, budget))
        return budget.problem();
    return {};
}

// A list of rows. With the names of its columns (a portal's meta.view.columns), a header of
// them comes first, and the portal's own bookkeeping (":sid", ":created_at", ":updated_at",
// whose words the row reader would take for a second date) is left out; without, the rows are
// the cells alone.
QString ReadRows(
    const JsonValue& rows, const JsonValue* columns, ResultsTable& table, ResultsBudget& budget)
{
    const TableProblems problems(table.name);
    const qsizetype entries = static_cast<qsizetype>(rows.Size());
    const qsizetype names = columns ? static_cast<qsizetype>(columns->Size()) : 0;
    if (entries + (names == 0 ? 0 : 1) > maxResultsRows)
        return problems.TooManyRows();
    if (names > maxColumns)
        return problems.TooManyColumns();
    std::vector<bool> bookkeeping;
    QStringList header;
    for (qsizetype place = 0; place < names; ++place) {
        const JsonValue& named = (*columns)[static_cast<rapidjson::SizeType>(place)];
        const QString name = StringOf(Find(named, "name"));
        const bool ofThePortal = name.startsWith(QLatin1Char(':'))
            || StringOf(Find(named, "fieldName")).startsWith(QLatin1Char(':'));
        bookkeeping.push_back(ofThePortal);
        if (ofThePortal)
            continue;
        QString words = KeyWords(name);
        if (words.size() > maxResultsCellCharacters)
            return problems.NameTooLong(words.size());
        header.append(std::move(words));
    }
    table.rows.reserve(static_cast<std::size_t>(entries) + 1);
    if (names > 0)
        table.rows.push_back(std::move(header));
    for (qsizetype entry = 0; entry < entries; ++entry) {
        const JsonValue& row = rows[static_cast<rapidjson::SizeType>(entry)];
        const qsizetype width = row.IsArray() ? static_cast<qsizetype>(row.Size()) : 0;
        if (width > maxColumns)
            return problems.TooManyColumns();
        QStringList cells;
        cells.reserve(width);
        for (qsizetype place = 0; place < width; ++place) {
            if (place < static_cast<qsizetype>(bookkeeping.size())
                && bookkeeping[static_cast<std::size_t>(place)])
                continue;
            QString text = CellText(row[static_cast<rapidjson::SizeType>(place)]);
            if (text.size() > maxResultsCellCharacters)
                return problems.CellTooLong(entry, text.size());
            cells.append(std::move(text));
        }
        if (!TakeRow(cells, budget))
            return budget.problem();
        table.rows.push_back(std::move(cells));
    }
    if (names > 0 && !(TakeRow(table.rows.front(), budget) && PadRows(table, budget)))
        return budget.problem();
    return {};
}

// --- Finding the lists -------------------------------------------------------------------------

enum class ListKind { Records, Rows, Other };

// A list of records holds records (and perhaps nulls), a list of rows holds lists; any other
// list is looked into for such lists.
ListKind KindOf(const JsonValue& list)
{
    bool records = false;
    bool rows = false;
    for (const JsonValue& item : list.GetArray()) {
        if (item.IsObject())
            records = true;
        else if (item.IsArray())
            rows = true;
        else if (!item.IsNull())
            return ListKind::Other;
    }
    if (records != rows)
        return records ? ListKind::Records : ListKind::Rows;
    return ListKind::Other;
}

struct FoundList {
    const JsonValue* list;
    ListKind kind;
    QString name;
    const JsonValue* columns; // a portal's names of the columns of its rows, or none
};

// The lists of records or rows in the document, breadth-first, not those inside another: a
// record's list of prizes is part of its draw. Longest first, at most maxTables.
std::vector<FoundList> FindLists(const JsonValue& root)
{
    struct Place {
        const JsonValue* value;
        QString key; // that held it, or the list it is in
        bool top = false;
        bool portal = false; // the portal's "data", whose columns meta.view.columns names
    };
    std::vector<Place> queue;
    queue.push_back({ &root, {}, true });
    const JsonValue* portalColumns = Find(root, "meta");
    portalColumns = portalColumns ? Find(*portalColumns, "view") : nullptr;
    portalColumns = portalColumns ? Find(*portalColumns, "columns") : nullptr;
    if (portalColumns && (!portalColumns->IsArray() || portalColumns->Empty()))
        portalColumns = nullptr;
    const JsonValue* data = Find(root, "data");
    const bool isPortal = portalColumns && data && data->IsArray();
    std::vector<FoundList> found;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const Place place = std::move(queue[next]);
        if (place.value->IsObject()) {
            for (const Member& member : MembersOf(*place.value)) {
                const bool isMeta = StringView(*member.name) == "meta";
                if (place.top && isPortal && isMeta)
                    continue; // the description of the portal's rows, not data
                if (!IsScalar(*member.value))
                    queue.push_back({ member.value, StringText(*member.name), false,
                        place.top && StringView(*member.name) == "data" });
            }
            continue;
        }
        const JsonValue& list = *place.value;
        const ListKind kind = KindOf(list);
        if (kind == ListKind::Other) {
            for (const JsonValue& item : list.GetArray())
                if (!IsScalar(item))
                    queue.push_back({ &item, place.key, false, false });
            continue;
        }
        found.push_back({ &list, kind, TableName(place.key),
            kind == ListKind::Rows && place.portal ? portalColumns : nullptr });
    }
    std::stable_sort(found.begin(), found.end(),
        [](const FoundList& a, const FoundList& b) { return a.list->Size() > b.list->Size(); });
    if (found.size() > maxTables)
        found.resize(maxTables);
    return found;
}

ResultsTables TablesOf(const std::vector<FoundList>& lists)
{
    ResultsTables result;
    ResultsBudget budget; // for all the tables together
    for (const FoundList& found : lists) {
        ResultsTable table { found.name, {} };
        result.problem = found.kind == ListKind::Records
            ? ReadRecords(*found.list, table, budget)
            : ReadRows(*found.list, found.columns, table, budget);
        if (!result.problem.isEmpty())
            break;
        result.tables.push_back(std::move(table));
    }
    if (result.tables.empty() && result.problem.isEmpty())
        result.problem = QStringLiteral("it holds no list of draws (no list of records or rows)");
    return result;
}

// --- Reading the text --------------------------------------------------------------------------

// RapidJSON's document built as the text is read, refusing it once it nests deeper than
// maxNesting: the document's own handler, counting the open records and lists.
class NestingLimit {
public:
    explicit NestingLimit(JsonDocument& document)
        : m_document(document)
    { }

    bool Null() { return m_document.Null(); }
    bool Bool(bool value) { return m_document.Bool(value); }
    bool Int(int value) { return m_document.Int(value); }
    bool Uint(unsigned value) { return m_document.Uint(value); }
    bool Int64(std::int64_t value) { return m_document.Int64(value); }
    bool Uint64(std::uint64_t value) { return m_document.Uint64(value); }
    bool Double(double value) { return m_document.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_document.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_document.Key(text, length, copy);
    }
    bool StartObject() { return Open() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType members)
    {
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return Open() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType items)
    {
        --m_depth;
        return m_document.EndArray(items);
    }

private:
    bool Open() { return ++m_depth <= maxNesting; }

    JsonDocument& m_document;
    int m_depth = 0;
};

enum class Parsed { Document, MoreAfter, NotJson };

struct Parse {
    Parsed outcome;
    rapidjson::ParseErrorCode error = rapidjson::kParseErrorNone;
    std::size_t offset = 0;
};

// The text as RapidJSON reads what Qt's parser reads: Qt's takes control characters inside a
// string as they are (an export that writes a tab into a key), RapidJSON only escaped, and every
// cell and key makes them blanks anyway; so they are blanks from the start, which outside a
// string are white space as before. A byte order mark, which Qt's parser passes over, is blanks
// too. Byte for byte, so that a place in the one is the place in the other.
QByteArray WithoutControls(QByteArrayView text)
{
    QByteArray plain = text.toByteArray();
    for (char& c : plain)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    if (plain.startsWith("\xEF\xBB\xBF"))
        plain.replace(0, 3, "   ");
    return plain;
}

// Reads one document of records or lists from `text` into `document`. With `allowMore`, text
// after it is left for the caller (one record a line) and told as MoreAfter.
Parse ParseDocument(QByteArrayView original, JsonDocument& document, bool allowMore)
{
    const QByteArray text = WithoutControls(original);
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag
        | rapidjson::kParseStopWhenDoneFlag;
    rapidjson::MemoryStream stream(text.data(), static_cast<std::size_t>(text.size()));
    rapidjson::Reader reader;
    bool parsed = false;
    auto generate = [&](JsonDocument& into) {
        NestingLimit handler(into);
        parsed = !reader.Parse<flags>(stream, handler).IsError();
        return parsed;
    };
    document.Populate(generate);
    if (!parsed)
        return { Parsed::NotJson, reader.GetParseErrorCode(), reader.GetErrorOffset() };
    if (!document.IsObject() && !document.IsArray()) // Qt's parser reads no other document
        return { Parsed::NotJson, rapidjson::kParseErrorValueInvalid, 0 };
    std::size_t after = stream.Tell();
    while (after < static_cast<std::size_t>(text.size())
        && (text[after] == ' ' || text[after] == '\t' || text[after] == '\n'
            || text[after] == '\r'))
        ++after;
    if (after < static_cast<std::size_t>(text.size()))
        return { allowMore ? Parsed::MoreAfter : Parsed::NotJson,
            rapidjson::kParseErrorDocumentRootNotSingular, after };
    return { Parsed::Document };
}

// Why `text` is no JSON, in the words of Qt's parser and at its place, which people have read
// these messages in; RapidJSON's words where Qt's parser would take the text.
struct WhyNot {
    QString why;
    qsizetype offset;
};

WhyNot WhyNotJson(QByteArrayView text, const Parse& parse)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return { error.errorString(), error.offset };
    QString why = parse.error == rapidjson::kParseErrorTermination
        ? QStringLiteral("too deeply nested document")
        : QString::fromUtf8(rapidjson::GetParseError_En(parse.error)).toLower();
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return { why, static_cast<qsizetype>(parse.offset) };
}

QString NotJson(QByteArrayView utf8, const Parse& parse)
{
    const WhyNot whyNot = WhyNotJson(utf8, parse);
    return QStringLiteral("it is not valid JSON: %1 near %2")
        .arg(whyNot.why, PlaceInText(utf8, whyNot.offset));
}

// One record a line, when the whole text is not one document: each line must then be one.
// Nothing when the first line is no record, so that the text's own error is told.
std::optional<ResultsTables> ReadRecordLines(const QByteArray& utf8)
{
    // The records of every line, in one pool that outlives the documents of the lines.
    rapidjson::MemoryPoolAllocator<> pool;
    JsonValue records(rapidjson::kArrayType);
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
        JsonDocument document(&pool);
        const Parse parse = ParseDocument(text, document, false);
        if (parse.outcome != Parsed::Document || !document.IsObject()) {
            if (records.Empty())
                return std::nullopt;
            ResultsTables result;
            if (parse.outcome != Parsed::Document) {
                const WhyNot whyNot = WhyNotJson(text, parse);
                result.problem
                    = QStringLiteral("line %1 is not valid JSON: %2 near character %3")
                          .arg(line)
                          .arg(whyNot.why)
                          .arg(QString::fromUtf8(
                                   text.first(std::clamp<qsizetype>(whyNot.offset, 0, text.size())))
                                   .size()
                              + 1);
            } else {
                result.problem
                    = QStringLiteral("line %1 holds no record in braces, as the lines before it do")
                          .arg(line);
            }
            return result;
        }
        if (records.Size() + 1 == maxResultsRows) // with the header, one more is too many
            return ResultsTables { {}, TableProblems(TableName({})).TooManyRows() };
        records.PushBack(static_cast<JsonValue&>(document).Move(), pool);
    }
    return TablesOf({ { &records, ListKind::Records, TableName({}), nullptr } });
}

} // namespace

ResultsTables ReadJsonTables(const QString& json)
{
    const QByteArray utf8 = json.toUtf8();
    ResultsTables result;
    {
        JsonDocument document;
        const Parse parse = ParseDocument(utf8, document, true);
        if (parse.outcome == Parsed::Document) {
            result = TablesOf(FindLists(document));
        } else if (std::optional<ResultsTables> lines
            = parse.outcome == Parsed::MoreAfter ? ReadRecordLines(utf8) : std::nullopt) {
            result = std::move(*lines);
        } else {
            result.problem = NotJson(utf8, parse);
        }
    }
    if (!result.problem.isEmpty())
        result.tables.clear();
    return result;
}
