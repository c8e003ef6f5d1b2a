#include "results_tables.h"

ResultsTables ReadWorkbookTables(const QByteArray&)
{
    return { {}, QStringLiteral("workbooks cannot be read yet") };
}
