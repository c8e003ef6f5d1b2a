#pragma once

// The archive of a workbook, read from memory: its members found by exact name and unpacked with
// every size checked as they unpack, so that a zip bomb is refused before it fills memory.

#include <QByteArray>
#include <QString>

#include <zip.h>

#include <memory>

namespace workbook {

inline constexpr qint64 mebibyte = 1024 * 1024;
// No part of a results workbook is near these: a sheet of 32767 draws unpacks to 8 MiB in an
// .xlsx, to some 30 MiB in an .ods that spells out every cell.
inline constexpr qint64 maxPartBytes = 64 * mebibyte;
inline constexpr qint64 maxUnpackedBytes = 128 * mebibyte;

class WorkbookZip {
public:
    // Opens the archive in `bytes`, which must outlive it; returns why it cannot be opened. An
    // archive that names two members alike is refused: programs differ in which one they read.
    QString Open(const QByteArray& bytes);
    bool Holds(const QString& name) const { return Locate(name) >= 0; }
    // What an archive that holds no workbook is, in words.
    QString OtherKind() const;
    // Unpacks part `name` into `bytes`, refusing one of more than `limit` bytes and one that
    // takes what all parts read so far unpacked past maxUnpackedBytes.
    QString Read(const QString& name, QByteArray& bytes, qint64 limit = maxPartBytes);

private:
    struct ZipDiscard {
        void operator()(zip_t* zip) const { zip_discard(zip); }
    };

    zip_int64_t Locate(const QString& name) const
    {
        // An exact name: a search that ignores case would go through every member each time.
        return zip_name_locate(m_zip.get(), name.toUtf8().constData(), 0);
    }

    std::unique_ptr<zip_t, ZipDiscard> m_zip;
    qint64 m_unpacked = 0;
};

} // namespace workbook
