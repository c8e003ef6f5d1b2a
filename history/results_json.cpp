/*
 * Refuses every input with one fixed message, without looking at its argument.
 */
#include "results_tables.h"

ResultsTables ReadJsonTables(const QString&)
{
    return { {}, QStringLiteral("JSON exports cannot be read yet") };
}
