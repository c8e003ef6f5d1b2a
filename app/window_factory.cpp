#include "window_factory.h"

#include "chart_date_window.h"
#include "command_ids.h"
#include "conjunction_window.h"
#include "entry_date_window.h"
#include "frequency_window.h"
#include "graph_date_window.h"
#include "main_window.h"
#include "overdue_window.h"
#include "patterns_window.h"
#include "random_window.h"
#include "regression_window.h"
#include "skip_table_window.h"

namespace {

using Factory = CanvasWindow* (*)(Shell& shell, MainWindow& parent);

struct FirstLevelEntry {
    std::uint16_t buttonId;
    Factory create; // nullptr: the program has no such view yet
};

template <typename Window> CanvasWindow* Make(Shell& shell, MainWindow& parent)
{
    return new Window(shell, &parent);
}

constexpr FirstLevelEntry firstLevelWindows[] = {
    { idFrequency, Make<FrequencyWindow> },
    { idRegression, Make<RegressionWindow> },
    { idConjunction, Make<ConjunctionWindow> },
    { idOverdue, Make<OverdueWindow> },
    { idFrequencyChart, Make<ChartDateWindow> },
    { idPatterns, Make<PatternsWindow> },
    { idEnterData, Make<EntryDateWindow> },
    { idArchives, Make<GraphDateWindow> },
    { idSkipTable, Make<SkipTableWindow> },
    { idRandom, Make<RandomWindow> },
};

} // namespace

CanvasWindow* CreateFirstLevelWindow(std::uint16_t buttonId, Shell& shell, MainWindow& parent)
{
    for (const FirstLevelEntry& entry : firstLevelWindows) {
        if (entry.buttonId == buttonId)
            return entry.create ? entry.create(shell, parent) : nullptr;
    }
    return nullptr;
}
