/*
 * Opens a zip archive held in memory through libzip and unpacks single members under two size
 * limits, one for the part and one for everything unpacked so far. Open has to succeed first,
 * since the other methods work on the m_zip it sets. Read finds a member, checks what the archive
 * says of it, unpacks it in chunks and adds its size to m_unpacked, which narrows what later calls
 * may take. Open and Read return a sentence that says what went wrong, or an empty string on
 * success.
 */
#include "workbook_zip.h"

#include "workbook_cells.h"

#include <QSet>

#include <algorithm>

namespace workbook {

namespace {

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

QString TooLarge(qint64 limit)
{
    return QStringLiteral("the workbook unpacks to more than %1 MiB, far more than any results "
                          "file: it may be damaged or built to exhaust memory")
        .arg(limit / mebibyte);
}

// libzip finds the first of two members of one name, other programs the last, so such an
// archive would be read as different workbooks by different programs. Every name is looked at
// once, in a set, however many members the directory lists.
QString TwiceNamed(zip_t* zip)
{
    const zip_int64_t members = zip_get_num_entries(zip, 0);
    QSet<QByteArray> names;
    // The archive's count is only a hint for the set's size: with 200,000 members, room is made
    // for 65,536 names and the set grows from there.
    names.reserve(static_cast<qsizetype>(std::min<zip_int64_t>(members, 1 << 16)));
    for (zip_int64_t index = 0; index < members; ++index) {
        // Raw names are the bytes as stored, so the comparison does not depend on how libzip would
        // convert them.
        const char* member = zip_get_name(zip, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
        if (member == nullptr)
            continue;
        const QByteArray name(member);
        if (names.contains(name)) {
            QString shown = QString::fromUtf8(name.left(200));
            MakeOneLine(shown);
            return QStringLiteral("the workbook holds two parts named %1, which programs read "
                                  "differently: it is damaged or made to mislead")
                .arg(shown);
        }
        names.insert(name);
    }
    return {};
}

} // namespace

QString WorkbookZip::Open(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: it stays the caller's, and the source goes on
    // reading from it while the archive is open.
    if (zip_source_t* source = zip_source_buffer_create(
            bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error)) {
        m_zip.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
        // A successful open takes the source over; after a failed one it is still ours to free.
        if (!m_zip)
            zip_source_free(source);
    }
    QString problem;
    if (!m_zip)
        problem = QStringLiteral("the workbook is not a readable zip archive: %1")
                      .arg(QString::fromUtf8(zip_error_strerror(&error)));
    // The message had to be copied into problem before this, which frees the text that
    // zip_error_strerror returned.
    zip_error_fini(&error);
    if (problem.isEmpty())
        problem = TwiceNamed(m_zip.get());
    // An archive with a repeated name did open, so it must be let go here.
    if (!problem.isEmpty())
        m_zip.reset();
    return problem;
}

QString WorkbookZip::OtherKind() const
{
    const struct {
        const char* part;
        const char* kind;
    } documents[] = {
        { "word/document.xml", "this is a word-processing document (.docx), not a workbook" },
        { "ppt/presentation.xml", "this is a presentation (.pptx), not a workbook" },
        { "xl/workbook.bin",
            "this is a binary workbook (.xlsb), which this program cannot read: save it as an "
            ".xlsx workbook or as CSV" },
    };
    // These parts are looked for before any text file, so a .docx that also contains a .csv is
    // still reported as a document.
    for (const auto& document : documents)
        if (zip_name_locate(m_zip.get(), document.part, 0) >= 0)
            return QString::fromUtf8(document.kind);
    // Results are sometimes downloaded as a zip of text files; the first few members tell.
    const zip_int64_t members = std::min<zip_int64_t>(zip_get_num_entries(m_zip.get(), 0), 100);
    for (zip_int64_t index = 0; index < members; ++index) {
        const char* member = zip_get_name(m_zip.get(), static_cast<zip_uint64_t>(index), 0);
        const QString name = member ? QString::fromUtf8(member) : QString();
        for (const char* extension : { ".csv", ".txt", ".tsv" }) {
            if (name.endsWith(QLatin1StringView(extension), Qt::CaseInsensitive)
                && name.size() <= 200) {
                QString shown = name;
                MakeOneLine(shown);
                return QStringLiteral("this is a zip archive of files (%1), not a workbook: "
                                      "unzip it and merge the file inside")
                    .arg(shown);
            }
        }
    }
    return QStringLiteral("this is a zip archive that holds no workbook (no xl/workbook.xml or "
                          "OpenDocument spreadsheet)");
}

// On every failure bytes is left empty, so a caller never gets half a part.
QString WorkbookZip::Read(const QString& name, QByteArray& bytes, qint64 limit)
{
    bytes.clear();
    const auto cannot = [&name](const char* reason) {
        return QStringLiteral("the workbook's part %1 cannot be unpacked: %2")
            .arg(name, QString::fromUtf8(reason));
    };
    const zip_int64_t index = Locate(name);
    if (index < 0)
        return QStringLiteral("the workbook holds no part %1").arg(name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return cannot(zip_strerror(m_zip.get()));
    // A field of stat means something only when its bit is set in valid. Encryption is tested
    // before the part is opened, so that the message can speak of the password.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return QStringLiteral("the workbook's part %1 is encrypted: save the workbook again "
                              "without a password")
            .arg(name);
    if ((stat.valid & ZIP_STAT_COMP_METHOD)
        && !zip_compression_method_supported(stat.comp_method, 0))
        return QStringLiteral("the workbook's part %1 is compressed by a method this program "
                              "cannot unpack (method %2)")
            .arg(name)
            .arg(stat.comp_method);

    // The smaller of the two limits applies, and the message names the one that was hit. With 100
    // MiB already unpacked and a limit of 64 MiB, only 28 MiB remain, so allowed is 28 MiB and the
    // message speaks of 128 MiB.
    const bool partLimited = limit <= maxUnpackedBytes - m_unpacked;
    const qint64 allowed = partLimited ? limit : maxUnpackedBytes - m_unpacked;
    const QString tooLarge = TooLarge(partLimited ? limit : maxUnpackedBytes);
    // The declared size refuses an honest bomb before it unpacks; a lying one is caught by the
    // count below, which never lets more than `allowed` + 1 bytes in.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > static_cast<zip_uint64_t>(allowed))
        return tooLarge;
    const std::unique_ptr<zip_file_t, ZipFileClose> file(
        zip_fopen_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file)
        return cannot(zip_strerror(m_zip.get()));
    constexpr qint64 chunk = 256 * 1024;
    // The extra chunk leaves room for the last read, which grows the buffer once more only to find
    // the end.
    if (stat.valid & ZIP_STAT_SIZE)
        bytes.reserve(static_cast<qsizetype>(std::min<zip_uint64_t>(stat.size, allowed) + chunk));
    for (;;) {
        const qsizetype before = bytes.size();
        // At least 1, because bytes holds no more than allowed here, so a read of 0 bytes means
        // the end of the part and not an empty request.
        const qint64 wanted = std::min(chunk, allowed + 1 - before);
        bytes.resize(before + wanted);
        const zip_int64_t got
            = zip_fread(file.get(), bytes.data() + before, static_cast<zip_uint64_t>(wanted));
        if (got < 0) {
            bytes.clear();
            return cannot(zip_file_strerror(file.get()));
        }
        bytes.resize(before + static_cast<qsizetype>(got));
        if (bytes.size() > allowed) {
            bytes.clear();
            return tooLarge;
        }
        if (got == 0)
            break;
    }
    // Only parts unpacked in full count, and a part read twice counts twice. As bytes fits in
    // allowed, the sum cannot pass maxUnpackedBytes.
    m_unpacked += bytes.size();
    return {};
}

} // namespace workbook
