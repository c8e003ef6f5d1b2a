#pragma once

#include <QApplication>

// The application object, named "TG": takes the history lock, loads the user's history (or the
// built-in one), shows the main window and runs the event loop until the main window closes.
class AnalyzerApp {
public:
    AnalyzerApp(int& argc, char** argv);

    // Returns the process's exit status.
    int Run();

private:
    QApplication m_application;
};
