// The small helpers every part of the store shares: the system's error texts, the path as the
// system calls take it, making a folder, and the write that retries until all is written.

#include "file_writer.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

QString ErrnoText(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

std::string Fact(const QString& text)
{
    return text.toStdString();
}

QByteArray NativePath(const QString& path)
{
    return QFile::encodeName(path);
}

Outcome MakeFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(NativePath(folder).toStdString(), error);
    if (error)
        return Outcome::Failure(Trouble::CreateFolder, Fact(folder), error.message());
    if (!QFileInfo(folder).isDir())
        return Outcome::Failure(Trouble::CreateFolder, Fact(folder), "Not a directory");
    return Outcome::Done();
}

QString WriteAll(int descriptor, std::string_view bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return ErrnoText(errno);
        }
        // A write that takes nothing would loop for ever; the next one says why, if anything.
        if (written == 0)
            return ErrnoText(EIO);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return {};
}
