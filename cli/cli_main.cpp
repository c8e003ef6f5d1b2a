// tallgrass-cli: renders views to PNG, prints their computations as JSON, and exports, checks and
// imports the draw history. Runs without a display, on Qt's offscreen platform.
#include "cli_dispatch.h"
#include "cli_support.h"
#include "display_scale.h"

#include <QApplication>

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

} // namespace

int main(int argc, char** argv)
{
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
