#pragma once

#include "date_window.h"

// Picks the end date of the frequency chart: the last draw it counts. Opens on the newest draw.
class ChartDateWindow final : public ArchiveDateWindow {
public:
    ChartDateWindow(CommandDesk& shell, QWidget* parent);
};
