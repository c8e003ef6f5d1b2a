#pragma once

// `analyze wheel`: tickets over a pool of numbers that guarantee a match, built and proven, or
// the player's own tickets checked. It takes options of its own, which no other VIEW takes.

#include "cli_support.h"

#include <QString>

#include <optional>

class QCommandLineParser;

// Adds --pool, --guarantee, --seconds, --seed, --check and --against-history.
void AddWheelOptions(QCommandLineParser& parser);

// A usage error when one of the wheel's options is given for `view`, which is not the wheel.
[[nodiscard]] std::optional<CliExit> RefuseWheelOptions(
    const QCommandLineParser& parser, const QString& view, const QString& command);

// Prints the wheel's answer; returns how the command ends. Bad options are usage errors (status
// 2), a ticket file that cannot be read or holds a bad line is invalid data (status 1).
CliExit AnalyzeWheel(const QCommandLineParser& parser, const QString& command);
