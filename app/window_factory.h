#pragma once

#include <cstdint>

class CommandWindow;
class MainWindow;
class QWidget;
class Shell;

// Makes the first-level window that main-window button `buttonId` (idFrequency..idRandom) opens, as
// a child of the main window; nullptr for a view the program does not have.
CommandWindow* CreateFirstLevelWindow(std::uint16_t buttonId, Shell& shell, MainWindow& parent);

// Finds the window of Answers item `id` (cmFirstAnswer..cmLastAnswer) among the children of
// `parent`, or makes it there, not yet shown; nullptr for another id. A Shell::AnswerWindowFactory.
QWidget* CreateAnswerWindow(std::uint16_t id, Shell& shell, QWidget& parent);
