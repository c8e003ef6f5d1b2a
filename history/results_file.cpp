#include "results_file.h"

#include "history_store.h"

namespace {

// Far beyond any results file of 32767 draws, even with long dates and extra columns; a wrong
// path (a log, a device) is refused rather than swallowed.
constexpr qint64 maxFileBytes = 8 * 1024 * 1024;

// Reads the whole file into `bytes`; returns why it could not be read.
QString ReadBytes(const QString& path, QByteArray& bytes)
{
    if (QString problem = ReadFileUpTo(path, maxFileBytes, bytes); !problem.isEmpty())
        return problem;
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

ResultsFile ReadResultsOfBytes(const QString& path, const QByteArray& bytes, ResultsOptions options)
{
    ResultsFile file;
    file.path = path;
    file.read = ReadResults(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), options);
    return file;
}

ResultsFilePlan PlanMergeOfFile(const DrawHistory& ours, const ResultsFile& file, bool replace)
{
    ResultsFilePlan result;
    result.plan = PlanMergeOfResults(ours, file.read, replace);
    result.problem = FileErrorLines(file.path, result.plan.errors);
    return result;
}

const DateWords& LocaleDateWords()
{
    return EnglishDateWords();
}

ResultsFile ReadResultsOfClipboard(
    const QString& name, const QString& html, const QString& text, ResultsOptions options)
{
    (void)html;
    return ReadResultsOfBytes(name, text.toUtf8(), options);
}

QString ReadingNotes(const ResultsFile&, bool)
{
    return {};
}
