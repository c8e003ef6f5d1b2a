#include "cli_support.h"

#include "file_writer.h"

#include <QByteArray>

#include <unistd.h>

#include <cerrno>
#include <cstdio>

void UsageError(const QString& message, const QString& command)
{
    throw CliExit { exitUsage,
        QStringLiteral("tallgrass-cli: %1\nTry 'tallgrass-cli %2--help'.")
            .arg(message, command.isEmpty() ? QString() : command + QLatin1Char(' ')) };
}

void DataError(const QString& message)
{
    throw CliExit { exitInvalidData, message };
}

void PrintOut(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const QString problem = WriteFileChecked(QStringLiteral("-"),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!problem.isEmpty())
        DataError(QStringLiteral("tallgrass-cli: ") + problem);
}

void PrintOutAfterChange(const QString& text, const QString& change)
{
    try {
        PrintOut(text);
    } catch (CliExit& failure) {
        failure.message += QStringLiteral("; the history was %1 all the same").arg(change);
        throw;
    }
}

void PrintError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

QString CloseStdout()
{
    if (std::fflush(stdout) != 0)
        return QStringLiteral("tallgrass-cli: cannot write to stdout: %1").arg(ErrnoText(errno));
    // A file system may report a failed write only when the file is closed (NFS does).
    if (::close(STDOUT_FILENO) != 0 && errno != EBADF)
        return QStringLiteral("tallgrass-cli: cannot write to stdout: %1").arg(ErrnoText(errno));
    return {};
}
