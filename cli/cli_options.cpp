/*
 * Turns a command's arguments into checked values: whole numbers, a file name, a view, and the
 * options of that view. Each step gives back either its value or an exit, such as a usage error or
 * the printed help, which the caller must return at once. A command first adds its options to the
 * parser, then parses, and only then reads from it; the parser is the only state the steps share.
 * For views, one set of option bits decides both which options are refused and which are read, so
 * the two functions that take it must be given matching bits.
 */
#include "cli_options.h"

#include "cli_help.h"
#include "cli_history_source.h"
#include "cli_support.h"
#include "span_name.h"
#include "typed_date.h"

#include <algorithm>

namespace {

// The one positional argument, named `what` in the message when it is missing.
CliResult<QString> OnlyPositional(
    const QCommandLineParser& parser, const QString& what, const QString& command)
{
    // Exactly one is accepted. With none the message names what is missing; with several it quotes
    // the second, so "a b c" is refused for 'b'.
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return UsageError(positional.isEmpty()
                ? QStringLiteral("missing ") + what
                : QStringLiteral("unexpected argument '%1'").arg(positional[1]),
            command);
    return positional[0];
}

// The names --span takes, in the order of drawsToTest 1..6.
QStringList SpanNames()
{
    // Starts at row 1 and leaves out row 0 of spanTable, so a name at index i stands for
    // drawsToTest i + 1. ReadViewOptions relies on this shift.
    QStringList names;
    for (std::size_t row = 1; row < spanTable.size(); ++row)
        names << SpanName(static_cast<int>(row));
    return names;
}

} // namespace

// An empty result means carry on. Otherwise the command is over, and not necessarily with an
// error, since --help ends here with success. Add the command's own options before calling, or
// they are refused as unknown and absent from the help.
std::optional<CliExit> ParseOrFail(
    QCommandLineParser& parser, const QStringList& arguments, const QString& command)
{
    // Must come before parse(). It makes -span mean --span; by default Qt would read it as the
    // separate short options s, p, a and n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption(): its --help-all would offer Qt's display options, which the companion
    // has no use for.
    parser.addOption(
        { { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Print this help.") });
    // parse() reports an error back, where process() would print and end the program itself. It
    // skips the first element of `arguments` as the program's name, so the list must begin with
    // one.
    if (!parser.parse(arguments))
        return UsageError(parser.errorText(), command);
    // Looked at only after a successful parse, so an unknown option next to --help gives the usage
    // error and not the help.
    if (parser.isSet(QStringLiteral("help")))
        return PrintAndSucceed(CommandHelp(command, parser.helpText()));
    return std::nullopt;
}

// For commands without positional arguments. The help and parse errors come first; then the first
// stray argument is quoted.
std::optional<CliExit> ParseOptionsOnly(
    QCommandLineParser& parser, const QStringList& arguments, const QString& command)
{
    if (std::optional<CliExit> ended = ParseOrFail(parser, arguments, command))
        return ended;
    if (const QStringList positional = parser.positionalArguments(); !positional.isEmpty())
        return UsageError(QStringLiteral("unexpected argument '%1'").arg(positional[0]), command);
    return std::nullopt;
}

// Both limits are included. Empty text, text with other characters and a number too large for int
// all clear `ok` and get the same message as one out of range: with limits 1 and 35, "36", "x" and
// "" are refused alike. `what` opens the message, so it should read as its subject.
CliResult<int> ParseInteger(
    const QString& text, int low, int high, const QString& what, const QString& command)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // `text` is filled in last, so a "%1" the user typed is not taken for a place marker by a
    // later arg().
    if (!ok || value < low || value > high)
        return UsageError(QStringLiteral("%1 must be a whole number from %2 to %3, not '%4'")
                              .arg(what)
                              .arg(low)
                              .arg(high)
                              .arg(text),
            command);
    return value;
}

// Parses as well, so the caller must not call ParseOrFail itself but must have added its options
// already.
CliResult<QString> OnePositionalFile(
    QCommandLineParser& parser, const QStringList& arguments, const QString& command)
{
    if (std::optional<CliExit> exit = ParseOrFail(parser, arguments, command))
        return *exit;
    CliResult<QString> file = OnlyPositional(parser, QStringLiteral("FILE"), command);
    // An argument of "" counts as one positional, so it passes OnlyPositional and has to be
    // refused here. ends() is tested first because there is no text to look at when that call
    // failed.
    if (!file.ends() && file->isEmpty())
        return UsageError(QStringLiteral("FILE must not be empty"), command);
    return file;
}

// Declares the options without regard to the view, which is not known before parsing;
// RefuseOptionsThatDoNotApply sorts out the rest afterwards. The defaults named in these texts are
// set elsewhere, some of them in ReadViewOptions, and must be kept in step by hand.
void AddViewOptions(QCommandLineParser& parser, ViewCommand command)
{
    AddHistoryOptions(parser);
    parser.addOption({ QStringLiteral("span"),
        QStringLiteral(
            "The span: 208, 104, 52, 26, 13, or all (skip-table and pairs only). Default 208."),
        QStringLiteral("S") });
    parser.addOption({ QStringLiteral("number"),
        QStringLiteral("The tested number, 1..35. Default 1."), QStringLiteral("N") });
    parser.addOption({ QStringLiteral("draw"),
        QStringLiteral("The selected draw, counted from 1. Default the newest draw for chart-date "
                       "and frequency-chart, the first draw for graph-date and trend-graph."),
        QStringLiteral("N") });
    parser.addOption({ QStringLiteral("date"),
        QStringLiteral("The selected draw by its date, in place of --draw; a date without a draw "
                       "selects the draw before it."),
        QStringLiteral("YYYY-MM-DD") });
    parser.addOption({ QStringLiteral("slot"),
        QStringLiteral("The entry slot, 1..209 (209 is the next, not yet entered draw). Default "
                       "208."),
        QStringLiteral("K") });
    parser.addOption({ QStringLiteral("numbers"),
        QStringLiteral(
            "The random set shown, five distinct numbers 1..35. Default a freshly generated set.")
            + (command == ViewCommand::Analyze
                    ? QStringLiteral(" For ticket, the ticket's five numbers (no default).")
                    : QString()),
        QStringLiteral("A,B,C,D,E") });
    parser.addOption({ QStringLiteral("click"),
        QStringLiteral(
            "A left-button press at client pixel X,Y after the first paint; repeatable."),
        QStringLiteral("X,Y") });
    // For any other command --size is not declared at all, so the parser refuses it as unknown.
    if (command == ViewCommand::Analyze)
        parser.addOption({ QStringLiteral("size"),
            QStringLiteral("For pairs: 2 counts pairs, 3 triplets. Default 2."),
            QStringLiteral("2|3") });
}

// Only makes sure that one name was given; whether there is such a view is for ChosenView to find
// out.
CliResult<QString> ChosenViewName(const QCommandLineParser& parser, const QString& command)
{
    return OnlyPositional(parser, QStringLiteral("VIEW"), command);
}

// A result that does not end holds a pointer that is not null, so callers need not test it again.
CliResult<const CliView*> ChosenView(const QCommandLineParser& parser, const QString& command)
{
    const CliResult<QString> name = ChosenViewName(parser, command);
    if (name.ends())
        return name.exit();
    const CliView* view = FindCliView(*name);
    if (!view)
        return UsageError(QStringLiteral("unknown view '%1'").arg(*name), command);
    return view;
}

// `options` holds the bits the view takes. This is what tells the user about an option that does
// not fit, since ReadViewOptions passes over most of those without a word.
std::optional<CliExit> RefuseOptionsThatDoNotApply(const QCommandLineParser& parser,
    const char* name, unsigned options, HistoryUse history, const QString& command)
{
    // In the order the messages have always come in: a wheel option on a view before a view
    // option.
    static constexpr std::pair<const char*, unsigned> bits[] {
        { "pool", optionPool },
        { "guarantee", optionGuarantee },
        { "seconds", optionSeconds },
        { "seed", optionSeed },
        { "check", optionCheck },
        { "against-history", optionAgainstHistory },
        { "span", optionSpan },
        { "number", optionNumber },
        { "draw", optionDraw },
        { "date", optionDraw },
        { "slot", optionSlot },
        { "numbers", optionNumbers },
        { "click", optionClick },
        { "size", optionSize },
    };
    // The options found on the command line: asking isSet about one the parser of this command
    // does not have (render has neither --size nor the wheel's) would warn.
    const QStringList given = parser.optionNames();
    // Goes through the table and not the command line, so the table's order decides which option
    // is named: with --size and --seed both out of place, --seed is reported. --draw and --date
    // share one bit, so a view takes both or neither.
    for (const auto& [option, bit] : bits) {
        if (given.contains(QLatin1String(option)) && (options & bit) == 0)
            return UsageError(QStringLiteral("--%1 does not apply to view '%2'")
                                  .arg(QLatin1String(option), QLatin1String(name)),
                command);
    }
    // With HistoryUse::ToPlay a history matters only together with --against-history; given alone,
    // --history or --builtin would have no effect, so it is refused.
    if (history == HistoryUse::ToPlay && !given.contains(QStringLiteral("against-history"))
        && (given.contains(QStringLiteral("history")) || given.contains(QStringLiteral("builtin"))))
        return UsageError(QStringLiteral("--history and --builtin apply to %1 only with "
                                         "--against-history")
                              .arg(QLatin1String(name)),
            command);
    return std::nullopt;
}

// `taken` holds the bits of the view's options. A field whose bit is missing keeps the default of
// ViewOptions, except that --numbers and --click are read whatever the bits say.
CliResult<ViewOptions> ReadViewOptions(
    const QCommandLineParser& parser, unsigned taken, const QString& command)
{
    // Only the check is wanted here: the value is dropped, and a wrong use of --history or
    // --builtin ends the command before any view option is looked at.
    if (const CliResult<QString> history = HistoryOption(parser, command); history.ends())
        return history.exit();

    ViewOptions options;
    if (taken & optionSpan) {
        const QString span = parser.isSet(QStringLiteral("span"))
            ? parser.value(QStringLiteral("span"))
            : QStringLiteral("208");
        const QStringList spans = SpanNames();
        const qsizetype row = spans.indexOf(span);
        // The last name is cut off for a view without optionSpanAll: of six names five are
        // allowed, and index 5 is refused like an unknown one. The message lists the same
        // shortened set.
        const qsizetype allowed = (taken & optionSpanAll) ? spans.size() : spans.size() - 1;
        if (row < 0 || row >= allowed)
            return UsageError(QStringLiteral("--span must be one of %1, not '%2'")
                                  .arg(spans.mid(0, allowed).join(QStringLiteral(", ")), span),
                command);
        // Undoes the shift of SpanNames, which left out row 0: the first name gives 1, the third
        // gives 3.
        options.drawsToTest = static_cast<std::int16_t>(row + 1);
    }
    // The default of 1 is set only for a view that takes the option; for others the field is not
    // touched.
    if (taken & optionNumber && parser.isSet(QStringLiteral("number"))) {
        const CliResult<int> number = ParseInteger(
            parser.value(QStringLiteral("number")), 1, 35, QStringLiteral("--number"), command);
        if (number.ends())
            return number.exit();
        options.testedNumber = static_cast<std::int16_t>(*number);
    } else if (taken & optionNumber) {
        options.testedNumber = 1;
    }
    // No default is set here: with neither --draw nor --date both fields stay empty, and the
    // choice of a draw is left to the caller.
    if (taken & optionDraw && parser.isSet(QStringLiteral("draw"))) {
        // The game's own draw number; whether this history holds it is checked against it.
        const CliResult<int> draw = ParseInteger(parser.value(QStringLiteral("draw")), 1,
            maxFirstDrawNumber + maxTotalDraws, QStringLiteral("--draw"), command);
        if (draw.ends())
            return draw.exit();
        options.draw = *draw;
    }
    // Runs after --draw has been read, because options.draw is what shows that both were given. A
    // faulty --draw is therefore reported before the conflict.
    if (taken & optionDraw && parser.isSet(QStringLiteral("date"))) {
        if (options.draw)
            return UsageError(
                QStringLiteral("--draw and --date both choose the draw; give one of them"),
                command);
        const QString text = parser.value(QStringLiteral("date"));
        options.date = ReadTypedDate(text.toStdString());
        if (!options.date)
            return UsageError(
                QStringLiteral("--date takes a date YYYY-MM-DD, not '%1'").arg(text), command);
    }
    // 209 is allowed as the slot of the next draw, one past the default of 208.
    if (taken & optionSlot && parser.isSet(QStringLiteral("slot"))) {
        const CliResult<int> slot = ParseInteger(
            parser.value(QStringLiteral("slot")), 1, 209, QStringLiteral("--slot"), command);
        if (slot.ends())
            return slot.exit();
        options.slot = *slot;
    } else if (taken & optionSlot) {
        options.slot = 208;
    }
    // split() keeps empty parts, so "1,2,3,4," also gives five; its empty last part is then
    // refused by ParseInteger.
    if (parser.isSet(QStringLiteral("numbers"))) {
        const QStringList parts = parser.value(QStringLiteral("numbers")).split(QLatin1Char(','));
        if (parts.size() != 5)
            return UsageError(QStringLiteral("--numbers takes five numbers A,B,C,D,E, not '%1'")
                                  .arg(parser.value(QStringLiteral("numbers"))),
                command);
        for (const QString& part : parts) {
            const CliResult<int> number
                = ParseInteger(part, 1, 35, QStringLiteral("each of --numbers"), command);
            if (number.ends())
                return number.exit();
            // Each number is compared with those already accepted, so 7,12,7,20,31 fails at the
            // third. The numbers keep the order in which they were typed.
            if (std::find(options.numbers.begin(), options.numbers.end(), *number)
                != options.numbers.end())
                return UsageError(
                    QStringLiteral("--numbers must be five distinct numbers; %1 repeats")
                        .arg(*number),
                    command);
            options.numbers.push_back(*number);
        }
    }
    // Compared as text, so "02" is refused too, and the conversion below cannot fail.
    if (taken & optionSize) {
        const QString size = parser.isSet(QStringLiteral("size"))
            ? parser.value(QStringLiteral("size"))
            : QStringLiteral("2");
        if (size != QLatin1String("2") && size != QLatin1String("3"))
            return UsageError(
                QStringLiteral("--size must be 2 (pairs) or 3 (triplets), not '%1'").arg(size),
                command);
        options.size = size.toInt();
    }
    // Without --click the list is empty and nothing is added. Repeated clicks keep their order
    // from the command line.
    for (const QString& click : parser.values(QStringLiteral("click"))) {
        const QStringList parts = click.split(QLatin1Char(','));
        if (parts.size() != 2)
            return UsageError(QStringLiteral("--click takes X,Y, not '%1'").arg(click), command);
        // Both limits are included, so X and Y lie within an area of 640 by 440 pixels: "639,439"
        // is its last pixel and "640,0" is refused.
        const CliResult<int> x
            = ParseInteger(parts[0], 0, 639, QStringLiteral("the click's X"), command);
        if (x.ends())
            return x.exit();
        const CliResult<int> y
            = ParseInteger(parts[1], 0, 439, QStringLiteral("the click's Y"), command);
        if (y.ends())
            return y.exit();
        options.clicks.emplace_back(*x, *y);
    }
    return options;
}
