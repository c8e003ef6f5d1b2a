// The program read as a screen reader reads it: started on an X server with the AT-SPI bus
// (run_on_atspi_bus.sh inside run_on_xvfb.sh), driven and read through libatspi from this
// process. Each view's table is compared with the companion's CSV for the same state, and the
// program started with a results file, as a file manager's "Open With" starts it, is read.
#include "cli_run.h"
#include "heard_table.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atspi/atspi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Node = std::unique_ptr<AtspiAccessible, Unref>;

// A string libatspi hands over, or "" when the call failed.
std::string Taken(gchar* text, GError* error)
{
    if (error)
        g_error_free(error);
    const std::string taken = text ? text : "";
    g_free(text);
    return taken;
}

std::string NameOf(AtspiAccessible* node)
{
    GError* error = nullptr;
    gchar* name = atspi_accessible_get_name(node, &error);
    return Taken(name, error);
}

std::string DescriptionOf(AtspiAccessible* node)
{
    GError* error = nullptr;
    gchar* description = atspi_accessible_get_description(node, &error);
    return Taken(description, error);
}

AtspiRole RoleOf(AtspiAccessible* node)
{
    return atspi_accessible_get_role(node, nullptr);
}

std::vector<Node> ChildrenOf(AtspiAccessible* node)
{
    std::vector<Node> children;
    const int count = atspi_accessible_get_child_count(node, nullptr);
    for (int index = 0; index < count; ++index) {
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(node, index, nullptr))
            children.emplace_back(child);
    }
    return children;
}

// The first node under `root` (itself included, at most `depth` levels down) that `matches`.
Node Find(AtspiAccessible* root, const std::function<bool(AtspiAccessible*)>& matches, int depth)
{
    if (matches(root))
        return Node(static_cast<AtspiAccessible*>(g_object_ref(root)));
    if (depth == 0)
        return nullptr;
    for (Node& child : ChildrenOf(root)) {
        if (Node found = Find(child.get(), matches, depth - 1))
            return found;
    }
    return nullptr;
}

Node FindNamed(AtspiAccessible* root, AtspiRole role, const std::string& name, int depth = 6)
{
    return Find(
        root, [&](AtspiAccessible* node) { return RoleOf(node) == role && NameOf(node) == name; },
        depth);
}

// Asks again, a tenth of a second apart, until `find` finds something or 20 seconds have passed:
// the program answers on the bus only once its windows exist.
Node WaitFor(const std::function<Node()>& find)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (Node found = find())
            return found;
        while (g_main_context_iteration(nullptr, FALSE)) { }
        g_usleep(100 * 1000);
    }
    return nullptr;
}

// Carries out a button's press action, as a screen reader's user does.
void Press(AtspiAccessible* frame, const std::string& caption)
{
    Node button = FindNamed(frame, ATSPI_ROLE_PUSH_BUTTON, caption);
    ASSERT_TRUE(button) << "no button " << caption;
    AtspiAction* action = atspi_accessible_get_action_iface(button.get());
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(atspi_action_do_action(action, 0, nullptr));
    g_object_unref(action);
}

// What a listener hears of a canvas at its first level: its description and its parts' names.
std::string Heard(AtspiAccessible* canvas)
{
    atspi_accessible_clear_cache(canvas);
    std::string heard = DescriptionOf(canvas);
    for (Node& part : ChildrenOf(canvas))
        heard += "\n" + NameOf(part.get());
    return heard;
}

// Presses a button of a view's window and waits until the view reads differently: a button
// reached through the bus clicks a moment later, as a button clicked on screen does.
void PressAndWait(AtspiAccessible* frame, AtspiAccessible* canvas, const std::string& caption)
{
    const std::string before = Heard(canvas);
    Press(frame, caption);
    const Node changed = WaitFor([&]() -> Node {
        return Heard(canvas) != before ? Node(static_cast<AtspiAccessible*>(g_object_ref(canvas)))
                                       : nullptr;
    });
    EXPECT_TRUE(changed) << "the view did not change after " << caption;
}

TableLines ReadTable(AtspiAccessible* tableNode)
{
    AtspiTable* table = atspi_accessible_get_table_iface(tableNode);
    if (!table)
        return {};
    const int rows = atspi_table_get_n_rows(table, nullptr);
    const int columns = atspi_table_get_n_columns(table, nullptr);
    TableLines lines { {} };
    for (int column = 0; column < columns; ++column) {
        GError* error = nullptr;
        gchar* name = atspi_table_get_column_description(table, column, &error);
        lines[0].push_back(Taken(name, error));
    }
    for (int row = 0; row < rows; ++row) {
        std::vector<std::string> line;
        for (int column = 0; column < columns; ++column) {
            Node cell(atspi_table_get_accessible_at(table, row, column, nullptr));
            line.push_back(cell ? NameOf(cell.get()) : "?");
        }
        lines.push_back(line);
    }
    g_object_unref(table);
    return lines;
}

// The descriptions that changed on the bus since the listener was last emptied.
std::vector<std::string>& ChangedDescriptions()
{
    static std::vector<std::string> changed;
    return changed;
}

// The listener owns each event it gets.
void OnDescriptionChanged(AtspiEvent* event, void*)
{
    if (event->source)
        ChangedDescriptions().push_back(DescriptionOf(event->source));
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

constexpr const char* mainCaption = "Tallgrass Lottery Analyzer";

class AtspiTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(atspi_init(), 0) << "no AT-SPI bus (run through run_on_atspi_bus.sh)";
        program = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test itself runs offscreen; the program it reads shows its windows on X.
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedChannels);
        program->start(TG_PROGRAM_PATH, QStringList {});
        ASSERT_TRUE(program->waitForStarted());
    }
    static void TearDownTestSuite()
    {
        // Ended as a user ends it, so that its leaks and its exit status count too.
        if (Node main = Frame(mainCaption))
            Press(main.get(), "Exit Program");
        if (!program->waitForFinished(30000))
            program->kill();
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
        delete program;
        program = nullptr;
        atspi_exit();
    }

    // The program's application node on the desktop.
    static Node Application()
    {
        return WaitFor([] {
            Node desktop(atspi_get_desktop(0));
            for (Node& child : ChildrenOf(desktop.get())) {
                if (NameOf(child.get()) == "TG")
                    return std::move(child);
            }
            return Node();
        });
    }
    static Node Frame(const std::string& caption)
    {
        return WaitFor([&] {
            Node application = Application();
            return application ? FindNamed(application.get(), ATSPI_ROLE_FRAME, caption, 1)
                               : Node();
        });
    }
    // The canvas of the window with `caption`: the panel named after its caption.
    static Node Canvas(AtspiAccessible* frame, const std::string& caption)
    {
        return FindNamed(frame, ATSPI_ROLE_PANEL, caption);
    }

    static QProcess* program;
};

QProcess* AtspiTest::program = nullptr;

// The application node of the program with process id `pid`, or null while it is not on the bus.
Node FindApplication(qint64 pid)
{
    Node desktop(atspi_get_desktop(0));
    for (Node& child : ChildrenOf(desktop.get())) {
        if (atspi_accessible_get_process_id(child.get(), nullptr) == pid)
            return std::move(child);
    }
    return nullptr;
}

// The window of that program whose caption is `caption`, of any role (a frame, a dialog, a
// message box), or null while there is none.
Node FindWindow(qint64 pid, const std::string& caption)
{
    Node application = FindApplication(pid);
    return application ? Find(
               application.get(), [&](AtspiAccessible* node) { return NameOf(node) == caption; }, 1)
                       : nullptr;
}

Node WindowOf(qint64 pid, const std::string& caption)
{
    return WaitFor([&] { return FindWindow(pid, caption); });
}

// The texts of the labels under `node`, one a line.
std::string LabelTexts(AtspiAccessible* node)
{
    std::string texts;
    if (RoleOf(node) == ATSPI_ROLE_LABEL)
        texts = NameOf(node) + "\n";
    for (Node& child : ChildrenOf(node))
        texts += LabelTexts(child.get());
    return texts;
}

// The program as a file manager's "Open With" starts it, `tallgrass FILE`, with a history
// folder of its own.
class StartedWithAFile {
public:
    StartedWithAFile(const QString& dataHome, const QString& file)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        environment.insert("XDG_DATA_HOME", dataHome);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(TG_PROGRAM_PATH, { file });
        EXPECT_TRUE(process.waitForStarted());
    }
    ~StartedWithAFile()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    StartedWithAFile(const StartedWithAFile&) = delete;
    StartedWithAFile& operator=(const StartedWithAFile&) = delete;

    // Ends with `status` by itself (after the last window was closed) within 20 seconds.
    void ExpectEnds(int status)
    {
        EXPECT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), status);
    }

    QProcess process;
};

TEST_F(AtspiTest, StartedWithAFileItOffersToMergeItAndASecondStartSaysItRuns)
{
    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    // A name outside ASCII, as the file manager passes it, comes back as it was.
    const QString results = dataHome.filePath("Résultats 1997.csv");
    {
        QFile file(results);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Date,Numbers\n1997-03-01,5 7 24 27 35\n1997-03-05,2 11 19 30 33\n"
                   "1997-03-08,1 9 14 22 34\n");
    }
    StartedWithAFile first(dataHome.path(), results);
    Node dialog = WindowOf(first.process.processId(), "Merge Results File");
    ASSERT_TRUE(dialog);
    EXPECT_NE(LabelTexts(dialog.get())
                  .find("Résultats 1997.csv: 3 new draws would be appended, "
                        "1997-03-01 .. 1997-03-08; 0 already there."),
        std::string::npos)
        << LabelTexts(dialog.get());
    EXPECT_TRUE(FindNamed(dialog.get(), ATSPI_ROLE_PUSH_BUTTON, "Merge"));

    // Another start with the file while the first runs: it says so, naming the file, and ends.
    StartedWithAFile second(dataHome.path(), results);
    Node running = WindowOf(second.process.processId(), mainCaption);
    ASSERT_TRUE(running);
    const std::string said = LabelTexts(running.get());
    EXPECT_NE(said.find("The Tallgrass Lottery Analyzer is already running"), std::string::npos)
        << said;
    EXPECT_NE(said.find(results.toStdString()
                  + " was not opened. To merge it, drop it on the main window of the analyzer "
                    "that is running, or press Ctrl+O there and choose it."),
        std::string::npos)
        << said;
    Press(running.get(), "OK");
    second.ExpectEnds(1);

    // The first still offers the merge; with Cancel nothing is written.
    Press(dialog.get(), "Cancel");
    Node main = WindowOf(first.process.processId(), mainCaption);
    ASSERT_TRUE(main);
    // The dialog goes before the main window's buttons take presses again.
    EXPECT_TRUE(WaitFor([&] {
        const qint64 pid = first.process.processId();
        return FindWindow(pid, "Merge Results File") ? nullptr : FindApplication(pid);
    }));
    Press(main.get(), "Exit Program");
    first.ExpectEnds(0);
    EXPECT_FALSE(QFile::exists(dataHome.filePath("tallgrass/draws.csv")));

    // A file that is not there: the dialog says it cannot be merged.
    StartedWithAFile missing(dataHome.path(), dataHome.filePath("missing.csv"));
    Node refused = WindowOf(missing.process.processId(), "Merge Results File");
    ASSERT_TRUE(refused);
    EXPECT_NE(LabelTexts(refused.get()).find("missing.csv cannot be merged: it could not be read."),
        std::string::npos)
        << LabelTexts(refused.get());
    Press(refused.get(), "OK");
    Node missingMain = WindowOf(missing.process.processId(), mainCaption);
    ASSERT_TRUE(missingMain);
    Press(missingMain.get(), "Exit Program");
    missing.ExpectEnds(0);
}

struct BusCase {
    const char* mainButton; // opens the view's window (or its date window)
    const char* caption; // the caption of the window with the table
    std::vector<const char*> presses; // then pressed, in order, in the window just opened
    const char* dateCaption; // that window, when it is the view's date window, or nullptr
    const char* viewButton; // the date window's button that opens the view
    QStringList analyze; // `tallgrass-cli analyze` for the state the presses leave
};

TEST_F(AtspiTest, EveryTableIsTheCsvOfItsWindowsState)
{
    // In one program, in this order: the tested number that a press changes stays for the
    // views after it, as in the program.
    const std::vector<BusCase> cases {
        { "Frequency Analyses", "Frequency Analyzer", { "52 Draws" }, nullptr, nullptr,
            { "frequency", "--span", "52" } },
        { "Regression Analyses", "Regression Analyzer", { "Number UP" }, nullptr, nullptr,
            { "regression", "--number", "2" } },
        { "Conjunction Analyses", "Conjunction Analyzer", { "26 Draws" }, nullptr, nullptr,
            { "conjunction", "--number", "2", "--span", "26" } },
        { "'OVERDUE' Chart", "'OVERDUE' Chart", {}, nullptr, nullptr, { "overdue" } },
        { "Skipping Habit Table", "Skipping Habit Table", { "Number UP" }, nullptr, nullptr,
            { "skip-table", "--number", "3" } },
        { "Frequency Chart", "Frequency Chart", { "1 Draw Back" }, "Frequency Chart - Select Date",
            "View Chart", { "frequency-chart", "--draw", "370" } },
    };
    Node main = Frame(mainCaption);
    ASSERT_TRUE(main);
    for (const BusCase& params : cases) {
        SCOPED_TRACE(params.caption);
        Press(main.get(), params.mainButton);
        Node window = Frame(params.dateCaption ? params.dateCaption : params.caption);
        ASSERT_TRUE(window);
        Node pressed
            = Canvas(window.get(), params.dateCaption ? params.dateCaption : params.caption);
        ASSERT_TRUE(pressed);
        for (const char* press : params.presses)
            PressAndWait(window.get(), pressed.get(), press);
        Node dateWindow;
        if (params.dateCaption) {
            Press(window.get(), params.viewButton);
            dateWindow = std::move(window);
            window = Frame(params.caption);
            ASSERT_TRUE(window);
        }
        Node canvas = Canvas(window.get(), params.caption);
        ASSERT_TRUE(canvas);
        EXPECT_FALSE(DescriptionOf(canvas.get()).empty());
        Node table = Find(
            canvas.get(), [](AtspiAccessible* node) { return RoleOf(node) == ATSPI_ROLE_TABLE; },
            1);
        ASSERT_TRUE(table);
        const TableLines heard = ReadTable(table.get());
        const CliRun csv = RunCli(QStringList { "analyze" } + params.analyze
            + QStringList { "--builtin", "--format", "csv" });
        ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
        EXPECT_EQ(heard, HeardCsv(QString::fromUtf8(csv.out), heard));
        EXPECT_TRUE(RealsHaveFourDecimals(heard));

        Press(window.get(), "Exit");
        if (dateWindow)
            Press(dateWindow.get(), "Exit");
    }
}

// An answer window, opened through its menu item as a screen reader's user would: its table is
// a table whose header and cells read as the companion's CSV writes them, and its inputs are
// named by their labels.
TEST_F(AtspiTest, AnAnswerWindowsTableIsATableOfTheCsvsCells)
{
    Node main = Frame(mainCaption);
    ASSERT_TRUE(main);
    const auto chooseItem = [&](const std::string& name) {
        // Enabled once the window before, whose Exit clicks a moment after its press, is gone.
        Node item = WaitFor([&] {
            Node found = FindNamed(main.get(), ATSPI_ROLE_MENU_ITEM, name, 8);
            if (!found)
                return found;
            atspi_accessible_clear_cache(found.get());
            AtspiStateSet* states = atspi_accessible_get_state_set(found.get());
            const bool enabled = atspi_state_set_contains(states, ATSPI_STATE_ENABLED);
            g_object_unref(states);
            return enabled ? std::move(found) : Node();
        });
        ASSERT_TRUE(item) << "no menu item " << name << " that can be chosen";
        AtspiAction* action = atspi_accessible_get_action_iface(item.get());
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(atspi_action_do_action(action, 0, nullptr));
        g_object_unref(action);
    };
    // A window of its own over the main window, which the bus shows as a dialog.
    const auto answerWindow = [](const std::string& caption) {
        return WaitFor([&] {
            Node application = Application();
            return application ? Find(
                       application.get(),
                       [&](AtspiAccessible* node) { return NameOf(node) == caption; }, 1)
                               : Node();
        });
    };
    chooseItem("Fairness of the Draws...");
    Node window = answerWindow("Fairness of the Draws");
    ASSERT_TRUE(window);
    Node table = WaitFor([&] {
        return Find(
            window.get(), [](AtspiAccessible* node) { return RoleOf(node) == ATSPI_ROLE_TABLE; },
            4);
    });
    ASSERT_TRUE(table);
    const CliRun csv = RunCli({ "analyze", "fairness", "--builtin", "--format", "csv" });
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    TableLines expected;
    for (const QString& line : QString::fromUtf8(csv.out).split('\n', Qt::SkipEmptyParts)) {
        std::vector<std::string> cells;
        for (const QString& cell : line.split(','))
            cells.push_back(cell.toStdString());
        expected.push_back(cells);
    }
    EXPECT_EQ(ReadTable(table.get()), expected);
    Press(window.get(), "Close");

    chooseItem("Check My Numbers...");
    Node numbers = answerWindow("Check My Numbers");
    ASSERT_TRUE(numbers);
    for (const char* input : { "Number 1", "Number 5" })
        EXPECT_TRUE(FindNamed(numbers.get(), ATSPI_ROLE_SPIN_BUTTON, input, 4)) << input;
    Press(numbers.get(), "Close");
}

TEST_F(AtspiTest, NumberUpAnnouncesTheNewNumber)
{
    AtspiEventListener* listener = atspi_event_listener_new(OnDescriptionChanged, nullptr, nullptr);
    ASSERT_TRUE(atspi_event_listener_register(
        listener, "object:property-change:accessible-description", nullptr));
    Node main = Frame(mainCaption);
    ASSERT_TRUE(main);
    Press(main.get(), "Regression Analyses");
    Node window = Frame("Regression Analyzer");
    ASSERT_TRUE(window);
    Node canvas = Canvas(window.get(), "Regression Analyzer");
    ASSERT_TRUE(canvas);
    const std::string before = DescriptionOf(canvas.get());
    ChangedDescriptions().clear();
    Press(window.get(), "Number UP");
    // The description changes once the press has clicked.
    // The announcement names the description that a screen reader then reads out.
    const Node announced = WaitFor([&]() -> Node {
        for (const std::string& description : ChangedDescriptions()) {
            if (description != before)
                return Node(static_cast<AtspiAccessible*>(g_object_ref(canvas.get())));
        }
        return nullptr;
    });
    EXPECT_TRUE(announced) << "no description change announced after Number UP";
    Press(window.get(), "Exit");
    atspi_event_listener_deregister(
        listener, "object:property-change:accessible-description", nullptr);
    g_object_unref(listener);
}

TEST_F(AtspiTest, HelpIsAChildOfEveryMenuBar)
{
    Node main = Frame(mainCaption);
    ASSERT_TRUE(main);
    for (const char* caption : { mainCaption, "Random Numbers Generator" }) {
        SCOPED_TRACE(caption);
        if (std::string(caption) != mainCaption)
            Press(main.get(), "Random Generator");
        Node window = Frame(caption);
        ASSERT_TRUE(window);
        Node bar = Find(
            window.get(), [](AtspiAccessible* node) { return RoleOf(node) == ATSPI_ROLE_MENU_BAR; },
            2);
        ASSERT_TRUE(bar);
        std::vector<std::string> popups;
        for (Node& popup : ChildrenOf(bar.get()))
            popups.push_back(NameOf(popup.get()));
        ASSERT_FALSE(popups.empty());
        EXPECT_EQ(popups.back(), "Help");
        if (std::string(caption) != mainCaption)
            Press(window.get(), "Exit");
    }
}

} // namespace
