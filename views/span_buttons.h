#pragma once

#include "command_window.h"
#include "command_ids.h"

#include <array>

// The button row of the windows that choose one recent span: the five span buttons, then Exit.
inline constexpr std::array<ButtonLayout, 6> spanButtonRow { {
    { idSpan208, "208 Draws", 7, 395, 104, 40 },
    { idSpan104, "104 Draws", 111, 395, 104, 40 },
    { idSpan52, "52 Draws", 215, 395, 104, 40 },
    { idSpan26, "26 Draws", 319, 395, 104, 40 },
    { idSpan13, "13 Draws", 423, 395, 104, 40 },
    { idExit, "Exit", 527, 395, 105, 40 },
} };
