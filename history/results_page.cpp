/*
 * Answers any page with the same refusal message; the argument is ignored.
 */
#include "results_tables.h"

ResultsTables ReadPageTables(const QString&)
{
    return { {}, QStringLiteral("web pages cannot be read yet") };
}
