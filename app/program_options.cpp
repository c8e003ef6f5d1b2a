/*
 * Settles what a start can decide around the opening of its windows: what the command line asks
 * for, whether a display is named at all, and what is said when it cannot be opened. Parsing only
 * fills a ProgramArguments; printing and the choice of an exit status follow in a separate step.
 * The display check reads environment variables alone, so a display that is named but unreachable
 * shows up later, as Qt's fatal message. QuietPlatformStart catches that message while it lives,
 * through a handler that shares file-level pointers with it, so only one may exist at a time.
 */
#include "program_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr const char* usageLine = "Usage: tallgrass [FILE]\n"
                                  "       tallgrass --help | --version\n";

constexpr const char* helpText
    = "\n"
      "The Tallgrass Lottery Analyzer: the draw history of a five-of-thirty-five lottery\n"
      "game shown through analysis views, with the entry of new draws.\n"
      "\n"
      "  FILE        a results file (CSV, TSV, text, .xlsx, .ods, .xls, HTML or JSON): the\n"
      "              program starts with it in the merge dialog, as Ctrl+O opens one\n"
      "  -h, --help  print this help and exit\n"
      "  --version   print the version and exit\n"
      "  --          the end of the options: a FILE after it may begin with -\n"
      "\n"
      "The history is kept in $XDG_DATA_HOME/tallgrass/draws.csv (~/.local/share when\n"
      "XDG_DATA_HOME is unset, empty or relative). Only one copy of the program runs at a\n"
      "time: a second start says so, and its FILE is then dropped on the running analyzer's\n"
      "main window, or chosen there with Ctrl+O.\n"
      "\n"
      "The main window's History menu merges a results file (Ctrl+O), pastes a copied table\n"
      "(Ctrl+V), fetches the results from an address on the web (Ctrl+U), undoes the last\n"
      "change of the history (Ctrl+Z) and exports it; its Answers menu checks your numbers,\n"
      "backtests the charts, tests the fairness of the draws, counts pairs and triplets, and\n"
      "builds and checks wheels. In a date window a click on a day picks its draw and Ctrl+G\n"
      "goes to a typed date; Ctrl+Plus, Ctrl+Minus and Ctrl+0 set the views' scale.\n"
      "\n"
      "The program needs a display; without one, run it under xvfb-run, or with\n"
      "QT_QPA_PLATFORM=offscreen. tallgrass-cli renders the views and handles the history\n"
      "without a display.\n";

void PrintNoDisplay(const char* why)
{
    std::fprintf(stderr,
        "tallgrass: no display to show the windows on (%s); run it under xvfb-run "
        "(xvfb-run tallgrass) or with QT_QPA_PLATFORM=offscreen\n",
        why);
}

bool IsSet(const char* name)
{
    // A variable set to nothing counts as unset, so an empty DISPLAY names no display.
    return !qEnvironmentVariableIsEmpty(name);
}

QtMessageHandler previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QString text;
};
QList<HeldMessage>* heldMessages = nullptr;

// Stands in for Qt's message handler during the platform start: a fatal message ends the process
// with one plain line, and others wait in the list for ~QuietPlatformStart.
void HoldPlatformMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        // Qt cannot go on without a platform; the messages held until now only repeat why.
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray why = display.isEmpty()
            ? QByteArrayLiteral("the window system could not be reached")
            : "display '" + display + "' cannot be opened";
        PrintNoDisplay(why.constData());
        std::fflush(stderr);
        // Returning from a fatal message would let Qt abort the process. _Exit leaves with status
        // 1 at once, running no destructors or exit handlers, which is why stderr is flushed by
        // hand first.
        std::_Exit(1);
    }
    heldMessages->append({ type, message });
}

} // namespace

namespace {

// Prints `text` on stdout; 0 when it was written, else 1 with the reason on stderr.
int PrintOrSayWhy(const char* text)
{
    // stdout may be buffered, so a full disk can go unnoticed by fputs and appear only at the
    // flush; both must succeed.
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "tallgrass: cannot write to stdout: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

ProgramArguments ParseProgramArguments(std::span<const std::string_view> arguments)
{
    ProgramArguments parsed;
    // A usage error carries nothing else: no FILE is started with.
    const auto refuse = [](std::string why) {
        ProgramArguments refused;
        refused.action = ProgramArguments::Action::UsageError;
        refused.usageError = std::move(why);
        return refused;
    };
    bool optionsEnded = false;
    for (const std::string_view word : arguments) {
        // Only the first "--" ends the options. After it, "--help" or even a second "--" is taken
        // as a FILE.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (word == "--help" || word == "-h" || word == "--version")) {
            // --help and --version stand alone.
            if (arguments.size() != 1) {
                // Names a word other than this one's place: for "--help x" it is index 1, for "x
                // --help" index 0. The size is at least 2 here, so both indexes exist.
                const std::string_view other = arguments[arguments[0] == word ? 1 : 0];
                return refuse(
                    std::string(word) + " stands alone, not with '" + std::string(other) + "'");
            }
            parsed.action = word == "--version" ? ProgramArguments::Action::PrintVersion
                                                : ProgramArguments::Action::PrintHelp;
            return parsed;
        }
        // A lone "-" is refused here too, unless it follows "--".
        if (!optionsEnded && word.starts_with('-'))
            return refuse("unknown option '" + std::string(word) + "'");
        // An empty `parsed.file` means that no FILE was given, so an empty word could not be told
        // from none.
        if (word.empty())
            return refuse("FILE must not be empty");
        if (!parsed.file.empty())
            return refuse(
                "one FILE at most, not '" + parsed.file + "' and '" + std::string(word) + "'");
        parsed.file = word;
    }
    return parsed;
}

// No value means the program should go on and start; a value is the exit status to end with: 0
// after printing, 1 when stdout could not be written, 2 for a usage error.
std::optional<int> HandleProgramArguments(const ProgramArguments& arguments)
{
    switch (arguments.action) {
    case ProgramArguments::Action::Start:
        return std::nullopt;
    case ProgramArguments::Action::PrintVersion: {
        const std::string version = std::string("tallgrass ") + TG_VERSION
            + "\nThe Tallgrass Lottery Analyzer, released under the MIT licence.\n";
        return PrintOrSayWhy(version.c_str());
    }
    case ProgramArguments::Action::PrintHelp:
        return PrintOrSayWhy((std::string(usageLine) + helpText).c_str());
    case ProgramArguments::Action::UsageError:
        break;
    }
    std::fprintf(stderr, "tallgrass: %s\n%s", arguments.usageError.c_str(), usageLine);
    return 2;
}

bool CheckDisplayVariables()
{
    // The platform name ends at the first colon, with its parameters after it: "offscreen:size=1"
    // gives "offscreen".
    const QString platform
        = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0).trimmed();
    if (platform == QLatin1String("xcb")) {
        if (IsSet("DISPLAY"))
            return true;
        PrintNoDisplay("QT_QPA_PLATFORM is xcb and DISPLAY is not set");
        return false;
    }
    // The prefix also covers variants such as "wayland-egl".
    if (platform.startsWith(QLatin1String("wayland"))) {
        if (IsSet("WAYLAND_DISPLAY"))
            return true;
        PrintNoDisplay("QT_QPA_PLATFORM is wayland and WAYLAND_DISPLAY is not set");
        return false;
    }
    // Another platform named (offscreen, vnc, ...) needs no display variable.
    if (!platform.isEmpty() || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"))
        return true;
    PrintNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return false;
}

QuietPlatformStart::QuietPlatformStart()
{
    // The list must exist before the handler is installed, since the handler appends to it without
    // a check.
    heldMessages = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(HoldPlatformMessages);
}

QuietPlatformStart::~QuietPlatformStart()
{
    // The earlier handler goes back first, so the messages repeated below reach it instead of
    // being appended to the list while the loop walks it.
    qInstallMessageHandler(previousHandler);
    // The display opened: what Qt said on the way still goes where it would have gone.
    for (const HeldMessage& message : *heldMessages) {
        const QByteArray text = message.text.toLocal8Bit();
        switch (message.type) {
        case QtDebugMsg:
            // The text goes in as an argument, not as the format, so a percent sign in it is
            // printed as it is.
            qDebug("%s", text.constData());
            break;
        case QtInfoMsg:
            qInfo("%s", text.constData());
            break;
        // Critical messages go out as warnings here; a fatal one never gets into the list, since
        // the handler exits on it.
        default:
            qWarning("%s", text.constData());
            break;
        }
    }
    delete heldMessages;
    heldMessages = nullptr;
}
