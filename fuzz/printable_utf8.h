#pragma once

// What the fuzz targets hold every message to: printable text in UTF-8, with no control
// characters and no broken sequences, since a message shows what a line holds as text.

#include <cstddef>
#include <string>

inline bool IsPrintableUtf8Line(const std::string& message)
{
    for (std::size_t place = 0; place < message.size();) {
        const auto byte = static_cast<unsigned char>(message[place]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7f)
                return false;
            ++place;
            continue;
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        if (length == 0 || place + length > message.size())
            return false;
        for (std::size_t next = 1; next < length; ++next) {
            if ((static_cast<unsigned char>(message[place + next]) & 0xC0) != 0x80)
                return false;
        }
        place += length;
    }
    return true;
}
