#include "main_menu.h"

#include "answer_windows.h"
#include "app_state.h"
#include "command_ids.h"
#include "command_window.h"
#include "export_file.h"
#include "history_csv.h"
#include "history_status.h"
#include "history_versions.h"
#include "keyboard.h"
#include "shell.h"
#include "update_from_web.h"
#include "wheel_windows.h"

#include <QAction>
#include <QMenu>

namespace {

const QString undoText = QStringLiteral("&Undo\tCtrl+Z");

} // namespace

void AcceptMainMenu(CommandWindow& mainWindow)
{
    QAction* status = mainWindow.MenuAction(cmHistoryStatus);
    if (status == nullptr)
        return;
    if (QMenu* history = qobject_cast<QMenu*>(status->parent())) {
        history->insertSeparator(status);
        QObject::connect(history, &QMenu::aboutToShow, &mainWindow,
            [&mainWindow] { RefreshHistoryMenu(mainWindow); });
    }
    if (QAction* update = mainWindow.MenuAction(cmUpdateFromWeb))
        update->setVisible(UpdateFromWebAvailable());
    RefreshHistoryMenu(mainWindow);
}

void RefreshHistoryMenu(CommandWindow& mainWindow)
{
    const AppState& state = mainWindow.state();
    if (QAction* status = mainWindow.MenuAction(cmHistoryStatus)) {
        status->setText(QString::fromStdString(HistoryStatusText(state.history)));
        status->setEnabled(false);
    }
    QAction* undo = mainWindow.MenuAction(cmUndoLastChange);
    if (undo == nullptr)
        return;
    std::optional<VersionToPutBack> last;
    if (state.viewState == viewMain && !state.historyPath.empty())
        last = VersionToUndo(QString::fromStdString(state.historyPath), state.history);
    undo->setText(last ? QStringLiteral("&Undo: %1\tCtrl+Z").arg(last->version.change) : undoText);
    undo->setEnabled(last.has_value());
}

AnswerWindow* OpenAnswerWindow(CommandWindow& mainWindow, std::uint16_t id)
{
    static constexpr const char* names[] = { "checkMyNumbers", "backtestTheCharts",
        "fairnessOfTheDraws", "pairsAndTriplets", "buildAWheel", "checkMyTickets" };
    if (id < cmFirstAnswer || id > cmLastAnswer)
        return nullptr;
    const QString name = QString::fromLatin1(names[id - cmFirstAnswer]);
    AnswerWindow* window = mainWindow.findChild<AnswerWindow*>(name, Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        Shell& shell = mainWindow.shell();
        switch (id) {
        case cmCheckMyNumbers:
            window = new CheckNumbersWindow(shell, &mainWindow);
            break;
        case cmBacktestCharts:
            window = new BacktestWindow(shell, &mainWindow);
            break;
        case cmFairnessOfDraws:
            window = new FairnessWindow(shell, &mainWindow);
            break;
        case cmPairsAndTriplets:
            window = new PairsWindow(shell, &mainWindow);
            break;
        case cmBuildWheel:
            window = new WheelWindow(shell, &mainWindow);
            break;
        default:
            window = new CheckTicketsWindow(shell, &mainWindow);
            break;
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QString ExportHistoryTo(const QString& path, const SessionData& session)
{
    return WriteExportFile(path, FormatHistoryCsv(session.history), session);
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
        if (UpdateFromWebAvailable())
            OpenUpdateFromWeb(mainWindow);
        return;
    case cmExportHistory: {
        const QString path = ChooseExportFile(mainWindow, QStringLiteral("Export the History"),
            QStringLiteral("tallgrass-history.csv"), QStringLiteral("CSV file (*.csv)"),
            QStringLiteral("csv"), QStringLiteral("exportHistoryDialog"));
        if (path.isEmpty())
            return;
        if (const QString problem = ExportHistoryTo(path, mainWindow.shell().session());
            !problem.isEmpty())
            mainWindow.shell().dialogs().ShowWarning(
                mainWindow, QStringLiteral("Export the History"), problem);
        return;
    }
    default:
        OpenAnswerWindow(mainWindow, id);
        return;
    }
}
