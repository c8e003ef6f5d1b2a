#include "export_file.h"

#include "app_state.h"
#include "file_writer.h"
#include "history_versions.h"
#include "outcome_text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

QString RefusedExportTarget(const QString& path, const SessionData& session)
{
    if (path.isEmpty())
        return QStringLiteral("No file was named.");
    const FileTarget target = ResolveFileTarget(path);
    if (target.kind == FileTarget::Kind::Folder)
        return QStringLiteral("%1 is a folder.").arg(path);
    if (session.historyPath.empty())
        return {};
    const QString history = QString::fromStdString(session.historyPath);
    const QString backup = history + QStringLiteral(".bak");
    const QString only = QStringLiteral(" Only the program's saves write it; choose another name.");
    if (SameFile(path, history))
        return QStringLiteral("%1 is the history file the program keeps.").arg(path) + only;
    if (SameFile(path, backup))
        return QStringLiteral("%1 is the backup of the history.").arg(path) + only;
    if (SameFile(path, history + QStringLiteral(".lock")))
        return QStringLiteral("%1 is the lock of the history.").arg(path) + only;
    const QFileInfo written(target.resolved);
    const QString folder = written.absolutePath();
    if (SameFile(folder, QFileInfo(history).absolutePath())
        && (IsTemporaryOf(history, written.fileName())
            || IsTemporaryOf(backup, written.fileName())))
        return QStringLiteral("%1 is named as a temporary file of the history.").arg(path) + only;
    if (SameFile(folder, VersionsFolder(history)))
        return QStringLiteral("%1 is in the folder of the history's kept versions.").arg(path)
            + only;
    return {};
}

QString WriteExportFile(const QString& path, std::string_view bytes, const SessionData& session)
{
    if (const QString refused = RefusedExportTarget(path, session); !refused.isEmpty())
        return refused;
    const QString problem = OutcomeText(WriteFileChecked(path, bytes));
    if (problem.isEmpty())
        return {};
    QString sentence = problem;
    sentence[0] = sentence[0].toUpper();
    return sentence + QLatin1Char('.');
}

QString ChooseExportFile(QWidget& parent, const QString& caption, const QString& fileName,
    const QString& filter, const QString& suffix, const QString& objectName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(&parent, caption, QDir(folder).filePath(fileName), filter);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
