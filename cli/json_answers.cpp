#include "json_answers.h"

#include "backtest.h"
#include "fairness.h"
#include "json_support.h"
#include "ticket.h"

#include <QJsonArray>
#include <QString>

QJsonObject TicketJson(const TicketResult& result)
{
    QJsonArray hits;
    for (const TicketHit& hit : result.draws3OrMore)
        hits.append(QJsonObject {
            { "draw", hit.drawNumber },
            { "date", QString::fromStdString(hit.date) },
            { "matches", hit.matches },
        });
    return {
        { "numbers", InOrder(result.numbers.numbers) },
        { "totalDraws", result.totalDraws },
        { "matchCounts", InOrder(result.matchCounts) },
        { "expectedCounts", InOrder(result.expectedCounts) },
        { "draws3OrMore", hits },
    };
}

QJsonObject BacktestJson(const BacktestResult& result)
{
    QJsonArray strategies;
    for (const StrategyResult& strategy : result.strategies)
        strategies.append(QJsonObject {
            { "name", QLatin1String(StrategyName(strategy.strategy)) },
            { "draws", strategy.draws },
            { "totalMatches", strategy.totalMatches },
            { "meanMatches", OrNull(strategy.meanMatches) },
            { "matchCounts", InOrder(strategy.matchCounts) },
            { "zScore", OrNull(strategy.zScore) },
        });
    return {
        { "chanceMean", result.chanceMean },
        { "draws", result.draws },
        { "strategies", strategies },
    };
}

QJsonObject FairnessJson(const FairnessResult& result)
{
    QJsonArray spans;
    for (const FairnessSpan& span : result.spans)
        spans.append(QJsonObject {
            { "draws", span.draws },
            { "chiSquare", span.chiSquare },
            { "degreesOfFreedom", span.degreesOfFreedom },
            { "pValue", span.pValue },
        });
    return { { "spans", spans } };
}
