#pragma once

#include "command_window.h"

// The common type of the thirteen analysis windows: a captioned window without close,
// minimize or maximize box, exactly covering the window that opened it.
class AnalysisWindow : public CommandWindow {
public:
    enum class Level { First, Second };

    AnalysisWindow(CommandDesk& shell, const WindowLayout& layout, QWidget* parent, Level level);

    Level level() const { return m_level; }

protected:
    std::uint16_t CloseRequestCommand() const override;

private:
    Level m_level;
};
