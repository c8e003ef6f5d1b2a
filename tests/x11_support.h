#pragma once

// Helpers of the tests that run on a real X server under a window manager: the window
// properties as xprop reads them, input through xdotool (as the X server delivers it, not as
// events sent to Qt), and waiting for what the window manager does in its own time.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <ostream>

// QString in the messages of failed checks.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Runs an X tool and returns what it printed, or an empty string when it failed.
inline QString RunXTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The value of X property `name` of `window` as xprop prints it after "=" (for a string its
// text without quotes), or an empty string when the window has no such property.
inline QString XProperty(WId window, const char* name)
{
    const QString line = RunXTool(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name) });
    const qsizetype equals = line.indexOf(QLatin1String(" = "));
    if (equals < 0) {
        // A window: "NAME(WINDOW): window id # 0x...".
        const qsizetype id = line.indexOf(QLatin1String("window id # "));
        return id < 0 ? QString() : line.mid(id + 12).trimmed();
    }
    QString value = line.mid(equals + 3);
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

inline QString XProperty(const QWidget& window, const char* name)
{
    return XProperty(window.winId(), name);
}

// Runs xdotool with `arguments`; true when it succeeded.
inline bool Xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

// Types `keys` (xdotool key names, such as "Return" or "alt+F4") into whatever has the X
// keyboard focus, as a user would.
inline bool PressKeys(const QStringList& keys)
{
    QStringList arguments { QStringLiteral("key"), QStringLiteral("--delay"),
        QStringLiteral("40") };
    arguments += keys;
    const bool done = Xdotool(arguments);
    QApplication::processEvents();
    return done;
}

// Keeps the event loop running until `condition` holds, for at most `milliseconds` (long enough for
// a loaded machine); returns whether it held.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Waits until `window` is shown, mapped by the window manager and holds the keyboard focus.
inline bool WaitUntilActive(QWidget& window)
{
    return WaitUntil([&window] {
        if (QApplication::activeWindow() != &window)
            window.activateWindow();
        return QApplication::activeWindow() == &window;
    });
}
