/*
 * Lets the user take back the last change of the history. AcceptUndo only registers two callbacks
 * with the window's keyboard, one that says whether undo is taken now and one that starts it, and
 * both Ctrl+Z and the menu item run through them. Undo looks up the version to put back and either
 * warns or hands it to an UndoDialog, which holds it while the user decides. Nothing is saved
 * until Apply commits that version through the shell.
 */
#include "history_undo.h"

#include "app_state.h"
#include "command_desk.h"
#include "command_window.h"
#include "dialog_size.h"
#include "dialogs.h"
#include "history_versions.h"
#include "keyboard.h"
#include "shell_dialogs.h"
#include "store_messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

const QString undoCaption = QStringLiteral("Undo");

class UndoDialog final : public QDialog {
public:
    UndoDialog(CommandWindow& window, VersionToPutBack target)
        : QDialog(&window,
            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
        , m_window(window)
        , m_target(std::move(target))
    {
        setObjectName(QStringLiteral("undoDialog"));
        setWindowTitle(undoCaption);
        // Closing or cancelling also deletes the dialog, so the name lookup in Undo finds it only
        // while a question is pending.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* question = new QLabel(UndoQuestion(m_target.version, QDate::currentDate()), this);
        question->setObjectName(QStringLiteral("undoQuestion"));
        QFont bold = question->font();
        bold.setBold(true);
        question->setFont(bold);
        auto* details = new QLabel(UndoDetails(m_target.history), this);
        // Selectable by mouse alone gives a label click focus but no place in the tab order, so
        // Tab moves between the two buttons.
        for (QLabel* label : { question, details }) {
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* undo = buttons->addButton(undoCaption, QDialogButtonBox::AcceptRole);
        QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
        cancel->setText(QStringLiteral("Cancel"));
        // The undo replaces the history: Enter must change nothing.
        undo->setDefault(false);
        cancel->setDefault(true);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The button's own click is connected; nothing listens to the box's accepted signal, so
        // the role alone would not start the undo.
        connect(undo, &QPushButton::clicked, this, [this] { Apply(); });

        auto* layout = new QVBoxLayout(this);
        // Sized below from the wrapped texts: a top-level layout would size the dialog from the
        // labels' one-line minimum heights and cut their wrapped text off.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->addWidget(question);
        layout->addWidget(details);
        layout->addStretch(1);
        layout->addWidget(buttons);
        setFixedSize(WrappedDialogSize(*this, 260));
        cancel->setFocus();
    }

private:
    // Runs at most once for a dialog, since it moves the history out of m_target. The dialog
    // closes whether or not the save succeeded, so another try starts again from Undo.
    void Apply()
    {
        const Outcome save
            = m_window.shell().CommitHistory(std::move(m_target.history), UndoChange());
        // An empty message means there is nothing to tell the user.
        const QString message = UndoSaveMessage(save);
        // close() sets off the deletion of this dialog, so the window and the message are held in
        // locals and no member is read after it.
        CommandWindow& window = m_window;
        close();
        if (!message.isEmpty())
            window.shell().dialogs().ShowWarning(window, undoCaption, message);
    }

    CommandWindow& m_window;
    VersionToPutBack m_target;
};

void Undo(CommandWindow& window)
{
    // By its name: UndoDialog has no meta-object of its own, so findChild<UndoDialog*> would take
    // any dialog of the window (a merge dialog left open, say) for it.
    if (window.findChild<QDialog*>(QStringLiteral("undoDialog")) != nullptr)
        return;
    const HistorySession& session = window.state().session;
    Dialogs& dialogs = window.shell().dialogs();
    if (!session.file.saveRefusal.empty()) {
        dialogs.ShowWarning(window, undoCaption, QString::fromStdString(session.file.saveRefusal));
        return;
    }
    // Stays empty when the history has no file, which then gives the same warning as a file with
    // no version to go back to.
    std::optional<VersionToPutBack> target;
    if (!session.file.path.empty())
        target = VersionToUndo(QString::fromStdString(session.file.path), session.history());
    if (!target) {
        dialogs.ShowWarning(window, undoCaption, NothingToUndoMessage());
        return;
    }
    (new UndoDialog(window, std::move(*target)))->open();
}

} // namespace

// The first callback is asked at each key press or menu choice, so it follows the view as it is
// then, not as it was at registration.
void AcceptUndo(CommandWindow& mainWindow)
{
    mainWindow.keyboard().SetUndoKey(
        [&mainWindow] { return mainWindow.state().viewState == viewMain; },
        [&mainWindow] { Undo(mainWindow); });
}
