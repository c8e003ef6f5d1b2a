/*
 * Carries out the main window's History and Answers items and keeps the History popup current.
 * AcceptMainMenu hooks the popup's opening to RefreshHistoryMenu, which rewrites the status and
 * undo items from the session. DoMainMenuItem passes the items that have a key to the window's
 * keyboard, so key and item obey the same conditions, runs the export itself, and takes other ids
 * for answer windows.
 */
#include "main_menu.h"

#include "app_state.h"
#include "command_desk.h"
#include "command_ids.h"
#include "command_window.h"
#include "export_file.h"
#include "history_csv.h"
#include "history_status.h"
#include "history_versions.h"
#include "keyboard.h"

#include <QAction>
#include <QMenu>

namespace {

// Qt shows what follows the tab as the shortcut but binds no key to it; the window's keyboard
// handles Ctrl+Z.
const QString undoText = QStringLiteral("&Undo\tCtrl+Z");

} // namespace

void AcceptMainMenu(CommandWindow& mainWindow)
{
    QAction* status = mainWindow.MenuAction(cmHistoryStatus);
    if (status == nullptr)
        return;
    // The popup is reached as the status action's parent; if that is not a menu, only the refresh
    // below takes place.
    if (QMenu* history = qobject_cast<QMenu*>(status->parent())) {
        history->insertSeparator(status);
        QObject::connect(history, &QMenu::aboutToShow, &mainWindow,
            [&mainWindow] { RefreshHistoryMenu(mainWindow); });
    }
    RefreshHistoryMenu(mainWindow);
}

void RefreshHistoryMenu(CommandWindow& mainWindow)
{
    const AppState& state = mainWindow.state();
    if (QAction* status = mainWindow.MenuAction(cmHistoryStatus)) {
        status->setText(QString::fromStdString(HistoryStatusText(state.history())));
        status->setEnabled(false);
    }
    QAction* undo = mainWindow.MenuAction(cmUndoLastChange);
    if (undo == nullptr)
        return;
    std::optional<VersionToPutBack> last;
    // The same view test as the undo key's, so the item is greyed where the key would be passed
    // over.
    if (state.viewState == viewMain && !state.session.file.path.empty())
        last = VersionToUndo(QString::fromStdString(state.session.file.path), state.history());
    // A change "5 draws merged" gives "Undo: 5 draws merged", with U still the shortcut letter.
    undo->setText(last ? QStringLiteral("&Undo: %1\tCtrl+Z").arg(last->version.change) : undoText);
    undo->setEnabled(last.has_value());
}

QWidget* OpenAnswerWindow(CommandWindow& mainWindow, std::uint16_t id)
{
    QWidget* window = mainWindow.shell().MakeAnswerWindow(id, mainWindow);
    if (window == nullptr)
        return nullptr;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QString ExportHistoryTo(const QString& path, const HistorySession& session)
{
    return WriteExportFile(path, FormatHistoryCsv(session.history()), session);
}

void DoMainMenuItem(CommandWindow& mainWindow, std::uint16_t id)
{
    switch (id) {
    case cmMergeResultsFile:
        mainWindow.keyboard().OpenResultsFile();
        return;
    case cmPasteResults:
        mainWindow.keyboard().PasteResults();
        return;
    case cmUndoLastChange:
        mainWindow.keyboard().UndoLastChange();
        return;
    case cmUpdateFromWeb:
        mainWindow.keyboard().UpdateFromWeb();
        return;
    case cmExportHistory:
        // Returns before a file is chosen. The callback reads the session when it runs, so the
        // export holds the history as it is at that moment.
        ChooseExportFile(mainWindow, QStringLiteral("Export the History"),
            QStringLiteral("tallgrass-history.csv"), QStringLiteral("CSV file (*.csv)"),
            QStringLiteral("csv"), QStringLiteral("exportHistoryDialog"),
            [&mainWindow](const QString& path) {
                if (const QString problem = ExportHistoryTo(path, mainWindow.state().session);
                    !problem.isEmpty())
                    mainWindow.shell().dialogs().ShowWarning(
                        mainWindow, QStringLiteral("Export the History"), problem);
            });
        return;
    // An id that the shell makes no window for comes back as null, and nothing happens.
    default:
        OpenAnswerWindow(mainWindow, id);
        return;
    }
}
