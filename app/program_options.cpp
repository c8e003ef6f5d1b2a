#include "program_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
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

bool IsSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

QtMessageHandler previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QString text;
};
QList<HeldMessage>* heldMessages = nullptr;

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
        std::_Exit(1);
    }
    heldMessages->append({ type, message });
}

} // namespace

std::optional<int> HandleProgramArguments(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // --help and --version stand alone: anything beside them is a usage error too.
        const bool alone = argc == 2;
        if (alone && (argument == "--help" || argument == "-h")) {
            std::fputs(helpText, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (alone && argument == "--version") {
            std::printf("tallgrass %s\nThe Tallgrass Lottery Analyzer, released under the MIT "
                        "licence.\n",
                TG_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        const bool known = argument == "--help" || argument == "-h" || argument == "--version";
        // The first word that is not the program's own, or the word beside --help or --version.
        const char* wrong = known ? argv[index == 1 ? 2 : 1] : argv[index];
        std::fprintf(stderr, "tallgrass: unknown %s '%s'\nUsage: tallgrass [--help | --version]\n",
            std::string_view(wrong).starts_with('-') ? "option" : "argument", wrong);
        return 2;
    }
    return std::nullopt;
}

bool CheckDisplayVariables()
{
    const QString platform
        = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0).trimmed();
    if (platform == QLatin1String("xcb")) {
        if (IsSet("DISPLAY"))
            return true;
        PrintNoDisplay("QT_QPA_PLATFORM is xcb and DISPLAY is not set");
        return false;
    }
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
    heldMessages = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(HoldPlatformMessages);
}

QuietPlatformStart::~QuietPlatformStart()
{
    qInstallMessageHandler(previousHandler);
    // The display opened: what Qt said on the way still goes where it would have gone.
    for (const HeldMessage& message : *heldMessages) {
        const QByteArray text = message.text.toLocal8Bit();
        switch (message.type) {
        case QtDebugMsg:
            qDebug("%s", text.constData());
            break;
        case QtInfoMsg:
            qInfo("%s", text.constData());
            break;
        default:
            qWarning("%s", text.constData());
            break;
        }
    }
    delete heldMessages;
    heldMessages = nullptr;
}
