// Where the user's history file lives, from XDG_DATA_HOME or HOME.

#include "history_store.h"

#include <QDir>

// An absolute XDG_DATA_HOME wins without a look at HOME; failing both, the path stays empty and
// the second field holds the reason.
HistoryLocation UserHistoryLocation()
{
    const QString tail = QStringLiteral("/tallgrass/draws.csv");
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.startsWith(QLatin1Char('/')))
        return { QDir::cleanPath(dataHome + tail), {} };
    // Non-empty only for a relative value such as "data"; it is added to the HOME errors below and
    // dropped when HOME serves.
    const QString fallback = dataHome.isEmpty()
        ? QString()
        : QStringLiteral(" (XDG_DATA_HOME, '%1', is not an absolute "
                         "path and is ignored)")
              .arg(dataHome);
    // Asked separately, since qEnvironmentVariable returns an empty string for unset and empty
    // alike.
    if (!qEnvironmentVariableIsSet("HOME"))
        return {
            {},
            QStringLiteral("the user's history file has no place: HOME is not set%1").arg(fallback)
        };
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return { {},
            QStringLiteral("the user's history file has no place: HOME is empty%1").arg(fallback) };
    if (!home.startsWith(QLatin1Char('/')))
        return { {},
            QStringLiteral("the user's history file has no place: HOME, '%1', is not an absolute "
                           "path%2")
                .arg(home, fallback) };
    // cleanPath folds doubled slashes: HOME=/home/user/ gives
    // /home/user/.local/share/tallgrass/draws.csv.
    return { QDir::cleanPath(home + QStringLiteral("/.local/share") + tail), {} };
}

// Drops the reason, so a caller sees only an empty path when there is no place.
QString DefaultHistoryPath()
{
    return UserHistoryLocation().path;
}
