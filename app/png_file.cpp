/*
 * Encodes a picture as PNG wholly in memory before the checked writer gets the bytes, so a failed
 * encoding returns before the path is written.
 */
#include "png_file.h"

#include "file_writer.h"
#include "outcome_text.h"

#include <QBuffer>
#include <QByteArray>

#include <string_view>

Outcome WritePng(const QString& path, const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return Outcome::Failure(
            Trouble::WriteFile, Fact(path), "the picture could not be encoded as PNG");
    // The view only borrows the bytes of `png`.
    return WriteFileChecked(
        path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

QString WritePngFile(const QString& path, const QImage& image)
{
    return OutcomeText(WritePng(path, image));
}
