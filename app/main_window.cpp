#include "main_window.h"

#include "app_state.h"
#include "command_desk.h"
#include "command_ids.h"
#include "history_undo.h"
#include "main_menu.h"
#include "results_sources.h"
#include "web_update.h"
#include "view_rows.h"

#include <QApplication>
#include <QCloseEvent>

#include <array>
#include <cstddef>

namespace {

// The buttons of the views' rows, the left column from the top and then the right one, each
// at its place: the left column steps 20 pixels right per row and the right column 20 pixels
// left, so the two lean towards each other; "Exit Program" stands between their top rows.
constexpr auto mainButtons = [] {
    std::array<ButtonLayout, mainButtonCount + 1> buttons {};
    std::size_t count = 0;
    for (const ViewRow* row : MainButtonRows()) {
        const int x
            = row->onMain.column == 0 ? 10 + 20 * row->onMain.row : 399 - 20 * row->onMain.row;
        buttons[count++]
            = { row->button, row->onMain.caption.data(), x, 260 + 35 * row->onMain.row, 229, 35 };
    }
    buttons[count] = { idExitProgram, "Exit Program", 259, 260, 120, 70 };
    return buttons;
}();

constexpr WindowLayout mainWindowLayout { viewMain, "Tallgrass Lottery Analyzer", mainButtons };

constexpr Qt::WindowFlags mainWindowFlags = Qt::Window | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
    | Qt::WindowCloseButtonHint;

} // namespace

MainWindow::MainWindow(CommandDesk& shell)
    : CommandWindow(shell, mainWindowLayout, nullptr, mainWindowFlags)
    , m_logoBitmap(QStringLiteral(":/logo.bmp"))
{
    shell.SetMainWindow(this);
    AcceptResultsFiles(*this);
    AcceptUndo(*this);
    AcceptWebUpdate(*this);
    AcceptMainMenu(*this);
}

void MainWindow::HandedCommand(std::uint16_t id)
{
    DoMainMenuItem(*this, id);
}

void MainWindow::MenuItemsChanged()
{
    RefreshHistoryMenu(*this);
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
