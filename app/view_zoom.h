#pragma once

#include <QString>

class Dialogs;
class QWidget;

// The scale the views are shown at, which the player sets with Ctrl+Plus, Ctrl+Minus and Ctrl+0
// on any window: automatic (each view pixel the whole device pixel ratio's square of screen
// pixels, display_scale.h), or 1, 2, 3 or 4 screen pixels a side, whatever the screen's ratio.
// Every window stays fixed in size at each scale; the choice is kept for the next start in
// view.conf, in the program's folder of settings.

inline constexpr int automaticScale = 0;
inline constexpr int largestScale = 4;

// The scale one step up (Ctrl+Plus) or down (Ctrl+Minus) from `chosen` (automaticScale or
// 1..largestScale) on a screen of whole ratio `automatic` (1 and up): automatic counts as that
// ratio; the steps stop at 1 and at largestScale. Pure.
int ScaleUp(int chosen, int automatic);
int ScaleDown(int chosen, int automatic);

// Logical pixels per view pixel for scale `chosen` on a screen of device pixel ratio
// `devicePixelRatio`: 1 for automaticScale. Pure.
double LogicalPixelsPerViewPixel(int chosen, double devicePixelRatio);

// $XDG_CONFIG_HOME/tallgrass/view.conf; $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config (ConfigFileLocation); with no place (no usable HOME either) an empty path and why.
struct SettingsLocation;
SettingsLocation ViewSettingsLocation();
QString ViewSettingsPath();

// The scale kept in the settings file at `path`: a line "scale=N" (N 1..4) or "scale=auto";
// automaticScale for a file that is missing, unreadable or holds anything else.
int ReadViewScale(const QString& path);
// Keeps `chosen` in the settings file at `path`, its folder made if need be, written through
// the checked file writer. An empty string, or why it could not be kept.
QString WriteViewScale(const QString& path, int chosen);

// The program's scale: automaticScale until LoadProgramScale reads the one kept, so that
// tallgrass-cli render and the tests show the views as they always did.
int ProgramScale();
void LoadProgramScale();
// A window that follows the program's scale: every window of the program (CommandWindow).
class ScaledWindow {
public:
    // Sizes the window to the program's scale.
    virtual void ApplyScale() = 0;

protected:
    ~ScaledWindow() = default;
};

// Sets the program's scale to `chosen`, resizes every open window to it, and keeps it; a
// failed write is told in a warning over `window`.
void SetProgramScale(int chosen, QWidget& window, Dialogs& dialogs);
