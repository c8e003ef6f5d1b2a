#pragma once

#include <QJsonObject>

struct BacktestResult;
struct FairnessResult;
struct TicketResult;

// The answers of `analyze ticket`, `analyze backtest` and `analyze fairness` as JSON. Draws are
// counted from 1 and dated YYYY-MM-DD; a mean or a z-score that does not exist is null.
QJsonObject TicketJson(const TicketResult& result);
QJsonObject BacktestJson(const BacktestResult& result);
QJsonObject FairnessJson(const FairnessResult& result);
