#pragma once

#include "draw_history.h"

#include <QString>

// The name a span goes by on the command line and in tables, for row `drawsToTest` (1..6) of
// the span table: the span's draws ("208" .. "13"), and "all" for the span since the first draw,
// the last row.
inline QString SpanName(int drawsToTest)
{
    const auto row = static_cast<std::size_t>(drawsToTest);
    return row + 1 < spanTable.size() ? QString::number(spanTable[row].spanLength)
                                      : QStringLiteral("all");
}
