#pragma once

#include <string>
#include <variant>
#include <vector>

// A table of the figures that a view computes, with two readers: the companion's CSV writes
// every column with reals in their shortest exact text, and a screen reader hears the columns
// that carry figures, reals to four decimals.

// One cell: a value that does not exist, a count, a real, or a text such as "99+".
using Figure = std::variant<std::monostate, int, double, std::string>;

struct FigureColumn {
    std::string name;
    // True for a column that only places pixels (a bar's height, a line's end), which a
    // listener has no use for.
    bool placesPixels = false;

    bool operator==(const FigureColumn&) const = default;
};

struct FigureTable {
    std::vector<FigureColumn> columns;
    std::vector<std::vector<Figure>> rows; // each as long as columns

    bool operator==(const FigureTable&) const = default;
};
