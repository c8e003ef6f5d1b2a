#include "main_window.h"

#include "app_state.h"
#include "command_ids.h"
#include "history_undo.h"
#include "merge_drop.h"
#include "web_update.h"
#include "shell.h"

#include <QApplication>
#include <QCloseEvent>

namespace {

// The left column steps 20 pixels right per row and the right column 20 pixels left, so the two
// lean towards each other; "Exit Program" stands between their top rows.
constexpr ButtonLayout mainButtons[] = {
    { idFrequency, "Frequency Analyses", 10, 260, 229, 35 },
    { idRegression, "Regression Analyses", 30, 295, 229, 35 },
    { idConjunction, "Conjunction Analyses", 50, 330, 229, 35 },
    { idOverdue, "'OVERDUE' Chart", 70, 365, 229, 35 },
    { idFrequencyChart, "Frequency Chart", 90, 400, 229, 35 },
    { idPatterns, "Patterns", 399, 260, 229, 35 },
    { idSkipTable, "Skipping Habit Table", 379, 295, 229, 35 },
    { idArchives, "Archives and Trend Analyses", 359, 330, 229, 35 },
    { idEnterData, "Enter New or Change Old Data", 339, 365, 229, 35 },
    { idRandom, "Random Generator", 319, 400, 229, 35 },
    { idExitProgram, "Exit Program", 259, 260, 120, 70 },
};

constexpr WindowLayout mainWindowLayout { viewMain, "Tallgrass Lottery Analyzer", "menum",
    mainButtons };

constexpr Qt::WindowFlags mainWindowFlags = Qt::Window | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
    | Qt::WindowCloseButtonHint;

} // namespace

MainWindow::MainWindow(Shell& shell)
    : CommandWindow(shell, mainWindowLayout, nullptr, mainWindowFlags)
    , m_logoBitmap(QStringLiteral(":/logo.bmp"))
{
    shell.SetMainWindow(this);
    AcceptResultsFiles(*this);
    AcceptUndo(*this);
    AcceptWebUpdate(*this);
}

MainWindow::~MainWindow() = default;

void MainWindow::Paint(Canvas& canvas)
{
    BlitLogo(canvas, logoX, logoY, m_logoBitmap);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program in any state, with every window it owns.
    event->accept();
    QApplication::quit();
}
