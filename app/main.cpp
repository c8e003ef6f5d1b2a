/*
 * Settles in order what can end the program early, the arguments and then the display variables,
 * before the application is made and run.
 */
#include "analyzer_app.h"
#include "display_scale.h"
#include "program_options.h"

#include <memory>

int main(int argc, char** argv)
{
    if (const std::optional<int> status = HandleProgramArguments(argc, argv))
        return *status;
    if (!CheckDisplayVariables())
        return 1;
    UseWholeScaleFactors();
    std::unique_ptr<AnalyzerApp> app;
    {
        const QuietPlatformStart quiet;
        app = std::make_unique<AnalyzerApp>(argc, argv);
    }
    SizeTextForWholeScale();
    return app->Run();
}
