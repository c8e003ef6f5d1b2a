// The program's words for what the store did: start-up, saves of a draw and of a merge. Each
// starts from facts as the store reports them, so every sentence is pinned without a disk.
#include "store_messages.h"

#include "history_store.h"
#include "outcome_text.h"
#include "test_files.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString path = QStringLiteral("/data/tallgrass/draws.csv");

StartupHistory Invalid(int errors, const QString& movedTo)
{
    StartupHistory start { BuiltInHistory() };
    start.path = path;
    start.found = StartupHistory::Found::Invalid;
    for (int line = 2; line < 2 + errors; ++line)
        start.errors.push_back({ line, "number 36 is outside 1 to 35" });
    start.movedTo = movedTo;
    if (movedTo.isEmpty())
        start.moveProblem = QStringLiteral("Permission denied");
    return start;
}

TEST(StoreMessages, StartupSaysWhatWasWrongAndWhereTheFileIs)
{
    const QString moved = path + ".invalid-20240102-030405";
    StartupHistory unreadable { BuiltInHistory() };
    unreadable.path = path;
    unreadable.found = StartupHistory::Found::Unreadable;
    unreadable.why = QStringLiteral("cannot read the file: Permission denied");
    StartupHistory tooLarge = Invalid(0, moved);
    tooLarge.why = QStringLiteral("the file is larger than 8 MiB");
    struct Case {
        const char* what;
        StartupHistory start;
        QString problem;
        QString refusal;
    };
    const QString builtIn = "The built-in history of 371 draws is used instead.";
    const Case cases[] = {
        { "fine", StartupHistory { BuiltInHistory() }, "", "" },
        { "unreadable", unreadable,
            "The history file " + path
                + " cannot be read: cannot read the file: Permission denied.\nIt has been left as "
                  "it is. The built-in history of 371 draws is used instead, and changes cannot "
                  "be saved: fix the file (or move it away) and start the program again.",
            "Changes cannot be saved: the history file " + path
                + " could not be read at start-up (cannot read the file: Permission denied), and "
                  "saving would replace it. Fix the file (or move it away), then start the "
                  "program again." },
        { "one bad line, moved aside", Invalid(1, moved),
            "The history file " + path + " could not be used:\nline 2: number 36 is outside 1 "
                + "to 35\nIt has been moved to " + moved + ".\n" + builtIn,
            "" },
        { "seven bad lines", Invalid(7, moved),
            "The history file " + path + " could not be used:\nline 2: number 36 is outside 1 "
                + "to 35\nline 3: number 36 is outside 1 to 35\nline 4: number 36 is outside 1 "
                + "to 35\nline 5: number 36 is outside 1 to 35\nline 6: number 36 is outside 1 "
                + "to 35\nand 2 more\nIt has been moved to " + moved + ".\n" + builtIn,
            "" },
        { "as many bad lines as are read", Invalid(startupErrorsRead, moved), "", "" },
        { "too large", tooLarge,
            "The history file " + path + " could not be used: the file is larger than 8 MiB.\n"
                + "It has been moved to " + moved + ".\n" + builtIn,
            "" },
        { "not moved", Invalid(1, {}),
            "The history file " + path + " could not be used:\nline 2: number 36 is outside 1 "
                + "to 35\nIt could not be moved aside (Permission denied), so it is still there; "
                + "changes cannot be saved until it is moved away or repaired and the program "
                + "is started again.\n" + builtIn,
            "Changes cannot be saved: the history file " + path
                + " could not be used at start-up and is still there, and saving would replace "
                  "it. Move it away or repair it, then start the program again." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString problem = StartupProblem(c.start);
        if (c.problem.isEmpty() && c.start.found == StartupHistory::Found::Invalid) {
            EXPECT_TRUE(problem.contains("\nline 6: number 36 is outside 1 to 35\nand more\n"))
                << problem.toStdString();
        } else {
            EXPECT_EQ(problem, c.problem);
        }
        EXPECT_EQ(StartupSaveRefusal(c.start), c.refusal);
    }
}

TEST(StoreMessages, ProgramStartNamesThePlaceOrTheLock)
{
    ProgramHistory nowhere;
    nowhere.placeProblem = QStringLiteral("the user's history file has no place: HOME is not set");
    EXPECT_EQ(ProgramStartMessage(nowhere),
        "The draw history cannot be kept on disk: the user's history file has no place: HOME is "
        "not set.\nThe built-in history of 371 draws is used, and changes cannot be saved. Set "
        "HOME to your home folder and start the program again.");
    EXPECT_EQ(ProgramSaveRefusal(nowhere),
        "Changes cannot be saved: the user's history file has no place: HOME is not set. Set HOME "
        "to your home folder, then start the program again.");

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.filePath("folded/draws.csv.lock")));
    const ProgramHistory unlocked = OpenProgramHistory({ root.filePath("folded/draws.csv"), {} });
    const QString lock = OutcomeText(unlocked.lock->Refusal());
    EXPECT_EQ(lock,
        "cannot take the lock " + root.filePath("folded/draws.csv.lock")
            + ": it is a folder, not a lock file");
    EXPECT_EQ(ProgramStartMessage(unlocked),
        "The history is shown, but changes cannot be saved in this run: " + lock
            + ". Fix that and start the program again.");
    EXPECT_EQ(ProgramSaveRefusal(unlocked),
        "Changes cannot be saved: " + lock
            + ", and without it another copy of the program could write the same history. Fix "
              "that, then start the program again.");

    const QString history = root.filePath("tallgrass/draws.csv");
    const ProgramHistory first = OpenProgramHistory({ history, {} });
    EXPECT_EQ(ProgramStartMessage(first), "");
    EXPECT_EQ(ProgramSaveRefusal(first), "");
    const ProgramHistory second = OpenProgramHistory({ history, {} });
    ASSERT_TRUE(second.anotherCopyRuns);
    EXPECT_EQ(AlreadyRunningMessage(second),
        "The Tallgrass Lottery Analyzer is already running: the lock " + history
            + ".lock is held by process " + QString::number(QCoreApplication::applicationPid())
            + " (store_messages_tests).\n\nOnly one copy can keep the draw history at a time ("
            + history + ").");
    // A second start given a results file names it, and the ways to merge it in the copy that
    // runs.
    EXPECT_EQ(AlreadyRunningMessage(second, "/home/me/Downloads/results.csv"),
        AlreadyRunningMessage(second)
            + "\n\n/home/me/Downloads/results.csv was not opened. To merge it, drop it on the main "
              "window of the analyzer that is running, or press Ctrl+O there and choose it.");
}

// A save the program tried, or refused, as the entry window and the merge dialog tell it.
TEST(StoreMessages, SavesSayWhatBecameOfTheFile)
{
    const std::string file = path.toStdString();
    const std::string backup = file + ".bak";
    Outcome failed = Outcome::Failure(Trouble::WriteFile, file, "No space left on device");
    failed.replacing = true;
    Outcome renewed = failed;
    renewed.kept = Kept::BackupRenewed;
    renewed.backupPath = backup;
    Outcome unsynced = Outcome::Unsynced(Trouble::SyncFolder, file, "Input/output error");
    Outcome merged = Outcome::Done();
    merged.backupPath = backup;
    Outcome mergedUnsynced = unsynced;
    mergedUnsynced.replacing = true;
    mergedUnsynced.backupPath = backup;
    const QString changed = "Changes cannot be saved: the history file " + path
        + " has been changed on disk since the program read it (by another program, or by "
          "hand), and saving would undo that change. To use the file as it is now, leave the "
          "program and start it again.";
    const QString summary = QStringLiteral("The clipboard: 1 new draw appended.");
    struct Case {
        const char* what;
        Outcome save;
        QString draw; // what the entry window says
        QString merge; // what the merge dialog says
    };
    const Case cases[] = {
        { "saved", Outcome::Done(), "", summary },
        { "saved, keeping a backup", merged, "",
            summary + " The previous history is kept as " + path + ".bak." },
        { "refused for the run", Outcome::Refusal(Trouble::SavesRefused, file, "Not now."),
            "Not now.", "Not now." },
        { "changed on disk", Outcome::Refusal(Trouble::ChangedOnDisk, file), changed, changed },
        { "a failed write", Outcome::Failure(Trouble::WriteFile, file, "No space left on device"),
            "The draw could not be saved: cannot write " + path
                + ": No space left on device.\n\nYou can try again or leave without saving.",
            "The merge could not be saved: cannot write " + path + ": No space left on device." },
        { "a failed replacement", failed,
            "The draw could not be saved: cannot write " + path
                + ": No space left on device; nothing changed.\n\nYou can try again or leave "
                  "without saving.",
            "The merge could not be saved: cannot write " + path
                + ": No space left on device; nothing changed." },
        { "the backup renewed, the history not", renewed, {},
            "The merge could not be saved: cannot write " + path
                + ": No space left on device; the backup " + path
                + ".bak was renewed and holds the history as it was, and " + path
                + " is unchanged." },
        { "not synced", unsynced,
            "The draw is saved, though not yet for certain: wrote " + path
                + ", but cannot sync its folder to disk: Input/output error. A power cut now "
                  "could undo the save.",
            {} },
        { "a replacement not synced", mergedUnsynced, {},
            summary + " The previous history is kept as " + path
                + ".bak. The merge is saved, though not yet for certain: wrote " + path
                + ", but cannot sync its folder to disk: Input/output error; the history was "
                  "replaced and its backup renewed, but a power cut now could undo that. A "
                  "power cut now could undo it." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.draw.isNull()) {
            EXPECT_EQ(DrawSaveMessage(c.save), c.draw);
        }
        if (!c.merge.isNull()) {
            EXPECT_EQ(MergeSaveMessage(c.save, summary), c.merge);
        }
    }
}

} // namespace
