#include "cli_process.h"

#include "cli_dispatch.h"
#include "cli_support.h"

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
    const CliExit ended = RunCliCommand(arguments);
    if (!ended.message.isEmpty())
        PrintError(ended.message.endsWith(QLatin1Char('\n')) ? ended.message
                                                             : ended.message + QLatin1Char('\n'));
    return ended.status;
}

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

void PrepareCliProcess()
{
    HoldClosedStandardStreams();
    std::signal(SIGXFSZ, SIG_IGN);
    qInstallMessageHandler(QuietQtMessages);
}

int RunCliProcess(const QStringList& arguments)
{
    const int status = RunChecked(arguments);
    if (const QString problem = CloseStdout(); !problem.isEmpty()) {
        PrintError(problem + QLatin1Char('\n'));
        return status == exitSuccess ? exitInvalidData : status;
    }
    return status;
}

QStringList CliArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return arguments;
}
