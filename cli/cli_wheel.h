#pragma once

// `analyze wheel`: tickets over a pool of numbers that guarantee a match, built and proven, or
// the player's own tickets checked. It takes options of its own, which no other VIEW takes.

#include "cli_support.h"

class QCommandLineParser;
struct AnswerCall;
struct WheelReport;

// Adds --pool, --guarantee, --seconds, --seed, --check and --against-history.
void AddWheelOptions(QCommandLineParser& parser);

// The wheel's options read, the tickets built or read from the --check file, and the answer
// proven. Bad options are usage errors (status 2); a ticket file that cannot be read or holds a
// bad line is invalid data (status 1), and so is a wheel built here that does not give its
// guarantee, which is a fault of the companion.
CliResult<WheelReport> AnswerWheelCommand(const AnswerCall& call);
