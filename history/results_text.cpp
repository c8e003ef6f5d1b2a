/*
 * Decodes the bytes as UTF-8 and reports that encoding, whatever they hold.
 */
#include "results_text.h"

SniffedResults SniffResults(const QByteArray& bytes)
{
    SniffedResults sniffed;
    sniffed.text = QString::fromUtf8(bytes);
    sniffed.encoding = QStringLiteral("UTF-8");
    return sniffed;
}
