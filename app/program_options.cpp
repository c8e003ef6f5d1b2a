/*
 * Deals with what has to be settled around the opening of the display: the arguments, the display
 * variables and Qt's start messages. A missing display is caught at two points:
 * CheckDisplayVariables finds variables that are not set, and QuietPlatformStart covers a display
 * that is named but does not open. The latter shares its list and the earlier handler with the
 * message function through file-scope pointers, because a Qt message handler is a plain function;
 * only one such object may therefore live at a time.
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

namespace {

constexpr const char* helpText = "Usage: tallgrass [--help | --version]\n"
                                 "\n"
                                 "The Tallgrass Lottery Analyzer: the draw history of a "
                                 "five-of-thirty-five lottery\n"
                                 "game shown through analysis views, with the entry of new "
                                 "draws.\n"
                                 "\n"
                                 "  -h, --help  print this help and exit\n"
                                 "  --version   print the version and exit\n"
                                 "\n"
                                 "The history is kept in $XDG_DATA_HOME/tallgrass/draws.csv "
                                 "(~/.local/share when\n"
                                 "XDG_DATA_HOME is unset, empty or relative). The program needs "
                                 "a display; without\n"
                                 "one, run it under xvfb-run, or with QT_QPA_PLATFORM=offscreen. "
                                 "tallgrass-cli\n"
                                 "renders the views and handles the history without a display.\n";

void PrintNoDisplay(const char* why)
{
    std::fprintf(stderr,
        "tallgrass: no display to show the windows on (%s); run it under xvfb-run "
        "(xvfb-run tallgrass) or with QT_QPA_PLATFORM=offscreen\n",
        why);
}

// A variable set to an empty string counts as not set, so `DISPLAY= tallgrass` is treated like a
// run without DISPLAY.
bool IsSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

QtMessageHandler previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QString text;
};
// Points to a list from the constructor of QuietPlatformStart to the end of its destructor;
// HoldPlatformMessages appends without testing it, so it must not be installed outside that time.
QList<HeldMessage>* heldMessages = nullptr;

void HoldPlatformMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        // Qt cannot go on without a platform; the messages held until now only repeat why.
        const QByteArray display = qgetenv("DISPLAY");
        // With DISPLAY=:99 the reason reads "display ':99' cannot be opened"; without DISPLAY
        // there is no name to give.
        const QByteArray why = display.isEmpty()
            ? QByteArrayLiteral("the window system could not be reached")
            : "display '" + display + "' cannot be opened";
        PrintNoDisplay(why.constData());
        // std::_Exit flushes no streams, so the line is pushed out first. It also runs no
        // destructors or exit handlers, which would meet a half-built QApplication, and by not
        // returning it keeps Qt from aborting the process.
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages->append({ type, message });
}

} // namespace

namespace {

// Prints `text` on stdout; 0 when it was written, else 1 with the reason on stderr.
int PrintOrSayWhy(const char* text)
{
    // stdout may be buffered, so a full disk can show up only at the flush: with output sent to
    // /dev/full, fputs may succeed and fflush then fails.
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "tallgrass: cannot write to stdout: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

std::optional<int> HandleProgramArguments(int argc, char** argv)
{
    if (argc < 2)
        return std::nullopt;
    const std::string_view first = argv[1];
    const bool known = first == "--help" || first == "-h" || first == "--version";
    // --help and --version stand alone: anything beside them is a usage error too.
    if (known && argc == 2) {
        if (first == "--version") {
            const std::string version = std::string("tallgrass ") + TG_VERSION
                + "\nThe Tallgrass Lottery Analyzer, released under the MIT licence.\n";
            return PrintOrSayWhy(version.c_str());
        }
        return PrintOrSayWhy(helpText);
    }
    // The first word that is not the program's own.
    const char* wrong = known ? argv[2] : argv[1];
    // `tallgrass --help --version` reports unknown option '--version', as the first word is known
    // and the second is one too many; `tallgrass draws` reports unknown argument 'draws'.
    std::fprintf(stderr, "tallgrass: unknown %s '%s'\nUsage: tallgrass [--help | --version]\n",
        std::string_view(wrong).starts_with('-') ? "option" : "argument", wrong);
    return 2;
}

bool CheckDisplayVariables()
{
    // Qt lets options follow the platform name after a colon, so "offscreen:x" is judged as
    // "offscreen". An unset variable gives an empty name, which is left to the last test.
    const QString platform
        = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0).trimmed();
    if (platform == QLatin1String("xcb")) {
        if (IsSet("DISPLAY"))
            return true;
        PrintNoDisplay("QT_QPA_PLATFORM is xcb and DISPLAY is not set");
        return false;
    }
    // Matched by prefix, so that names such as "wayland-egl" need WAYLAND_DISPLAY too.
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
    // The list has to exist before the handler is installed, since a message may arrive from then
    // on.
    heldMessages = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(HoldPlatformMessages);
}

QuietPlatformStart::~QuietPlatformStart()
{
    // Put back before the loop; otherwise the calls below would come back to HoldPlatformMessages
    // and append to the list being walked.
    qInstallMessageHandler(previousHandler);
    // The display opened: what Qt said on the way still goes where it would have gone.
    for (const HeldMessage& message : *heldMessages) {
        const QByteArray text = message.text.toLocal8Bit();
        switch (message.type) {
        case QtDebugMsg:
            // The text goes in as an argument, not as the format, so a percent sign in a message
            // is printed as it stands.
            qDebug("%s", text.constData());
            break;
        case QtInfoMsg:
            qInfo("%s", text.constData());
            break;
        // Critical messages are given out as warnings as well; fatal ones are never in the list,
        // because the handler ends the process on them.
        default:
            qWarning("%s", text.constData());
            break;
        }
    }
    delete heldMessages;
    heldMessages = nullptr;
}
