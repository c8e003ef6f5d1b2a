// Results dropped on the main window, pasted with Ctrl+V or chosen with Ctrl+O: the dialog they
// open, applying the merge, and the refusals.
#include "command_ids.h"
#include "frequency.h"
#include "history_csv.h"
#include "history_lock.h"
#include "history_store.h"
#include "outcome_text.h"
#include "test_files.h"
#include "test_support.h"
#include "window_factory.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

// TG_RESULTS_FILES has to be a string literal, since it is joined to "/" at compile time; `name`
// is read as Latin-1.
QString Fixture(const char* name)
{
    return QStringLiteral(TG_RESULTS_FILES "/") + QLatin1String(name);
}

// GoogleTest builds a new fixture for every test, so each starts from the built-in 371 draws and
// an empty folder. A test sends input to the main window, then inspects the dialog through the
// helpers, which look it up afresh on each call.
class MergeDropTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test's body, though TearDown still
        // runs.
        ASSERT_TRUE(folder.isValid());
        // Points the session into the temporary folder, where no history file exists yet. The
        // tests that expect no backup, or no file at the end, rely on that.
        session.state.historyPath = historyPath.toStdString();
        // As the program holds it while it runs.
        ASSERT_EQ(lock.TryLock(), HistoryLock::Result::Acquired);
        session.state.historyLock = &lock;
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early, perhaps with the dialog open, so it is closed here
        // as well.
        if (QDialog* dialog = Dialog())
            dialog->reject();
        WindowSession::Settle();
    }

    // Drags `path` onto the main window and drops it there, as the platform delivers it; returns
    // whether the window took the drop.
    bool Drop(const QString& path)
    {
        // The events keep a pointer to `mime`, not a copy. It may live on the stack because
        // sendEvent returns only after the event has been handled.
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(path) });
        const QPoint centre = session.main.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&session.main, &enter);
        // A drag refused on entering gets no drop event. sendEvent goes straight to the window, so
        // this order has to be kept by hand.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&session.main, &drop);
        return drop.isAccepted();
    }
    // Puts `mime` on the clipboard and presses Ctrl+V on the main window.
    static void Paste(CommandWindow& window, QMimeData* mime)
    {
        // The clipboard takes ownership of `mime`: callers pass one made with new, don't delete it
        // and don't paste the same object twice.
        QApplication::clipboard()->setMimeData(mime);
        QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    }
    static QMimeData* TextMime(const QString& text)
    {
        auto* mime = new QMimeData;
        mime->setText(text);
        return mime;
    }
    // Null when there is no such dialog. The helpers below that read the dialog use the result
    // unchecked, so a test asserts that it is there first.
    QDialog* Dialog() const
    {
        return session.main.findChild<QDialog*>(QStringLiteral("mergeDialog"));
    }
    // Without a name findChild returns the first label it meets, so the summary has to come before
    // the other labels in the dialog's tree.
    QString DialogText() const { return Dialog()->findChild<QLabel*>()->text(); }
    // Looked up by name, as a search by type alone would give the summary label.
    QString DialogNotes() const
    {
        return Dialog()->findChild<QLabel*>(QStringLiteral("readingNotes"))->text();
    }
    QString DialogList() const { return Dialog()->findChild<QPlainTextEdit*>()->toPlainText(); }
    // The captions of the dialog's buttons, sorted.
    QStringList DialogButtons() const
    {
        // Sorted so that the expected lists don't depend on the order in which the button box
        // returns its buttons.
        QStringList captions;
        for (const QAbstractButton* button : Dialog()->findChild<QDialogButtonBox*>()->buttons())
            captions << button->text();
        captions.sort();
        return captions;
    }
    // The caption must match exactly. Null means that the dialog doesn't offer the button, which
    // tests check for "Merge"; a test that clicks needs the button to exist.
    QPushButton* DialogButton(const QString& caption) const
    {
        for (QPushButton* button : Dialog()->findChildren<QPushButton*>()) {
            if (button->text() == caption)
                return button;
        }
        return nullptr;
    }
    // Reads the file again on each call, without text translation, so line ends compare as they
    // are on disk. A missing file gives the same empty array as an empty one; tests for absence
    // use QFile::exists.
    QByteArray HistoryFile() const
    {
        QFile file(historyPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The order of these members matters: the path needs the folder, and the lock needs the path.
    // They are destroyed in reverse, so the session goes before the lock it points to, and the
    // lock before its folder is removed.
    QTemporaryDir folder;
    QString historyPath = folder.filePath(QStringLiteral("draws.csv"));
    HistoryLock lock { historyPath };
    WindowSession session { CreateFirstLevelWindow };
};

// Three of the file's draws are new and one is known, so 371 draws become 374. After the click the
// dialog stays open and tells what was done, with "OK" in place of "Cancel" and "Merge".
TEST_F(MergeDropTest, AppliedMergeIsSavedAndShownByEveryView)
{
    ASSERT_TRUE(Drop(Fixture("long_dates_quoted_bom_crlf.csv")));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText(),
        "long_dates_quoted_bom_crlf.csv: 3 new draws would be appended, 1997-03-01 .. "
        "1997-03-08; 1 already there.");
    EXPECT_EQ(DialogButtons(), (QStringList { "Cancel", "Merge" }));
    EXPECT_EQ(session.state.history.totalDraws(), 371); // nothing changes before the click
    QTest::mouseClick(DialogButton(QStringLiteral("Merge")), Qt::LeftButton);
    WindowSession::Settle();
    // What the merge did; with no history file before it, no backup to name.
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText(),
        "long_dates_quoted_bom_crlf.csv: 3 new draws appended, 1997-03-01 .. 1997-03-08; 1 "
        "already there.");
    EXPECT_EQ(DialogButtons(), QStringList { "OK" });
    QTest::mouseClick(DialogButton(QStringLiteral("OK")), Qt::LeftButton);
    WindowSession::Settle();
    EXPECT_EQ(Dialog(), nullptr);

    const DrawHistory& merged = session.state.history;
    ASSERT_EQ(merged.totalDraws(), 374);
    EXPECT_EQ(merged.RecentDraw(208), (Draw { { 1, 9, 14, 22, 34 } }));
    // The file must hold exactly what formatting the history in memory gives, so disk and session
    // agree after the merge.
    EXPECT_EQ(HistoryFile().toStdString(), FormatHistoryCsv(merged));
    // A view opened now paints the merged history's newest draws.
    CommandWindow* frequency = session.Open(idFrequency);
    // The image compared next must come from a second window, not from the main one.
    ASSERT_NE(frequency, &session.main);
    EXPECT_EQ(frequency->canvasWidget().image(),
        PaintedClient(PaintFrequency, AnalyzeFrequency(merged, 1)));
}

// The file brings one new draw, one known and one that differs. Replacing keeps the count, so 371
// draws become 372.
TEST_F(MergeDropTest, ConflictsAreListedAndReplaceOursTakesTheFilesNumbers)
{
    ASSERT_EQ(OutcomeText(SaveHistoryFile(historyPath, BuiltInHistory())), "");
    // The stamp has to match the file just written; otherwise applying would be refused because
    // the file changed on disk.
    session.state.historyStamp = StampHistoryFile(historyPath);
    // Taken before the merge, to compare with the backup afterwards.
    const QByteArray ours = HistoryFile();
    ASSERT_TRUE(Drop(Fixture("conflict.csv")));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText(),
        "conflict.csv: 1 draw in the file differs from the history here. With \"Replace ours\" "
        "the file's numbers are taken: 1 new draw would be appended, 1997-03-01; 1 already "
        "there; 1 would be replaced with the file's numbers.");
    EXPECT_EQ(DialogList(), "draw 371, 1997-02-26: ours 8 17 19 28 29, theirs 8 17 19 28 30");
    EXPECT_EQ(DialogButton(QStringLiteral("Merge")), nullptr);
    QPushButton* replace = DialogButton(QStringLiteral("Replace ours"));
    ASSERT_NE(replace, nullptr);
    QTest::mouseClick(replace, Qt::LeftButton);
    WindowSession::Settle();
    EXPECT_EQ(DialogText(),
        "conflict.csv: 1 new draw appended, 1997-03-01; 1 already there; 1 replaced with the "
        "file's numbers. The previous history is kept as "
            + historyPath + ".bak.");
    EXPECT_EQ(DialogButtons(), QStringList { "OK" });
    ASSERT_EQ(session.state.history.totalDraws(), 372);
    // Archive() counts from 0, so index 370 is draw 371, whose last number goes from 29 to 30.
    EXPECT_EQ(session.state.history.Archive()[370], (Draw { { 8, 17, 19, 28, 30 } }));
    EXPECT_EQ(HistoryFile().toStdString(), FormatHistoryCsv(session.state.history));
    // Our numbers are not lost: the file as it was is kept, as history merge keeps it.
    QFile backup(historyPath + QStringLiteral(".bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), ours);
}

// Files that cannot be merged, or add nothing, say why and offer only "OK".
TEST_F(MergeDropTest, RefusedFilesSayWhyAndOfferNoMerge)
{
    struct Case {
        const char* file;
        const char* text;
        const char* list;
    };
    // In the gap case the range runs from the first missing draw to the last and may span draws
    // that are present: 1997-03-08 lies between the two missing dates but is not listed.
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
    // The cases share one session, so each dialog is closed and settled before the next drop;
    // otherwise Dialog() could find the old one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Drop(Fixture(c.file)));
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(DialogText(), c.text);
        // Only the end is compared, because a reading error starts with where it was found, before
        // the ":1:".
        EXPECT_TRUE(DialogList().endsWith(QLatin1String(c.list))) << DialogList().toStdString();
        EXPECT_EQ(DialogButtons(), QStringList { "OK" });
        QTest::mouseClick(DialogButton(QStringLiteral("OK")), Qt::LeftButton);
        WindowSession::Settle();
        EXPECT_EQ(session.state.history.totalDraws(), 371);
    }
    EXPECT_FALSE(QFile::exists(historyPath));
}

// Where a save of a draw would be refused, so is the merge, with the same reason.
TEST_F(MergeDropTest, ApplyingIsRefusedWhereASaveWouldBe)
{
    // The refusal doesn't stop the drop or hide "Merge"; it comes at the click, and its text is
    // shown word for word.
    session.state.historySaveRefusal = "Changes cannot be saved: the history file is in the way.";
    ASSERT_TRUE(Drop(Fixture("iso_no_header.csv")));
    QTest::mouseClick(DialogButton(QStringLiteral("Merge")), Qt::LeftButton);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText().toStdString(), session.state.historySaveRefusal);
    EXPECT_EQ(DialogButton(QStringLiteral("Merge")), nullptr);
    EXPECT_EQ(session.state.history.totalDraws(), 371);
    EXPECT_FALSE(QFile::exists(historyPath));

    // A history file made on disk since the session read it: applying would write over it.
    Dialog()->reject();
    WindowSession::Settle();
    // Left in place, this refusal would answer the next attempts too and hide the reasons they
    // test.
    session.state.historySaveRefusal.clear();
    {
        // The inner block closes the file, which flushes it, before it is read back. The stamp is
        // deliberately not renewed: the file holds the same draws as the session, so the refusal
        // comes from the stamp and not from the contents.
        QFile made(historyPath);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(FormatHistoryCsv(BuiltInHistory()).c_str());
    }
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
    // With a fresh stamp the changed-on-disk check passes, so the merge gets as far as the save,
    // which fails on the folder.
    session.state.historyStamp = StampHistoryFile(historyPath);
    ASSERT_TRUE(Drop(Fixture("iso_no_header.csv")));
    QTest::mouseClick(DialogButton(QStringLiteral("Merge")), Qt::LeftButton);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(DialogText().startsWith(QLatin1String("The merge could not be saved: ")))
        << DialogText().toStdString();
    // A failed save must leave the history in memory unmerged as well.
    EXPECT_EQ(session.state.history.totalDraws(), 371);
}

// Where the file leaves open whether 3/1/1997 is March 1 or January 3, a button reads it the
// other way and plans again in the same dialog.
TEST_F(MergeDropTest, TheDayAndMonthButtonsReadTheDatesAgain)
{
    ASSERT_TRUE(Drop(Fixture("order_by_schedule_day_first.csv")));
    ASSERT_NE(Dialog(), nullptr);
    // Kept to show that reading again reuses this dialog object instead of opening another.
    const QDialog* dialog = Dialog();
    EXPECT_EQ(DialogText(),
        "order_by_schedule_day_first.csv: 3 new draws would be appended, 1997-03-01 .. "
        "1997-03-08; 0 already there.");
    EXPECT_EQ(DialogNotes(),
        "dates such as 3/1/1997 read day first, the one way that makes them draw dates (\"Read "
        "dates month first\" reads them the other way)");
    EXPECT_EQ(DialogButtons(), (QStringList { "Cancel", "Merge", "Read dates month first" }));

    QTest::mouseClick(DialogButton(QStringLiteral("Read dates month first")), Qt::LeftButton);
    WindowSession::Settle();
    ASSERT_EQ(Dialog(), dialog);
    // 1997-03-01 written day first is 1/3/1997. Read month first that is January 3, a Friday,
    // while the draws here fall on Wednesdays and Saturdays.
    EXPECT_EQ(DialogText(),
        "order_by_schedule_day_first.csv cannot be merged: it is not a results file this program "
        "can read.");
    EXPECT_EQ(DialogNotes(), "dates such as 3/1/1997 read month first, as asked");
    EXPECT_TRUE(DialogList().contains(QLatin1String(":2: ")));
    // The way back stays on offer although the file can't be merged in this reading.
    EXPECT_EQ(DialogButtons(), (QStringList { "OK", "Read dates day first" }));

    QTest::mouseClick(DialogButton(QStringLiteral("Read dates day first")), Qt::LeftButton);
    WindowSession::Settle();
    EXPECT_EQ(DialogNotes(), "dates such as 3/1/1997 read day first, as asked");
    QTest::mouseClick(DialogButton(QStringLiteral("Merge")), Qt::LeftButton);
    ASSERT_EQ(session.state.history.totalDraws(), 374);
    // Index 371 is draw 372, the first one appended.
    EXPECT_EQ(session.state.history.Archive()[371], (Draw { { 5, 7, 24, 27, 35 } }));
    EXPECT_EQ(HistoryFile().toStdString(), FormatHistoryCsv(session.state.history));
    // After a merge the dialog stays open with its result, so it is closed before the next file is
    // dropped.
    Dialog()->reject();
    WindowSession::Settle();

    // Both orders give draw dates: nothing is merged until one is chosen.
    ASSERT_TRUE(Drop(Fixture("order_reads_both_ways.txt")));
    EXPECT_EQ(DialogText(),
        "order_reads_both_ways.txt cannot be merged until you choose how to read its dates.");
    EXPECT_EQ(DialogNotes(), "the dates read both ways; choose how to read them");
    EXPECT_TRUE(DialogList().endsWith(QLatin1String(
        ":1: the dates read both ways: \"3/5/1997\" is 1997-03-05 read month first and 1997-05-03 "
        "read day first, and either way every date is a draw date")))
        << DialogList().toStdString();
    // Neither reading is in use yet, so both are offered; once one is chosen, only the other
    // remains.
    EXPECT_EQ(
        DialogButtons(), (QStringList { "OK", "Read dates day first", "Read dates month first" }));
    QTest::mouseClick(DialogButton(QStringLiteral("Read dates month first")), Qt::LeftButton);
    // March 5, merged above, is there already: nothing new, and nothing to cancel.
    EXPECT_EQ(DialogText(), "order_reads_both_ways.txt: nothing new; 1 already there.");
    EXPECT_EQ(DialogButtons(), (QStringList { "OK", "Read dates day first" }));
}

TEST_F(MergeDropTest, CtrlVOffersTheClipboardsTable)
{
    QFile copied(Fixture("browser_copy.txt"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    Paste(session.main, TextMime(QString::fromUtf8(copied.readAll())));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->windowTitle(), "Merge Pasted Results");
    EXPECT_EQ(DialogText(),
        "The clipboard: 3 new draws would be appended, 1997-03-01 .. 1997-03-08; 0 already "
        "there.");
    EXPECT_EQ(DialogNotes(),
        "lines 1-2, 8-9 passed over: no draw, before the first draw or after the last");
    QTest::mouseClick(DialogButton(QStringLiteral("Merge")), Qt::LeftButton);
    EXPECT_EQ(session.state.history.totalDraws(), 374);
    EXPECT_EQ(HistoryFile().toStdString(), FormatHistoryCsv(session.state.history));
}

// A table copied from a browser comes as HTML, with or without its text beside it.
TEST_F(MergeDropTest, CtrlVReadsACopiedHtmlTable)
{
    // No plain text is set, so the draws can come only from the HTML table.
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<meta charset=\"utf-8\"><table><tr><th>Date</th><th>Numbers</th>"
                                 "</tr><tr><td>1997-03-01</td><td>5 7 24 27 35</td></tr>"
                                 "<tr><td>1997-03-05</td><td>2 11 19 30 33</td></tr></table>"));
    Paste(session.main, mime);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText(),
        "The clipboard: 2 new draws would be appended, 1997-03-01 .. 1997-03-05; 0 already "
        "there.");
    EXPECT_NE(DialogButton(QStringLiteral("Merge")), nullptr);
}

// A clipboard that holds nothing to merge is answered with a warning; one with a table that is
// wrong somewhere, with the dialog and the reason.
TEST_F(MergeDropTest, CtrlVWithoutATableSaysSo)
{
    struct Case {
        QMimeData* mime;
        const char* warning;
    };
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    const Case cases[] = {
        { image, "The clipboard holds no text to merge." },
        { TextMime(QStringLiteral("  \n")), "The clipboard holds no text to merge." },
        { TextMime(QStringLiteral("Shopping list\neggs 12\nmilk 2\n")),
            "The clipboard holds no table of draws." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // Cleared for each case, because the first two expect the same words and an old warning
        // would pass for a new one.
        session.dialogs.lastWarning.clear();
        Paste(session.main, c.mime);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_TRUE(session.dialogs.lastWarning.startsWith(QLatin1String(c.warning)))
            << session.dialogs.lastWarning.toStdString();
    }
    session.dialogs.lastWarning.clear();
    // This line has the shape of a draw, and only 36 is out of range, so the dialog gives the
    // reason and no warning appears.
    Paste(session.main, TextMime(QStringLiteral("1997-03-01 5 7 24 27 36\n")));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(DialogText(),
        "The clipboard cannot be merged: it is not a table of draws this program can read.");
    EXPECT_EQ(DialogList(), "The clipboard:1: number 36 is outside 1 to 35");
    EXPECT_EQ(DialogButtons(), QStringList { "OK" });
    EXPECT_EQ(session.dialogs.lastWarning, "");
}

TEST_F(MergeDropTest, CtrlOOffersTheFileChosen)
{
    QTest::keyClick(&session.main, Qt::Key_O, Qt::ControlModifier);
    auto* files = session.main.findChild<QFileDialog*>(QStringLiteral("openResultsDialog"));
    ASSERT_NE(files, nullptr);
    // Qt's own dialog is a widget that the test can fill in and accept.
    EXPECT_TRUE(files->testOption(QFileDialog::DontUseNativeDialog));
    const QString downloads = QDir::home().filePath(QStringLiteral("Downloads"));
    // Downloads is expected where it exists, the home folder otherwise, so the test doesn't depend
    // on the machine's folders.
    EXPECT_EQ(
        files->directory().absolutePath(), QDir(downloads).exists() ? downloads : QDir::homePath());
    files->selectFile(Fixture("iso_no_header.csv"));
    // accept() is protected in QFileDialog but public in QDialog. Being virtual, it still runs the
    // file dialog's version through the cast.
    static_cast<QDialog*>(files)->accept();
    WindowSession::Settle();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(DialogText().startsWith(QLatin1String("iso_no_header.csv: ")))
        << DialogText().toStdString();
    EXPECT_NE(DialogButton(QStringLiteral("Merge")), nullptr);
}

TEST_F(MergeDropTest, NothingIsTakenWhileAnAnalysisWindowIsOpen)
{
    ASSERT_NE(session.Open(idFrequency), &session.main);
    EXPECT_FALSE(Drop(Fixture("iso_no_header.csv")));
    // A table that could be merged, so an empty clipboard can't be the reason why nothing opens.
    QApplication::clipboard()->setMimeData(TextMime(QStringLiteral("1997-03-01 5 7 24 27 35\n")));
    // The keys go on to the window as keys it does not handle.
    for (const Qt::Key key : { Qt::Key_V, Qt::Key_O }) {
        // Sent by hand instead of with keyClick, to read the accepted flag afterwards. Key events
        // start out accepted, so false means that the window passed the key on.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(&session.main, &press);
        EXPECT_FALSE(press.isAccepted()) << key;
    }
    WindowSession::Settle();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(session.main.findChild<QFileDialog*>(), nullptr);
    EXPECT_EQ(session.dialogs.lastWarning, "");
    EXPECT_EQ(session.state.history.totalDraws(), 371);
}

} // namespace
