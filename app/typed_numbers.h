#pragma once

#include <QTimer>

#include <functional>

// The numbers 1..35 typed as digits. A number ends at its second digit, at a first digit 4..9
// (no number of two digits starts so), at EndNumber (Enter or Space) or when `pause` passes
// without a further digit. 0 alone and numbers above 35 are dropped; `choose` gets the rest.
class TypedNumber final {
public:
    explicit TypedNumber(std::function<void(int)> choose, int pauseMilliseconds = 1000);

    // Takes digit 0..9.
    void Digit(int digit);
    // Ends a pending number; false when no digit was pending.
    bool EndNumber();

private:
    void Choose(int number);

    std::function<void(int)> m_choose;
    QTimer m_pause;
    int m_pending = 0; // the first digit typed, 0 when none
};
