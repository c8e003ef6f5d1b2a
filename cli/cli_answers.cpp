#include "cli_answers.h"

#include "selection.h"

#include "backtest.h"
#include "csv_tables.h"
#include "draw_history.h"
#include "fairness.h"
#include "json_answers.h"
#include "json_pairs.h"
#include "pairs.h"
#include "ticket.h"

#include <QCommandLineParser>
#include <QJsonDocument>

namespace {

QString JsonLine(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))
        + QLatin1Char('\n');
}

QString PrintTicket(const DrawHistory& history, const ViewOptions& options, bool csv)
{
    Draw ticket;
    for (std::size_t place = 0; place < ticket.numbers.size(); ++place)
        ticket.numbers[place] = static_cast<std::uint8_t>(options.numbers.at(place));
    const TicketResult result = AnalyzeTicket(history, ticket);
    return csv ? TicketCsv(result) : JsonLine(TicketJson(result, history));
}

QString PrintBacktest(const DrawHistory& history, const ViewOptions&, bool csv)
{
    const BacktestResult result = AnalyzeBacktest(history);
    return csv ? BacktestCsv(result) : JsonLine(BacktestJson(result));
}

QString PrintFairness(const DrawHistory& history, const ViewOptions&, bool csv)
{
    const FairnessResult result = AnalyzeFairness(history);
    return csv ? FairnessCsv(result) : JsonLine(FairnessJson(result));
}

QString PrintPairs(const DrawHistory& history, const ViewOptions& options, bool csv)
{
    const PairsResult result = AnalyzePairs(history, *options.drawsToTest, *options.size);
    return csv ? PairsCsv(result) : JsonLine(PairsJson(result));
}

} // namespace

const std::vector<CliAnswer>& CliAnswers()
{
    static const std::vector<CliAnswer> answers {
        { { "ticket", 0, viewMain, optionNumbers, nullptr, {}, nullptr }, PrintTicket },
        { { "backtest", 0, viewMain, 0, nullptr, {}, nullptr }, PrintBacktest },
        { { "fairness", 0, viewMain, 0, nullptr, {}, nullptr }, PrintFairness },
        { { "pairs", 0, viewMain, optionSpan | optionSpanAll | optionSize, nullptr, {}, nullptr },
            PrintPairs },
    };
    return answers;
}

const CliAnswer* FindCliAnswer(const QString& name)
{
    for (const CliAnswer& answer : CliAnswers()) {
        if (name == QLatin1String(answer.view.name))
            return &answer;
    }
    return nullptr;
}

void AddFormatOption(QCommandLineParser& parser)
{
    parser.addOption({ QStringLiteral("format"),
        QStringLiteral("json (the default) or csv: the table of a view whose analysis is one "
                       "(frequency, regression, conjunction, overdue, skip-table, "
                       "frequency-chart, ticket, backtest, fairness, pairs)."),
        QStringLiteral("json|csv"), QStringLiteral("json") });
}

FormatChoice ChosenFormat(const QCommandLineParser& parser, const QString& view)
{
    const QString format = parser.value(QStringLiteral("format"));
    if (format == QLatin1String("json"))
        return {};
    if (format != QLatin1String("csv"))
        return { false, QStringLiteral("--format must be json or csv, not '%1'").arg(format) };
    if (!HasCsvTable(view) && !FindCliAnswer(view))
        return { false,
            QStringLiteral("--format csv does not apply to view '%1': its analysis is no table")
                .arg(view) };
    return { true, {} };
}

QString AnswerOptionsProblem(const CliAnswer& answer, const ViewOptions& options)
{
    if ((answer.view.options & optionNumbers) && options.numbers.empty())
        return QStringLiteral("%1 needs --numbers A,B,C,D,E, the five numbers of the ticket")
            .arg(QLatin1String(answer.view.name));
    return {};
}
