#include "results_tables.h"

#include "workbook_sheets.h"
#include "workbook_zip.h"

#include <algorithm>
#include <new>

// A workbook is a zip archive of XML parts: an .xlsx holds a list of sheets, one part for each
// sheet, a table of shared strings and a table of styles (which tell date cells from numbers);
// an .ods holds every sheet in content.xml, each cell typed. Both are outside input: the archive
// is read from memory with every part's size checked while it unpacks (workbook_zip), the XML
// through libxml2 within the limits of ResultsBudget (workbook_xml), and every cell, with every
// copy a repeat makes of it, is taken from the file's budget (workbook_cells), so that a damaged
// or hostile file is refused in about the time and memory a text file of its size takes.

namespace {

using namespace workbook;

const QLatin1StringView odsSpreadsheetType("application/vnd.oasis.opendocument.spreadsheet");
const QLatin1StringView odsTemplateType("application/vnd.oasis.opendocument.spreadsheet-template");

enum class WorkbookKind { Xlsx, Ods, None };

WorkbookKind KindOf(WorkbookZip& archive, QString& problem)
{
    const QString mimetypePart = QStringLiteral("mimetype");
    QByteArray mimetype;
    const bool hasMimetype
        = archive.Holds(mimetypePart) && archive.Read(mimetypePart, mimetype, 1024).isEmpty();
    const QString type = QString::fromLatin1(mimetype.trimmed());
    if (type == odsSpreadsheetType || type == odsTemplateType)
        return WorkbookKind::Ods;
    if (archive.Holds(QStringLiteral("xl/workbook.xml")))
        return WorkbookKind::Xlsx;
    const bool isPrintable = std::all_of(type.cbegin(), type.cend(),
        [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
    if (type.startsWith(QLatin1StringView("application/vnd.oasis.opendocument.")) && isPrintable
        && type.size() <= 100) {
        problem = QStringLiteral("this is an OpenDocument file of another kind (%1), not a "
                                 "spreadsheet")
                      .arg(type);
        return WorkbookKind::None;
    }
    // Some programs leave the mimetype out of a spreadsheet.
    if (!hasMimetype && archive.Holds(QStringLiteral("content.xml")))
        return WorkbookKind::Ods;
    problem = archive.OtherKind();
    return WorkbookKind::None;
}

} // namespace

ResultsTables ReadWorkbookTables(const QByteArray& bytes)
{
    ResultsTables result;
    // Memory that runs out anywhere in here refuses the file, as a limit would; the archive,
    // the parsers and the tables read so far are let go on the way out.
    try {
        WorkbookZip archive;
        ResultsBudget budget;
        if ((result.problem = archive.Open(bytes)).isEmpty()) {
            switch (KindOf(archive, result.problem)) {
            case WorkbookKind::Xlsx:
                result = ReadXlsx(archive, budget);
                break;
            case WorkbookKind::Ods:
                result = ReadOds(archive, budget);
                break;
            case WorkbookKind::None:
                break;
            }
        }
        if (result.problem.isEmpty())
            result.problem = budget.problem();
    } catch (const std::bad_alloc&) {
        result = {};
        result.problem = QStringLiteral("memory ran out while reading the workbook");
    }
    if (!result.problem.isEmpty()) {
        result.tables.clear();
        result.hidden.clear();
    }
    return result;
}
