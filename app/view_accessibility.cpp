/*
 * Lets screen readers read the canvases as trees of parts and tells them what has changed.
 * ExposeView stores a reader for a canvas; when a client asks for that canvas, ProgramAccessible
 * makes a CanvasAccessible, which takes a first reading and builds a table and texts from it. The
 * parts hold just their place and fetch their words through the canvas's reading(), which
 * refreshes first. After that, each paint seen by the watcher leads to Refresh, which compares a
 * new reading with the last one and sends the events. The parts belong to the canvas's interface
 * and are remade when their number changes.
 */
#include "view_accessibility.h"

#include "canvas_widget.h"
#include "menu_bar_accessibility.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>

#include <map>
#include <memory>

namespace {

// The readers of the canvases whose window exposes its view, until the canvas goes.
std::map<const QObject*, std::function<ViewReading()>>& Readers()
{
    static std::map<const QObject*, std::function<ViewReading()>> readers;
    return readers;
}

class CanvasAccessible;

// The canvases a client has read, with their interfaces: only those announce changes.
std::map<const QObject*, CanvasAccessible*>& ReadCanvases()
{
    // A CanvasAccessible enters itself when it is made and leaves in its destructor, so the
    // pointers here stay good.
    static std::map<const QObject*, CanvasAccessible*> canvases;
    return canvases;
}

AnnouncementListener& Listener()
{
    static AnnouncementListener listener = nullptr;
    return listener;
}

// Tells the screen reader, and the listener if there is one, what changed.
void Announce(QAccessibleEvent& event)
{
    QAccessible::updateAccessibility(&event);
    if (Listener())
        Listener()(event);
}

QString Heard(const std::string& text)
{
    // The views pad their texts with blanks to erase older ones on the canvas; a listener
    // hears the words.
    return QString::fromStdString(text).simplified();
}

class CanvasAccessible;

// The accessible parts of a view that have no object of their own (the table, its cells and
// headers, the texts): each lives as long as the canvas's interface, which deletes it.
class ViewPart : public QAccessibleInterface {
public:
    explicit ViewPart(CanvasAccessible& canvas)
        : m_canvas(canvas)
    { }

    bool isValid() const override;
    // No QObject stands behind a part, so events about it have to name the interface itself, which
    // is found again by the id it got when it was registered.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

protected:
    CanvasAccessible& m_canvas;
};

class TableAccessible;

// One cell of a view's table, or with row -1 the header of a column.
class CellAccessible final : public ViewPart, public QAccessibleTableCellInterface {
public:
    CellAccessible(CanvasAccessible& canvas, TableAccessible& table, int row, int column)
        : ViewPart(canvas)
        , m_table(table)
        , m_row(row)
        , m_column(column)
    { }

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override
    {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    // With two base classes the table cell part does not lie at the start of the object, so the
    // cast has to come before the pointer turns into void*. A header offers no cell interface.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface && m_row >= 0
            ? static_cast<QAccessibleTableCellInterface*>(this)
            : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    TableAccessible& m_table;
    int m_row;
    int m_column;
};

// A view's table: its children are the cells, row by row.
class TableAccessible final : public ViewPart, public QAccessibleTableInterface {
public:
    using ViewPart::ViewPart;
    // The cells hold a reference to this table and must go before it does.
    ~TableAccessible() override { DropCells(); }

    QAccessibleInterface* parent() const override;
    // Children count row by row: with 3 columns, index 7 is row 2, column 1. The check for 0
    // columns keeps the division defined, and a negative index fails in cellAt.
    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        return columns > 0 ? cellAt(index / columns, index % columns) : nullptr;
    }
    int childCount() const override { return rowCount() * columnCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Looking through the cells made so far is enough, as a cell that a client holds came from
        // Cell. Row 2, column 1 of 3 columns gives 7 again; a header is no child and gives -1.
        for (const auto& [place, cell] : m_cells) {
            if (cell == child && place.first >= 0)
                return place.first * columnCount() + place.second;
        }
        return -1;
    }
    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Cell makes an interface for whatever place it is given, so the range is checked here.
        // Headers, with row -1, are reached through Cell directly.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return Cell(row, column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Qt calls this while it delivers a table model event, so the ModelReset sent by AnnounceTable
    // is what drops the old cells.
    void modelChange(QAccessibleTableModelChangeEvent* event) override
    {
        // A new shape makes new cells; new figures are read from the same ones.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            DropCells();
    }

    // The interface of a cell, or with row -1 of a column's header, made on first use.
    QAccessibleInterface* Cell(int row, int column) const
    {
        // The lookup adds an empty entry on first use, filled in just below; a map does not move
        // its entries, so the reference holds.
        auto& cell = m_cells[{ row, column }];
        if (!cell) {
            cell = new CellAccessible(m_canvas, *const_cast<TableAccessible*>(this), row, column);
            QAccessible::registerAccessibleInterface(cell);
        }
        return cell;
    }
    // The cells made so far, with their places.
    const std::map<std::pair<int, int>, QAccessibleInterface*>& cells() const { return m_cells; }

private:
    void DropCells()
    {
        // Qt deletes the interface together with its id, so the map holds dead pointers until it
        // is cleared.
        for (const auto& [place, cell] : m_cells)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
        m_cells.clear();
    }

    mutable std::map<std::pair<int, int>, QAccessibleInterface*> m_cells;
};

// One text of a view: its name is what the view shows, its description what the text is.
class TextAccessible final : public ViewPart, public QAccessibleTextInterface {
public:
    // Keeps the index and not the words: the same interface goes on serving a text that changes,
    // until the set of parts is remade.
    TextAccessible(CanvasAccessible& canvas, std::size_t index)
        : ViewPart(canvas)
        , m_index(index)
    { }

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : nullptr;
    }

    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        // An end that is negative or past the last character means the end of the text, and the
        // start is brought into 0..end. For "Row 12", text(4, -1) gives "12" and text(5, 3) gives
        // nothing.
        const QString whole = text(QAccessible::Name);
        if (endOffset < 0 || endOffset > whole.size())
            endOffset = static_cast<int>(whole.size());
        startOffset = qBound(0, startOffset, endOffset);
        return whole.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(text(QAccessible::Name).size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    std::size_t m_index;
};

// The canvas of a window: its name is the window's caption, its description the view's one
// sentence, its children the view's table or texts and then the window's buttons.
class CanvasAccessible final : public QAccessibleWidget {
public:
    explicit CanvasAccessible(CanvasWidget* canvas)
        : QAccessibleWidget(canvas, QAccessible::Pane)
    {
        // The reading comes first, as MakeParts builds the parts from it. Nothing is announced for
        // it; a canvas that is hidden now starts out empty, and its content is announced once it
        // is read while visible.
        m_reading = ReadView();
        MakeParts();
        ReadCanvases()[canvas] = this;
    }
    ~CanvasAccessible() override
    {
        ReadCanvases().erase(m_canvasObject);
        DropParts();
    }

    QString text(QAccessible::Text type) const override
    {
        switch (type) {
        case QAccessible::Name:
            return widget()->window()->windowTitle();
        case QAccessible::Description:
            return QString::fromStdString(reading().description);
        default:
            return QAccessibleWidget::text(type);
        }
    }
    int childCount() const override { return PartCount() + QAccessibleWidget::childCount(); }
    // Parts come before the widget's own children: with a table and 2 texts PartCount is 3, so
    // index 4 is widget child 1.
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0)
            return nullptr;
        if (index < PartCount())
            return Part(index);
        return QAccessibleWidget::child(index - PartCount());
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int index = 0; index < PartCount(); ++index) {
            if (Part(index) == child)
                return index;
        }
        // A widget child is moved behind the parts, but -1 has to stay -1, or it would come out as
        // the index of the last part.
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        return widgetIndex < 0 ? -1 : PartCount() + widgetIndex;
    }

    // The view's reading as it is now; a change from the last one is announced first.
    const ViewReading& reading() const
    {
        // Questions about texts and table size come through here, so a client gets the view as it
        // is even if no paint came in between. The const_cast is needed because Qt's methods that
        // ask are const.
        const_cast<CanvasAccessible*>(this)->Refresh();
        return m_reading;
    }
    // Reads the view again and announces what changed.
    void Refresh();

private:
    ViewReading ReadView() const
    {
        // A window on its way out (closed, or being destroyed) no longer has its view's state:
        // its last reading stands.
        const auto found = Readers().find(widget());
        if (found == Readers().end() || !widget()->isVisible())
            return m_reading;
        return found->second();
    }
    int PartCount() const { return (m_table ? 1 : 0) + static_cast<int>(m_texts.size()); }
    QAccessibleInterface* Part(int index) const
    {
        // The table, if there is one, takes index 0 and moves the texts up by one: index 2 is then
        // m_texts[1]. The caller keeps the index below PartCount.
        if (m_table) {
            if (index == 0)
                return m_table;
            --index;
        }
        return m_texts[static_cast<std::size_t>(index)];
    }
    void MakeParts()
    {
        if (m_reading.table) {
            m_table = new TableAccessible(*this);
            QAccessible::registerAccessibleInterface(m_table);
        }
        for (std::size_t index = 0; index < m_reading.texts.size(); ++index) {
            m_texts.push_back(new TextAccessible(*this, index));
            QAccessible::registerAccessibleInterface(m_texts.back());
        }
    }
    // Deleting the table deletes its cells too, through its destructor. The pointers are cleared
    // so that PartCount falls to 0 and MakeParts can start afresh.
    void DropParts()
    {
        if (m_table)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_table));
        m_table = nullptr;
        for (QAccessibleInterface* text : m_texts)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(text));
        m_texts.clear();
    }
    void AnnounceTable(const FigureTable& before);

    // Kept for the destructor: widget() can be null by the time Qt deletes the interface of a
    // destroyed canvas. It serves as a map key and is not followed.
    const QObject* m_canvasObject = widget();
    ViewReading m_reading;
    TableAccessible* m_table = nullptr;
    std::vector<TextAccessible*> m_texts;
    bool m_refreshing = false;
};

bool ViewPart::isValid() const
{
    return m_canvas.isValid();
}

QWindow* ViewPart::window() const
{
    return m_canvas.window();
}

// A part does not know where it is drawn, so each one answers with the whole canvas.
QRect ViewPart::rect() const
{
    return m_canvas.rect();
}

QAccessibleInterface* CellAccessible::parent() const
{
    return &m_table;
}

QString CellAccessible::text(QAccessible::Text type) const
{
    if (type != QAccessible::Name)
        return {};
    const ViewReading& reading = m_canvas.reading();
    if (!reading.table)
        return {};
    // m_column counts the columns a listener hears, while rows and headers are indexed by all
    // columns of the table; this list leads from one to the other.
    const std::vector<int> columns = ListenerColumns(*reading.table);
    if (m_column >= static_cast<int>(columns.size()))
        return {};
    const int column = columns[static_cast<std::size_t>(m_column)];
    if (m_row < 0)
        return QString::fromStdString(
            reading.table->columns[static_cast<std::size_t>(column)].name);
    if (m_row >= static_cast<int>(reading.table->rows.size()))
        return {};
    return ListenerText(
        reading.table->rows[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(column)]);
}

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const
{
    return { m_table.Cell(-1, m_column) };
}

QAccessibleInterface* CellAccessible::table() const
{
    return &m_table;
}

QAccessibleInterface* TableAccessible::parent() const
{
    return &m_canvas;
}

QString TableAccessible::text(QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        return m_canvas.text(QAccessible::Name);
    case QAccessible::Description:
        return m_canvas.text(QAccessible::Description);
    default:
        return {};
    }
}

QString TableAccessible::columnDescription(int column) const
{
    return Cell(-1, column)->text(QAccessible::Name);
}

int TableAccessible::columnCount() const
{
    const ViewReading& reading = m_canvas.reading();
    return reading.table ? static_cast<int>(ListenerColumns(*reading.table).size()) : 0;
}

int TableAccessible::rowCount() const
{
    const ViewReading& reading = m_canvas.reading();
    return reading.table ? static_cast<int>(reading.table->rows.size()) : 0;
}

QAccessibleInterface* TextAccessible::parent() const
{
    return &m_canvas;
}

QString TextAccessible::text(QAccessible::Text type) const
{
    const ViewReading& reading = m_canvas.reading();
    if (m_index >= reading.texts.size())
        return {};
    const ViewText& shown = reading.texts[m_index];
    switch (type) {
    // Name and value are the same words, which is why Refresh sends an event for each of the two.
    case QAccessible::Name:
    case QAccessible::Value:
        return Heard(shown.text);
    case QAccessible::Description:
        return QString::fromStdString(shown.what);
    default:
        return {};
    }
}

void CanvasAccessible::Refresh()
{
    // Reading the view runs its analysis, which an announcement below may ask for again.
    if (m_refreshing)
        return;
    m_refreshing = true;
    ViewReading now = ReadView();
    if (now == m_reading) {
        m_refreshing = false;
        return;
    }
    // The new reading is in place before the first event goes out. A client that answers an event
    // with a question gets the new words, since the Refresh nested in reading() returns at once.
    ViewReading before = std::move(m_reading);
    m_reading = std::move(now);
    // Just the presence of a table and the number of texts count here; a table whose rows or
    // columns changed keeps its interface and is left to AnnounceTable.
    const bool sameParts = before.table.has_value() == m_reading.table.has_value()
        && before.texts.size() == m_reading.texts.size();
    if (!sameParts) {
        DropParts();
        MakeParts();
        QAccessibleEvent reorder(widget(), QAccessible::ObjectReorder);
        Announce(reorder);
    }
    if (before.description != m_reading.description) {
        QAccessibleEvent changed(widget(), QAccessible::DescriptionChanged);
        Announce(changed);
    }
    // With the same parts, `before` has a table where there is one now and a text for each index.
    // After a remake no old part matches a new one, and ObjectReorder covers them.
    if (sameParts) {
        if (m_reading.table)
            AnnounceTable(*before.table);
        for (std::size_t index = 0; index < m_texts.size(); ++index) {
            if (before.texts[index] == m_reading.texts[index])
                continue;
            QAccessibleEvent named(m_texts[index], QAccessible::NameChanged);
            Announce(named);
            QAccessibleValueChangeEvent value(m_texts[index], Heard(m_reading.texts[index].text));
            Announce(value);
        }
    }
    m_refreshing = false;
}

void CanvasAccessible::AnnounceTable(const FigureTable& before)
{
    const FigureTable& after = *m_reading.table;
    const std::vector<int> columns = ListenerColumns(after);
    // Past this check both tables have the same rows and columns, so a place taken from one is
    // good in the other. Otherwise a reset is sent and no single cell is named.
    if (before.rows.size() != after.rows.size() || ListenerColumns(before) != columns
        || before.columns != after.columns) {
        QAccessibleTableModelChangeEvent reset(
            m_table, QAccessibleTableModelChangeEvent::ModelReset);
        Announce(reset);
        return;
    }
    // The rows whose heard figures changed, and each cell a client has read among them.
    int firstRow = -1;
    int lastRow = -1;
    for (std::size_t row = 0; row < after.rows.size(); ++row) {
        for (const int column : columns) {
            const auto place = static_cast<std::size_t>(column);
            // Heard texts are compared, not raw figures: 0.12341 and 0.12344 are both "0.1234" and
            // make no event.
            if (ListenerText(before.rows[row][place]) == ListenerText(after.rows[row][place]))
                continue;
            if (firstRow < 0)
                firstRow = static_cast<int>(row);
            lastRow = static_cast<int>(row);
        }
    }
    if (firstRow < 0)
        return;
    // The range runs from the first changed row to the last: changes in rows 2 and 5 report 2 to
    // 5. Its columns are heard columns, all of them.
    QAccessibleTableModelChangeEvent changed(
        m_table, QAccessibleTableModelChangeEvent::DataChanged);
    changed.setFirstRow(firstRow);
    changed.setLastRow(lastRow);
    changed.setFirstColumn(0);
    changed.setLastColumn(static_cast<int>(columns.size()) - 1);
    Announce(changed);
    // Headers have row -1 and fall out with the first test; an unchanged cell between two changed
    // rows is skipped by the comparison below. A client may make new cells while it hears an
    // event, and adding to a map leaves this loop's iterator valid.
    for (const auto& [place, cell] : m_table->cells()) {
        if (place.first < firstRow || place.first > lastRow)
            continue;
        const auto column
            = static_cast<std::size_t>(columns[static_cast<std::size_t>(place.second)]);
        const auto row = static_cast<std::size_t>(place.first);
        if (ListenerText(before.rows[row][column]) == ListenerText(after.rows[row][column]))
            continue;
        QAccessibleEvent named(cell, QAccessible::NameChanged);
        Announce(named);
    }
}

// Reads a canvas that a client has read again after each of its paints: every command that
// changes a view repaints it, at once or through the event loop.
class RepaintWatcher final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the event before the canvas does, and the base class lets it pass on to
        // be painted. A canvas that no client has read is not in the map and costs just a lookup.
        if (event->type() == QEvent::Paint) {
            const auto found = ReadCanvases().find(watched);
            if (found != ReadCanvases().end())
                found->second->Refresh();
        }
        return QObject::eventFilter(watched, event);
    }
};

RepaintWatcher& Watcher()
{
    static RepaintWatcher watcher;
    return watcher;
}

QAccessibleInterface* ProgramAccessible(const QString&, QObject* object)
{
    if (auto* canvas = dynamic_cast<CanvasWidget*>(object))
        return new CanvasAccessible(canvas);
    return MenuBarAccessible(object);
}

} // namespace

// Has to run before a client first asks for a canvas, because Qt keeps the interface it has once
// made for an object.
void InstallViewAccessibility()
{
    // Consulted before Qt's own factory of widgets, whose interfaces it replaces.
    QAccessible::installFactory(ProgramAccessible);
}

void ListenToAnnouncements(AnnouncementListener listener)
{
    Listener() = listener;
}

void ExposeView(CanvasWidget& canvas, std::function<ViewReading()> reader)
{
    const QObject* key = &canvas;
    Readers()[key] = std::move(reader);
    // The entry goes with the canvas, or a later one at the same address would find the old
    // reader. By then the canvas is partly destroyed, so its address is compared but not followed.
    QObject::connect(&canvas, &QObject::destroyed, [key] { Readers().erase(key); });
    canvas.installEventFilter(&Watcher());
}

QString ListenerText(const Figure& figure)
{
    // An empty figure is heard as nothing, an int as digits and a double with four decimals, so
    // 0.5 becomes "0.5000". The last branch takes what is left as a std::string.
    return std::visit(
        [](const auto& value) {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<Value, int>)
                return QString::number(value);
            else if constexpr (std::is_same_v<Value, double>)
                return QString::number(value, 'f', 4);
            else
                return QString::fromStdString(value);
        },
        figure);
}

std::vector<int> ListenerColumns(const FigureTable& table)
{
    std::vector<int> columns;
    for (std::size_t column = 0; column < table.columns.size(); ++column) {
        // Columns that place pixels are left out and the others keep their order: of four columns
        // with the second marked, {0, 2, 3} is returned, so heard column 1 is column 2 of the
        // table.
        if (!table.columns[column].placesPixels)
            columns.push_back(static_cast<int>(column));
    }
    return columns;
}
