#include "answer_window.h"

#include "app_state.h"
#include "export_file.h"
#include "figure_text.h"
#include "shell.h"
#include "window_sizes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QCloseEvent>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <type_traits>
#include <variant>

namespace {

// The value a cell sorts by: a missing value first, then the numbers by value, then texts.
constexpr int sortRankRole = Qt::UserRole;
constexpr int sortValueRole = Qt::UserRole + 1;

class FigureSort final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const int leftRank = left.data(sortRankRole).toInt();
        const int rightRank = right.data(sortRankRole).toInt();
        if (leftRank != rightRank)
            return leftRank < rightRank;
        if (leftRank == 1)
            return left.data(sortValueRole).toDouble() < right.data(sortValueRole).toDouble();
        return left.data(sortValueRole).toString() < right.data(sortValueRole).toString();
    }
};

QStandardItem* FigureItem(const Figure& figure)
{
    auto* item = new QStandardItem(FigureText(figure));
    item->setEditable(false);
    std::visit(
        [item](const auto& value) {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::monostate>) {
                item->setData(0, sortRankRole);
            } else if constexpr (std::is_same_v<Value, std::string>) {
                item->setData(2, sortRankRole);
                item->setData(QString::fromStdString(value), sortValueRole);
            } else {
                item->setData(1, sortRankRole);
                item->setData(static_cast<double>(value), sortValueRole);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
        },
        figure);
    return item;
}

} // namespace

void FillFigureModel(QStandardItemModel& model, const FigureTable& table)
{
    model.clear();
    model.setColumnCount(static_cast<int>(table.columns.size()));
    QStringList header;
    for (const FigureColumn& column : table.columns)
        header << QString::fromStdString(column.name);
    model.setHorizontalHeaderLabels(header);
    for (const std::vector<Figure>& row : table.rows) {
        QList<QStandardItem*> items;
        for (const Figure& figure : row)
            items << FigureItem(figure);
        model.appendRow(items);
    }
}

AnswerWindow::AnswerWindow(
    Shell& shell, QWidget* parent, const QString& name, const QString& title, const QString& note)
    : QWidget(parent, Qt::Window)
    , m_shell(shell)
    , m_inputs(new QVBoxLayout)
    , m_below(new QVBoxLayout)
    , m_problem(new QLabel(this))
    , m_model(new QStandardItemModel(this))
    , m_sorted(new FigureSort(this))
    , m_view(new QTableView(this))
    , m_buttons(new QHBoxLayout)
{
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* noteLabel = new QLabel(note, this);
    noteLabel->setObjectName(QStringLiteral("answerNote"));
    noteLabel->setWordWrap(true);
    noteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    noteLabel->setFrameShape(QFrame::StyledPanel);
    noteLabel->setMargin(6);
    m_problem->setObjectName(QStringLiteral("answerProblem"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem->hide();

    m_sorted->setSourceModel(m_model);
    m_view->setObjectName(QStringLiteral("answerTable"));
    m_view->setAccessibleName(title);
    m_view->setModel(m_sorted);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->verticalHeader()->hide();
    // Opened in the companion's order; a click on a column header sorts by it.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);

    QPushButton* copy = AddButton(QStringLiteral("&Copy Table"));
    connect(copy, &QPushButton::clicked, this, [this] { CopyTable(); });
    QPushButton* save = AddButton(QStringLiteral("&Save as CSV..."));
    connect(save, &QPushButton::clicked, this, [this] { ChooseCsvFile(); });
    m_buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    m_buttons->addWidget(close);

    // Ctrl+C copies the table wherever the focus is but in a text box, which copies its text.
    auto* copyKey = new QAction(this);
    copyKey->setShortcut(QKeySequence::Copy);
    copyKey->setShortcutContext(Qt::WindowShortcut);
    connect(copyKey, &QAction::triggered, this, [this] { CopyTable(); });
    addAction(copyKey);
    auto* closeKey = new QAction(this);
    closeKey->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeKey, &QAction::triggered, this, &QWidget::close);
    addAction(closeKey);

    // The table view takes Ctrl+C for its current cell; here it copies the whole table.
    m_view->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_inputs);
    layout->addWidget(noteLabel);
    layout->addWidget(m_problem);
    layout->addWidget(m_view, 1);
    layout->addLayout(m_below);
    layout->addLayout(m_buttons);

    const QSize kept = ReadAnswerWindowSize(AnswerSizesPath(), name);
    resize(kept.isValid() ? kept : QSize(640, 520));
    m_keptSize = size();
}

AnswerWindow::~AnswerWindow()
{
    // Closed with the program, as the main window takes its children along: kept all the same,
    // with nobody left to be told should that fail.
    KeepSize();
}

QString AnswerWindow::KeepSize()
{
    if (size() == m_keptSize)
        return {};
    m_keptSize = size();
    return WriteAnswerWindowSize(AnswerSizesPath(), objectName(), size());
}

const DrawHistory& AnswerWindow::history() const
{
    return m_shell.state().history();
}

QString AnswerWindow::CsvFileName() const
{
    return objectName() + QStringLiteral(".csv");
}

QPushButton* AnswerWindow::AddButton(const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setAutoDefault(false);
    // Before the stretch and "Close", once they are there.
    const int stretch = m_buttons->count() >= 2 ? m_buttons->count() - 2 : m_buttons->count();
    m_buttons->insertWidget(stretch, button);
    return button;
}

void AnswerWindow::ShowTable(FigureTable table)
{
    m_table = std::move(table);
    if (FollowsHistory())
        m_shownHistory = history();
    m_problem->clear();
    m_problem->hide();
    FillFigureModel(*m_model, m_table);
    m_view->resizeColumnsToContents();
}

void AnswerWindow::ShowProblem(const QString& text)
{
    m_table = {};
    m_shownHistory.reset();
    m_model->clear();
    m_problem->setText(text);
    m_problem->show();
}

QString AnswerWindow::problem() const
{
    return m_problem->text();
}

namespace {

// The table in the order the view shows its rows.
FigureTable ShownOrder(const FigureTable& table, const QSortFilterProxyModel& sorted)
{
    FigureTable shown { table.columns, {} };
    for (int row = 0; row < sorted.rowCount(); ++row) {
        const int source = sorted.mapToSource(sorted.index(row, 0)).row();
        if (source >= 0 && source < static_cast<int>(table.rows.size()))
            shown.rows.push_back(table.rows[static_cast<std::size_t>(source)]);
    }
    return shown;
}

} // namespace

QString AnswerWindow::ShownCsv() const
{
    return CsvText(ShownOrder(m_table, *m_sorted));
}

QString AnswerWindow::ShownTsv() const
{
    return TsvText(ShownOrder(m_table, *m_sorted));
}

void AnswerWindow::CopyTable() const
{
    if (!m_table.columns.empty())
        QApplication::clipboard()->setText(ShownTsv());
}

QString AnswerWindow::SaveCsvTo(const QString& path) const
{
    const QByteArray bytes = ShownCsv().toUtf8();
    return WriteExportFile(path,
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        m_shell.state().session);
}

void AnswerWindow::ChooseCsvFile()
{
    if (m_table.columns.empty())
        return;
    ChooseExportFile(*this, QStringLiteral("Save as CSV"), CsvFileName(),
        QStringLiteral("CSV file (*.csv)"), QStringLiteral("csv"), QStringLiteral("saveCsvDialog"),
        [this](const QString& path) {
            if (const QString problem = SaveCsvTo(path); !problem.isEmpty())
                m_shell.dialogs().ShowWarning(*this, QStringLiteral("Save as CSV"), problem);
        });
}

bool AnswerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        if (event->type() == QEvent::KeyPress)
            CopyTable();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AnswerWindow::closeEvent(QCloseEvent* event)
{
    if (const QString problem = KeepSize(); !problem.isEmpty())
        m_shell.dialogs().ShowWarning(*this, windowTitle(),
            QStringLiteral("The window's size could not be kept for the next time: %1")
                .arg(problem));
    QWidget::closeEvent(event);
}

void AnswerWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back in front after a merge or an undo changed the history: the figures follow it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FollowsHistory()
        && m_shownHistory && !(*m_shownHistory == history()))
        Recompute();
}
