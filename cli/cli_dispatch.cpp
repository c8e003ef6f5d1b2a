#include "cli_dispatch.h"

#include "cli_commands.h"
#include "cli_help.h"
#include "cli_support.h"

#include <iterator>
#include <optional>

const CliCommand cliCommands[] = {
    { "render", Render },
    { "analyze", Analyze },
    { "history export", HistoryExport },
    { "history check", HistoryCheck },
    { "history import", HistoryImport },
    { "history merge", HistoryMerge },
    { "history update", HistoryUpdate },
    { "history versions", HistoryVersions },
    { "history undo", HistoryUndo },
};
const int cliCommandCount = static_cast<int>(std::size(cliCommands));

namespace {

bool IsHelp(const QString& word)
{
    return word == QLatin1String("--help") || word == QLatin1String("-h");
}

// The commands of `group`, "export, check or import", from the table.
QString GroupCommands(const QString& group)
{
    QStringList names;
    for (int index = 0; index < cliCommandCount; ++index) {
        const QStringList words
            = QString::fromLatin1(cliCommands[index].words).split(QLatin1Char(' '));
        if (words.size() == 2 && words[0] == group)
            names << words[1];
    }
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// The command named `words`, run; nothing when no command has these words.
std::optional<CliExit> RunWords(
    const QString& words, const QStringList& arguments, qsizetype consumed)
{
    for (int index = 0; index < cliCommandCount; ++index) {
        if (words != QLatin1String(cliCommands[index].words))
            continue;
        QStringList rest = arguments.mid(consumed);
        rest.prepend(QStringLiteral("tallgrass-cli ") + words);
        return cliCommands[index].run(rest);
    }
    return std::nullopt;
}

} // namespace

CliExit RunCliCommand(const QStringList& arguments)
{
    const QString first = arguments.value(1);
    if (IsHelp(first))
        return PrintAndSucceed(TopHelp());
    if (first == QLatin1String("--version") || first == QLatin1String("-v"))
        return PrintAndSucceed(QStringLiteral(
            "tallgrass-cli %1\nReleased under the MIT licence; see tallgrass-cli(1).\n")
                                   .arg(QStringLiteral(TG_VERSION)));
    if (first.isEmpty() && arguments.size() < 2)
        return UsageError(QStringLiteral("missing command"), QString());
    if (std::optional<CliExit> ran = RunWords(first, arguments, 2))
        return *ran;

    const QString group = GroupCommands(first);
    if (group.isEmpty())
        return UsageError(QStringLiteral("unknown command '%1'").arg(first), QString());
    const QString second = arguments.value(2);
    if (IsHelp(second))
        return PrintAndSucceed(HistoryHelp());
    if (arguments.size() < 3)
        return UsageError(QStringLiteral("missing %1 command (%2)").arg(first, group), first);
    if (std::optional<CliExit> ran = RunWords(first + QLatin1Char(' ') + second, arguments, 3))
        return *ran;
    return UsageError(QStringLiteral("unknown %1 command '%2'").arg(first, second), first);
}
