#include "analyzer_app.h"

#include "app_state.h"
#include "command_table.h"
#include "dialogs.h"
#include "history_store.h"
#include "main_window.h"
#include "window_factory.h"

#include <QMessageBox>

namespace {

const QString programTitle = QStringLiteral("Tallgrass Lottery Analyzer");

} // namespace

AnalyzerApp::AnalyzerApp(int& argc, char** argv)
    : m_application(argc, argv)
{
    QApplication::setApplicationName(QStringLiteral("TG"));
    QApplication::setApplicationDisplayName(programTitle);
    QApplication::setWindowIcon(ApplicationIcon());
}

int AnalyzerApp::Run()
{
    const QString path = DefaultHistoryPath();
    HistoryLock lock(path);
    if (lock.TryLock() == HistoryLock::Outcome::HeldByAnother) {
        QMessageBox::information(nullptr, programTitle,
            QStringLiteral("The Tallgrass Lottery Analyzer is already running.\n\n"
                           "Only one copy can keep the draw history at a time (%1).")
                .arg(path));
        return 1;
    }
    // Without the lock (a folder that cannot be written) the program still shows the history;
    // a save would then fail and say why.

    StartupHistory start = LoadStartupHistory(path);
    AppState state(std::move(start.history));
    state.historyPath = path.toStdString();
    state.historySaveRefusal = start.saveRefusal.toStdString();
    Shell shell(state, CreateFirstLevelWindow);
    MainWindow main(shell);
    main.show();
    if (!start.problem.isEmpty())
        QMessageBox::warning(&main, programTitle, start.problem);
    return QApplication::exec();
}
