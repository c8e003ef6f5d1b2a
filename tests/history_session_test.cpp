// The session's one change of the history: what Commit writes, and that the history in memory
// becomes the new one only when the file was put in place.
#include "history_session.h"

#include "history_lock.h"
#include "history_store.h"
#include "history_versions.h"
#include "test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

DrawHistory Grown(const DrawHistory& history, const Draw& draw)
{
    DrawHistory grown = history;
    EXPECT_EQ(grown.AppendDraw(draw), "");
    return grown;
}

const Draw newDraw { { 1, 2, 3, 4, 5 } };

TEST(HistorySession, WithoutAFileTheChangeIsKeptInMemoryOnly)
{
    HistorySession session(BuiltInHistory());
    const DrawHistory grown = Grown(BuiltInHistory(), newDraw);
    EXPECT_EQ(session.Commit(grown, QStringLiteral("draw 372 entered")).kind, OutcomeKind::Ok);
    EXPECT_EQ(session.history(), grown);
}

// Each commit keeps a version and renews the stamp, so that the next one is not taken for a
// change made by someone else.
TEST(HistorySession, WritesThenSwapsAndRenewsTheStamp)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("draws.csv"));
    ASSERT_TRUE(SaveHistoryFile(path, BuiltInHistory()).ok());
    HistoryLock lock(path);
    ASSERT_EQ(lock.TryLock(), HistoryLock::Result::Acquired);
    HistorySession session(
        BuiltInHistory(), { path.toStdString(), {}, StampHistoryFile(path), &lock });

    const DrawHistory once = Grown(BuiltInHistory(), newDraw);
    EXPECT_EQ(session.Commit(once, QStringLiteral("draw 372 entered")).kind, OutcomeKind::Ok);
    const DrawHistory twice = Grown(once, Draw { { 6, 7, 8, 9, 10 } });
    EXPECT_EQ(session.Commit(twice, QStringLiteral("draw 373 entered")).kind, OutcomeKind::Ok);

    EXPECT_EQ(session.history(), twice);
    const HistoryReadResult read = ReadHistoryFile(path);
    ASSERT_TRUE(read.history);
    EXPECT_EQ(*read.history, twice);
    EXPECT_EQ(ListHistoryVersions(path).size(), 2U);
}

struct Refused {
    const char* name;
    Trouble trouble;
    // Sets the session's file up so that the commit cannot write it.
    std::function<void(SessionFile& file, const QString& path)> standInTheWay;
};

class HistorySessionRefusals : public testing::TestWithParam<Refused> { };

TEST_P(HistorySessionRefusals, LeaveTheHistoryAndTheFileAsTheyWere)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("draws.csv"));
    ASSERT_TRUE(SaveHistoryFile(path, BuiltInHistory()).ok());
    SessionFile file { path.toStdString(), {}, StampHistoryFile(path), nullptr };
    GetParam().standInTheWay(file, path);
    HistoryLock other(path);
    if (GetParam().trouble == Trouble::LockHeld) {
        ASSERT_EQ(other.TryLock(), HistoryLock::Result::Acquired);
    }
    const QByteArray before = ReadBytes(path);
    HistorySession session(BuiltInHistory(), file);

    const Outcome outcome
        = session.Commit(Grown(BuiltInHistory(), newDraw), QStringLiteral("draw 372 entered"));

    EXPECT_FALSE(outcome.written());
    EXPECT_EQ(outcome.trouble, GetParam().trouble);
    EXPECT_EQ(session.history(), BuiltInHistory());
    EXPECT_EQ(ReadBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, HistorySessionRefusals,
    testing::Values(Refused { "SavesRefused", Trouble::SavesRefused,
                        [](SessionFile& file, const QString&) {
                            file.saveRefusal = "the file is in the way";
                        } },
        Refused { "ChangedOnDisk", Trouble::ChangedOnDisk,
            [](SessionFile&, const QString& path) {
                WriteBytes(path, ReadBytes(path) + "1997-03-01,1,2,3,4,5\n");
            } },
        // Another holds the lock: a session without one takes it for its write, and is refused.
        Refused { "LockHeld", Trouble::LockHeld, [](SessionFile&, const QString&) {} }),
    [](const testing::TestParamInfo<Refused>& each) { return std::string(each.param.name); });

} // namespace
