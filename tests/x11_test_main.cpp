// The main of the tests that need a real X server (run_on_xvfb.sh starts one, with a window
// manager): the platform the environment names, sized as the program sizes itself, and a
// temporary XDG_DATA_HOME and XDG_CONFIG_HOME so that no test can reach the user's real
// history or settings.
#include "display_scale.h"

#include <QApplication>
#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb")) {
        std::cerr << "these tests need an X server: run them through tests/run_on_xvfb.sh\n";
        return 1;
    }
    QTemporaryDir dataHome;
    if (!dataHome.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QTemporaryDir configHome;
    if (!configHome.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    UseWholeScaleFactors();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TG"));
    SizeTextForWholeScale();
    const QFontInfo font(QApplication::font());
    std::cout << "[ x11 ] default font " << font.family().toStdString() << ' ' << font.pointSizeF()
              << " pt, device pixel ratio " << application.devicePixelRatio() << '\n';
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
