// A billboard: a textured quad that turns towards the camera, drawn
// through its own small plane whose frame it rewrites each time it is
// drawn; or, as a screen billboard, projected and filed into the scene's
// depth-sorted list of 2D quads. Text and sprite pictures can be laid into
// its plane as further quads.
#pragma once

#include "d3d9/D3D9Types.h"
#include "en/services/Ui2dServices.h"

#include <cstdint>

class Camera;
class Plane;
class Texture;

class Billboard
{
public:
    // A glyph or sprite quad: the rectangle, the colour, the texture with
    // its pixel rectangle (-1 = the texture's edge), the corner rotation
    // and the blend kind (a further glyph: the first glyph's material).
    struct Quad
    {
        int16_t left, top, right, bottom;
        uint32_t colour;
        Texture* texture;
        int16_t pixel_left, pixel_top, pixel_right, pixel_bottom;
        int16_t rotation;
        int16_t blend_kind;
    };

    static constexpr int32_t sky_pass = 2;
    static constexpr int32_t kind_world = 5;
    static constexpr int32_t kind_screen = 6;

    Billboard() = default;
    virtual ~Billboard();
    Billboard(const Billboard&) = delete;
    Billboard& operator=(const Billboard&) = delete;

    void init(float x, float y, float z, float w, float h, const char* texture_name, int16_t mode,
              uint32_t colour, uint32_t screen_flag, float pull_distance, float follow_x,
              float follow_y, float follow_z, uint32_t blend_mode, uint32_t shading_mode,
              int32_t draw_pass);
    void free_plane(bool keep);
    void set_position(float x, float y, float z, Camera* camera);
    Plane* get_plane() const { return plane; }
    bool is_screen() const;
    // The position displaced by the pull and the follow factors for the camera.
    D3DVECTOR camera_offset(Camera* camera) const;
    void draw(Camera* camera);
    // The new material's number; -1 while the texture is not ready.
    int add_first_glyph(const Quad& q);
    void add_glyph(const Quad& q);
    // 1 when added; 0 when the sprite or its texture is missing or not ready.
    // A right or bottom of -32768 takes the sprite's own size.
    int add_sprite(int32_t x, int32_t y, const char* sprite_name, Ui2dSpriteSet sprite_set,
                   uint32_t colour, int16_t blend_kind, int16_t pixel_left, int16_t pixel_top,
                   int16_t pixel_right, int16_t pixel_bottom, int16_t rotation, int32_t q_right,
                   int32_t q_bottom);

    // ---- fields
    uint8_t initialised = 0;
    int32_t pass = 0;
    Plane* plane = nullptr;
    D3DVECTOR position{0.0f, 0.0f, 0.0f};
    float screen_x = 0.0f, screen_y = 0.0f, screen_depth = 0.0f;
    float width = 0.0f, height = 0.0f;
    int16_t mode = 0;
    float pull = 0.0f;
    D3DVECTOR follow{0.0f, 0.0f, 0.0f};
    D3DVECTOR reference{0.0f, 0.0f, 0.0f};
    float reference_screen_x = 0.0f, reference_screen_y = 0.0f, reference_screen_depth = 0.0f;
    int16_t largest_offset = 0, smallest_offset = 0;
    uint8_t largest_offset_on = 0, smallest_offset_on = 0;

private:
    void orient(Camera* camera);
    void project(Camera* camera, const D3DVECTOR& p, float& x, float& y, float& depth) const;
    D3DVECTOR offset_from(const D3DVECTOR& eye) const;
    // Projects, applies the offset limits and moves the plane's frame there.
    void place_on_screen(Camera* camera);
    int add_material(Texture* texture, int16_t blend_kind);
    void add_quad(const Quad& q, int material);
};
