/*
 * Holds the one scale shared by the whole process and turns it into steps, logical sizes and a
 * settings line. LoadProgramScale fills it from the file; SetProgramScale stores a new one, has
 * the open windows follow, then writes it. The step and pixel functions work from their arguments
 * alone and never read the shared value.
 */
#include "view_zoom.h"

#include "file_writer.h"
#include "outcome_text.h"
#include "shell_dialogs.h"
#include "update_settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

int programScale = automaticScale;

// The largest settings file read: a line or two.
constexpr qint64 settingsLimit = 4096;

int Effective(int chosen, int automatic)
{
    return chosen == automaticScale ? std::max(automatic, 1) : chosen;
}

} // namespace

int ScaleUp(int chosen, int automatic)
{
    return std::min(Effective(chosen, automatic) + 1, largestScale);
}

int ScaleDown(int chosen, int automatic)
{
    // Needs both bounds: automatic on a ratio of 6 steps down to 5, which is held to 4.
    return std::clamp(Effective(chosen, automatic) - 1, 1, largestScale);
}

double LogicalPixelsPerViewPixel(int chosen, double devicePixelRatio)
{
    if (chosen == automaticScale || devicePixelRatio <= 0)
        return 1;
    // Scale 3 at a ratio of 1.5 gives 2 logical pixels.
    return chosen / devicePixelRatio;
}

SettingsLocation ViewSettingsLocation()
{
    return ConfigFileLocation(QStringLiteral("view.conf"), QStringLiteral("the view's settings"));
}

QString ViewSettingsPath()
{
    return ViewSettingsLocation().path;
}

int ReadViewScale(const QString& path)
{
    QByteArray bytes;
    if (!ReadFileUpTo(path, settingsLimit, bytes).isEmpty() || bytes.size() > settingsLimit)
        return automaticScale;
    // The first line that starts with "scale=" decides, even when its value is bad.
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray setting = line.trimmed();
        if (!setting.startsWith("scale="))
            continue;
        bool ok = false;
        // "auto" is no number, so it fails here and gives automaticScale, as 0 or 5 does.
        const int scale = setting.mid(6).toInt(&ok);
        return ok && scale >= 1 && scale <= largestScale ? scale : automaticScale;
    }
    return automaticScale;
}

QString WriteViewScale(const QString& path, int chosen)
{
    const Outcome folder = MakeFolder(QFileInfo(path).absolutePath());
    if (!folder.ok())
        return OutcomeText(folder);
    const std::string text = "scale="
        + (chosen == automaticScale ? std::string("auto") : std::to_string(chosen)) + '\n';
    const Outcome written = ReplaceFileChecked(path, text);
    return written.written() ? QString() : OutcomeText(written);
}

int ProgramScale()
{
    return programScale;
}

void LoadProgramScale()
{
    programScale = ReadViewScale(ViewSettingsPath());
}

void SetProgramScale(int chosen, QWidget& window, Dialogs& dialogs)
{
    if (chosen == programScale)
        return;
    // Stored before the loop because ApplyScale is passed no scale.
    programScale = chosen;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Top-level widgets that are not a ScaledWindow give null and are skipped.
        if (auto* each = dynamic_cast<ScaledWindow*>(widget))
            each->ApplyScale();
    }
    const SettingsLocation settings = ViewSettingsLocation();
    const QString problem
        = settings.path.isEmpty() ? settings.problem : WriteViewScale(settings.path, chosen);
    // A failed write leaves the new scale in force for this run.
    if (!problem.isEmpty())
        dialogs.ShowWarning(window, window.windowTitle(),
            QStringLiteral("The scale could not be kept for the next start: %1").arg(problem));
}
