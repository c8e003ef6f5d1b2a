#include "results_xls.h"

#include "workbook_cells.h"
#include "xls_stream.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

// FreeXL runs in a process of its own, tallgrass-xls-reader (xls_reader_main.cpp), found at
// TG_XLS_READER_FROM_BIN from the folder of the running program, in the build as in the
// installation. What it writes back is read here as untrusted input, within the budget.

namespace {

using namespace workbook;

// Far past the stream of the largest file the reader accepts, and past the time it takes.
constexpr qsizetype maxStreamBytes = 256 * 1024 * 1024;
constexpr int readerMilliseconds = 20'000;

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A folder of our own (mode 0700, made new by mkdtemp) holding one file (0600, made new with
// O_EXCL and O_NOFOLLOW), so that no other user can read the bytes, swap the file or point it
// elsewhere; both are removed when this goes out of scope, however the reading ended.
class StagedXls {
public:
    StagedXls() = default;
    ~StagedXls()
    {
        if (!m_file.empty())
            ::unlink(m_file.c_str());
        if (!m_folder.empty())
            ::rmdir(m_folder.c_str());
    }
    StagedXls(const StagedXls&) = delete;
    StagedXls& operator=(const StagedXls&) = delete;

    // Writes `bytes` into the new file; returns why it could not, in words.
    QString Stage(const QByteArray& bytes)
    {
        std::string folder = (BaseFolder() + QStringLiteral("/tallgrass-xls-XXXXXX")).toStdString();
        if (::mkdtemp(folder.data()) == nullptr)
            return QStringLiteral("no temporary folder could be made to read it in (%1)")
                .arg(SystemError(errno));
        m_folder = folder;
        const std::string file = m_folder + "/workbook.xls";
        const int descriptor = ::open(
            file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (descriptor < 0)
            return QStringLiteral("no temporary file could be made to read it in (%1)")
                .arg(SystemError(errno));
        m_file = file;
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(descriptor, data, static_cast<std::size_t>(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                const int error = written < 0 ? errno : EIO;
                ::close(descriptor);
                return QStringLiteral("its temporary copy could not be written (%1)")
                    .arg(SystemError(error));
            }
            data += written;
            left -= written;
        }
        if (::close(descriptor) != 0)
            return QStringLiteral("its temporary copy could not be written (%1)")
                .arg(SystemError(errno));
        return {};
    }

    const char* path() const { return m_file.c_str(); }

private:
    // $XDG_RUNTIME_DIR is the user's own, in memory; the system's temporary folder otherwise.
    static QString BaseFolder()
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
            return runtime;
        return QDir::tempPath();
    }

    std::string m_folder;
    std::string m_file;
};

QString ReaderPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return QString::fromStdString(
        (self.parent_path() / TG_XLS_READER_FROM_BIN).lexically_normal().string());
}

// Runs the reader on the staged file; its stream, or why there is none.
QString RunReader(const char* path, QByteArray& stream)
{
    const QString reader = ReaderPath();
    if (reader.isEmpty())
        return QStringLiteral("the reader of .xls workbooks cannot be found (/proc/self/exe "
                              "cannot be read)");
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(reader, { QString::fromLocal8Bit(path) });
    if (!process.waitForStarted())
        return QStringLiteral("the reader of .xls workbooks (%1) cannot be started: %2")
            .arg(reader, process.errorString());
    const QDeadlineTimer deadline(readerMilliseconds);
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired() || stream.size() > maxStreamBytes) {
            process.kill();
            process.waitForFinished();
            return QStringLiteral("the old Excel workbook (.xls) could not be read: its reader "
                                  "took too long or wrote too much");
        }
        process.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 200)));
        stream += process.readAllStandardOutput();
    }
    stream += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("the old Excel workbook (.xls) is damaged and cannot be read: its "
                              "reader failed on it");
    return {};
}

struct StreamReader {
    const QByteArray& stream;
    qsizetype place = 0;

    // The next record; false at the end, or for a record cut short (`broken` is then set).
    bool Next(xls::Record& kind, QString& text, bool& broken)
    {
        if (place >= stream.size())
            return false;
        if (stream.size() - place < 5) {
            broken = true;
            return false;
        }
        kind = static_cast<xls::Record>(stream[place]);
        quint32 length = 0;
        for (int byte = 0; byte < 4; ++byte)
            length |= static_cast<quint32>(static_cast<unsigned char>(stream[place + 1 + byte]))
                << (8 * byte);
        place += 5;
        if (length > static_cast<quint32>(stream.size() - place)) {
            broken = true;
            return false;
        }
        text = QString::fromUtf8(stream.constData() + place, static_cast<qsizetype>(length));
        place += length;
        return true;
    }
};

} // namespace

namespace xls {

ResultsTables Decode(const QByteArray& stream, ResultsBudget& budget)
{
    ResultsTables result;
    const QString broken = QStringLiteral("the reader of .xls workbooks gave back a broken answer");
    StreamReader reader { stream };
    Record kind {};
    QString text;
    bool cut = false;
    while (result.problem.isEmpty() && reader.Next(kind, text, cut)) {
        switch (kind) {
        case Record::Problem:
            result.problem = text.isEmpty() ? broken : text;
            MakeOneLine(result.problem);
            break;
        case Record::Table:
            if (result.tables.size() >= static_cast<std::size_t>(maxSheets))
                result.problem = broken;
            else
                result.tables.push_back({ text, {} });
            break;
        case Record::Row:
            if (result.tables.empty() || !text.isEmpty()
                || result.tables.back().rows.size() >= static_cast<std::size_t>(maxResultsRows))
                result.problem = broken;
            else
                result.tables.back().rows.emplace_back();
            break;
        case Record::Cell:
            MakeOneLine(text);
            if (result.tables.empty() || result.tables.back().rows.empty()
                || text.size() > maxResultsCellCharacters)
                result.problem = broken;
            else if (!budget.TakeCells(1, text.size()))
                result.problem = budget.problem();
            else
                result.tables.back().rows.back().push_back(text);
            break;
        default:
            result.problem = broken;
        }
    }
    if (cut && result.problem.isEmpty())
        result.problem = broken;
    if (!result.problem.isEmpty())
        result.tables.clear();
    return result;
}

} // namespace xls

ResultsTables ReadXlsTables(const QByteArray& bytes)
{
    ResultsTables result;
    try {
        StagedXls staged;
        QByteArray stream;
        if ((result.problem = staged.Stage(bytes)).isEmpty()
            && (result.problem = RunReader(staged.path(), stream)).isEmpty()) {
            ResultsBudget budget;
            result = xls::Decode(stream, budget);
        }
    } catch (const std::bad_alloc&) {
        result = {};
        result.problem = QStringLiteral("memory ran out while reading the workbook");
    }
    if (!result.problem.isEmpty())
        result.tables.clear();
    return result;
}
