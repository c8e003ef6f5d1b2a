#pragma once

// Fetching a results page from the web, for `tallgrass-cli history update` and the program's
// "Update from the Web": one way for both, through libcurl, blocking the thread it runs on (the
// program runs it on a worker thread and cancels it from the window's).
//
// What it takes from the web is bounded and checked before anything reads it:
//  - http and https only, for the address and every redirect; at most 5 redirects, none from
//    https to http;
//  - TLS always verified, against the system's certificates (CURL_CA_BUNDLE, read as curl(1)
//    reads it, names another bundle; nothing turns the check off);
//  - no connection within the timeout, or no byte for that long, ends a try; so does the bound
//    on the whole fetch, twenty times the timeout;
//  - a body over 64 MiB is refused, whether its Content-Length says so or it grows past that;
//    one shorter than its Content-Length, or cut by a reset, is refused;
//  - gzip and deflate are accepted and undone;
//  - up to three tries, with a pause of 1 s and then 2 s, after a refused connection, a timeout
//    or a 5xx status; a 4xx status is named with its code and reason and not retried;
//  - the proxies of the environment as libcurl reads them: http_proxy, https_proxy (or
//    HTTPS_PROXY), all_proxy (ALL_PROXY) and no_proxy (NO_PROXY); libcurl reads no upper-case
//    HTTP_PROXY, which a web server's CGI could set from a request's "Proxy:" header;
//  - the User-Agent "tallgrass/VERSION".
// A conditional request (If-None-Match, If-Modified-Since) that the server answers with 304
// is NotModified.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// The most a results page may hold: beyond any results file, far below what memory allows.
constexpr qint64 maxFetchedBytes = 64 * 1024 * 1024;

struct FetchRequest {
    QString address; // http:// or https://
    QString etag; // sent as If-None-Match when not empty
    QString lastModified; // sent as If-Modified-Since when not empty
    int timeoutSeconds = 30; // connect and stall; the whole fetch gets twenty times as long
};

struct FetchResult {
    enum class Status { Fetched, NotModified, Failed, Cancelled };
    Status status = Status::Failed;
    QByteArray body; // Fetched: the body, its encoding undone
    QString address; // the address the answer came from, after redirects
    QString etag; // the validators the answer gave, for the next conditional request
    QString lastModified;
    QString contentType; // a hint only: the reader goes by the bytes
    int httpStatus = 0;
    int tries = 0;
    // Failed: why, in words, without the address ("the server answered 404 Not Found",
    // "its certificate is not trusted: ...").
    QString problem;
};

// True for an address this fetch takes: http:// or https:// and a host.
bool IsWebAddress(const QString& address);

class WebFetch {
public:
    WebFetch();
    ~WebFetch();
    WebFetch(const WebFetch&) = delete;
    WebFetch& operator=(const WebFetch&) = delete;

    // Fetches `request` on the calling thread, blocking until it is done, failed or cancelled.
    // `progress`, when given, is called on this thread with the bytes received so far and the
    // size the server announced (-1 when it did not, or the body is compressed).
    FetchResult Run(const FetchRequest& request,
        const std::function<void(qint64 received, qint64 total)>& progress = {});

    // From any thread: the Run under way (or the next) ends at once as Cancelled, also in a
    // pause between tries.
    void Cancel();

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    std::atomic<bool> m_cancelled { false };
};
