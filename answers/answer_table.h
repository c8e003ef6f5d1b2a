#pragma once

// Every answer of `tallgrass-cli analyze` that has no window, one row each, in the order the
// help lists them after the views (commands/view_table.h): how a ticket would have done,
// whether following a chart beats chance, whether the numbers come up equally often, which
// pairs come up together, and wheels. tallgrass-cli expands the table with its own TG_ANSWER,
// as it does the views' table, and routes the answers and the views through one path; the
// table includes nothing.
//
//   TG_ANSWER(NAME, OPTIONS, HISTORY, ANSWER, JSON, TABLE, NOTE)
//
// NAME     the VIEW of `analyze`
// OPTIONS  the ViewOption bits (cli/cli_views.h) it takes
// HISTORY  whether it reads a history: readsHistory, or readsHistoryToPlay (only with
//          --against-history, to play its tickets on)
// ANSWER   CliResult<R> ANSWER(const AnswerCall&): the options read, the history read and the
//          answer computed (cli/cli_answers.cpp, cli/cli_wheel.cpp)
// JSON     QJsonObject JSON(const R&), the object `analyze` prints (cli/json_answers.h)
// TABLE    FigureTable TABLE(const R&), the table `analyze --format csv` writes
//          (answers/answer_tables.h)
// NOTE     a line printed on stderr beside the table (the JSON carries it), or nullptr
#define TG_ANSWERS(TG_ANSWER)                                                                      \
    TG_ANSWER(                                                                                     \
        "ticket", optionNumbers, readsHistory, AnswerTicket, TicketJson, TicketTable, nullptr)     \
    TG_ANSWER("backtest", 0, readsHistory, AnswerBacktest, BacktestJson, BacktestTable, nullptr)   \
    TG_ANSWER("fairness", 0, readsHistory, AnswerFairness, FairnessJson, FairnessTable, nullptr)   \
    TG_ANSWER("pairs", optionSpan | optionSpanAll | optionSize, readsHistory, AnswerPairs,         \
        PairsJson, PairsTable, nullptr)                                                            \
    TG_ANSWER("wheel", wheelOptions, readsHistoryToPlay, AnswerWheelCommand, WheelJson,            \
        WheelTable, wheelNote)
