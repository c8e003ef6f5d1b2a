#include "cli_support.h"

#include "file_writer.h"
#include "outcome_text.h"

#include <QByteArray>

#include <unistd.h>

#include <cerrno>
#include <cstdio>

CliExit UsageError(const QString& message, const QString& command)
{
    return { exitUsage,
        QStringLiteral("tallgrass-cli: %1\nTry 'tallgrass-cli %2--help'.")
            .arg(message, command.isEmpty() ? QString() : command + QLatin1Char(' ')) };
}

CliExit DataError(const QString& message)
{
    return { exitInvalidData, message };
}

std::optional<CliExit> AfterWrite(const Outcome& outcome)
{
    if (outcome.ok())
        return std::nullopt;
    const QString text = QStringLiteral("tallgrass-cli: ") + OutcomeText(outcome);
    if (outcome.kind == OutcomeKind::NotSynced) {
        PrintError(text + QLatin1Char('\n'));
        return std::nullopt;
    }
    return DataError(text);
}

std::optional<CliExit> PrintOut(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const Outcome written = WriteFileChecked(QStringLiteral("-"),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!written.ok())
        return DataError(QStringLiteral("tallgrass-cli: ") + OutcomeText(written));
    return std::nullopt;
}

std::optional<CliExit> PrintOutAfterChange(const QString& text, const QString& change)
{
    std::optional<CliExit> failure = PrintOut(text);
    if (failure)
        failure->message += QStringLiteral("; the history was %1 all the same").arg(change);
    return failure;
}

CliExit PrintAndSucceed(const QString& text)
{
    return PrintOut(text).value_or(Success());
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
