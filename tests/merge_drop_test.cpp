// A results file dropped on the main window: the dialog it opens, applying the merge, and the
// refusals.
#include "command_ids.h"
#include "frequency.h"
#include "history_csv.h"
#include "history_lock.h"
#include "history_store.h"
#include "test_support.h"
#include "window_factory.h"
#include "window_fixture.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

// The macro has to be a string literal, since the compiler joins it with "/" inside
// QStringLiteral. `name` is read as Latin-1.
QString Fixture(const char* name)
{
    return QStringLiteral(TG_RESULTS_FILES "/") + QLatin1String(name);
}

// Points a window session at a history path in a temporary folder; no file stands there until a
// test or a merge writes it. Members are destroyed in reverse order of declaration, so the session
// goes while the lock its state points to still exists, and the folder goes last.
class MergeDropTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works without a
        // valid folder or without the lock.
        ASSERT_TRUE(folder.isValid());
        session.state.historyPath = historyPath.toStdString();
        // As the program holds it while it runs.
        ASSERT_EQ(lock.TryLock(), HistoryLock::Outcome::Acquired);
        session.state.historyLock = &lock;
    }
    void TearDown() override
    {
        // A test may end with a refusal still on screen, so the dialog is closed here before the
        // session is destroyed.
        if (QDialog* dialog = Dialog())
            dialog->reject();
        WindowSession::Settle();
    }

    // Drags `path` onto the main window and drops it there, as the platform delivers it; returns
    // whether the window took the drop.
    bool Drop(const QString& path)
    {
        // Both events point to this object. It outlives them, and sendEvent returns only after the
        // window has handled the event.
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(path) });
        const QPoint centre = session.main.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&session.main, &enter);
        // A window that declines the drag gets no drop event, so a false result can come from
        // either stage.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&session.main, &drop);
        return drop.isAccepted();
    }
    // Finds the dialog by object name among the window's descendants, shown or not; null when
    // there is none. A dialog that is closed but not yet destroyed would still be found, so the
    // tests call Settle after closing one and before looking again.
    QDialog* Dialog() const
    {
        return session.main.findChild<QDialog*>(QStringLiteral("mergeDialog"));
    }
    // Takes the first label found in the dialog. Here and in the two helpers below, Dialog() is
    // used unchecked, so a dialog has to be open.
    QString DialogText() const { return Dialog()->findChild<QLabel*>()->text(); }
    QString DialogList() const { return Dialog()->findChild<QPlainTextEdit*>()->toPlainText(); }
    // The caption has to match exactly. Null means there is no such button, which the tests use to
    // show that a choice is not offered.
    QPushButton* DialogButton(const QString& caption) const
    {
        for (QPushButton* button : Dialog()->findChildren<QPushButton*>()) {
            if (button->text() == caption)
                return button;
        }
        return nullptr;
    }
    // Reads raw bytes, without line-end conversion, so comparisons are exact. A file that cannot
    // be opened gives the same empty array as an empty file.
    QByteArray HistoryFile() const
    {
        QFile file(historyPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    // Uses `folder`, and the lock below uses this path. Default initialisers run in declaration
    // order, so these three must stay in this order.
    QString historyPath = folder.filePath(QStringLiteral("draws.csv"));
    HistoryLock lock { historyPath };
    WindowSession session { CreateFirstLevelWindow };
};

TEST_F(MergeDropTest, AppliedMergeIsSavedAndShownByEveryView)
{
    // The file holds four draws: three follow on from the session's 371, which makes 374, and one
    // is already there.
    ASSERT_TRUE(Drop(Fixture("long_dates_quoted_bom_crlf.csv")));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText(),
        "long_dates_quoted_bom_crlf.csv: 3 new draws would be appended, 1997-03-01 .. "
        "1997-03-08; 1 already there.");
    QPushButton* merge = DialogButton(QStringLiteral("Merge"));
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(session.state.history.totalDraws(), 371); // nothing changes before the click
    QTest::mouseClick(merge, Qt::LeftButton);
    WindowSession::Settle();
    EXPECT_EQ(Dialog(), nullptr);

    const DrawHistory& merged = session.state.history;
    ASSERT_EQ(merged.totalDraws(), 374);
    // Record 208 is the newest of the recent draws, so this is the last one appended.
    EXPECT_EQ(merged.RecentDraws(208), (Draw { { 1, 9, 14, 22, 34 } }));
    EXPECT_EQ(HistoryFile().toStdString(), FormatHistoryCsv(merged));
    // A view opened now paints the merged history's newest draws.
    CanvasWindow* frequency = session.Open(idFrequency);
    ASSERT_NE(frequency, &session.main);
    EXPECT_EQ(frequency->canvasWidget().image(),
        PaintedClient(PaintFrequency, AnalyzeFrequency(merged, 1)));
}

TEST_F(MergeDropTest, ConflictsAreListedAndReplaceOursTakesTheFilesNumbers)
{
    // An empty string means the save succeeded. The file has to exist before the merge, because
    // the backup checked at the end must equal it.
    ASSERT_EQ(SaveHistoryFile(historyPath, BuiltInHistory()), "");
    // Taken after the save: if the stamp does not match the file on disk, the merge is refused as
    // changed on disk.
    session.state.historyStamp = StampHistoryFile(historyPath);
    const QByteArray ours = HistoryFile();
    ASSERT_TRUE(Drop(Fixture("conflict.csv")));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText(),
        "conflict.csv: 1 draw in the file differs from the history here. With \"Replace ours\" "
        "the file's numbers are taken: 1 new draw would be appended, 1997-03-01; 1 already "
        "there; 1 would be replaced with the file's numbers.");
    EXPECT_EQ(DialogList(), "draw 371, 1997-02-26: ours 8 17 19 28 29, theirs 8 17 19 28 30");
    // With a conflict the dialog offers "Replace ours" in place of "Merge".
    EXPECT_EQ(DialogButton(QStringLiteral("Merge")), nullptr);
    QPushButton* replace = DialogButton(QStringLiteral("Replace ours"));
    ASSERT_NE(replace, nullptr);
    QTest::mouseClick(replace, Qt::LeftButton);
    WindowSession::Settle();
    // 371 plus the one appended draw. The replaced draw keeps its place and does not add to the
    // count.
    ASSERT_EQ(session.state.history.totalDraws(), 372);
    // The archive counts from 0, so draw 371 is at index 370.
    EXPECT_EQ(session.state.history.Archive()[370], (Draw { { 8, 17, 19, 28, 30 } }));
    EXPECT_EQ(HistoryFile().toStdString(), FormatHistoryCsv(session.state.history));
    // Our numbers are not lost: the file as it was is kept, as history merge keeps it.
    QFile backup(historyPath + QStringLiteral(".bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), ours);
}

// Files that cannot be merged say why and offer nothing to apply.
TEST_F(MergeDropTest, RefusedFilesSayWhyAndOfferNoMerge)
{
    // `text` has to match in full but `list` only at its end, so whatever stands before ":1:" in
    // the message about the bad number is left open.
    struct Case {
        const char* file;
        const char* text;
        const char* list;
    };
    const Case cases[] = {
        { "gap.csv",
            "gap.csv cannot be merged: the file's new draws do not follow on from the newest one "
            "here without a gap: 2 draws missing, 1997-03-05 .. 1997-03-12.",
            "Missing draws:\n1997-03-05\n1997-03-12" },
        { "number_out_of_range.csv",
            "number_out_of_range.csv cannot be merged: it is not a results file this program can "
            "read.",
            ":1: number 36 is outside 1 to 35" },
        { "nothing_new.csv", "nothing_new.csv: nothing new; 2 already there.", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Drop(Fixture(c.file)));
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(DialogText(), c.text);
        EXPECT_TRUE(DialogList().endsWith(QLatin1String(c.list))) << DialogList().toStdString();
        EXPECT_EQ(DialogButton(QStringLiteral("Merge")), nullptr);
        EXPECT_EQ(DialogButton(QStringLiteral("Replace ours")), nullptr);
        // Each dialog has to be gone before the next drop, or Dialog() could return the earlier
        // one.
        Dialog()->reject();
        WindowSession::Settle();
        EXPECT_EQ(session.state.history.totalDraws(), 371);
    }
    EXPECT_FALSE(QFile::exists(historyPath));
}

// Where a save of a draw would be refused, so is the merge, with the same reason.
TEST_F(MergeDropTest, ApplyingIsRefusedWhereASaveWouldBe)
{
    session.state.historySaveRefusal = "Changes cannot be saved: the history file is in the way.";
    ASSERT_TRUE(Drop(Fixture("iso_no_header.csv")));
    QTest::mouseClick(DialogButton(QStringLiteral("Merge")), Qt::LeftButton);
    // The refused click leaves the dialog open, with the reason as its text and the Merge button
    // gone.
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText().toStdString(), session.state.historySaveRefusal);
    EXPECT_EQ(DialogButton(QStringLiteral("Merge")), nullptr);
    EXPECT_EQ(session.state.history.totalDraws(), 371);
    EXPECT_FALSE(QFile::exists(historyPath));

    // A history file made on disk since the session read it: applying would write over it.
    Dialog()->reject();
    WindowSession::Settle();
    session.state.historySaveRefusal.clear();
    {
        // The inner scope closes the file, and so flushes it, before HistoryFile reads it back.
        QFile made(historyPath);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(FormatHistoryCsv(BuiltInHistory()).c_str());
    }
    // The session's stamp is left as it was, so it no longer fits the disk. These bytes show
    // afterwards that nothing was written over the file.
    const QByteArray made = HistoryFile();
    ASSERT_TRUE(Drop(Fixture("iso_no_header.csv")));
    QTest::mouseClick(DialogButton(QStringLiteral("Merge")), Qt::LeftButton);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(DialogText().contains(QLatin1String("has been changed on disk")))
        << DialogText().toStdString();
    EXPECT_EQ(session.state.history.totalDraws(), 371);
    EXPECT_EQ(HistoryFile(), made);

    // A history file that cannot be written: a folder where the file should be.
    Dialog()->reject();
    WindowSession::Settle();
    ASSERT_TRUE(QFile::remove(historyPath));
    ASSERT_TRUE(QDir().mkdir(historyPath));
    // A fresh stamp gets past the changed-on-disk check, so the refusal comes from the failed
    // write itself.
    session.state.historyStamp = StampHistoryFile(historyPath);
    ASSERT_TRUE(Drop(Fixture("iso_no_header.csv")));
    QTest::mouseClick(DialogButton(QStringLiteral("Merge")), Qt::LeftButton);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(DialogText().startsWith(QLatin1String("The merge could not be saved: ")))
        << DialogText().toStdString();
    EXPECT_EQ(session.state.history.totalDraws(), 371);
}

TEST_F(MergeDropTest, DropsAreNotTakenWhileAnAnalysisWindowIsOpen)
{
    // The window opened has to be a separate one, or the declined drop below would show nothing
    // about analysis windows.
    ASSERT_NE(session.Open(idFrequency), &session.main);
    EXPECT_FALSE(Drop(Fixture("iso_no_header.csv")));
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(session.state.history.totalDraws(), 371);
}

} // namespace
