#pragma once

#include <cstdint>

class CommandWindow;
class MainWindow;
class Shell;

// Makes the first-level window that main-window button `buttonId` (idFrequency..idRandom) opens, as
// a child of the main window; nullptr for a view the program does not have.
CommandWindow* CreateFirstLevelWindow(std::uint16_t buttonId, Shell& shell, MainWindow& parent);
