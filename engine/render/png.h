// Writing a frame as a PNG file (stb_image_write): screenshots and the tests that look at them.
#pragma once

#include <filesystem>
#include <string>

#include "engine/render/render_backend.h"

namespace engine {

// false with `error` set when the file cannot be written.
bool write_png(const std::filesystem::path& file, const FramePixels& pixels, std::string& error);

}  // namespace engine
