#include "analyzer_app.h"

int main(int argc, char** argv)
{
    AnalyzerApp app(argc, argv);
    return app.Run();
}
