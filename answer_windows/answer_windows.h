#pragma once

#include "answer_window.h"

#include <array>
#include <cstdint>

class QComboBox;
class QSpinBox;

// The answer windows of the main menu's "Answers" that read the history: each shows the table
// that `tallgrass-cli analyze NAME --format csv` prints for the same inputs.

// "Check My Numbers...": how five numbers would have done in every draw (analyze ticket
// --numbers A,B,C,D,E): a row per match count, and the draws that shared three or more below.
class CheckNumbersWindow final : public AnswerWindow {
public:
    static constexpr const char* name = "checkMyNumbers";
    CheckNumbersWindow(Shell& shell, QWidget* parent);

    // Sets the five numbers, as typed into their boxes.
    void SetNumbers(const std::array<int, 5>& numbers);
    void Recompute() override;
    // The draws that shared three or more numbers, one a line.
    QString HitsText() const;

private:
    std::array<QSpinBox*, 5> m_numbers {};
    class QPlainTextEdit* m_hits;
};

// "Backtest the Charts...": six ways of picking five numbers tested on every draw from the 209th
// on (analyze backtest).
class BacktestWindow final : public AnswerWindow {
public:
    static constexpr const char* name = "backtestTheCharts";
    BacktestWindow(Shell& shell, QWidget* parent);
    void Recompute() override;
};

// "Fairness of the Draws...": the chi-square test of every span (analyze fairness).
class FairnessWindow final : public AnswerWindow {
public:
    static constexpr const char* name = "fairnessOfTheDraws";
    FairnessWindow(Shell& shell, QWidget* parent);
    void Recompute() override;
};

// "Pairs and Triplets...": how often every pair or triplet came up together in a span, beside
// chance (analyze pairs --span S --size 2|3).
class PairsWindow final : public AnswerWindow {
public:
    static constexpr const char* name = "pairsAndTriplets";
    PairsWindow(Shell& shell, QWidget* parent);

    // drawsToTest 1..6 (the last 208 .. 13 draws, every draw); size 2 or 3.
    void SetSpanAndSize(int drawsToTest, int size);
    void Recompute() override;

private:
    QComboBox* m_span;
    QComboBox* m_size;
};
