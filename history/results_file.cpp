#include "results_file.h"

#include "history_store.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Far beyond any results file of 32767 draws, even with long dates and extra columns; a wrong
// path (a log, a device) is refused rather than swallowed.
constexpr qint64 maxFileBytes = 8 * 1024 * 1024;

// Reads the whole file into `bytes`; returns why it could not be read.
QString ReadBytes(const QString& path, QByteArray& bytes)
{
    QFile file;
    if (path == QLatin1String("-")) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            return QStringLiteral("cannot read standard input: ") + file.errorString();
    } else {
        const QFileInfo info(path);
        if (!info.exists())
            return QStringLiteral("cannot read the file: No such file or directory");
        if (info.isDir())
            return QStringLiteral("it is a folder, not a file");
        // Opening a named pipe would block until something writes to it.
        if (!info.isFile())
            return QStringLiteral("it is not a regular file");
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read the file: ") + file.errorString();
    }
    bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("cannot read the file: ") + file.errorString();
    if (bytes.size() > maxFileBytes)
        return QStringLiteral("the file is larger than %1 MiB, far larger than any results file")
            .arg(maxFileBytes / (1024 * 1024));
    return {};
}

} // namespace

QString ReadResultsFile(const QString& path, QByteArray& bytes)
{
    if (const QString problem = ReadBytes(path, bytes); !problem.isEmpty())
        return path + QStringLiteral(": ") + problem;
    return {};
}

ResultsFilePlan PlanMergeOfBytes(const DrawHistory& ours, const QString& path,
    const QByteArray& bytes, const MergeOptions& options)
{
    ResultsFilePlan result;
    result.plan = PlanMerge(
        ours, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), options);
    result.problem = FileErrorLines(path, result.plan.errors);
    return result;
}
