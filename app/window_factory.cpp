#include "window_factory.h"

#include "chart_date_window.h"
#include "command_ids.h"
#include "conjunction_window.h"
#include "entry_date_window.h"
#include "entry_window.h"
#include "frequency_chart_window.h"
#include "frequency_window.h"
#include "graph_date_window.h"
#include "main_window.h"
#include "overdue_window.h"
#include "patterns_window.h"
#include "random_window.h"
#include "regression_window.h"
#include "shell.h"
#include "skip_table_window.h"
#include "trend_graph_window.h"
#include "view_table.h"

namespace {

// The window of a first-level view; the other views' windows are made elsewhere (the main
// window at start, a second-level window by its date window).
template <typename Window, std::int16_t viewState>
CommandWindow* MakeFirstLevel([[maybe_unused]] Shell& shell, [[maybe_unused]] MainWindow& parent)
{
    if constexpr (IsFirstLevelView(viewState))
        return new Window(shell, &parent);
    else
        return nullptr;
}

} // namespace

CommandWindow* CreateFirstLevelWindow(std::uint16_t buttonId, Shell& shell, MainWindow& parent)
{
#define TG_VIEW(NAME, BUTTON, VIEW_STATE, WINDOW, ON_MAIN, MENU, FIRST, JSON, CSV, PICK, OPTIONS)  \
    if (IsFirstLevelView(VIEW_STATE) && buttonId == (BUTTON))                                      \
        return MakeFirstLevel<WINDOW, VIEW_STATE>(shell, parent);
    TG_VIEWS(TG_VIEW)
#undef TG_VIEW
    return nullptr;
}
