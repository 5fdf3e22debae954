// What the floor's surface, display and scene sources share: the material
// words of the six surfaces, the settings they read, and a tile's
// reflection switch.
#pragma once

#include <cstdint>

class Floor;
class FloorSector;
class Light;
class Plane;
class Scene;
class SceneSector;
struct Box3;
class Texture;

namespace floor_display {

// Opaque grey 240: the vertex colour of every surface but the overlay.
constexpr uint32_t base_colour = 0xFFF0F0F0u;
// The material words of the engine: floor, ceiling and wall planes draw
// unlit (their vertex colours carry the light) and opaque; the overlay
// draws its vertex colour translucent; the highlighted overlay its texture.
constexpr int32_t shading_plain = 1;
constexpr int32_t shading_reflecting = 0x36; // the reflection texture added from slot 1
constexpr int32_t shading_overlay = 0x20011;
constexpr int32_t shading_highlight = 0x20022;
constexpr int32_t blend_surface = 14;
constexpr int32_t blend_overlay = 15;
constexpr int32_t overlay_pass = 2;
constexpr int32_t overlay_options = 0x100;
// Base of the static lighting of the tiles' planes: the sector's lights only.
constexpr uint32_t light_base = 0xFF000000u;

// The settings' reflection option, read as a signed byte: 0 off, below 0
// no reflection texture, 1, 2, 3 its size.
int8_t reflection_option();
// The pixel size of the reflection texture for an option: 256, 512 or 1024.
int32_t reflection_size(int8_t option);
// b = 0.6 / (2 - brightness) of the settings' brightness held within 0..1.
float brightness_factor();
// Whole part of b x 255, as a grey level.
uint8_t grey_level(float b);

// The first material of a floor mesh takes the reflection texture in its
// second stage with the gloss (or gives it up again).
void reflect_plane(Plane& p, Texture* reflection, float gloss, bool on);
// An overlay mesh highlighted with the texture (or translucent grey again).
void highlight_plane(Plane* p, Texture* tex, bool on);
// The tile's floor-tile material reflects (or no longer does); its other
// surfaces are drawn into the reflection (or not).
void reflect_tile(const Floor& floor, FloorSector& tile, bool on, float gloss);

// Every material of the mesh takes the texture in its first slot; with
// rescale the texture coordinates are multiplied by fu and fv in place.
// Nothing for none.
void retexture_plane(Plane* p, Texture* tex, float fu, float fv, bool rescale);
// The old over the new size; 1 when either is unknown or 0.
float size_ratio(int32_t old_size, int32_t new_size);
// The image of the new texture record loaded (none without one; the
// caller releases it) and the factors u and v take from the old record's
// texel size to the new one's.
Texture* load_retexture(int32_t old_record, int32_t new_record, float& su, float& sv);

// The box of one storey over the world rectangle (ax, ay)..(bx, by) at
// height z, with the margins of a scene sector.
Box3 storey_box(float ax, float ay, float bx, float by, float z);
// The ambient grey and the directional light at 30 degrees of a sector
// lit only by its own lights.
void make_lights(SceneSector& s, Light*& ambient, Light*& directional);
// An own sector over the box with its two lights, made in the scene when
// there is none, else given the box anew (the scene then builds its index
// again). Nothing without a scene for a new one.
void own_sector(Scene* scene, const Box3& box, SceneSector*& sector, Light*& ambient,
                Light*& directional);

} // namespace floor_display
