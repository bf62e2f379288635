// png.cpp - PNG icons through libpng's simplified reading interface.
#include "png.h"

#include <png.h>

#include <cstring>

namespace pmxrc {

// Decodes one icon in two libpng steps: the header read yields the size, which is checked before a
// buffer is allocated for it, and the second read converts the pixels to four bytes each. The
// icon's size and pixels are set only after both reads succeed.
void decodePng(Icon &icon)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Throwing skips the free at the end, so it is done here, after the message has been built.
    auto fail = [&](const std::string &why) {
        std::string msg = "cannot read icon '" + icon.path + "': " + why;
        png_image_free(&image);
        throw Error(icon.where, msg);
    };
    if (!png_image_begin_read_from_file(&image, icon.path.c_str())) fail(image.message);
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024)
        fail("size " + std::to_string(image.width) + "x" + std::to_string(image.height) + " is not an icon size");
    // BGRA bytes in memory are 0xAARRGGBB words on a little-endian host.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) fail(image.message);
    icon.cx = static_cast<int32_t>(image.width);
    icon.cy = static_cast<int32_t>(image.height);
    icon.pixels.resize(static_cast<size_t>(icon.cx) * static_cast<size_t>(icon.cy));
    for (size_t i = 0; i < icon.pixels.size(); ++i) {
        const uint8_t *p = &bytes[i * 4];
        // Blue comes first and alpha last: bytes 10 20 30 FF (hex) become 0xFF302010.
        icon.pixels[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    png_image_free(&image);
}

} // namespace pmxrc
