// The renderer behind `tallgrass-cli render`: the program's windows opened off screen, on Qt's
// offscreen platform, and their pixels written as a PNG. tallgrass-cli runs it in its place with
// the same command line, so it answers every command as tallgrass-cli does.
#include "cli_process.h"
#include "display_scale.h"

#include <QApplication>

int main(int argc, char** argv)
{
    PrepareCliProcess();
    // The renderer never needs a display, even to render a whole window. An offscreen platform
    // given with options (a screen of some scale, say) is kept, and --window then shows the
    // window at that screen's scale as the program would.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseWholeScaleFactors();
    QApplication application(argc, argv);
    SizeTextForWholeScale();
    QApplication::setApplicationName(QStringLiteral("TG"));
    return RunCliProcess(QApplication::arguments());
}
