#pragma once

#include <QApplication>

// The application object, named "TG": takes the history lock, loads the user's history (or the
// built-in one), shows the main window and runs the event loop until the main window closes.
class AnalyzerApp {
public:
    AnalyzerApp(int& argc, char** argv);

    // Returns the process's exit status. With `resultsFile`, the main window opens with that
    // file in its merge dialog, as Ctrl+O opens one; where another copy of the program holds
    // the history, the message that says so names the file and how to give it to that copy.
    int Run(const QString& resultsFile = {});

private:
    QApplication m_application;
};
