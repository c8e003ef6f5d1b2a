/*
 * Encodes the picture in memory first, so that a failed encoding is reported before the file at
 * the path is touched.
 */
#include "png_file.h"

#include "file_writer.h"

#include <QBuffer>
#include <QByteArray>

#include <string_view>

QString WritePngFile(const QString& path, const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QStringLiteral("cannot write %1: the picture could not be encoded as PNG").arg(path);
    return WriteFileChecked(
        path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}
