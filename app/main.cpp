#include "analyzer_app.h"
#include "display_scale.h"
#include "program_options.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    const ProgramArguments arguments = ParseProgramArguments(words);
    if (const std::optional<int> status = HandleProgramArguments(arguments))
        return *status;
    if (!CheckDisplayVariables())
        return 1;
    UseWholeScaleFactors();
    // Qt sees the program's name alone: the words after it are the program's, and a FILE
    // named like one of Qt's options (-style, -platform) is still a FILE.
    int qtArgc = 1;
    std::unique_ptr<AnalyzerApp> app;
    {
        const QuietPlatformStart quiet;
        app = std::make_unique<AnalyzerApp>(qtArgc, argv);
    }
    SizeTextForWholeScale();
    // Named in full, so that a second start's message says which file it was.
    const QString resultsFile = arguments.file.empty()
        ? QString()
        : QFileInfo(QFile::decodeName(arguments.file.c_str())).absoluteFilePath();
    return app->Run(resultsFile);
}
