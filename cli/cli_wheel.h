#pragma once

// `analyze wheel`: tickets over a pool of numbers that guarantee a match, built and proven, or
// the player's own tickets checked. It takes options of its own, which no other VIEW takes.

#include <QString>

class QCommandLineParser;

// Adds --pool, --guarantee, --seconds, --seed, --check and --against-history.
void AddWheelOptions(QCommandLineParser& parser);

// A usage error when one of the wheel's options is given for `view`, which is not the wheel.
void RefuseWheelOptions(
    const QCommandLineParser& parser, const QString& view, const QString& command);

// Prints the wheel's answer; returns the exit status. Bad options are usage errors (status 2),
// a ticket file that cannot be read or holds a bad line is invalid data (status 1).
int AnalyzeWheel(const QCommandLineParser& parser, const QString& command);
