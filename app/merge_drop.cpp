#include "merge_drop.h"

#include "canvas_window.h"
#include "app_state.h"
#include "draw_calendar.h"
#include "results_file.h"
#include "session_save.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {

// The one local file a drag carries, or an empty string.
QString DroppedFile(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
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

// Writes `merged` where the session's saves go and makes it the session's history. Returns why
// not, with nothing changed; or, when the merge went through but its file could not be made sure
// of, says so in `warning`.
QString ApplyMerge(AppState& state, DrawHistory merged, QString& warning)
{
    // "Replace ours" overwrites draws the user may have entered by hand, so the file as it was
    // is kept, as history merge keeps it.
    const SessionSave save = SaveSessionHistoryKeepingBackup(state, merged);
    if (!save.refusal.isEmpty())
        return save.refusal;
    // The store's message says what became of the file and its backup.
    if (!save.writeProblem.isEmpty())
        return QStringLiteral("The merge could not be saved: %1.").arg(save.writeProblem);
    state.history = std::move(merged);
    if (!save.unsynced.isEmpty())
        warning = QStringLiteral(
            "The merge is saved, though not yet for certain: %1. A power cut now could undo it.")
                      .arg(save.unsynced);
    return {};
}

class MergeDialog final : public QDialog {
public:
    MergeDialog(CanvasWindow& window, const QString& path)
        : QDialog(&window)
        , m_state(window.state())
        , m_text(new QLabel(this))
        , m_list(new QPlainTextEdit(this))
        , m_buttons(new QDialogButtonBox(QDialogButtonBox::Cancel, this))
    {
        setObjectName(QStringLiteral("mergeDialog"));
        setWindowTitle(QStringLiteral("Merge Results File"));
        setAttribute(Qt::WA_DeleteOnClose);
        m_text->setWordWrap(true);
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_list->setReadOnly(true);
        m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_text);
        layout->addWidget(m_list);
        layout->addWidget(m_buttons);
        connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        Plan(path);
    }

private:
    void Plan(const QString& path)
    {
        const QString name = QFileInfo(path).fileName();
        // Read once: the plan that "Replace ours" applies must be of the file the dialog shows.
        QByteArray bytes;
        ResultsFile results;
        ResultsFilePlan read;
        if (QString problem = ReadResultsFile(path, bytes); !problem.isEmpty()) {
            read.plan.refusal = MergeRefusal::BadLines;
            read.problem = std::move(problem);
        } else {
            results = ReadResultsOfBytes(path, bytes, {});
            read = PlanMergeOfFile(m_state.history, results, false);
        }
        const MergePlan& plan = read.plan;
        switch (plan.refusal) {
        case MergeRefusal::BadLines:
            Show(QStringLiteral("%1 cannot be merged: it is not a results file this program can "
                                "read.")
                     .arg(name),
                read.problem);
            return;
        case MergeRefusal::Limit:
        case MergeRefusal::Gap:
            Show(QStringLiteral("%1 cannot be merged: %2.")
                     .arg(name, QString::fromStdString(MergeRefusalText(plan))),
                plan.refusal == MergeRefusal::Gap
                    ? QStringLiteral("Missing draws:\n") + MissingList(plan)
                    : QString());
            return;
        case MergeRefusal::Conflicts: {
            MergePlan replacing = PlanMergeOfFile(m_state.history, results, true).plan;
            Show(QStringLiteral("%1: %2. With \"Replace ours\" the file's numbers are taken: "
                                "%3.")
                     .arg(name, QString::fromStdString(MergeRefusalText(plan)),
                         QString::fromStdString(MergeSummary(replacing, true))),
                ConflictList(plan));
            Offer(QStringLiteral("Replace ours"), std::move(replacing));
            return;
        }
        case MergeRefusal::None:
            break;
        }
        const QString summary = QString::fromStdString(MergeSummary(plan, plan.merged.has_value()));
        Show(QStringLiteral("%1: %2.").arg(name, summary), {});
        if (plan.merged)
            Offer(QStringLiteral("Merge"), std::move(read.plan));
    }

    void Show(const QString& text, const QString& list)
    {
        m_text->setText(text);
        m_list->setPlainText(list);
        m_list->setVisible(!list.isEmpty());
    }

    void Offer(const QString& caption, MergePlan plan)
    {
        m_plan = std::move(plan);
        QPushButton* apply = m_buttons->addButton(caption, QDialogButtonBox::AcceptRole);
        apply->setDefault(true);
        connect(apply, &QPushButton::clicked, this, [this, apply] {
            QString warning;
            const QString refused = ApplyMerge(m_state, std::move(*m_plan.merged), warning);
            if (refused.isEmpty() && warning.isEmpty()) {
                accept();
                return;
            }
            // The plan is spent; the dialog now only says why, or what to beware of, and can be
            // closed.
            m_buttons->removeButton(apply);
            apply->deleteLater();
            Show(refused.isEmpty() ? warning : refused, {});
        });
    }

    AppState& m_state;
    QLabel* m_text;
    QPlainTextEdit* m_list;
    QDialogButtonBox* m_buttons;
    MergePlan m_plan;
};

class DropFilter final : public QObject {
public:
    explicit DropFilter(CanvasWindow& window)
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
        if (m_window.state().viewState != viewMain || path.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (type == QEvent::Drop)
            OfferMerge(m_window, path);
        return true;
    }

private:
    CanvasWindow& m_window;
};

} // namespace

void AcceptResultsFiles(CanvasWindow& mainWindow)
{
    mainWindow.setAcceptDrops(true);
    mainWindow.installEventFilter(new DropFilter(mainWindow));
}

void OfferMerge(CanvasWindow& mainWindow, const QString& path)
{
    auto* dialog = new MergeDialog(mainWindow, path);
    dialog->open();
}
