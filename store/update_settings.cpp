#include "update_settings.h"

#include "file_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Far more than any number of remembered addresses needs.
constexpr qint64 maxSettingsBytes = 1024 * 1024;

} // namespace

SettingsLocation UpdateSettingsLocation()
{
    return ConfigFileLocation(
        QStringLiteral("update.json"), QStringLiteral("the update's settings"));
}

SettingsLocation ConfigFileLocation(const QString& fileName, const QString& what)
{
    const QString tail = QStringLiteral("/tallgrass/") + fileName;
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.startsWith(QLatin1Char('/')))
        return { QDir::cleanPath(configHome + tail), {} };
    const QString ignored = configHome.isEmpty()
        ? QString()
        : QStringLiteral(" (XDG_CONFIG_HOME, '%1', is not an absolute path and is ignored)")
              .arg(configHome);
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return { {}, QStringLiteral("%1 have no place: HOME is not set%2").arg(what, ignored) };
    if (!home.startsWith(QLatin1Char('/')))
        return { {},
            QStringLiteral("%1 have no place: HOME, '%2', is not an absolute path%3")
                .arg(what, home, ignored) };
    return { QDir::cleanPath(home + QStringLiteral("/.config") + tail), {} };
}

const RememberedAddress* UpdateSettings::Find(const QString& address) const
{
    const auto found = std::find_if(addresses.begin(), addresses.end(),
        [&](const RememberedAddress& remembered) { return remembered.address == address; });
    return found == addresses.end() ? nullptr : &*found;
}

RememberedAddress& UpdateSettings::Take(const QString& address)
{
    const auto found = std::find_if(addresses.begin(), addresses.end(),
        [&](const RememberedAddress& remembered) { return remembered.address == address; });
    if (found != addresses.end())
        return *found;
    addresses.push_back({});
    addresses.back().address = address;
    return addresses.back();
}

SettingsRead ReadUpdateSettings(const QString& path)
{
    SettingsRead read;
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return read;
    QByteArray bytes;
    if (const QString problem = ReadFileUpTo(path, maxSettingsBytes, bytes); !problem.isEmpty()) {
        read.problem = path + QStringLiteral(": ") + problem;
        return read;
    }
    if (bytes.size() > maxSettingsBytes) {
        read.problem = path + QStringLiteral(": it is larger than 1 MiB, which no settings are");
        return read;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (!document.isObject()) {
        read.problem = path
            + QStringLiteral(": it is not the update's settings (%1)")
                  .arg(error.error != QJsonParseError::NoError ? error.errorString()
                                                               : QStringLiteral("no JSON object"));
        return read;
    }
    const QJsonObject root = document.object();
    read.settings.current = root.value(QLatin1String("current")).toString();
    for (const QJsonValue value : root.value(QLatin1String("addresses")).toArray()) {
        const QJsonObject entry = value.toObject();
        RememberedAddress remembered;
        remembered.address = entry.value(QLatin1String("address")).toString();
        if (remembered.address.isEmpty() || read.settings.Find(remembered.address) != nullptr)
            continue;
        remembered.etag = entry.value(QLatin1String("etag")).toString();
        remembered.lastModified = entry.value(QLatin1String("lastModified")).toString();
        remembered.historyLastDraw = entry.value(QLatin1String("historyLastDraw")).toInt();
        remembered.lastFetch = QDateTime::fromString(
            entry.value(QLatin1String("lastFetch")).toString(), Qt::ISODate);
        remembered.lastResult = entry.value(QLatin1String("lastResult")).toString();
        read.settings.addresses.push_back(std::move(remembered));
    }
    return read;
}

Outcome WriteUpdateSettings(const QString& path, const UpdateSettings& settings)
{
    QJsonArray addresses;
    for (const RememberedAddress& remembered : settings.addresses) {
        QJsonObject entry;
        entry.insert(QLatin1String("address"), remembered.address);
        entry.insert(QLatin1String("etag"), remembered.etag);
        entry.insert(QLatin1String("lastModified"), remembered.lastModified);
        entry.insert(QLatin1String("historyLastDraw"), remembered.historyLastDraw);
        entry.insert(QLatin1String("lastFetch"),
            remembered.lastFetch.isValid() ? remembered.lastFetch.toUTC().toString(Qt::ISODate)
                                           : QString());
        entry.insert(QLatin1String("lastResult"), remembered.lastResult);
        addresses.append(entry);
    }
    QJsonObject root;
    root.insert(QLatin1String("current"), settings.current);
    root.insert(QLatin1String("addresses"), addresses);
    if (const Outcome made = MakeFolder(QFileInfo(path).absolutePath()); !made.ok())
        return made;
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    return ReplaceFileChecked(path, std::string_view(bytes.constData(), bytes.size()));
}
