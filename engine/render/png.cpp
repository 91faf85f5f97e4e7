// This file holds stb_image_write's implementation, compiled static like the font's.
#include "engine/render/png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool write_png(const std::filesystem::path& file, const FramePixels& pixels, std::string& error) {
    // The encoder receives only a pointer and a stride, so the buffer's length has to be checked
    // here. Multiplying as size_t avoids int overflow; a 2 by 2 frame needs 16 bytes, and a longer
    // buffer is accepted.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < std::size_t(pixels.width) * std::size_t(pixels.height) * 4) {
        error = "there is no frame to write";
        return false;
    }
    // The last argument is the row stride in bytes, with rows packed without padding.
    if (!stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                        pixels.width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
