/*
 * Collects typed digits into a number: a first digit waits in m_pending until a second digit,
 * EndNumber or the timer passes it on to Choose.
 */
#include "typed_numbers.h"

#include <utility>

TypedNumber::TypedNumber(std::function<void(int)> choose, int pauseMilliseconds)
    : m_choose(std::move(choose))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMilliseconds);
    QObject::connect(&m_pause, &QTimer::timeout, [this] { EndNumber(); });
}

void TypedNumber::Digit(int digit)
{
    if (m_pending != 0) {
        // 3 then 6 gives 36, which Choose drops; the 6 does not start a new number.
        Choose(10 * m_pending + digit);
        return;
    }
    if (digit >= 4) {
        Choose(digit);
        return;
    }
    if (digit == 0)
        return;
    m_pending = digit;
    m_pause.start();
}

bool TypedNumber::EndNumber()
{
    if (m_pending == 0)
        return false;
    Choose(m_pending);
    return true;
}

void TypedNumber::Choose(int number)
{
    // Cleared before the callback, which may then take new digits.
    m_pending = 0;
    m_pause.stop();
    if (number >= 1 && number <= 35)
        m_choose(number);
}
