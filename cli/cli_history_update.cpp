// history update: a results page fetched from the web (web_fetch.h) and merged onto the user's
// history as history merge merges a file, its address and validators remembered for the next
// time (update_settings.h).
#include "cli_commands.h"
#include "cli_history_source.h"
#include "cli_merge_results.h"
#include "cli_options.h"
#include "cli_support.h"
#include "history_store.h"
#include "outcome_text.h"
#include "results_file.h"
#include "update_settings.h"
#include "web_fetch.h"

#include <QDateTime>

namespace {

// Reduces an exit message to what fits the settings' one-line result: "tallgrass-cli: bad row"
// followed by more lines becomes "bad row". The 15 removed is the length of the prefix with its
// space, so the two must change together.
QString FirstLine(const QString& text)
{
    QString line = text.section(QLatin1Char('\n'), 0, 0);
    if (line.startsWith(QLatin1String("tallgrass-cli: ")))
        line.remove(0, 15);
    return line;
}

// Keeps what this fetch did in the settings; a failure to write them is only a warning, since
// the history is as the command says.
void Remember(const QString& path, UpdateSettings& settings)
{
    // Returns nothing, so the command's exit status stays that of the fetch or merge. NotSynced is
    // tested in the second branch because it counts as written: the settings are in place and only
    // a note is printed.
    const Outcome written = WriteUpdateSettings(path, settings);
    if (!written.written())
        PrintError(QStringLiteral("tallgrass-cli: the update's settings were not kept: %1; the "
                                  "next update fetches the whole page\n")
                       .arg(OutcomeText(written)));
    else if (written.kind == OutcomeKind::NotSynced)
        PrintError(QStringLiteral("tallgrass-cli: %1\n").arg(OutcomeText(written)));
}

} // namespace

// Checks the arguments, the settings and the user's history first, so that a problem in any of
// them ends the command before the network is used. Then it fetches, merges the body through
// MergeResults and records the result with the `remember` lambda.
CliExit HistoryUpdate(const QStringList& arguments)
{
    const QString command = QStringLiteral("history update");
    QCommandLineParser parser;
    // This only describes URL for the help; the parser itself accepts any number of positional
    // arguments, hence the count further down.
    parser.addPositionalArgument(QStringLiteral("URL"),
        QStringLiteral("The address of the results (http:// or https://); without it, the one "
                       "remembered."));
    parser.addOption({ QStringLiteral("dry-run"),
        QStringLiteral("Fetch and print what the merge would do; change nothing, remember "
                       "nothing.") });
    parser.addOption({ QStringLiteral("new-history"),
        QStringLiteral("Make the history exactly the page's draws (at least 208 consecutive "
                       "ones), in place of the current one.") });
    parser.addOption({ QStringLiteral("timeout"),
        QStringLiteral("Give up a try after SECONDS without a connection or a byte (default "
                       "30)."),
        QStringLiteral("SECONDS") });
    parser.addOption({ QStringLiteral("quiet"),
        QStringLiteral("Print nothing but errors, as the timer runs it.") });
    // ParseOrFail and not ParseOptionsOnly, which would refuse the URL.
    if (std::optional<CliExit> ended = ParseOrFail(parser, arguments, command))
        return *ended;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return UsageError(QStringLiteral("unexpected argument '%1'").arg(positional[1]), command);
    FetchRequest request;
    if (parser.isSet(QStringLiteral("timeout"))) {
        const CliResult<int> seconds = ParseInteger(
            parser.value(QStringLiteral("timeout")), 1, 3600, QStringLiteral("--timeout"), command);
        if (seconds.ends())
            return seconds.exit();
        request.timeoutSeconds = *seconds;
    }
    if (!positional.isEmpty() && !IsWebAddress(positional[0]))
        return UsageError(
            QStringLiteral("'%1' is not an http:// or https:// address").arg(positional[0]),
            command);
    const bool dryRun = parser.isSet(QStringLiteral("dry-run"));
    const bool quiet = parser.isSet(QStringLiteral("quiet"));
    const bool newHistory = parser.isSet(QStringLiteral("new-history"));

    const SettingsLocation settingsPlace = UpdateSettingsLocation();
    if (settingsPlace.path.isEmpty())
        return DataError(
            QStringLiteral("tallgrass-cli: %1; nothing changed").arg(settingsPlace.problem));
    // A settings file with a problem stops the command here; going on would end in Remember
    // writing over it.
    SettingsRead read = ReadUpdateSettings(settingsPlace.path);
    if (!read.problem.isEmpty())
        return DataError(QStringLiteral("tallgrass-cli: %1; mend or remove it; nothing changed")
                             .arg(read.problem));
    // A reference into `read`, which must outlive it. The lambda below changes the settings
    // through this reference and then writes them out whole.
    UpdateSettings& settings = read.settings;
    const QString address = positional.isEmpty() ? settings.current : positional[0];
    if (address.isEmpty())
        return UsageError(QStringLiteral("no address is remembered yet: give the address of the "
                                         "results once, as in 'tallgrass-cli history update "
                                         "https://example.org/results.csv', and it is "
                                         "remembered for the next time"),
            command);
    request.address = address;

    const HistoryLocation location = UserHistoryLocation();
    if (location.path.isEmpty())
        return DataError(
            QStringLiteral("tallgrass-cli: %1; nothing changed").arg(location.problem));
    // These draws serve the conditional request and the "not modified" answer only. MergeResults
    // is not given them, just the bytes of the page.
    const CliResult<DrawHistory> ours = ReadUsersHistory(
        location.path, QStringLiteral("tallgrass-cli: the history is not valid; nothing merged"));
    if (ours.ends())
        return ours.exit();
    // ScheduleIndex counts from 0 and the game's numbers from 1: a last draw at index 499 is draw
    // 500.
    const int lastDraw = ours->ScheduleIndex(ours->totalDraws() - 1) + 1;
    // A conditional request only while the history still holds the draws of the answer whose
    // validators are kept: after an undo or a new history, "not modified" would be untrue.
    if (const RememberedAddress* remembered = settings.Find(address); remembered != nullptr
        && !newHistory && remembered->historyLastDraw > 0
        && lastDraw >= remembered->historyLastDraw) {
        // If the validators were kept with draw 500, a history that ends at 500 or 503 sends them,
        // but one undone to 498 does not and gets the whole page. A historyLastDraw of 0 marks an
        // entry without usable validators, and --new-history needs the body in any case.
        request.etag = remembered->etag;
        request.lastModified = remembered->lastModified;
    }

    WebFetch fetch;
    const FetchResult got = fetch.Run(request);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Records one result for the address. A dry run records nothing, and neither does a failure at
    // an address not yet known, so a mistyped URL leaves no entry. Pass `validators` only when the
    // user's history holds the draws of that answer, with the number of its newest draw.
    const auto remember = [&](bool succeeded, const QString& result, const FetchResult* validators,
                              int historyLastDraw) {
        if (dryRun || (!succeeded && settings.Find(address) == nullptr))
            return;
        // Take has to supply an entry for a new address too, since a first success comes here with
        // none found.
        RememberedAddress& entry = settings.Take(address);
        entry.lastFetch = now;
        entry.lastResult = result;
        if (validators != nullptr) {
            // The three values belong together: the validators are worth sending only while the
            // history reaches historyLastDraw.
            entry.etag = validators->etag;
            entry.lastModified = validators->lastModified;
            entry.historyLastDraw = historyLastDraw;
        } else if (!succeeded) {
            // The next fetch takes the whole page again, so that it is merged or refused anew.
            entry.etag.clear();
            entry.lastModified.clear();
            entry.historyLastDraw = 0;
        }
        // Only a success makes this the address used when no URL is given, so a failed try at
        // another known address does not displace it.
        if (succeeded)
            settings.current = address;
        Remember(settingsPlace.path, settings);
    };

    if (got.status == FetchResult::Status::Failed) {
        remember(false, QStringLiteral("failed: ") + got.problem, nullptr, 0);
        return DataError(QStringLiteral("tallgrass-cli: cannot fetch %1: %2; nothing changed")
                             .arg(address, got.problem));
    }
    // A stopped fetch says nothing about the page, so nothing is recorded and the validators kept
    // earlier remain in use.
    if (got.status == FetchResult::Status::Cancelled)
        return DataError(QStringLiteral("tallgrass-cli: the fetch of %1 was stopped; nothing "
                                        "changed")
                             .arg(address));
    if (got.status == FetchResult::Status::NotModified) {
        const QString summary = QStringLiteral("nothing new: the page has not changed since the "
                                               "last update");
        // The page is unchanged and its draws are still in the history, so the validators are kept
        // again, now with the present last draw.
        remember(true, summary, &got, lastDraw);
        if (quiet)
            return Success();
        return PrintAndSucceed(summary
            + (dryRun ? QStringLiteral(" (dry run, nothing written)") : QString())
            + QLatin1Char('\n') + QString::fromStdString(HistoryBehindText(*ours, LocalToday()))
            + QLatin1Char('\n'));
    }

    // Carries over the options that shape the merge; the lock, the checks and the messages are
    // left to MergeResults.
    ResultsMerge merge;
    merge.source = address;
    merge.bytes = got.body;
    merge.dryRun = dryRun;
    merge.newHistory = newHistory;
    merge.quiet = quiet;
    merge.sayBehind = true;
    // A status of its own for a held lock lets the code after the merge tell "busy" from
    // "refused".
    merge.lockHeldStatus = exitTryLater;
    merge.noTableProblem = QStringLiteral("tallgrass-cli: the page at %1 holds no table of draws; "
                                          "it may load its results by script: look on it for a "
                                          "download link (CSV, XLSX)")
                               .arg(address);
    const ResultsMergeEnd end = MergeResults(merge);
    using Ended = ResultsMergeEnd::Ended;
    // With a held lock neither branch runs and the settings stay as they were. Any other failure
    // clears the validators, because otherwise the next run could be told "not modified" about a
    // page that was never merged.
    if (end.ended == Ended::Merged || end.ended == Ended::NothingNew)
        remember(true, end.summary, &got, end.historyLastDraw);
    else if (end.exit.status != exitTryLater)
        remember(false, QStringLiteral("refused: ") + FirstLine(end.exit.message), nullptr, 0);
    // The merge's exit is returned as it is, whether or not the settings could be written.
    return end.exit;
}
