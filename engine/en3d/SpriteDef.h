// A sprite definition: a flat figure cut from texture sheets. Named
// animations hold, per picture direction (at most 16), a time-ordered run
// of parts, each a rectangle of a texture placed at an offset. It is read
// from a sprite text ("sprite name { header } frame { part } ..."), keeps
// its textures loaded while in use, picks the parts to show for an
// animation, direction and time, and turns them into textured quads.
//
// A text whose tables would not hold it (a direction outside 0 to 15, more
// than 16 picture directions, an alpha operation outside 0 to 4, more
// animations, parts or textures than a 16-bit count) is refused whole.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>
#include <vector>

class Filetxt;
class Plane;
class Texture;

struct SpriteRun
{
    int16_t first;
    int16_t count;
    int16_t highest_linear;
    int8_t highest_sub;
};

struct SpriteAnimation
{
    static constexpr int name_size = 50;
    static constexpr int directions = 16;

    char name[name_size + 1];
    uint8_t loop;
    int16_t number;    // 1, 2, ... for named lines; 0 for default animations
    uint32_t duration; // ms
    SpriteRun runs[directions];
};

struct SpritePart
{
    int16_t animation; // number
    int8_t direction;
    int8_t sub_frame;
    int32_t time;         // ms; -1 while placed by linear frame
    int16_t linear_frame; // -1 when placed by time
    int16_t texture;
    int16_t x, y, width, height; // texture pixels
    int16_t offset_x, offset_y;  // sprite pixels of the rectangle's top-left corner
    uint8_t color_op;
    uint8_t alpha_op;
    uint8_t red, green, blue;
    uint8_t alpha;
};

struct SpriteTexture
{
    char name[65];
    Texture* texture; // while the sprite is in use
};

// Colour override of a build: the part at run position `position`.
struct SpriteColorOverride
{
    int8_t position;
    uint8_t red, green, blue;
};
static_assert(sizeof(SpriteColorOverride) == 4, "overrides are 4-byte entries");

// The quads of one build, as the plane takes them: format-1 vertices,
// triangles (three corners and a material) and materials. Materials name
// their texture without holding a reference; the plane takes its own.
struct SpriteVertex
{
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse; // D3DCOLOR
    float u, v;
};
static_assert(sizeof(SpriteVertex) == 36, "engine vertex format 1 is 36 bytes");

struct SpriteMaterial
{
    uint32_t option_flags;
    uint32_t shading_mode;
    uint32_t blend_mode;
    int32_t filter_group;
    int32_t pass;
    Texture* texture;

    bool operator==(const SpriteMaterial&) const = default;
};

struct SpriteTriangle
{
    uint16_t a, b, c;
    uint16_t material;
};

struct SpriteMesh
{
    std::vector<SpriteVertex> vertices;
    std::vector<SpriteTriangle> triangles;
    std::vector<SpriteMaterial> materials;
};

class SpriteDef
{
public:
    static constexpr int name_size = 32;
    static constexpr int max_count = 32767; // the tables' 16-bit counts

    int16_t number = 0;
    char name[name_size + 1] = {};
    uint8_t animated = 0;
    uint8_t view_directions = 0;
    uint8_t picture_directions = 0;
    std::vector<SpriteAnimation> animations;
    std::vector<SpritePart> parts;
    std::vector<SpriteTexture> textures;
    int32_t use_count = 0;
    int16_t bounds[4] = {}; // smallest x, y, largest x, y
    float pixel_length = 1.0f;

    SpriteDef() = default;
    ~SpriteDef() { free(); }
    SpriteDef(const SpriteDef&) = delete;
    SpriteDef& operator=(const SpriteDef&) = delete;

    // A new sprite from a text that starts with "sprite", else null (also
    // for a refused text).
    static SpriteDef* read_sprite(Filetxt& text);
    // The rest of the text after the name; false when refused.
    bool parse(Filetxt& text);
    void finish();
    void free();

    void load_textures(int asynchronous);
    void release_textures();

    int find_animation(const char* animation_name) const;
    int16_t animation_number(const char* animation_name) const;
    uint32_t animation_duration(const char* animation_name) const;
    Texture* texture_at(int index) const;

    // The first part to show, or -1; mirrored and count receive the rest.
    int get_frame(int animation, int direction, uint32_t time, uint8_t* mirrored,
                  int16_t* count) const;
    int get_frame_by_name(const char* animation_name, int direction, uint32_t time,
                          uint8_t* mirrored, int16_t* count) const;

    // The quads of count parts from first, placed by the matrix (copied and
    // scaled by scale x pixel length, mirrored on x when asked), into the
    // plane; the mesh receives them too when given.
    void build_plane(Plane* plane, int first, int count, const D3DMATRIX* matrix, int mirrored,
                     float scale, const SpriteColorOverride* overrides, int override_count,
                     SpriteMesh* mesh = nullptr);
    void build_plane_plain(Plane* plane, int first, int count, const D3DMATRIX* matrix,
                           int mirrored, float scale, SpriteMesh* mesh = nullptr)
    {
        build_plane(plane, first, count, matrix, mirrored, scale, nullptr, 0, mesh);
    }

private:
    int texture_index(const char* texture_name);
};
