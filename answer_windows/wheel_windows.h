#pragma once

#include "answer_window.h"
#include "draw.h"
#include "wheel.h"
#include "wheel_search.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTimer;
class QToolButton;

// The pool of a wheel, typed ("3 7 12 ...", any separators) or read from the 35 toggles: the
// numbers ascending, or why they are no pool (a number outside 1..35, one twice, fewer than 6 or
// more than 20).
struct PoolInput {
    std::vector<std::uint8_t> numbers;
    QString problem;
};
PoolInput ReadPoolText(const QString& text);

// The file of tickets that "Save the Tickets..." writes and `analyze wheel --check` reads: a
// comment line saying what they are, then one ticket a line, its numbers separated by commas.
QString TicketFileText(const WheelAnswer& answer);

// "Build a Wheel...": the fewest tickets over a pool that give a guarantee, as `analyze wheel
// --pool ... --guarantee T-if-M --seconds S --seed N --format csv` builds them. The search runs
// on a thread of its own with a progress bar and "Cancel", which stops it and shows nothing; the
// result shows the tickets, the guarantee proven over every combination and the lower bound,
// and "Save the Tickets..." writes them as the file that "Check My Tickets..." and `--check`
// read.
class WheelWindow final : public AnswerWindow {
public:
    static constexpr const char* name = "buildAWheel";
    WheelWindow(Shell& shell, QWidget* parent);
    ~WheelWindow() override;

    // The inputs, as the toggles, the boxes and the lists set them.
    void SetPool(const std::vector<std::uint8_t>& pool);
    QString PoolText() const;
    void SetGuarantee(WheelGuarantee guarantee);
    void SetSearch(double seconds, std::uint32_t seed);

    // Starts the search (nothing while one runs); its answer comes on the GUI thread.
    void Build();
    // Stops the search running; nothing of it is shown.
    void Cancel();
    bool building() const { return m_worker.joinable(); }
    // What the last build gave, in words: the tickets, the guarantee proven, the lower bound.
    QString Summary() const;
    const std::optional<WheelAnswer>& answer() const { return m_answer; }
    // Writes the tickets to `path` through the checked writer; empty when written, else why not.
    QString SaveTicketsTo(const QString& path) const;

    void Recompute() override { }

protected:
    bool FollowsHistory() const override { return false; }
    QString CsvFileName() const override { return QStringLiteral("wheel.csv"); }
    void closeEvent(QCloseEvent* event) override;

private:
    void PoolToggled();
    void PoolTyped();
    void Poll();
    void ChooseTicketFile();
    void StopWorker();

    std::array<QToolButton*, 35> m_toggles {};
    QLineEdit* m_poolText;
    QComboBox* m_guarantee;
    QDoubleSpinBox* m_seconds;
    QSpinBox* m_seed;
    class QPushButton* m_build;
    class QPushButton* m_cancel;
    class QPushButton* m_saveTickets;
    QProgressBar* m_progress;
    class QLabel* m_summary;
    QTimer* m_poll;

    std::thread m_worker;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_done { 0 };
    std::atomic<int> m_permille { 0 };
    // Written by the search before m_done, read on the GUI thread after it.
    WheelBuild m_built;
    std::vector<std::uint8_t> m_buildingPool;
    WheelGuarantee m_buildingGuarantee;
    std::optional<WheelAnswer> m_answer;
};

// "Check My Tickets...": the player's own tickets, opened from a file or pasted, checked as
// `analyze wheel --check FILE [--pool ...] [--guarantee T-if-M] --format csv` checks them: the
// tickets in the table, and below it every guarantee, what share of the pool's combinations it
// covers and the first combinations it leaves uncovered.
class CheckTicketsWindow final : public AnswerWindow {
public:
    static constexpr const char* name = "checkMyTickets";
    CheckTicketsWindow(Shell& shell, QWidget* parent);

    // The tickets, one a line, as pasted; the pool typed (empty: the numbers the tickets hold);
    // the guarantee to prove, or none for the strongest they give.
    void SetInputs(
        const QString& tickets, const QString& pool, std::optional<WheelGuarantee> guarantee);
    // Reads the tickets of the file at `path` into the box and checks them; empty when read,
    // else why not.
    QString OpenTicketFile(const QString& path);
    void Recompute() override;
    QString Summary() const;
    // Every guarantee: T-if-M, combinations, covered, share, holds, firstUncovered.
    const FigureTable& guarantees() const { return m_guaranteeTable; }

protected:
    bool FollowsHistory() const override { return false; }
    QString CsvFileName() const override { return QStringLiteral("tickets.csv"); }

private:
    void ChooseTicketFile();

    QPlainTextEdit* m_tickets;
    QLineEdit* m_pool;
    QComboBox* m_guarantee;
    class QLabel* m_summary;
    class QStandardItemModel* m_guaranteeModel;
    class QTableView* m_guaranteeView;
    FigureTable m_guaranteeTable;
};
