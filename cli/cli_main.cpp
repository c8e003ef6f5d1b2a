// tallgrass-cli: renders views to PNG, prints their computations as JSON, and exports, checks and
// imports the draw history. Runs without a display, on Qt's offscreen platform.
#include "cli_dispatch.h"
#include "cli_support.h"
#include "display_scale.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// Qt's own notes (a runtime folder it made up, a window it cannot raise off screen) are no
// business of a script reading our output; only its critical messages get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        PrintError(message + QLatin1Char('\n'));
}

int RunChecked(const QStringList& arguments)
{
    try {
        return RunCliCommand(arguments);
    } catch (const CliFailure& failure) {
        if (!failure.message.isEmpty())
            PrintError(failure.message.endsWith(QLatin1Char('\n'))
                    ? failure.message
                    : failure.message + QLatin1Char('\n'));
        return failure.status;
    }
}

// A standard stream that the caller closed (`>&-`) would otherwise become the next file this
// process opens, and output meant for stdout would land in it. /dev/null opened for reading
// holds the place: a write to it fails with "Bad file descriptor" and is reported.
void HoldClosedStandardStreams()
{
    for (const int stream : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO }) {
        if (::fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
            const int placeholder = ::open("/dev/null", O_RDONLY);
            if (placeholder >= 0 && placeholder != stream) {
                ::dup2(placeholder, stream);
                ::close(placeholder);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    HoldClosedStandardStreams();
    // Under a file size limit (ulimit -f) a write past it then fails with "File too large" and
    // is reported, instead of the signal ending the process with a cut-short file.
    std::signal(SIGXFSZ, SIG_IGN);
    qInstallMessageHandler(QuietQtMessages);
    // The companion never needs a display, even to render a whole window. An offscreen platform
    // given with options (a screen of some scale, say) is kept, and --window then shows the
    // window at that screen's scale as the program would.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseWholeScaleFactors();
    QApplication application(argc, argv);
    SizeTextForWholeScale();
    QApplication::setApplicationName(QStringLiteral("TG"));
    const int status = RunChecked(QApplication::arguments());
    if (const QString problem = CloseStdout(); !problem.isEmpty()) {
        PrintError(problem + QLatin1Char('\n'));
        return status == exitSuccess ? exitInvalidData : status;
    }
    return status;
}
