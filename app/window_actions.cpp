#include "window_actions.h"

#include "canvas_widget.h"
#include "shell_dialogs.h"
#include "png_file.h"
#include "view_zoom.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <algorithm>

void CopyClientArea(const CanvasWidget& canvas)
{
    QApplication::clipboard()->setImage(canvas.image());
}

void SaveClientArea(QWidget& window, const CanvasWidget& canvas, Dialogs& dialogs)
{
    // Taken before the dialog opens, so that it is the picture the user asked for.
    const QImage picture = canvas.image();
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
        dialogs.ShowWarning(window, window.windowTitle(), problem);
}

void ZoomKey(QWidget& window, Dialogs& dialogs, Zoom zoom)
{
    // What the automatic scale shows now: the screen's whole device pixel ratio.
    const int automatic = std::max(1, static_cast<int>(window.devicePixelRatioF()));
    switch (zoom) {
    case Zoom::In:
        SetProgramScale(ScaleUp(ProgramScale(), automatic), window, dialogs);
        break;
    case Zoom::Out:
        SetProgramScale(ScaleDown(ProgramScale(), automatic), window, dialogs);
        break;
    case Zoom::Automatic:
        SetProgramScale(automaticScale, window, dialogs);
        break;
    }
}
