/*
 * Keeps one size per window in a small text file and reads it back. Reading and writing both go
 * through SizeLines, which gives no lines for a file that fails to read or is over the limit. A
 * write carries the other windows' lines over as they stand and replaces the whole file.
 */
#include "window_sizes.h"

#include "file_writer.h"
#include "outcome_text.h"
#include "update_settings.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// Far more than six windows' lines.
constexpr qint64 sizesLimit = 64 * 1024;

// The lines of the file, or none when it cannot be read.
QStringList SizeLines(const QString& path)
{
    QByteArray bytes;
    if (!ReadFileUpTo(path, sizesLimit, bytes).isEmpty() || bytes.size() > sizesLimit)
        return {};
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QString AnswerSizesPath()
{
    return ConfigFileLocation(
        QStringLiteral("answer-windows.conf"), QStringLiteral("the answer windows' sizes"))
        .path;
}

QSize ReadAnswerWindowSize(const QString& path, const QString& name)
{
    // The '=' is part of the key, so a name that begins another window's name does not match that
    // window's line.
    const QString key = name + QLatin1Char('=');
    for (const QString& line : SizeLines(path)) {
        if (!line.startsWith(key))
            continue;
        // The first line with the key decides: "800x600" splits into 800 and 600, while "800" or
        // "800x" gives the invalid size, and later lines are not tried.
        const QStringList parts = line.mid(key.size()).trimmed().split(QLatin1Char('x'));
        bool wide = false;
        bool high = false;
        const int width = parts.size() == 2 ? parts[0].toInt(&wide) : 0;
        const int height = parts.size() == 2 ? parts[1].toInt(&high) : 0;
        // A size no screen has is no size to open at.
        if (wide && high && width >= 100 && height >= 100 && width <= 20000 && height <= 20000)
            return { width, height };
        return {};
    }
    return {};
}

QString WriteAnswerWindowSize(const QString& path, const QString& name, QSize size)
{
    if (path.isEmpty()) // no usable HOME: nowhere to keep them, and never in /
        return QStringLiteral("there is no place for the answer windows' sizes (HOME)");
    QStringList lines;
    const QString key = name + QLatin1Char('=');
    for (const QString& line : SizeLines(path)) {
        if (!line.startsWith(key))
            lines << line;
    }
    // The new line goes last, after the old one for this window was left out above, so a window
    // has one line however often it is saved.
    lines << key + QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const Outcome folder = MakeFolder(QFileInfo(path).absolutePath());
    if (!folder.ok())
        return OutcomeText(folder);
    const QByteArray text = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    const Outcome written = ReplaceFileChecked(
        path, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return written.written() ? QString() : OutcomeText(written);
}
