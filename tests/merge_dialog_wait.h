#pragma once

// The merge dialog reads and plans its results on a worker, saying meanwhile that it reads them;
// the tests that look at what it plans wait for that first.
#include <QDialog>
#include <QTest>
#include <QVariant>
#include <QWidget>

// Waits until the merge dialog of `window`, if there is one, has read its results and shows
// what the merge would do (or has closed, as it does for a clipboard without a table), and lets
// a dialog that closed go. False when it is still reading after 10 s.
inline bool WaitForMergePlan(const QWidget& window)
{
    const bool read = QTest::qWaitFor(
        [&window] {
            const auto* dialog = window.findChild<QDialog*>(QStringLiteral("mergeDialog"));
            return dialog == nullptr || !dialog->property("reading").toBool();
        },
        10'000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return read;
}
