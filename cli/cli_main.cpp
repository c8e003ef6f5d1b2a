// tallgrass-cli: prints the views' computations as JSON or CSV, answers players' questions, and
// exports, checks, imports and merges the draw history, with Qt Core alone: no display, no
// window, no platform plugin. `render` is handed to the renderer (cli_render_program.cpp).
#include "cli_process.h"
#include "cli_render_program.h"

int main(int argc, char** argv)
{
    PrepareCliProcess();
    KeepArgumentsForRenderer(argv);
    return RunCliProcess(CliArguments(argc, argv));
}
