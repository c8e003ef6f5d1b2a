#include "export_file.h"

#include "file_writer.h"
#include "history_session.h"
#include "history_versions.h"
#include "outcome_text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

QString RefusedExportTarget(const QString& path, const HistorySession& session)
{
    if (path.isEmpty())
        return QStringLiteral("No file was named.");
    const FileTarget target = ResolveFileTarget(path);
    if (target.kind == FileTarget::Kind::Folder)
        return QStringLiteral("%1 is a folder.").arg(path);
    if (session.file.path.empty())
        return {};
    const QString history = QString::fromStdString(session.file.path);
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

QString WriteExportFile(const QString& path, std::string_view bytes, const HistorySession& session)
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

namespace {

QString DocumentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

void OpenFileDialog(QWidget& parent, QFileDialog::AcceptMode mode, const QString& caption,
    const QString& start, const QString& filter, const QString& suffix, const QString& objectName,
    std::function<void(const QString&)> chosen)
{
    if (auto* open = parent.findChild<QFileDialog*>(objectName, Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new QFileDialog(&parent, caption, start, filter);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog, as the merge's: the same on every desktop, and never a nested loop.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen)
        dialog->setFileMode(QFileDialog::ExistingFile);
    if (!suffix.isEmpty())
        dialog->setDefaultSuffix(suffix);
    QObject::connect(dialog, &QFileDialog::fileSelected, &parent,
        [chosen = std::move(chosen)](const QString& path) {
            if (!path.isEmpty())
                chosen(path);
        });
    dialog->open();
}

} // namespace

void ChooseExportFile(QWidget& parent, const QString& caption, const QString& fileName,
    const QString& filter, const QString& suffix, const QString& objectName,
    std::function<void(const QString&)> chosen)
{
    OpenFileDialog(parent, QFileDialog::AcceptSave, caption,
        QDir(DocumentsFolder()).filePath(fileName), filter, suffix, objectName, std::move(chosen));
}

void ChooseFileToOpen(QWidget& parent, const QString& caption, const QString& filter,
    const QString& objectName, std::function<void(const QString&)> chosen)
{
    OpenFileDialog(parent, QFileDialog::AcceptOpen, caption, DocumentsFolder(), filter, {},
        objectName, std::move(chosen));
}
