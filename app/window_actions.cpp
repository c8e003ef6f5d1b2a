#include "window_actions.h"

#include "command_window.h"
#include "png_file.h"
#include "shell.h"
#include "view_zoom.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <algorithm>

void CopyClientArea(const CommandWindow& window)
{
    QApplication::clipboard()->setImage(window.canvasWidget().image());
}

void SaveClientArea(CommandWindow& window)
{
    // Taken before the dialog opens, so that it is the picture the user asked for.
    const QImage picture = window.canvasWidget().image();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(&window, QStringLiteral("Save as PNG"),
        QDir(folder).filePath(window.windowTitle() + QStringLiteral(".png")),
        QStringLiteral("PNG image (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets ".png", as the user who typed "chart" expects.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString problem = WritePngFile(dialog.selectedFiles().constFirst(), picture);
    if (!problem.isEmpty())
        window.shell().dialogs().ShowWarning(window, window.windowTitle(), problem);
}

void ZoomKey(CommandWindow& window, Zoom zoom)
{
    // What the automatic scale shows now: the screen's whole device pixel ratio.
    const int automatic = std::max(1, static_cast<int>(window.devicePixelRatioF()));
    switch (zoom) {
    case Zoom::In:
        SetProgramScale(ScaleUp(ProgramScale(), automatic), window);
        break;
    case Zoom::Out:
        SetProgramScale(ScaleDown(ProgramScale(), automatic), window);
        break;
    case Zoom::Automatic:
        SetProgramScale(automaticScale, window);
        break;
    }
}
