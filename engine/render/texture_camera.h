// A texture camera: a camera that draws the scene into a texture instead of the screen, for a
// mirror or a monitor in the scene. A material shows the picture by naming `texture` as its main
// texture. The camera looks along its object's +z like the screen's camera, and draws cheaply:
// a small picture, no shadows, no point or spot lights, nothing see-through, its own far plane,
// and, when `every` is above 1, only in one frame of every `every` (the picture stays between),
// so two mirrors can take turns. `mirrored` flips the picture left and right, as a mirror shows
// what it faces. A view never draws the surfaces that show its own texture.
//
// Before its view is first drawn (and again after a change of size) it puts a plain texture of
// its size under that name into the TextureLibrary, filled with `blank`. That plain picture is
// what a run without a drawing backend shows (a recording one makes it too).
// Only texture cameras on active objects draw: a mirror on a part that is hidden costs nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {

struct TextureData;

class TextureCamera final : public Behaviour {
public:
    std::string texture;
    int width = 256, height = 128;  // pixels
    float field_of_view = 40;       // vertical, in degrees
    float far_plane = 250;          // metres
    bool mirrored = false;
    int every = 1, phase = 0;  // drawn in the frames whose count modulo `every` is `phase`
    Color blank{0.5f, 0.5f, 0.5f, 1};

    // Whether the view is drawn in the frame of that count.
    bool due(std::uint64_t frame) const;

    // The library's texture of that name, first made plain unless a drawn one of this size is
    // there; nullptr (and one warning in the log) without a name or a size.
    const TextureData* make_texture();

private:
    bool warned_ = false;
};

}  // namespace engine
