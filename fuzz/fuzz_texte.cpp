// The fixed-width text fields on any bytes: exact width, no overrun, and every
// byte survives a round trip.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "protocol/Texte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int width = data[0] % 64;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const auto n = static_cast<qsizetype>(size - 1);

    const QString text = Decode_Cp1252(bytes, n);
    if (Encode_Cp1252(text) != QByteArray(bytes, n))
        std::abort();

    char field[65];
    std::memset(field, 0x5A, sizeof field);
    conv_string_t7300(text, width, field);
    if (field[width] != 0x5A)
        std::abort();
    const QString back = conv_t7300_string(field, width);
    if (back.size() != width)
        std::abort();

    // Text that is not in the code page, from the input read as UTF-16.
    const QString wide = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes), n / 2);
    conv_string_t7300(wide, width, field);
    if (field[width] != 0x5A || conv_t7300_string(field, width).size() != width)
        std::abort();

    return 0;
}
