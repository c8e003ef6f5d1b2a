#include "analysis_window.h"

#include "command_ids.h"

AnalysisWindow::AnalysisWindow(
    CommandDesk& shell, const WindowLayout& layout, QWidget* parent, Level level)
    : CommandWindow(
        shell, layout, parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_level(level)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The windows it covers take no input while it is open, and hand it the keyboard when
    // activated.
    setWindowModality(Qt::WindowModal);
}

std::uint16_t AnalysisWindow::CloseRequestCommand() const
{
    return m_level == Level::First ? idExit : idExitToDate;
}
