// Loading and saving a history file of 32767 draws, the largest the program keeps, in a
// temporary folder. The load reads the file from the page cache after the first iteration,
// as it does at every start but the first after a boot.
#include "bench_support.h"

#include "draw_calendar.h"
#include "history_csv.h"
#include "history_store.h"
#include "outcome_text.h"
#include "results_file.h"
#include "results_merge.h"
#include "test_date_order_words.h"
#include "web_fetch.h"
#include "workbook_writer.h"

#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr Target loadTarget { .maxMilliseconds = 10 };
// Merging a downloaded results file of the same size is held to four times the load's target.
constexpr Target mergeTarget { .maxMilliseconds = 40 };
// A workbook of the same draws is several times the bytes of its text, in XML, and packed.
constexpr Target workbookMergeTarget { .maxMilliseconds = 300 };
// The same merge with the file fetched from a web server on this machine in place of read from
// disk: the connection, the request, the answer and libcurl's checks on top.
constexpr Target updateTarget { .maxMilliseconds = 150 };

// The full history as a player downloads it: newest first, CRLF, a header, semicolons, US dates
// and the five numbers in one field, "03/01/1997;05-07-24-27-35".
std::string ResultsText()
{
    const std::vector<Draw>& archive = FullHistory().Archive();
    std::string text = "Draw Date;Winning Numbers\r\n";
    for (int index = static_cast<int>(archive.size()) - 1; index >= 0; --index) {
        const std::string iso = IsoDrawDate(index); // YYYY-MM-DD
        text += iso.substr(5, 2) + '/' + iso.substr(8, 2) + '/' + iso.substr(0, 4) + ';';
        for (std::size_t place = 0; place < 5; ++place) {
            const unsigned number = archive[static_cast<std::size_t>(index)].numbers[place];
            text += (place > 0 ? "-" : "") + std::string(number < 10 ? "0" : "")
                + std::to_string(number);
        }
        text += "\r\n";
    }
    return text;
}

// The same draws as Excel's "Unicode Text" of a German results page: UTF-16LE with a
// byte-order mark, tabs, a title line, long German dates and a bonus column.
QByteArray GermanUnicodeText()
{
    static constexpr std::array<const char*, 7> days { "Sonntag", "Montag", "Dienstag", "Mittwoch",
        "Donnerstag", "Freitag", "Samstag" };
    static constexpr std::array<const char*, 13> months { "", "Januar", "Februar", "März", "April",
        "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember" };
    const std::vector<Draw>& archive = FullHistory().Archive();
    std::string text = "Tallgrass: alle Ziehungen\r\nDatum\tGewinnzahlen\tZusatzzahl\r\n";
    for (int index = static_cast<int>(archive.size()) - 1; index >= 0; --index) {
        const DrawDateInfo info = DrawDate(index);
        text += std::string(days[static_cast<std::size_t>(info.weekday)]) + ", "
            + std::to_string(static_cast<unsigned>(info.date.day())) + ". "
            + months[static_cast<unsigned>(info.date.month())] + " "
            + std::to_string(static_cast<int>(info.date.year())) + '\t';
        for (std::size_t place = 0; place < 5; ++place)
            text += (place > 0 ? " " : "")
                + std::to_string(archive[static_cast<std::size_t>(index)].numbers[place]);
        text += "\t7\r\n";
    }
    const QString decoded = QString::fromStdString(text);
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(decoded.utf16()), decoded.size() * 2);
    return bytes;
}

// The same draws as a sheet of a workbook, newest first: a title row, a header, the draw dates
// as date cells, the numbers and a bonus ball as number cells and the jackpot as money.
WorkbookRows DrawsSheet()
{
    const std::vector<Draw>& archive = FullHistory().Archive();
    WorkbookRows rows { { TextCell("Five of Thirty-Five: draw history") },
        { TextCell("Draw Date"), TextCell("Ball 1"), TextCell("Ball 2"), TextCell("Ball 3"),
            TextCell("Ball 4"), TextCell("Ball 5"), TextCell("Bonus Ball"), TextCell("Jackpot") } };
    for (int index = static_cast<int>(archive.size()) - 1; index >= 0; --index) {
        std::vector<WorkbookCell> row { DateCell(IsoDrawDate(index)) };
        for (const std::uint8_t number : archive[static_cast<std::size_t>(index)].numbers)
            row.push_back(NumberCell(number));
        row.push_back(NumberCell(index % 35 + 1));
        row.push_back(MoneyCell(1'000'000 + 2'500.5 * (index % 400)));
        rows.push_back(std::move(row));
    }
    return rows;
}

QByteArray Bytes(const std::string& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Merges `bytes`, a results file of the 32767 draws, onto the first 208 through the door of
// every results file, as often as the benchmark asks.
void MergeResultsBytes(benchmark::State& state, const QByteArray& bytes)
{
    const std::vector<Draw>& archive = FullHistory().Archive();
    const DrawHistory first208
        = *DrawHistory::FromArchive({ archive.begin(), archive.begin() + ringSize });
    LocaleDateWords(); // made once per process, as in the program
    for (auto _ : state) {
        const ResultsFile file = ReadResultsOfBytes(QStringLiteral("bench"), bytes, {});
        ResultsFilePlan planned = PlanMergeOfFile(first208, file, false, testWords);
        if (!planned.plan.merged || planned.plan.merged->totalDraws() != maxTotalDraws) {
            state.SkipWithError(planned.problem.left(200).toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(planned);
    }
}

// A web server on 127.0.0.1 that answers every request with `body`, as a results site serves a
// file: HTTP/1.0, its length, and the connection closed after it.
class LocalServer {
public:
    explicit LocalServer(QByteArray body)
        : m_body(std::move(body))
    {
        m_listening = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listening, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(m_listening, 16) != 0
            || ::getsockname(m_listening, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LocalServer()
    {
        m_stopping = true;
        ::shutdown(m_listening, SHUT_RDWR); // ends the accept
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listening);
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1/draws.csv").arg(m_port); }
    bool running() const { return m_port != 0; }

private:
    void Serve()
    {
        const QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: text/csv\r\nContent-Length: "
            + QByteArray::number(m_body.size()) + "\r\n\r\n";
        while (!m_stopping) {
            const int connection = ::accept(m_listening, nullptr, nullptr);
            if (connection < 0)
                break;
            // The request, to its blank line (a few hundred bytes).
            QByteArray request;
            char buffer[4096];
            while (!request.contains("\r\n\r\n") && request.size() < 65536) {
                const ssize_t got = ::read(connection, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                request.append(buffer, got);
            }
            const QByteArray answer = head + m_body;
            for (qsizetype sent = 0; sent < answer.size();) {
                const ssize_t wrote = ::write(connection, answer.constData() + sent,
                    static_cast<std::size_t>(answer.size() - sent));
                if (wrote <= 0)
                    break;
                sent += wrote;
            }
            ::close(connection);
        }
    }

    QByteArray m_body;
    int m_listening = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
};

// Plans the merge of the results file read as `read` onto the first 208 draws, the way
// history merge and history update read and plan it; false when it does not merge in full.
bool MergesInFull(const DrawHistory& first208, const QByteArray& bytes)
{
    const ResultsFile file = ReadResultsOfBytes(QStringLiteral("bench"), bytes, {});
    const ResultsFilePlan planned = PlanMergeOfFile(first208, file, false, testWords);
    benchmark::DoNotOptimize(planned);
    return planned.plan.merged && planned.plan.merged->totalDraws() == maxTotalDraws;
}

// A folder of the run, with the file of 32767 draws written once.
struct FileFolder {
    QTemporaryDir folder;
    QString historyPath = folder.filePath(QStringLiteral("draws.csv"));
    QString saveProblem = OutcomeText(SaveHistoryFile(historyPath, FullHistory()));
};

const FileFolder& Folder()
{
    static const FileFolder folder;
    return folder;
}

bool FolderReady(benchmark::State& state)
{
    if (!Folder().folder.isValid()) {
        state.SkipWithError("cannot make a temporary folder");
        return false;
    }
    if (!Folder().saveProblem.isEmpty()) {
        state.SkipWithError(Folder().saveProblem.toStdString().c_str());
        return false;
    }
    return true;
}

} // namespace

void RegisterFileBenchmarks()
{
    Register("File/ReadHistoryFile/32767Draws", Figure::Time, loadTarget,
        [](benchmark::State& state) {
            if (!FolderReady(state))
                return;
            for (auto _ : state) {
                HistoryReadResult read = ReadHistoryFile(Folder().historyPath);
                if (!read.history) {
                    state.SkipWithError(read.errorText.toStdString().c_str());
                    break;
                }
                benchmark::DoNotOptimize(read);
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    // The text alone, without the file: what the load spends outside the file system.
    Register("File/ParseHistoryCsv/32767Draws", Figure::Time, {}, [](benchmark::State& state) {
        const std::string text = FormatHistoryCsv(FullHistory());
        for (auto _ : state) {
            HistoryParseResult parsed = ParseHistoryCsv(text);
            if (!parsed.history) {
                state.SkipWithError("the text of the history does not parse");
                break;
            }
            benchmark::DoNotOptimize(parsed);
        }
    })->Unit(benchmark::kMillisecond);

    // The whole file of 32767 draws merged onto the first 208: read loosely, planned and the
    // merged history built, all in memory.
    Register("File/PlanMerge/32767Draws", Figure::Time, mergeTarget, [](benchmark::State& state) {
        const std::string text = ResultsText();
        const std::vector<Draw>& archive = FullHistory().Archive();
        const DrawHistory first208
            = *DrawHistory::FromArchive({ archive.begin(), archive.begin() + ringSize });
        for (auto _ : state) {
            MergePlan plan = PlanMerge(first208, text, {});
            if (!plan.merged || plan.merged->totalDraws() != maxTotalDraws) {
                state.SkipWithError("the results file does not merge");
                break;
            }
            benchmark::DoNotOptimize(plan);
        }
    })->Unit(benchmark::kMillisecond);

    // The same through the door of every results file: the bytes sniffed and decoded from
    // UTF-16, the German names read from the locale data, the plan made.
    Register("File/MergeResultsFile/32767Draws/UTF16German", Figure::Time, mergeTarget,
        [](benchmark::State& state) { MergeResultsBytes(state, GermanUnicodeText()); })
        ->Unit(benchmark::kMillisecond);

    // History merge's and history update's reading of the same file of 32767 draws (the US
    // export), from disk and from a web server on this machine, planned onto the first 208.
    Register("File/MergeFromDisk/32767Draws", Figure::Time, mergeTarget,
        [](benchmark::State& state) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("draws.csv"));
            const std::string text = ResultsText();
            if (const Outcome written = WriteFileChecked(path, text); !written.ok()) {
                state.SkipWithError(OutcomeText(written).toStdString().c_str());
                return;
            }
            const std::vector<Draw>& archive = FullHistory().Archive();
            const DrawHistory first208
                = *DrawHistory::FromArchive({ archive.begin(), archive.begin() + ringSize });
            LocaleDateWords();
            for (auto _ : state) {
                QByteArray bytes;
                if (!ReadResultsFile(path, bytes).isEmpty() || !MergesInFull(first208, bytes)) {
                    state.SkipWithError("the file does not merge");
                    break;
                }
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    Register("File/UpdateFromLocalServer/32767Draws", Figure::Time, updateTarget,
        [](benchmark::State& state) {
            const LocalServer server(Bytes(ResultsText()));
            if (!server.running()) {
                state.SkipWithError("no local server");
                return;
            }
            const std::vector<Draw>& archive = FullHistory().Archive();
            const DrawHistory first208
                = *DrawHistory::FromArchive({ archive.begin(), archive.begin() + ringSize });
            LocaleDateWords();
            FetchRequest request;
            request.address = server.Address();
            for (auto _ : state) {
                WebFetch fetch;
                const FetchResult got = fetch.Run(request);
                if (got.status != FetchResult::Status::Fetched
                    || !MergesInFull(first208, got.body)) {
                    state.SkipWithError(got.problem.toStdString().c_str());
                    break;
                }
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    // The same draws as workbooks: unzipped, the XML of the sheet read cell by cell, the rows
    // joined into lines for the row reader. An .ods is padded as office programs pad it.
    Register("File/MergeResultsFile/32767Draws/Xlsx", Figure::Time, workbookMergeTarget,
        [](benchmark::State& state) {
            static const QByteArray bytes = Bytes(XlsxOf(DrawsSheet())); // made once
            MergeResultsBytes(state, bytes);
        })
        ->Unit(benchmark::kMillisecond);
    Register("File/MergeResultsFile/32767Draws/Ods", Figure::Time, workbookMergeTarget,
        [](benchmark::State& state) {
            static const QByteArray bytes = Bytes(OdsOf(DrawsSheet())); // made once
            MergeResultsBytes(state, bytes);
        })
        ->Unit(benchmark::kMillisecond);

    // A save as the entry window makes it: a temporary file, flushed and synced, renamed over
    // the old one, and the folder synced. The syncs wait for the disk, so this is wall time.
    Register("File/SaveHistoryFile/32767Draws", Figure::Time, {},
        [](benchmark::State& state) {
            if (!FolderReady(state))
                return;
            for (auto _ : state) {
                const QString problem
                    = OutcomeText(SaveHistoryFile(Folder().historyPath, FullHistory()));
                if (!problem.isEmpty()) {
                    state.SkipWithError(problem.toStdString().c_str());
                    break;
                }
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
