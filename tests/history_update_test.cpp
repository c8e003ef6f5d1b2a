// tallgrass-cli history update against the tests' own web server (web_server.py) on 127.0.0.1:
// HTTP, HTTPS with a certificate of a test authority that only these runs trust (through
// CURL_CA_BUNDLE), a self-signed one and an expired one.
#include "history_lock.h"
#include "history_store.h"
#include "web_server.h"
#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port on 127.0.0.1 that was free a moment ago, and that nobody listens on.
int ClosedPort()
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), length) == 0
        && ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(descriptor);
    return port;
}

class HistoryUpdate : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WebServer::Get().running()) << WebServer::Get().error().toStdString();
    }

    // tallgrass-cli history update ARGUMENTS with the test's data and config folders, the
    // test authority trusted and no proxy but `extra`'s.
    CliRun Update(const QStringList& arguments, const QStringList& extra = {}) const
    {
        return Run(QStringList { "history", "update" } + arguments, extra);
    }
    CliRun Run(const QStringList& arguments, const QStringList& extra = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "http_proxy", "https_proxy", "all_proxy", "no_proxy",
                 "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY" })
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_data.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        environment.insert(QStringLiteral("CURL_CA_BUNDLE"), WebServer::Get().authority());
        for (const QString& setting : extra)
            environment.insert(
                setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TG_CLI_PATH), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
        return { process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError() };
    }

    static QString Url(const char* path) { return WebServer::Get().Address("http", path); }

    QString historyPath() const { return m_data.filePath(QStringLiteral("tallgrass/draws.csv")); }
    QString settingsPath() const
    {
        return m_config.filePath(QStringLiteral("tallgrass/update.json"));
    }
    int HistoryDraws() const
    {
        const HistoryReadResult read = ReadHistoryFile(historyPath());
        return read.history ? read.history->totalDraws() : -1;
    }
    QJsonObject Remembered(const QString& address) const
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QJsonValue entry :
            QJsonDocument::fromJson(file.readAll()).object().value("addresses").toArray()) {
            if (entry.toObject().value("address").toString() == address)
                return entry.toObject();
        }
        return {};
    }

    QTemporaryDir m_data;
    QTemporaryDir m_config;
};

constexpr const char* merged = "3 new draws appended, 1997-03-01 .. 1997-03-08; 2 already there\n";

// The first update merges and remembers; the next, with no address, asks only for a changed
// page, and the server's 304 is nothing new.
TEST_F(HistoryUpdate, MergesThenAsksOnlyForAChangedPage)
{
    struct Case {
        const char* path;
        const char* validator; // the one the server gives
    };
    for (const Case& each :
        { Case { "/draws.csv", "etag" }, Case { "/etag-only/draws.csv", "etag" },
            Case { "/last-modified-only/draws.csv", "lastModified" } }) {
        SCOPED_TRACE(each.path);
        QDir(m_data.path()).removeRecursively();
        QFile::remove(settingsPath());
        const CliRun first = Update({ Url(each.path) });
        EXPECT_EQ(first.status, 0) << first.err.toStdString();
        EXPECT_EQ(first.out, merged);
        EXPECT_EQ(HistoryDraws(), 374);
        const QJsonObject remembered = Remembered(Url(each.path));
        EXPECT_FALSE(remembered.value(each.validator).toString().isEmpty());
        EXPECT_EQ(remembered.value("historyLastDraw").toInt(), 374);
        EXPECT_EQ(remembered.value("lastResult").toString() + "\n", merged);

        const CliRun again = Update({});
        EXPECT_EQ(again.status, 0) << again.err.toStdString();
        EXPECT_TRUE(
            again.out.startsWith("nothing new: the page has not changed since the last update\n"
                                 "The history ends with draw 374, Saturday, March 8, 1997; "))
            << again.out.toStdString();
        EXPECT_TRUE(again.out.endsWith(" held since by the schedule.\n"))
            << again.out.toStdString();
        EXPECT_EQ(HistoryDraws(), 374);
    }
}

// The merge went through the one change of the history: it is undone like any other, and the
// update after the undo fetches the whole page again rather than trust the server's "not
// modified" for draws the history no longer holds.
TEST_F(HistoryUpdate, AnUndoneUpdateIsFetchedAgainInFull)
{
    ASSERT_EQ(Update({ Url("/draws.csv") }).status, 0);
    const CliRun undo = Run({ "history", "undo" });
    ASSERT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_EQ(HistoryDraws(), 371);
    const CliRun again = Update({});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    // The history file was there before this merge, so its backup is named.
    EXPECT_TRUE(
        again.out.startsWith(QByteArray(merged).chopped(1) + " (the previous history is kept as "))
        << again.out.toStdString();
    EXPECT_EQ(HistoryDraws(), 374);
}

TEST_F(HistoryUpdate, DryRunWritesNothingNotEvenTheSettings)
{
    const CliRun dry = Update({ Url("/draws.csv"), "--dry-run" });
    EXPECT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_EQ(dry.out,
        "3 new draws would be appended, 1997-03-01 .. 1997-03-08; 2 already there (dry run, "
        "nothing written)\n");
    EXPECT_FALSE(QFileInfo::exists(historyPath()));
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
}

TEST_F(HistoryUpdate, UsageErrorsAndNoRememberedAddress)
{
    struct Case {
        QStringList arguments;
        const char* named;
    };
    for (const Case& each : {
             Case { {}, "no address is remembered yet: give the address" },
             Case { { "ftp://127.0.0.1/draws.csv" }, "is not an http:// or https:// address" },
             Case { { "results.csv" }, "is not an http:// or https:// address" },
             Case { { Url("/draws.csv"), "--timeout", "0" }, "--timeout must be a whole number" },
             Case { { Url("/draws.csv"), Url("/draws.csv") }, "unexpected argument" },
         }) {
        SCOPED_TRACE(each.arguments.join(' ').toStdString());
        const CliRun run = Update(each.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(each.named)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Try 'tallgrass-cli history update --help'."));
    }
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
}

// While the analyzer holds the lock: 75, one line, nothing changed and no validator kept, so
// the next run, once the lock is free, merges.
TEST_F(HistoryUpdate, LockHeldIsTryLater)
{
    {
        QDir().mkpath(QFileInfo(historyPath()).absolutePath());
        HistoryLock analyzer(historyPath());
        ASSERT_EQ(analyzer.TryLock(), HistoryLock::Result::Acquired);
        const CliRun held = Update({ Url("/draws.csv") });
        EXPECT_EQ(held.status, 75);
        EXPECT_EQ(held.err.count('\n'), 1) << held.err.toStdString();
        EXPECT_TRUE(held.err.contains("try again later")) << held.err.toStdString();
        EXPECT_TRUE(held.out.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(historyPath()));
        EXPECT_TRUE(Remembered(Url("/draws.csv")).value("etag").toString().isEmpty());
    }
    const CliRun later = Update({ Url("/draws.csv"), "--quiet" });
    EXPECT_EQ(later.status, 0) << later.err.toStdString();
    EXPECT_TRUE(later.out.isEmpty()) << later.out.toStdString();
    EXPECT_EQ(HistoryDraws(), 374);
}

// The proxy of the environment, as libcurl reads it: the server answers for a host that does not
// exist only when it is asked as a proxy.
TEST_F(HistoryUpdate, ProxyFromTheEnvironment)
{
    const QString proxy = QStringLiteral("http://127.0.0.1:%1").arg(WebServer::Get().Port("http"));
    const QString address = QStringLiteral("http://results.invalid/draws.csv");
    const CliRun through = Update({ address, "--dry-run" }, { "http_proxy=" + proxy });
    EXPECT_EQ(through.status, 0) << through.err.toStdString();
    EXPECT_TRUE(through.out.startsWith("3 new draws would be appended"))
        << through.out.toStdString();
    // no_proxy names the host: asked straight, it is not found. HTTP_PROXY in capitals is not
    // read (a CGI program gets it from a request's Proxy: header).
    for (const QStringList& environment :
        { QStringList { "http_proxy=" + proxy, "no_proxy=results.invalid" },
            QStringList { "HTTP_PROXY=" + proxy } }) {
        const CliRun straight = Update({ address, "--dry-run" }, environment);
        EXPECT_EQ(straight.status, 1) << environment.join(' ').toStdString();
        EXPECT_TRUE(straight.err.contains("cannot find the host results.invalid"))
            << straight.err.toStdString();
    }
}

struct FetchCase {
    const char* name;
    const char* server; // http, https, untrusted or expired; "closed" for a port nobody serves
    const char* path;
    int status;
    const char* said; // on stderr when it fails
    QStringList options = {};
};

void PrintTo(const FetchCase& each, std::ostream* out)
{
    *out << each.name;
}

class Fetching : public HistoryUpdate, public testing::WithParamInterface<FetchCase> { };

// Each case merges or fails with its reason in words, and a failure changes nothing.
TEST_P(Fetching, MergesOrRefusesInWords)
{
    const FetchCase& each = GetParam();
    QString address;
    if (QLatin1String(each.server) == QLatin1String("closed")) {
        address = QStringLiteral("http://127.0.0.1:%1%2").arg(ClosedPort()).arg(each.path);
    } else if (QLatin1String(each.server) == QLatin1String("localhost")) {
        address = QStringLiteral("https://localhost:%1%2")
                      .arg(WebServer::Get().Port("https"))
                      .arg(each.path);
    } else {
        address = WebServer::Get().Address(each.server, each.path);
    }
    const CliRun run = Update(QStringList { address } + each.options);
    EXPECT_EQ(run.status, each.status) << run.err.toStdString();
    if (each.status == 0) {
        EXPECT_EQ(run.out, merged) << run.err.toStdString();
        EXPECT_EQ(HistoryDraws(), 374);
        return;
    }
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(each.said)) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(historyPath()));
    EXPECT_FALSE(QFileInfo::exists(settingsPath())); // an address that never worked is not kept
}

INSTANTIATE_TEST_SUITE_P(Cases, Fetching,
    testing::Values(FetchCase { "https", "https", "/draws.csv", 0, "" },
        FetchCase { "FiveRedirects", "http", "/redirect/4", 0, "" },
        FetchCase { "SixRedirects", "http", "/redirect/5", 1, "more than 5 redirects" },
        FetchCase { "RedirectLoop", "http", "/loop", 1, "the redirects go round in a loop" },
        FetchCase {
            "HttpsToHttp", "https", "/to-http", 1, "a redirect from https to http (http://" },
        FetchCase { "NotFound", "http", "/missing", 1, "the server answered 404 Not Found" },
        FetchCase { "ServerErrorTwiceThenFine", "http", "/flaky/twice", 0, "" },
        FetchCase { "ServerErrorThrice", "http", "/always-503", 1,
            "the server answered 503 Service Unavailable (3 tries)" },
        FetchCase { "ConnectionRefused", "closed", "/draws.csv", 1,
            "127.0.0.1 refused the connection (3 tries)" },
        FetchCase {
            "Stall", "http", "/stall", 1, "no byte came for 1 s (3 tries)", { "--timeout", "1" } },
        FetchCase { "ShortBody", "http", "/short", 1,
            "the connection ended after 122 of the 1122 bytes announced" },
        FetchCase { "Reset", "http", "/reset", 1,
            "the connection was broken off after 122 bytes (reset by the server)" },
        FetchCase { "HugeByLength", "http", "/huge-length", 1,
            "the page is larger than 64 MiB (it says 100000000 bytes)" },
        FetchCase { "HugeByStream", "http", "/huge-stream", 1, "the page grew past 64 MiB" },
        FetchCase { "Gzip", "http", "/gzip", 0, "" },
        FetchCase { "Deflate", "http", "/deflate", 0, "" },
        FetchCase { "PageWithoutTable", "http", "/no-table.html", 1,
            "/no-table.html holds no table of draws; it may load its results by script: look "
            "on it for a download link (CSV, XLSX)" },
        FetchCase {
            "Untrusted", "untrusted", "/draws.csv", 1, "the server's certificate is not trusted" },
        FetchCase { "Expired", "expired", "/draws.csv", 1, "the server's certificate has expired" },
        FetchCase { "WrongHost", "localhost", "/draws.csv", 1,
            "the server's certificate is for another host (wrong host)" }),
    [](const testing::TestParamInfo<FetchCase>& row) { return std::string(row.param.name); });

} // namespace
