#include "window_factory.h"

#include "command_ids.h"
#include "frequency_window.h"
#include "main_window.h"

namespace {

using Factory = AnalyzerWindow* (*)(Shell& shell, MainWindow& parent);

struct FirstLevelEntry {
    std::uint16_t buttonId;
    Factory create; // nullptr: the program has no such view yet
};

template <typename Window> AnalyzerWindow* Make(Shell& shell, MainWindow& parent)
{
    return new Window(shell, &parent);
}

constexpr FirstLevelEntry firstLevelWindows[] = {
    { idFrequency, Make<FrequencyWindow> },
    { idRegression, nullptr },
    { idConjunction, nullptr },
    { idOverdue, nullptr },
    { idFrequencyChart, nullptr },
    { idPatterns, nullptr },
    { idEnterData, nullptr },
    { idArchives, nullptr },
    { idSkipTable, nullptr },
    { idRandom, nullptr },
};

} // namespace

AnalyzerWindow* CreateFirstLevelWindow(std::uint16_t buttonId, Shell& shell, MainWindow& parent)
{
    for (const FirstLevelEntry& entry : firstLevelWindows) {
        if (entry.buttonId == buttonId)
            return entry.create ? entry.create(shell, parent) : nullptr;
    }
    return nullptr;
}
