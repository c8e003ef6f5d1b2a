/*
 * Fetches one page over http or https with libcurl, blocking the calling thread. Run makes one
 * request per pass of its loop: libcurl hands header lines to TakeHeader and body bytes to
 * TakeBody, which fill that pass's Answer. The transfer's result code and the HTTP status then
 * decide whether Run returns, pauses and tries again, or goes on to a redirect's address. The
 * deadline, the redirect count and the count of failed tries span all passes. Cancel may come from
 * another thread; it sets a flag that Run checks between steps and wakes the poll Run may be
 * waiting in.
 */
#include "web_fetch.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

namespace {

constexpr int maxRedirects = 5;
constexpr int maxTries = 3;

using Clock = std::chrono::steady_clock;

// curl_global_init is not safe while another thread uses libcurl; once, before the first
// handle, it is.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What one request of a fetch took in: its answer's status line and headers, and the body.
struct Answer {
    QByteArray body;
    QString reason; // the status line's reason phrase, when it had one
    QString etag;
    QString lastModified;
    QString contentType;
    bool encoded
        = false; // a Content-Encoding other than identity: Content-Length is not the body's
    // -1 stands for "not announced", which keeps it apart from an announced length of 0.
    qint64 announced = -1; // Content-Length
    // Tells TakeBody's own refusal from other write failures, since both reach Run as
    // CURLE_WRITE_ERROR.
    bool grewTooLarge = false;
    // Borrowed from Run's caller, not owned.
    const std::function<void(qint64, qint64)>* progress = nullptr;
};

// Splits at the first colon only, so a value may hold colons itself. The name is compared without
// regard to case. Another header, a line with no colon and an empty value all give an empty
// string, which TakeHeader takes as nothing to store.
QString HeaderValue(const QByteArray& line, const char* name)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0)
        return {};
    return QString::fromLatin1(line.mid(colon + 1).trimmed());
}

// libcurl calls this once per header line. The data has no terminating zero, hence the explicit
// length, and returning anything but size * count would end the transfer.
size_t TakeHeader(char* data, size_t size, size_t count, void* user)
{
    Answer& answer = *static_cast<Answer*>(user);
    const QByteArray line(data, static_cast<qsizetype>(size * count));
    if (line.startsWith("HTTP/")) {
        // A new answer (after an interim 100 Continue, say): nothing of the last one stays.
        const auto* progress = answer.progress;
        // Answer {} clears progress too, so the saved pointer is put back; without it TakeBody
        // would report nothing.
        answer = Answer {};
        answer.progress = progress;
        // "HTTP/1.1 404 Not Found" gives four words, and those from the third on are joined again
        // as "Not Found". "HTTP/2 404" leaves the reason empty, and StatusText falls back to
        // StandardReason.
        const QList<QByteArray> words = line.trimmed().split(' ');
        answer.reason = QString::fromLatin1(words.mid(2).join(' '));
        return size * count;
    }
    if (const QString value = HeaderValue(line, "ETag"); !value.isEmpty())
        answer.etag = value;
    if (const QString value = HeaderValue(line, "Last-Modified"); !value.isEmpty())
        answer.lastModified = value;
    if (const QString value = HeaderValue(line, "Content-Type"); !value.isEmpty())
        answer.contentType = value;
    if (const QString value = HeaderValue(line, "Content-Encoding"); !value.isEmpty())
        answer.encoded = value.compare(QLatin1String("identity"), Qt::CaseInsensitive) != 0;
    if (const QString value = HeaderValue(line, "Content-Length"); !value.isEmpty()) {
        bool number = false;
        const qint64 length = value.toLongLong(&number);
        // A length that is no number, or is negative, leaves announced as it was.
        if (number && length >= 0)
            answer.announced = length;
    }
    return size * count;
}

size_t TakeBody(char* data, size_t size, size_t count, void* user)
{
    Answer& answer = *static_cast<Answer*>(user);
    const auto bytes = static_cast<qint64>(size * count);
    // Checked before appending, so the body never holds more than the limit; exactly 64 MiB still
    // passes. The bytes counted are already decompressed, so this also bounds what a small
    // compressed page expands to.
    if (answer.body.size() + bytes > maxFetchedBytes) {
        answer.grewTooLarge = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    answer.body.append(data, bytes);
    // Run sets the pointer even when its caller gave no callback, so the function itself must be
    // tested too: calling an empty std::function throws. An encoded body reports -1 because
    // Content-Length counts compressed bytes and body.size() counts decompressed ones.
    if (answer.progress != nullptr && *answer.progress)
        (*answer.progress)(answer.body.size(), answer.encoded ? -1 : answer.announced);
    return size * count;
}

// The reason phrases of the statuses a results page may get, for an answer that gave none
// (HTTP/2 has no reason phrase).
QString StandardReason(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("Bad Request");
    case 401:
        return QStringLiteral("Unauthorized");
    case 403:
        return QStringLiteral("Forbidden");
    case 404:
        return QStringLiteral("Not Found");
    case 405:
        return QStringLiteral("Method Not Allowed");
    case 406:
        return QStringLiteral("Not Acceptable");
    case 408:
        return QStringLiteral("Request Timeout");
    case 410:
        return QStringLiteral("Gone");
    case 429:
        return QStringLiteral("Too Many Requests");
    case 451:
        return QStringLiteral("Unavailable For Legal Reasons");
    case 500:
        return QStringLiteral("Internal Server Error");
    case 501:
        return QStringLiteral("Not Implemented");
    case 502:
        return QStringLiteral("Bad Gateway");
    case 503:
        return QStringLiteral("Service Unavailable");
    case 504:
        return QStringLiteral("Gateway Timeout");
    default:
        return {};
    }
}

// The server's own reason wins over the standard one. With neither, the number stands alone: 418
// without a reason gives "the server answered 418".
QString StatusText(int status, const QString& reason)
{
    const QString words = reason.isEmpty() ? StandardReason(status) : reason;
    return QStringLiteral("the server answered %1%2")
        .arg(status)
        .arg(words.isEmpty() ? QString() : QLatin1Char(' ') + words);
}

QString Bytes(qint64 count)
{
    return count == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(count);
}

// Why the server's certificate was not accepted, from OpenSSL's verify result.
QString CertificateProblem(long verifyResult, const char* error)
{
    // These are the X509_V_ERR numbers of OpenSSL. The first five differ in where the chain
    // breaks, but come to the same thing for the user.
    switch (verifyResult) {
    case 2: // unable to get issuer certificate
    case 18: // self-signed
    case 19: // self-signed certificate in the chain
    case 20: // unable to get the local issuer certificate
    case 21: // unable to verify the first certificate
        return QStringLiteral("the server's certificate is not trusted (no authority this "
                              "system trusts has signed it)");
    case 9:
        return QStringLiteral("the server's certificate is not valid yet");
    case 10:
        return QStringLiteral("the server's certificate has expired");
    case 23:
        return QStringLiteral("the server's certificate has been revoked");
    case 62:
        return QStringLiteral("the server's certificate is for another host (wrong host)");
    default:
        break;
    }
    // The number did not settle it, so libcurl's error text is searched. The host name check can
    // fail while the chain itself verifies, and then the text is what tells. The searches mind
    // case, and a text that matches none of them is quoted whole.
    const QString text = QString::fromUtf8(error);
    if (text.contains(QLatin1String("subject name"))
        || text.contains(QLatin1String("does not match")))
        return QStringLiteral("the server's certificate is for another host (wrong host)");
    if (text.contains(QLatin1String("expired")))
        return QStringLiteral("the server's certificate has expired");
    return QStringLiteral("the server's certificate cannot be verified (%1)").arg(text);
}

// What a finished request came to, short of a redirect.
struct TryOutcome {
    // Answered means that an HTTP answer came in full, whatever its status; Run sorts the statuses
    // afterwards and turns a 5xx into Retryable.
    enum class Kind { Answered, Failed, Retryable, Cancelled };
    // With Failed as the default, a case in Run that sets only the problem ends the fetch without
    // another try.
    Kind kind = Kind::Failed;
    QString problem;
};

} // namespace

// Keeps libcurl's types out of the header. The single easy handle is run through a multi handle
// because a multi handle's poll can be woken from another thread, which curl_easy_perform does not
// offer.
struct WebFetch::Handles {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
};

WebFetch::WebFetch()
    : m_handles(std::make_unique<Handles>())
{
    InitCurlOnce();
    // Either call can return null; Run tests both handles before it uses them and reports the
    // failure as its problem.
    m_handles->multi = curl_multi_init();
    m_handles->easy = curl_easy_init();
}

WebFetch::~WebFetch()
{
    // The easy handle goes before the multi handle, libcurl's customary order. Run has already
    // detached it at the end of each try.
    if (m_handles->easy != nullptr)
        curl_easy_cleanup(m_handles->easy);
    if (m_handles->multi != nullptr)
        curl_multi_cleanup(m_handles->multi);
}

void WebFetch::Cancel()
{
    // The flag is set before the wakeup, so that a Run roused from its poll finds it set. A wakeup
    // sent while no poll is waiting makes the next poll return at once, so it is not lost.
    m_cancelled = true;
    if (m_handles->multi != nullptr)
        curl_multi_wakeup(m_handles->multi);
}

bool IsWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty() && (address.startsWith(scheme + QLatin1String("://")));
}

FetchResult WebFetch::Run(
    const FetchRequest& request, const std::function<void(qint64, qint64)>& progress)
{
    // The status starts as Failed, so the failing returns below only fill in the problem. The
    // address stays the requested one unless the fetch ends as Fetched or NotModified.
    FetchResult result;
    result.address = request.address;
    CURL* easy = m_handles->easy;
    CURLM* multi = m_handles->multi;
    if (easy == nullptr || multi == nullptr) {
        result.problem = QStringLiteral("the web library could not start");
        return result;
    }
    if (!IsWebAddress(request.address)) {
        result.problem = QStringLiteral("only http:// and https:// addresses are fetched");
        return result;
    }
    // Zero or a negative timeout falls back to 30 s.
    const int timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 30;
    // A timeout of 30 s gives 600 s for everything: tries, redirects and pauses. The steady clock
    // keeps a change of the system's time from moving the deadline.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20 * timeout);
    const QByteArray userAgent = QByteArrayLiteral("tallgrass/" TG_VERSION);
    const QByteArray caBundle = qgetenv("CURL_CA_BUNDLE");

    curl_slist* headers = nullptr;
    const QByteArray ifNoneMatch = "If-None-Match: " + request.etag.toLatin1();
    const QByteArray ifModifiedSince = "If-Modified-Since: " + request.lastModified.toLatin1();
    // With both validators empty the list stays null and the request is unconditional. The same
    // list goes out on every pass, so a redirect's target is asked conditionally too.
    if (!request.etag.isEmpty())
        headers = curl_slist_append(headers, ifNoneMatch.constData());
    if (!request.lastModified.isEmpty())
        headers = curl_slist_append(headers, ifModifiedSince.constData());
    // libcurl does not copy the list, so it must outlive all passes; the destructor frees it on
    // whichever return ends Run. It is built after the appends because the first append is what
    // sets the head.
    struct FreeHeaders {
        curl_slist* list;
        ~FreeHeaders() { curl_slist_free_all(list); }
    } freeHeaders { headers };

    // Waits `pause`, or less when cancelled; false when cancelled.
    const auto pauseFor = [&](std::chrono::milliseconds pause) {
        const Clock::time_point until = Clock::now() + pause;
        // The poll can return early, so the time left is worked out anew on each round.
        while (!m_cancelled) {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0)
                return true;
            // Without any transfer curl_multi_poll still waits out its time, and Cancel's wakeup
            // cuts it short; a plain sleep could not be interrupted.
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(left.count()), nullptr);
        }
        return false;
    };

    QString address = request.address;
    // The first address counts as visited, so a redirect straight back to it is seen as a loop.
    QSet<QString> visited { address };
    int redirects = 0;
    // Not reset by a redirect: one failure before it and two after it use up the three tries.
    int failedTries = 0;
    for (;;) {
        if (m_cancelled) {
            result.status = FetchResult::Status::Cancelled;
            return result;
        }
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Stopping at zero also matters for CURLOPT_TIMEOUT_MS below, where 0 would mean no limit
        // at all.
        if (left.count() <= 0) {
            result.problem
                = QStringLiteral("the fetch took longer than %1 s in all").arg(20 * timeout);
            return result;
        }
        // Counts requests, redirects included: a page reached through one redirect gives 2, and
        // the count can pass maxTries.
        ++result.tries;
        // Fresh for each pass, so a failed try leaves no partial body behind. libcurl writes to it
        // through the pointers set below.
        Answer answer;
        answer.progress = &progress;
        char error[CURL_ERROR_SIZE] = {};
        const QByteArray url = address.toUtf8();
        // Drops the options of the pass before, whose pointers led to that pass's locals.
        curl_easy_reset(easy);
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L); // followed here, each one checked
        // Keeps libcurl from using signals for its timeouts, which would be unsound on a worker
        // thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // 2 demands that the certificate names the host; VERIFYPEER above checks its chain of
        // signatures.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caBundle.isEmpty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, caBundle.constData());
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeout));
        // Less than 1 byte a second for `timeout` seconds ends the try with
        // CURLE_OPERATION_TIMEDOUT.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeout));
        // The time left to the deadline, not a fresh allowance, so retries cannot stretch the
        // fetch.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        // Refuses an announced size before the body is read; TakeBody catches a body that
        // announced none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxFetchedBytes));
        // libcurl undoes these encodings before it calls TakeBody.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.constData());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, TakeHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &answer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, TakeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);

        CURLcode code = CURLE_OK;
        curl_multi_add_handle(multi, easy);
        // Starting at 1 makes sure that the transfer is driven at least once. Each poll waits for
        // network activity, for Cancel's wakeup or for one second.
        for (int running = 1; running > 0 && !m_cancelled;) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                // Falls to the default case of the switch below, which puts it into words.
                code = CURLE_FAILED_INIT;
                break;
            }
            if (running > 0)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        int queued = 0;
        // The multi interface delivers a transfer's result as a message. It must be read before
        // the handle is removed, which discards the message.
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE)
                code = message->data.result;
        }
        // Done on the cancelled path too: the handle has to be detached before it can be added
        // again.
        curl_multi_remove_handle(multi, easy);
        if (m_cancelled) {
            result.status = FetchResult::Status::Cancelled;
            return result;
        }

        // Stays 0 when no answer came, so httpStatus describes the last request made, not the last
        // answer.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        result.httpStatus = static_cast<int>(status);
        TryOutcome outcome;
        const QString host = QUrl(address).host();
        switch (code) {
        case CURLE_OK:
            outcome.kind = TryOutcome::Kind::Answered;
            break;
        case CURLE_COULDNT_CONNECT: {
            long osError = 0;
            curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
            outcome.kind = TryOutcome::Kind::Retryable;
            // A refusal is told from other connection failures, such as an unreachable network, by
            // the system's error number.
            outcome.problem = osError == ECONNREFUSED
                ? QStringLiteral("%1 refused the connection").arg(host)
                : QStringLiteral("cannot connect to %1 (%2)").arg(host, QString::fromUtf8(error));
            break;
        }
        case CURLE_OPERATION_TIMEDOUT: {
            curl_off_t connected = 0;
            curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
            outcome.kind = TryOutcome::Kind::Retryable;
            // One result code covers three limits, so they are told apart here: first the whole
            // fetch's deadline, then a connect time of 0, which means that no connection was made,
            // and otherwise a stall.
            if (Clock::now() >= deadline)
                outcome.problem
                    = QStringLiteral("the fetch took longer than %1 s in all").arg(20 * timeout);
            else if (connected == 0)
                outcome.problem
                    = QStringLiteral("no connection to %1 within %2 s").arg(host).arg(timeout);
            else
                outcome.problem = QStringLiteral("no byte came for %1 s").arg(timeout);
            break;
        }
        // This case and those after it leave the kind at Failed, so they are not tried again.
        case CURLE_COULDNT_RESOLVE_HOST:
            outcome.problem = QStringLiteral("cannot find the host %1").arg(host);
            break;
        case CURLE_COULDNT_RESOLVE_PROXY:
            outcome.problem
                = QStringLiteral("cannot find the proxy's host (%1)").arg(QString::fromUtf8(error));
            break;
        case CURLE_PEER_FAILED_VERIFICATION: {
            long verifyResult = 0;
            curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
            outcome.problem = CertificateProblem(verifyResult, error);
            break;
        }
        case CURLE_SSL_CONNECT_ERROR:
            outcome.problem = QStringLiteral("the secure connection to %1 failed (%2)")
                                  .arg(host, QString::fromUtf8(error));
            break;
        case CURLE_FILESIZE_EXCEEDED:
            outcome.problem = QStringLiteral("the page is larger than %1 MiB (it says %2), far "
                                             "larger than any results file")
                                  .arg(maxFetchedBytes / (1024 * 1024))
                                  .arg(Bytes(answer.announced));
            break;
        case CURLE_WRITE_ERROR:
            outcome.problem = answer.grewTooLarge
                ? QStringLiteral("the page grew past %1 MiB, far larger than any results file")
                      .arg(maxFetchedBytes / (1024 * 1024))
                : QStringLiteral("the page could not be kept (%1)").arg(QString::fromUtf8(error));
            break;
        case CURLE_PARTIAL_FILE:
            // The two counts can be compared only for an unencoded body; otherwise the message
            // gives just the bytes that came.
            outcome.problem = answer.announced >= 0 && !answer.encoded
                ? QStringLiteral("the connection ended after %1 of the %2 bytes announced")
                      .arg(answer.body.size())
                      .arg(answer.announced)
                : QStringLiteral("the connection ended before the whole page came (after %1)")
                      .arg(Bytes(answer.body.size()));
            break;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: {
            long osError = 0;
            curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
            outcome.problem = QStringLiteral("the connection was broken off after %1 (%2)")
                                  .arg(Bytes(answer.body.size()),
                                      osError == ECONNRESET ? QStringLiteral("reset by the server")
                                                            : QString::fromUtf8(error));
            break;
        }
        case CURLE_GOT_NOTHING:
            outcome.problem = QStringLiteral("the server closed the connection without an answer");
            break;
        case CURLE_BAD_CONTENT_ENCODING:
            outcome.problem = QStringLiteral("the page's compressed body is damaged");
            break;
        default:
            outcome.problem
                = QString::fromUtf8(error[0] != '\0' ? error : curl_easy_strerror(code));
            break;
        }

        if (outcome.kind == TryOutcome::Kind::Answered) {
            // CURLE_OK says only that the exchange was completed, so an error page arrives here as
            // Answered.
            if (status >= 500) {
                outcome.kind = TryOutcome::Kind::Retryable;
                outcome.problem = StatusText(static_cast<int>(status), answer.reason);
            } else if (status >= 400 || status < 200
                || (status >= 300 && status != 304 && status != 301 && status != 302
                    && status != 303 && status != 307 && status != 308)) {
                result.problem = StatusText(static_cast<int>(status), answer.reason);
                return result;
            }
        }
        if (outcome.kind == TryOutcome::Kind::Retryable) {
            ++failedTries;
            // The third failure returns at once, with no pause after it.
            if (failedTries >= maxTries) {
                result.problem = outcome.problem + QStringLiteral(" (%1 tries)").arg(maxTries);
                return result;
            }
            // 1 s after the first, 2 s after the second.
            if (!pauseFor(std::chrono::milliseconds(1000 * failedTries))) {
                result.status = FetchResult::Status::Cancelled;
                return result;
            }
            // Asks for `address` again, which after a redirect is its target and not the first
            // address.
            continue;
        }
        if (outcome.kind == TryOutcome::Kind::Failed) {
            result.problem = outcome.problem;
            return result;
        }

        if (status == 304) {
            result.status = FetchResult::Status::NotModified;
            result.address = address;
            // A 304 may leave out its validators; keeping the ones sent lets the next request be
            // conditional again.
            result.etag = answer.etag.isEmpty() ? request.etag : answer.etag;
            result.lastModified
                = answer.lastModified.isEmpty() ? request.lastModified : answer.lastModified;
            return result;
        }
        // Only 301, 302, 303, 307 and 308 are left here, as 304 has returned above.
        if (status >= 300) {
            const char* location = nullptr;
            // With FOLLOWLOCATION off, libcurl still resolves a relative Location into a full
            // address. The string belongs to the handle, so it is copied into `next` before the
            // coming reset.
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
            const QString next = location != nullptr ? QString::fromUtf8(location) : QString();
            if (next.isEmpty()) {
                result.problem = StatusText(static_cast<int>(status), answer.reason)
                    + QStringLiteral(" with no address to go to");
                return result;
            }
            if (!IsWebAddress(next)) {
                result.problem = QStringLiteral("a redirect to %1, which is not an http or https "
                                                "address, was refused")
                                     .arg(next);
                return result;
            }
            if (address.startsWith(QLatin1String("https:"))
                && next.startsWith(QLatin1String("http:"))) {
                result.problem
                    = QStringLiteral("a redirect from https to http (%1) was refused").arg(next);
                return result;
            }
            // Compares whole addresses, so A to B and back to A stops at the second redirect. A
            // chain whose address changes every time is stopped by the count below.
            if (visited.contains(next)) {
                result.problem
                    = QStringLiteral("the redirects go round in a loop (back to %1)").arg(next);
                return result;
            }
            // Five redirects are followed; the sixth gets here with the count at 5 and is refused.
            if (redirects == maxRedirects) {
                result.problem = QStringLiteral("more than %1 redirects (the last to %2)")
                                     .arg(maxRedirects)
                                     .arg(next);
                return result;
            }
            ++redirects;
            visited.insert(next);
            address = next;
            continue;
        }
        // Only a 2xx status gets this far. The validators are this answer's own, and stay empty if
        // it gave none.
        result.status = FetchResult::Status::Fetched;
        result.address = address;
        result.body = std::move(answer.body);
        result.etag = answer.etag;
        result.lastModified = answer.lastModified;
        result.contentType = answer.contentType;
        return result;
    }
}
