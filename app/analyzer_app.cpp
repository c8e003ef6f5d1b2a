#include "analyzer_app.h"

#include "app_state.h"
#include "command_table.h"
#include "dialogs.h"
#include "history_store.h"
#include "main_window.h"
#include "window_factory.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

const QString programTitle = QStringLiteral("Tallgrass Lottery Analyzer");

// For the start-up benchmark only: with TALLGRASS_EXIT_AFTER_FIRST_PAINT=1 in the environment,
// the program prints "main window painted" and quits as soon as the main window's first paint
// is done, so that the benchmark can time the start of the real program.
class ExitAfterFirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Queued, so that it runs once this paint has been drawn and shown.
            QTimer::singleShot(0, [] {
                std::puts("main window painted");
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

} // namespace

AnalyzerApp::AnalyzerApp(int& argc, char** argv)
    : m_application(argc, argv)
{
    QApplication::setApplicationName(QStringLiteral("TG"));
    // No application display name: Qt would append it to every caption the window manager
    // shows, and each window's caption is its own title alone.
    QApplication::setWindowIcon(ApplicationIcon());
    // Ties the windows to the installed tallgrass.desktop, for the desktop's icon and name.
    QApplication::setDesktopFileName(QStringLiteral("tallgrass"));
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
    ExitAfterFirstPaint exitAfterFirstPaint;
    if (qEnvironmentVariableIntValue("TALLGRASS_EXIT_AFTER_FIRST_PAINT") == 1)
        main.canvasWidget().installEventFilter(&exitAfterFirstPaint);
    main.show();
    if (!start.problem.isEmpty())
        QMessageBox::warning(&main, programTitle, start.problem);
    return QApplication::exec();
}
