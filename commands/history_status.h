#pragma once

#include <string>

class DrawHistory;

// The greyed line that ends the main menu's "History": how many draws the history holds and
// the date of its last, "371 draws, the last on Wednesday, February 26, 1997". Pure.
std::string HistoryStatusText(const DrawHistory& history);
