#include "answer_windows.h"

#include "answer_tables.h"
#include "backtest.h"
#include "fairness.h"
#include "pairs.h"
#include "ticket.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <algorithm>

namespace {

const QString ticketNote = QStringLiteral(
    "How these five numbers would have done in every draw of the history, beside what chance "
    "alone gives over as many draws (expectedCounts). Past draws do not change the odds of the "
    "next: every ticket has the same chance, 1 in 324,632, of all five, whatever it did before.");
const QString backtestNote = QStringLiteral(
    "Six ways of picking five numbers, each tested on every draw from the 209th on with only the "
    "draws before it. In a fair game any five picks share 25/35 = 0.714 numbers with a draw on "
    "average; zScore says how far a way lies above that, in standard deviations. Within 2 of 0 "
    "is what chance gives all the time: a way that scores there does not predict.");
const QString fairnessNote = QStringLiteral(
    "Whether the 35 numbers were drawn equally often in each span: a chi-square test with 34 "
    "degrees of freedom. pValue is the chance that a fair game gives numbers at least this "
    "uneven; only a very small one (below 0.01) would hint at an unfair draw, and the spans of "
    "13 to 52 draws are too short for their figure to mean much.");
const QString pairsNote = QStringLiteral(
    "How often every pair (or triplet) of numbers came up together in the span, the highest "
    "count first. expected is what chance gives, pValue the chance of a count this high for one "
    "combination, and pValueAll the same corrected for looking at all 595 pairs (6545 "
    "triplets): only a pValueAll below 0.05 would stand out. A combination that came up often is "
    "no likelier to come up again.");

// The spans of the pairs, in the order of drawsToTest 1..6.
constexpr const char* spanCaptions[] = { "Last 208 draws", "Last 104 draws", "Last 52 draws",
    "Last 26 draws", "Last 13 draws", "Every draw" };

} // namespace

CheckNumbersWindow::CheckNumbersWindow(Shell& shell, QWidget* parent)
    : AnswerWindow(
        shell, parent, QString::fromLatin1(name), QStringLiteral("Check My Numbers"), ticketNote)
    , m_hits(new QPlainTextEdit(this))
{
    auto* row = new QHBoxLayout;
    for (std::size_t place = 0; place < m_numbers.size(); ++place) {
        auto* box = new QSpinBox(this);
        box->setRange(1, 35);
        box->setValue(static_cast<int>(place) + 1);
        box->setAccessibleName(QStringLiteral("Number %1").arg(place + 1));
        auto* label = new QLabel(QStringLiteral("Number &%1:").arg(place + 1), this);
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box);
        connect(box, &QSpinBox::valueChanged, this, [this] { Recompute(); });
        m_numbers[place] = box;
    }
    row->addStretch(1);
    inputs().addLayout(row);

    auto* hitsLabel = new QLabel(QStringLiteral("&Draws that shared three numbers or more:"), this);
    hitsLabel->setBuddy(m_hits);
    m_hits->setObjectName(QStringLiteral("hits"));
    m_hits->setAccessibleName(QStringLiteral("Draws that shared three numbers or more"));
    m_hits->setReadOnly(true);
    m_hits->setMaximumHeight(fontMetrics().height() * 7);
    below().addWidget(hitsLabel);
    below().addWidget(m_hits);
    Recompute();
}

void CheckNumbersWindow::SetNumbers(const std::array<int, 5>& numbers)
{
    for (std::size_t place = 0; place < numbers.size(); ++place) {
        const QSignalBlocker quiet(m_numbers[place]);
        m_numbers[place]->setValue(numbers[place]);
    }
    Recompute();
}

void CheckNumbersWindow::Recompute()
{
    Draw ticket;
    for (std::size_t place = 0; place < m_numbers.size(); ++place)
        ticket.numbers[place] = static_cast<std::uint8_t>(m_numbers[place]->value());
    std::ranges::sort(ticket.numbers);
    const auto repeated = std::ranges::adjacent_find(ticket.numbers);
    if (repeated != ticket.numbers.end()) {
        m_hits->clear();
        ShowProblem(QStringLiteral("A ticket holds five different numbers: %1 is there twice.")
                        .arg(*repeated));
        return;
    }
    const TicketResult result = AnalyzeTicket(history(), ticket);
    QStringList hits;
    for (const TicketHit& hit : result.draws3OrMore)
        hits << QStringLiteral("Draw %1, %2: %3 numbers")
                    .arg(hit.drawNumber)
                    .arg(QString::fromStdString(hit.date))
                    .arg(hit.matches);
    m_hits->setPlainText(hits.isEmpty() ? QStringLiteral("None.") : hits.join(QLatin1Char('\n')));
    ShowTable(TicketTable(result));
}

QString CheckNumbersWindow::HitsText() const
{
    return m_hits->toPlainText();
}

BacktestWindow::BacktestWindow(Shell& shell, QWidget* parent)
    : AnswerWindow(shell, parent, QString::fromLatin1(name), QStringLiteral("Backtest the Charts"),
        backtestNote)
{
    Recompute();
}

void BacktestWindow::Recompute()
{
    ShowTable(BacktestTable(AnalyzeBacktest(history())));
}

FairnessWindow::FairnessWindow(Shell& shell, QWidget* parent)
    : AnswerWindow(shell, parent, QString::fromLatin1(name),
        QStringLiteral("Fairness of the Draws"), fairnessNote)
{
    Recompute();
}

void FairnessWindow::Recompute()
{
    ShowTable(FairnessTable(AnalyzeFairness(history())));
}

PairsWindow::PairsWindow(Shell& shell, QWidget* parent)
    : AnswerWindow(
        shell, parent, QString::fromLatin1(name), QStringLiteral("Pairs and Triplets"), pairsNote)
    , m_span(new QComboBox(this))
    , m_size(new QComboBox(this))
{
    for (const char* caption : spanCaptions)
        m_span->addItem(QString::fromUtf8(caption));
    m_size->addItem(QStringLiteral("Pairs"));
    m_size->addItem(QStringLiteral("Triplets"));
    m_span->setAccessibleName(QStringLiteral("Span"));
    m_size->setAccessibleName(QStringLiteral("Pairs or triplets"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("S&pan:"), m_span);
    form->addRow(QStringLiteral("Pairs or &triplets:"), m_size);
    inputs().addLayout(form);
    connect(m_span, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
    connect(m_size, &QComboBox::currentIndexChanged, this, [this] { Recompute(); });
    Recompute();
}

void PairsWindow::SetSpanAndSize(int drawsToTest, int size)
{
    const QSignalBlocker quietSpan(m_span);
    const QSignalBlocker quietSize(m_size);
    m_span->setCurrentIndex(std::clamp(drawsToTest, 1, 6) - 1);
    m_size->setCurrentIndex(size == 3 ? 1 : 0);
    Recompute();
}

void PairsWindow::Recompute()
{
    ShowTable(PairsTable(
        AnalyzePairs(history(), m_span->currentIndex() + 1, m_size->currentIndex() == 1 ? 3 : 2)));
}
