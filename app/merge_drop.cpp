#include "merge_drop.h"

#include "command_window.h"
#include "app_state.h"
#include "dialogs.h"
#include "draw_calendar.h"
#include "history_versions.h"
#include "keyboard.h"
#include "results_file.h"
#include "session_save.h"
#include "shell.h"
#include "store_messages.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFutureWatcher>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <optional>
#include <utility>

namespace {

const QString clipboardName = QStringLiteral("The clipboard");

// As much text as a results file may hold; a clipboard with more is no table of draws.
constexpr qsizetype maxClipboardCharacters = 8 * 1024 * 1024;

// The lines of a list the dialog shows at once; a longer list scrolls.
constexpr int listLinesShown = 12;

// The one local file a drag carries, or an empty string.
QString DroppedFile(const QMimeData* mime)
{
    // A drag of two files counts as none, so the user never gets a merge of just one of them; the
    // size test also makes front() below valid.
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool TakesResults(const CommandWindow& window)
{
    return window.state().viewState == viewMain;
}

QString ConflictList(const MergePlan& plan)
{
    QStringList lines;
    for (const MergeConflict& conflict : plan.conflicts)
        lines << QString::fromStdString(MergeConflictText(conflict));
    return lines.join(QLatin1Char('\n'));
}

QString MissingList(const MergePlan& plan)
{
    QStringList lines;
    for (const int index : plan.missing)
        lines << QString::fromStdString(IsoDrawDate(index));
    return lines.join(QLatin1Char('\n'));
}

const QString dayFirstCaption = QStringLiteral("Read dates day first");
const QString monthFirstCaption = QStringLiteral("Read dates month first");

// The orders of dates as the dialog names them: by its buttons, which stand beside the error of
// dates that read both ways and so say themselves what to do.
DateOrderWords DialogDateOrderWords()
{
    const auto quoted = [](const QString& caption) {
        return QStringLiteral("\"%1\"").arg(caption).toStdString();
    };
    return { .dayFirst = quoted(dayFirstCaption),
        .monthFirst = quoted(monthFirstCaption),
        .asked = "was chosen",
        .choose = "choose how to read them",
        .chooseInError = false };
}

// What the dialog offers to merge: a file, whose bytes are read once and kept for reading them
// again in another order of their dates, or the clipboard's texts. A worker reads a copy of it.
struct ResultsSource {
    QString caption; // the dialog's
    QString name; // in the messages
    QString reading; // what the dialog says while the worker reads: "Reading results.csv…"
    QString unreadable; // why, in words, results with bad lines cannot be merged
    bool clipboard = false; // else a file, or bytes fetched
    QString path; // the file, until its bytes are read
    std::optional<QByteArray> bytes; // the file's, once read
    QString html; // the clipboard's
    QString text;
};

// The results read and planned onto a history, by the worker, which owns it all until it hands
// it over.
struct Reading {
    std::optional<QByteArray> bytes; // the file's, to keep for reading it again
    QString readProblem; // why the file could not be read at all; empty when it was read
    ResultsFile results;
    bool holdsNoTable = false;
    ResultsFilePlan merge;
    MergePlan replacing; // taking the file's numbers, where they differ from ours
    MergePlan fresh; // a new history of the file's draws
    QString notes;
};

// Reads `source` in `order` and plans it onto `ours`. Runs on a worker: it touches nothing but
// its arguments, which are its own copies, and the readers, which keep no state between calls.
Reading ReadAndPlan(const ResultsSource& source, const DrawHistory& ours, DateOrder order)
{
    Reading reading;
    try {
        if (source.clipboard) {
            reading.results = ReadResultsOfClipboard(
                clipboardName, source.html, source.text, { order, nullptr });
        } else {
            reading.bytes = source.bytes;
            if (!reading.bytes) {
                reading.bytes.emplace();
                reading.readProblem = ReadResultsFile(source.path, *reading.bytes);
                if (!reading.readProblem.isEmpty())
                    return reading;
            }
            // The bad lines name the file as the dialog does, without its folder.
            reading.results = ReadResultsOfBytes(source.name, *reading.bytes, { order, nullptr });
        }
        reading.holdsNoTable = HoldsNoTable(reading.results);
        const DateOrderWords words = DialogDateOrderWords();
        reading.merge = PlanMergeOfFile(ours, reading.results, false, words);
        if (reading.merge.plan.refusal == MergeRefusal::Conflicts)
            reading.replacing = PlanMergeOfFile(ours, reading.results, true, words).plan;
        reading.fresh = PlanNewHistoryOfFile(ours, reading.results, words).plan;
        reading.notes = ReadingNotes(reading.results, words);
    } catch (const std::bad_alloc&) {
        // What escapes the readers' own limits is still only a file that cannot be read.
        reading = {};
        reading.readProblem = QStringLiteral("%1: there is not enough memory to read it")
                                  .arg(source.path.isEmpty() ? source.name : source.path);
    }
    return reading;
}

// The dialog's buttons that change the history and the ones that do not. Enter presses the
// highlighted (default) button, which is also the one that has the keyboard focus when the
// dialog opens. Where the history would lose draws of ours (a replacement, a new history), the
// highlighted button is the one that changes nothing, and the one that changes the history
// takes no Enter at all (it is no auto-default button, so even with the focus on it Enter goes
// to the highlighted one): it needs a click, Space once the focus is on it, or its Alt key.
enum class Press { ByEnter, OnlyByClick };

class MergeDialog final : public QDialog {
public:
    // `noTable`, when given, is told instead, and the dialog closes, where the results hold
    // nothing like a table of draws (no draw, and no line wrong as one).
    MergeDialog(CommandWindow& window, ResultsSource source, std::function<void()> noTable = {})
        : QDialog(&window,
            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
        , m_state(window.shell().session())
        , m_source(std::move(source))
        , m_noTable(std::move(noTable))
        , m_text(new QLabel(this))
        , m_behind(new QLabel(this))
        , m_notes(new QLabel(this))
        , m_list(new QPlainTextEdit(this))
        , m_buttons(new QDialogButtonBox(this))
    {
        setObjectName(QStringLiteral("mergeDialog"));
        setWindowTitle(m_source.caption);
        setAttribute(Qt::WA_DeleteOnClose);
        for (QLabel* label : { m_text, m_behind, m_notes }) {
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        m_behind->setObjectName(QStringLiteral("historyEnd"));
        m_notes->setObjectName(QStringLiteral("readingNotes"));
        m_list->setReadOnly(true);
        m_list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        auto* layout = new QVBoxLayout(this);
        // The size is worked out in Fit, as for the help dialogs: a top-level layout would size
        // the dialog from the labels' one-line minimum heights and cut their wrapped text off.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->addWidget(m_text);
        layout->addWidget(m_behind);
        layout->addWidget(m_notes);
        layout->addWidget(m_list);
        layout->addStretch(1);
        layout->addWidget(m_buttons);
        connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        Read(DateOrder::Auto);
    }

private:
    // Reads the results (again, in another order of their dates) on a worker, the dialog saying
    // so meanwhile with "Cancel" alone, which Enter presses. The worker gets copies of the
    // source and of the history it plans onto; when it is done, its reading is handed to the
    // dialog on the event thread, unless the dialog has been closed by then: the watcher goes
    // with it, and the reading with the worker.
    void Read(DateOrder order)
    {
        ClearButtons();
        setProperty("reading", true);
        m_behind->setText(QString::fromStdString(HistoryBehindText(m_state.history, LocalToday())));
        Show(m_source.reading, {}, {});
        Finish(Close(QStringLiteral("Cancel")));
        m_plannedOnto = m_state.history;
        auto* watcher = new QFutureWatcher<Reading>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, order] {
            Reading reading = watcher->future().takeResult();
            watcher->deleteLater();
            // Planned onto a history that has changed since: plan again.
            if (m_state.history != *m_plannedOnto) {
                if (reading.bytes)
                    m_source.bytes = std::move(reading.bytes);
                Read(order);
                return;
            }
            Plan(std::move(reading));
        });
        watcher->setFuture(QtConcurrent::run(
            &ResultsReaders(), [source = m_source, ours = m_state.history, order] {
                return ReadAndPlan(source, ours, order);
            }));
    }

    void Plan(Reading reading)
    {
        ClearButtons();
        setProperty("reading", false);
        if (reading.bytes)
            m_source.bytes = std::move(reading.bytes);
        const QString& name = m_source.name;
        if (!reading.readProblem.isEmpty()) {
            // Not a question of what the file holds: it could not be opened or read at all.
            Show(QStringLiteral("%1 cannot be merged: it could not be read.").arg(name), {},
                reading.readProblem);
            Finish(Close(QStringLiteral("OK")));
            return;
        }
        if (reading.holdsNoTable && m_noTable) {
            // The dialog goes (once control is back in the event loop); the warning comes
            // instead.
            const std::function<void()> tell = m_noTable;
            reject();
            tell();
            return;
        }
        // The plan that "Replace ours" applies is of the results the dialog shows.
        const ResultsFile& results = reading.results;
        ResultsFilePlan& read = reading.merge;
        const MergePlan& plan = read.plan;
        MergePlan fresh = std::move(reading.fresh);
        const QString& notes = reading.notes;
        AddOrderButtons(results.read);
        switch (plan.refusal) {
        case MergeRefusal::BadLines:
            Show(results.read.dateOrder == DateOrderReading::Open
                    ? QStringLiteral("%1 cannot be merged until you choose how to read its dates.")
                          .arg(name)
                    : QStringLiteral("%1 cannot be merged: %2.").arg(name, m_source.unreadable),
                notes, read.problem);
            Finish(Close(QStringLiteral("OK")));
            return;
        case MergeRefusal::NotJoining: {
            // In short; the missing dates are for the companion's --list-missing.
            const QString text = QStringLiteral(
                "%1 does not join the history: it ends with %2, the file holds %3 .. %4, and the "
                "schedule held %5 between them. Open a file that reaches back to draw %6, or "
                "start a new history from the file's draws.")
                                     .arg(name, DrawAndDate(plan.newestOurs),
                                         DrawAndDate(plan.oldestInFile),
                                         DrawAndDate(plan.newestInFile),
                                         Count(plan.oldestInFile - plan.newestOurs - 1),
                                         QString::number(plan.newestOurs + 1));
            Show(text + NewHistoryText(fresh, true), notes, {});
            OfferNewHistory(std::move(fresh));
            Finish(Close(QStringLiteral("OK")));
            return;
        }
        case MergeRefusal::Limit:
        case MergeRefusal::Gap:
        case MergeRefusal::TooFew:
            Show(QStringLiteral("%1 cannot be merged: %2.")
                        .arg(name, QString::fromStdString(MergeRefusalText(plan)))
                    + NewHistoryText(fresh),
                notes,
                plan.refusal == MergeRefusal::Gap
                    ? QStringLiteral("Missing draws:\n") + MissingList(plan)
                    : QString());
            OfferNewHistory(std::move(fresh));
            Finish(Close(QStringLiteral("OK")));
            return;
        case MergeRefusal::Conflicts: {
            MergePlan replacing = std::move(reading.replacing);
            Show(QStringLiteral("%1: %2. With \"Replace ours\" the file's numbers are taken: "
                                "%3. \"Cancel\" keeps ours and changes nothing.")
                        .arg(name, QString::fromStdString(MergeRefusalText(plan)),
                            QString::fromStdString(MergeSummary(replacing, true)))
                    + NewHistoryText(fresh),
                notes, ConflictList(plan));
            Offer(QStringLiteral("&Replace ours"), std::move(replacing), Press::OnlyByClick);
            OfferNewHistory(std::move(fresh));
            // Enter keeps ours.
            Finish(Close(QStringLiteral("Cancel")));
            return;
        }
        case MergeRefusal::None:
            break;
        }
        const QString summary = QString::fromStdString(MergeSummary(plan, plan.merged.has_value()));
        Show(QStringLiteral("%1: %2.").arg(name, summary) + NewHistoryText(fresh), notes, {});
        if (!plan.merged) {
            OfferNewHistory(std::move(fresh));
            Finish(Close(QStringLiteral("OK"))); // nothing new: there is nothing to cancel
            return;
        }
        // New draws alone: nothing of ours changes, so Enter merges.
        QPushButton* merge = Offer(QStringLiteral("Merge"), std::move(read.plan), Press::ByEnter);
        OfferNewHistory(std::move(fresh));
        Close(QStringLiteral("Cancel"));
        Finish(merge);
    }

    static QString DrawAndDate(int scheduleIndex)
    {
        return QString::fromStdString(DrawNumberAndDate(scheduleIndex));
    }

    static QString Count(int draws)
    {
        return QString::fromStdString(WithThousands(draws))
            + (draws == 1 ? QStringLiteral(" draw") : QStringLiteral(" draws"));
    }

    // What a new history from the file would be; else, with `sayWhyNot`, why there can be none.
    QString NewHistoryText(const MergePlan& fresh, bool sayWhyNot = false) const
    {
        if (fresh.merged) {
            const DrawHistory& ours = m_state.history;
            return QStringLiteral(" With \"Start a New History from These Draws\" %1; the current "
                                  "history of %2 (%3 .. %4) is kept as a version, and Ctrl+Z in "
                                  "the main window brings it back.")
                .arg(QString::fromStdString(MergeSummary(fresh, true)), Count(ours.totalDraws()),
                    DrawAndDate(ours.firstIndex()),
                    DrawAndDate(ours.ScheduleIndex(ours.totalDraws() - 1)));
        }
        if (!sayWhyNot || fresh.refusal == MergeRefusal::None)
            return {};
        return QStringLiteral(" A new history cannot be started from it: %1.")
            .arg(QString::fromStdString(MergeRefusalText(fresh)));
    }

    // Where the results leave open whether 3/1/1997 is March 1 or January 3, the other way to
    // read them, or both ways where neither is taken.
    void AddOrderButtons(const ResultsReadResult& read)
    {
        if (!read.orderOpen)
            return;
        const bool open = read.dateOrder == DateOrderReading::Open;
        if (open || !read.dayFirst)
            AddOrderButton(dayFirstCaption, DateOrder::DayFirst);
        if (open || read.dayFirst)
            AddOrderButton(monthFirstCaption, DateOrder::MonthFirst);
    }

    void AddOrderButton(const QString& caption, DateOrder order)
    {
        QPushButton* button = m_buttons->addButton(caption, QDialogButtonBox::ActionRole);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, order] { Read(order); });
    }

    void Show(const QString& text, const QString& notes, const QString& list)
    {
        m_text->setText(text);
        m_notes->setText(notes);
        m_notes->setVisible(!notes.isEmpty());
        m_list->setPlainText(list);
        m_list->setVisible(!list.isEmpty());
    }

    // Takes every button away, the one being clicked included, which goes once its click is
    // over.
    void ClearButtons()
    {
        for (QAbstractButton* button : m_buttons->buttons()) {
            m_buttons->removeButton(button);
            button->deleteLater();
        }
    }

    // A button that closes the dialog and changes nothing.
    QPushButton* Close(const QString& caption)
    {
        const bool cancel = caption == QLatin1String("Cancel");
        return m_buttons->addButton(
            caption, cancel ? QDialogButtonBox::RejectRole : QDialogButtonBox::AcceptRole);
    }

    // A button that applies `plan`; nothing when the plan changes nothing.
    QPushButton* Offer(const QString& caption, MergePlan plan, Press press)
    {
        if (!plan.merged)
            return nullptr;
        const bool newHistory = plan.newHistory;
        (newHistory ? m_newHistory : m_plan) = std::move(plan);
        QPushButton* apply = m_buttons->addButton(caption, QDialogButtonBox::ApplyRole);
        if (press == Press::OnlyByClick) {
            apply->setAutoDefault(false);
            apply->setDefault(false);
        }
        connect(apply, &QPushButton::clicked, this, [this, newHistory] { Apply(newHistory); });
        return apply;
    }

    void OfferNewHistory(MergePlan fresh)
    {
        Offer(QStringLiteral("Start a &New History from These Draws"), std::move(fresh),
            Press::OnlyByClick);
    }

    // `highlighted` becomes the default button and takes the focus, so that Enter presses it
    // whichever way the dialog came to show it; then the dialog is sized to its texts.
    void Finish(QPushButton* highlighted)
    {
        highlighted->setDefault(true);
        highlighted->setFocus(Qt::OtherFocusReason);
        Fit();
    }

    // Writes the merged history (or the new one) where the session's saves go and makes it the
    // session's history; the dialog then says what became of it.
    void Apply(bool newHistory)
    {
        MergePlan& plan = newHistory ? m_newHistory : m_plan;
        // "Replace ours" and a new history drop draws the user may have entered by hand, so the
        // file as it was is kept, as history merge keeps it.
        const Outcome save = SaveSessionHistory(m_state, *plan.merged, MergeChange(plan));
        // The plans are spent; the dialog now only says what happened and can be closed.
        ClearButtons();
        const QString merged = QStringLiteral("%1: %2.").arg(
            m_source.name, QString::fromStdString(MergeSummary(plan, false)));
        Show(MergeSaveMessage(save, merged), {}, {});
        if (save.written())
            m_state.history = std::move(*plan.merged);
        m_plan = {};
        m_newHistory = {};
        m_behind->setText(QString::fromStdString(HistoryBehindText(m_state.history, LocalToday())));
        Finish(Close(QStringLiteral("OK")));
    }

    // Sized to its text, as the help dialogs are: wide enough for the caption and the buttons,
    // wider for a long line of the list (up to half as wide again), and as high as the texts
    // wrapped at that width. A list of more lines than fit scrolls.
    void Fit()
    {
        const QFontMetrics metrics(font());
        QFont captionFont = font();
        captionFont.setBold(true);
        // The window manager's title bar holds the caption beside its icon and buttons, about
        // as wide as six lines are high.
        const int caption
            = QFontMetrics(captionFont).horizontalAdvance(windowTitle()) + 6 * metrics.height();
        const int reading = DialogUnitsToPixels(260, 0, font()).width();
        int width = std::max({ reading, caption, layout()->totalMinimumSize().width() });
        if (m_list->isVisibleTo(this)) {
            const QMargins outside = layout()->contentsMargins();
            // Between the list's edges and its text: the frame and the document's margin.
            const int inside = 2 * m_list->frameWidth()
                + 2 * static_cast<int>(std::ceil(m_list->document()->documentMargin()));
            const QStringList lines = m_list->toPlainText().split(QLatin1Char('\n'));
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            width = std::max(width,
                std::min(widest + inside + outside.left() + outside.right() + 1, reading * 3 / 2));
            // The lines as the list wraps them at its width, as far as the list shows them.
            const int shown = listLinesShown * metrics.lineSpacing();
            const int textWidth = width - outside.left() - outside.right() - inside;
            int height = 0;
            for (const QString& line : lines) {
                height += metrics
                              .boundingRect(QRect(0, 0, textWidth, shown), Qt::TextWordWrap,
                                  line.isEmpty() ? QStringLiteral(" ") : line)
                              .height();
                if (height > shown)
                    break;
            }
            // Half a line more than the text needs, so that the lines are never cut by a pixel
            // of rounding, which would bring a scroll bar.
            m_list->setFixedHeight(std::min(height, shown) + inside + metrics.height() / 2);
        }
        layout()->invalidate();
        setFixedSize(width, layout()->totalHeightForWidth(width));
    }

    SessionData& m_state;
    ResultsSource m_source;
    std::function<void()> m_noTable;
    std::optional<DrawHistory> m_plannedOnto; // the history the worker plans onto
    QLabel* m_text;
    QLabel* m_behind;
    QLabel* m_notes;
    QPlainTextEdit* m_list;
    QDialogButtonBox* m_buttons;
    MergePlan m_plan;
    MergePlan m_newHistory;
};

class DropFilter final : public QObject {
public:
    explicit DropFilter(CommandWindow& window)
        : QObject(&window)
        , m_window(window)
    { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched != &m_window
            || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
            return QObject::eventFilter(watched, event);
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedFile(drop->mimeData());
        if (!TakesResults(m_window) || path.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (type == QEvent::Drop)
            OfferMerge(m_window, path);
        return true;
    }

private:
    CommandWindow& m_window;
};

void Warn(CommandWindow& window, const QString& text)
{
    window.shell().dialogs().ShowWarning(window, QStringLiteral("Merge Pasted Results"), text);
}

void PasteResults(CommandWindow& window)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    const QString html = mime != nullptr && mime->hasHtml() ? mime->html() : QString();
    const QString text = mime != nullptr && mime->hasText() ? mime->text() : QString();
    if (html.trimmed().isEmpty() && text.trimmed().isEmpty()) {
        Warn(window,
            QStringLiteral("The clipboard holds no text to merge. Copy a table of draws from a "
                           "results page or a spreadsheet, then press Ctrl+V here."));
        return;
    }
    if (html.size() > maxClipboardCharacters || text.size() > maxClipboardCharacters) {
        Warn(window,
            QStringLiteral("The clipboard holds more than %1 MiB of text, far more than any table "
                           "of draws.")
                .arg(maxClipboardCharacters / (1024 * 1024)));
        return;
    }
    ResultsSource source;
    source.clipboard = true;
    source.caption = QStringLiteral("Merge Pasted Results");
    source.name = clipboardName;
    source.reading = QStringLiteral("Reading the clipboard…");
    source.unreadable = QStringLiteral("it is not a table of draws this program can read");
    source.html = html;
    source.text = text;
    auto* dialog = new MergeDialog(window, std::move(source), [&window] {
        Warn(window,
            QStringLiteral("The clipboard holds no table of draws. Copy a table of draws from a "
                           "results page or a spreadsheet, then press Ctrl+V here."));
    });
    dialog->open();
}

void ChooseResultsFile(CommandWindow& window)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    auto* dialog = new QFileDialog(&window, QStringLiteral("Open Results File"), folder,
        QStringLiteral("Results files (*.csv *.txt *.tsv *.xlsx *.ods *.xls *.html *.htm *.json);;"
                       "All files (*)"));
    dialog->setObjectName(QStringLiteral("openResultsDialog"));
    // Qt's own dialog looks and works the same under every desktop, and in the tests.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, &window, [&window](const QString& path) {
        if (TakesResults(window))
            OfferMerge(window, path);
    });
    dialog->open();
}

} // namespace

QThreadPool& ResultsReaders()
{
    static QThreadPool* const pool = new QThreadPool(QCoreApplication::instance());
    return *pool;
}

void AcceptResultsFiles(CommandWindow& mainWindow)
{
    mainWindow.setAcceptDrops(true);
    mainWindow.installEventFilter(new DropFilter(mainWindow));
    mainWindow.keyboard().SetResultsKeys([&mainWindow] { return TakesResults(mainWindow); },
        [&mainWindow] { PasteResults(mainWindow); },
        [&mainWindow] { ChooseResultsFile(mainWindow); });
}

void OfferMerge(CommandWindow& mainWindow, const QString& path)
{
    // Read once: a file read again for another order of its dates must be the file the dialog
    // showed.
    ResultsSource source;
    source.caption = QStringLiteral("Merge Results File");
    source.name = QFileInfo(path).fileName();
    source.reading = QStringLiteral("Reading %1…").arg(source.name);
    source.unreadable = QStringLiteral("it is not a results file this program can read");
    source.path = path;
    auto* dialog = new MergeDialog(mainWindow, std::move(source));
    dialog->open();
}

void OfferMergeOfBytes(
    CommandWindow& mainWindow, const QString& caption, const QString& name, const QByteArray& bytes)
{
    ResultsSource source;
    source.caption = caption;
    source.name = name;
    source.reading = QStringLiteral("Reading %1…").arg(name);
    source.unreadable = QStringLiteral("it is not a results page this program can read");
    source.bytes = bytes;
    auto* dialog = new MergeDialog(mainWindow, std::move(source));
    dialog->open();
}
