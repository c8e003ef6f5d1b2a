#include "json_regression.h"

#include "draw_history.h"
#include "selection.h"
#include "json_support.h"
#include "regression.h"

#include <QJsonArray>
#include <QString>

namespace {

QJsonObject SpanJson(const SpanRegression& span)
{
    const SpanTexts texts = SpanFieldTexts(span);
    return {
        { "first", span.first },
        { "length", span.length },
        { "hits", span.hits },
        { "meanX", span.meanX },
        { "meanY", span.meanY },
        { "sxy", span.sxy },
        { "sxx", span.sxx },
        { "syy", span.syy },
        { "slope", span.slope },
        { "intercept", span.intercept },
        { "correlation", OrNull(span.correlation) },
        { "corPercent", OrNull(span.corPercent) },
        { "regFactor", OrNull(span.regFactor) },
        { "lineEnd", span.lineEnd },
        { "freqPercent", span.freqPercent },
        { "lineRise", span.lineRise },
        { "texts",
            QJsonObject {
                { "correlation", QString::fromStdString(texts.correlation) },
                { "corPercent", QString::fromStdString(texts.corPercent) },
                { "regFactor", QString::fromStdString(texts.regFactor) },
                { "frequency", QString::fromStdString(texts.frequency) },
            } },
    };
}

} // namespace

QJsonObject RegressionJson(const Selections& selections, const DrawHistory& history)
{
    const RegressionResult result = AnalyzeRegressionFor(selections, history);
    QJsonArray drawnFlag;
    for (int record = 1; record <= 208; ++record)
        drawnFlag.append(result.drawnFlag[record]);
    QJsonArray spans;
    for (int span = 1; span <= 5; ++span)
        spans.append(SpanJson(result.spans[span]));
    return {
        { "testedNumber", result.testedNumber },
        { "drawnFlag", drawnFlag },
        { "spans", spans },
    };
}
