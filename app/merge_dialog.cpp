#include "merge_dialog.h"

#include "app_state.h"
#include "command_desk.h"
#include "command_window.h"
#include "dialog_size.h"
#include "merge_messages.h"
#include "store_messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <utility>

namespace {

// The lines of a list the dialog shows at once; a longer list scrolls.
constexpr int listLinesShown = 12;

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
        , m_shell(window.shell())
        , m_state(window.state())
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
        // The size is worked out in FitDialogToText, as for the help dialogs: a top-level layout
        // would size the dialog from the labels' one-line minimum heights and cut their wrapped
        // text off.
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
        m_behind->setText(
            QString::fromStdString(HistoryBehindText(m_state.history(), LocalToday())));
        Show(m_source.reading, {}, {});
        Finish(Close(QStringLiteral("Cancel")));
        m_plannedOnto = m_state.history();
        auto* watcher = new QFutureWatcher<ResultsReading>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, order] {
            ResultsReading reading = watcher->future().takeResult();
            watcher->deleteLater();
            // Planned onto a history that has changed since: plan again.
            if (m_state.history() != *m_plannedOnto) {
                if (reading.bytes)
                    m_source.bytes = std::move(reading.bytes);
                Read(order);
                return;
            }
            Plan(std::move(reading));
        });
        watcher->setFuture(QtConcurrent::run(
            &ResultsReaders(), [source = m_source, ours = m_state.history(), order] {
                return ReadAndPlan(source, ours, order, DialogDateOrderWords());
            }));
    }

    void Plan(ResultsReading reading)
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
            Show(NotJoiningText(name, plan) + NewHistoryText(fresh, m_state.history(), true), notes,
                {});
            OfferNewHistory(std::move(fresh));
            Finish(Close(QStringLiteral("OK")));
            return;
        }
        case MergeRefusal::Limit:
        case MergeRefusal::Gap:
        case MergeRefusal::TooFew:
            Show(QStringLiteral("%1 cannot be merged: %2.")
                        .arg(name, QString::fromStdString(MergeRefusalText(plan)))
                    + NewHistoryText(fresh, m_state.history()),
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
                    + NewHistoryText(fresh, m_state.history()),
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
        Show(
            QStringLiteral("%1: %2.").arg(name, summary) + NewHistoryText(fresh, m_state.history()),
            notes, {});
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
        FitDialogToText(*this, *m_list, listLinesShown);
    }

    // Writes the merged history (or the new one) where the session's saves go and makes it the
    // session's history; the dialog then says what became of it.
    void Apply(bool newHistory)
    {
        MergePlan& plan = newHistory ? m_newHistory : m_plan;
        // "Replace ours" and a new history drop draws the user may have entered by hand, so the
        // file as it was is kept, as history merge keeps it.
        const Outcome save = m_shell.CommitHistory(*plan.merged, MergeChange(plan));
        // The plans are spent; the dialog now only says what happened and can be closed.
        ClearButtons();
        const QString merged = QStringLiteral("%1: %2.").arg(
            m_source.name, QString::fromStdString(MergeSummary(plan, false)));
        Show(MergeSaveMessage(save, merged), {}, {});
        m_plan = {};
        m_newHistory = {};
        m_behind->setText(
            QString::fromStdString(HistoryBehindText(m_state.history(), LocalToday())));
        Finish(Close(QStringLiteral("OK")));
    }

    CommandDesk& m_shell;
    const AppState& m_state;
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

} // namespace

void OpenMergeDialog(CommandWindow& window, ResultsSource source, std::function<void()> noTable)
{
    auto* dialog = new MergeDialog(window, std::move(source), std::move(noTable));
    dialog->open();
}
