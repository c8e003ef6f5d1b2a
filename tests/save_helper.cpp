// The child process of the save tests: changes the history through ReplaceHistoryFile under the
// history's lock, as the program does when the user saves a draw (a version of the file as it
// was, the backup renewed, then the history), and reports each finished change on its standard
// output.
//
//   tg_save_helper loop PATH FIRST-ROUND   saves the histories of rounds FIRST-ROUND, +1, ...
//                                           to PATH until it is killed, holding the lock all
//                                           along as the program does; writes 'r' once ready,
//                                           then 'b' as each save begins and 's' once it has
//                                           succeeded, or 'f', the reason and exits 1 when a
//                                           save fails
//   tg_save_helper save PATH ROUND          saves the history of ROUND once; prints the reason
//                                           and exits 1 when that fails
#include "history_store.h"
#include "history_versions.h"
#include "outcome_text.h"
#include "save_rounds.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One unbuffered write, so that what the parent reads is what happened before a kill.
void Report(const std::string& text)
{
    const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written != static_cast<ssize_t>(text.size()))
        std::_Exit(2);
}

int Loop(const QString& path, int firstRound)
{
    const std::array<DrawHistory, 3> histories {
        SaveRoundHistory(0),
        SaveRoundHistory(1),
        SaveRoundHistory(2),
    };
    HistoryLock lock(path);
    if (lock.TryLock() != HistoryLock::Result::Acquired) {
        Report("f" + OutcomeText(lock.Refusal()).toStdString() + "\n");
        return 1;
    }
    Report("r");
    for (int round = firstRound;; ++round) {
        Report("b");
        const QString problem = OutcomeText(ReplaceHistoryFile(lock, path,
            histories[round % histories.size()], QStringLiteral("round %1 saved").arg(round)));
        if (!problem.isEmpty()) {
            Report("f" + problem.toStdString() + "\n");
            return 1;
        }
        Report("s");
    }
}

int SaveOnce(const QString& path, int round)
{
    const QString problem = OutcomeText(ReplaceHistoryUnderLock(
        path, SaveRoundHistory(round), QStringLiteral("round %1 saved").arg(round)));
    if (problem.isEmpty())
        return 0;
    Report(problem.toStdString() + "\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "loop") == 0)
        return Loop(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "save") == 0)
        return SaveOnce(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    std::fprintf(stderr, "usage: tg_save_helper loop PATH FIRST-ROUND | save PATH ROUND\n");
    return 2;
}
