#pragma once

// tallgrass-cli's `render`: the renderer run in this process's place. It is found beside this
// program, where the build and the installation put it (TG_RENDERER_FROM_BIN from the folder of
// the running program), never by PATH or anything else the caller sets.

// Keeps main's argv, which the renderer is given unchanged.
void KeepArgumentsForRenderer(char** argv);
