#pragma once

#include <optional>

// The command line of the program, which takes only --help and --version. Returns the exit
// status when the program should end at once: 0 after printing the help or the version, 2 after
// a usage error (said on stderr); std::nullopt when it should start its windows.
std::optional<int> HandleProgramArguments(int argc, char** argv);

// Whether there is a display to show the windows on, as far as the environment tells: false
// when the platform Qt would pick (QT_QPA_PLATFORM, else X11 or Wayland) needs a display whose
// variable (DISPLAY, WAYLAND_DISPLAY) is not set. Prints the one line that says so on false.
bool CheckDisplayVariables();

// While it lives, the messages Qt gives while it opens the display are held back; when opening
// fails, Qt's fatal error is replaced by one line that says there is no display, and the
// process ends with status 1. Made before the QApplication, ended once it exists.
class QuietPlatformStart {
public:
    QuietPlatformStart();
    ~QuietPlatformStart();

    QuietPlatformStart(const QuietPlatformStart&) = delete;
    QuietPlatformStart& operator=(const QuietPlatformStart&) = delete;
};
