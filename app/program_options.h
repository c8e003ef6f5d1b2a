#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The command line of the program: `tallgrass [FILE]`, `tallgrass --help`, `tallgrass --version`.
// FILE is a results file that the program starts with in the merge dialog; after `--` it may
// begin with a dash. Qt's own options (-platform, -style, ...) are not taken.
struct ProgramArguments {
    enum class Action { Start, PrintHelp, PrintVersion, UsageError };
    Action action = Action::Start;
    std::string file; // Start: the results file as given, or empty for none
    std::string usageError; // UsageError: what is wrong, without the program's name
};

// The words after the program's name, read. Pure.
ProgramArguments ParseProgramArguments(std::span<const std::string_view> arguments);

// Carries out what `arguments` ask for short of starting: prints the help or the version (0, or
// 1 when stdout cannot be written) or the usage error with the usage line on stderr (2).
// std::nullopt when the program should start its windows.
std::optional<int> HandleProgramArguments(const ProgramArguments& arguments);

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
