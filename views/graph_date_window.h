#pragma once

#include "date_window.h"

// Picks the start date of the trend graph: its first draw. Opens on the first draw.
class GraphDateWindow final : public ArchiveDateWindow {
public:
    GraphDateWindow(CommandDesk& shell, QWidget* parent);
};
