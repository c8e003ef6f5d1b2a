#include "analyzer_app.h"
#include "display_scale.h"

int main(int argc, char** argv)
{
    UseWholeScaleFactors();
    AnalyzerApp app(argc, argv);
    SizeTextForWholeScale();
    return app.Run();
}
