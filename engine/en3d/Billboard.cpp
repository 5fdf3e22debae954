/*
 * Builds a small textured plane for each billboard and keeps the plane's first frame in step with
 * a camera. init must come before the rest, and draw then takes one of two paths by the plane's
 * frame_mode. On the world path orient rebuilds the frame's matrix; on the screen path
 * place_on_screen projects the position to pixels, and the billboard is handed to the camera's
 * scene if its point passes the sphere test. Glyphs and sprites both end in add_quad, which
 * appends four vertices and two triangles to the same plane. Changes to the frame are followed by
 * frame_changed, changes to the plane's contents by invalidate.
 */
#include "en3d/Billboard.h"

#include "en/DisplayModes.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VecMath.h"

#include <cmath>

namespace {

// Vertex colours are stored blue first.
uint32_t swap_red_blue(uint32_t c)
{
    // Alpha and green stay put while the outer colour bytes trade places: 0x80FF2010 becomes
    // 0x801020FF.
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

// Row r of m as a vector.
D3DVECTOR row(const D3DMATRIX& m, int r)
{
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

// Leaves the fourth column as it is, so a matrix that began as identity stays affine.
void set_row(D3DMATRIX& m, int r, const D3DVECTOR& v)
{
    m.m[r][0] = v.x;
    m.m[r][1] = v.y;
    m.m[r][2] = v.z;
}

D3DVECTOR negated(const D3DVECTOR& v)
{
    return {-v.x, -v.y, -v.z};
}

// The eye's world position, with the camera's frame brought up to date.
D3DVECTOR eye_of(Camera* camera)
{
    D3DVECTOR c{0.0f, 0.0f, 0.0f};
    matrix_get_pos(c, camera->get_world_matrix());
    return c;
}

// Must follow a write to the frame's local matrix. The dirty flag is set first, so the callback
// already sees the frame as changed.
void frame_changed(Frame& f)
{
    f.dirty = 1;
    if (f.callback) {
        f.callback(f.user_data);
    }
}

} // namespace

Billboard::~Billboard()
{
    free_plane(false);
}

// Does nothing on a billboard that is already initialised; free_plane has to run before new values
// take effect. The quad is built one unit in size, and width and height are applied later as a
// scale in orient.
void Billboard::init(float x, float y, float z, float w, float h, const char* texture_name,
                     int16_t orientation, uint32_t colour, uint32_t screen_flag,
                     float pull_distance, float follow_x, float follow_y, float follow_z,
                     uint32_t blend_mode, uint32_t shading_mode, int32_t draw_pass)
{
    if (initialised) {
        return;
    }
    position = {x, y, z};
    width = w;
    height = h;
    mode = orientation;
    pull = pull_distance;
    follow = {follow_x, follow_y, follow_z};

    // A null name gives an untextured quad that shows its vertex colour.
    Texture* texture =
        texture_name ? texture_mgr.load(texture_name, TextureMgr::load_plain, 0, 0) : nullptr;

    plane = new Plane(4, 0);
    plane->init(4, 2, 1, 1);
    // Mode 1 lies flat in the local xy plane; the others stand in yz.
    static const D3DVECTOR upright[4] = {
        {0.0f, -0.5f, 0.5f}, {0.0f, -0.5f, -0.5f}, {0.0f, 0.5f, 0.5f}, {0.0f, 0.5f, -0.5f}};
    static const D3DVECTOR flat[4] = {
        {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
    static const float uv[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    auto* v = static_cast<PlaneVertex4*>(plane->vertex_array(4));
    const uint32_t c = swap_red_blue(colour);
    for (int i = 0; i < 4; ++i) {
        v[i] = PlaneVertex4{mode == 1 ? flat[i] : upright[i], c, uv[i][0], uv[i][1]};
    }
    // The two triangles share the edge between vertices 1 and 2, and both use material 0.
    plane->set_triangle(0, 0, 0, 1, 2);
    plane->set_triangle(1, 0, 2, 1, 3);
    // Just the low byte of screen_flag counts: 0x100 still makes a world billboard.
    plane->frame_mode = (screen_flag & 0xFF) != 0 ? kind_screen : kind_world;

    PlaneMaterial& m = plane->materials[0];
    m.set_texture(0, texture);
    m.blend_mode = static_cast<int32_t>(blend_mode);
    m.shading_kind = static_cast<int32_t>(shading_mode);
    m.pass = draw_pass;
    plane->invalidate(Plane::changed_materials | Plane::changed_vertices |
                      Plane::changed_primitives);
    // The hold taken by load is given back after set_texture has passed the texture to the
    // material, not before.
    if (texture) {
        texture_mgr.release(texture);
    }

    screen_x = screen_y = screen_depth = 0.0f;
    largest_offset = smallest_offset = 0;
    largest_offset_on = smallest_offset_on = 0;
    initialised = 1;
}

// With keep set, the plane is not deleted and its ownership passes to whoever fetched it through
// get_plane beforehand, since the pointer here is cleared either way. Afterwards init may run
// again.
void Billboard::free_plane(bool keep)
{
    if (!initialised) {
        return;
    }
    if (!keep) {
        delete plane;
    }
    plane = nullptr;
    initialised = 0;
}

// A screen billboard is projected again at once if a camera is given; a world billboard picks up
// the new position at its next draw.
void Billboard::set_position(float x, float y, float z, Camera* camera)
{
    position = {x, y, z};
    if (camera && is_screen()) {
        place_on_screen(camera);
    }
}

bool Billboard::is_screen() const
{
    return plane && plane->frame_mode == kind_screen;
}

// Pull moves the point that many units along the line to the eye: position (0, 0, 0), eye (10, 0,
// 0) and pull 2 give (2, 0, 0). Follow then adds a share of the eye's own position per axis, so a
// factor of 1 keeps the point at a constant offset from the eye on that axis.
D3DVECTOR Billboard::offset_from(const D3DVECTOR& eye) const
{
    D3DVECTOR p = position;
    if (pull != 0.0f) {
        D3DVECTOR d{eye.x - position.x, eye.y - position.y, eye.z - position.z};
        const float len = vecmath::length(d);
        // At the eye itself there is no direction to pull in.
        if (len > 0.0f) {
            p.x += d.x / len * pull;
            p.y += d.y / len * pull;
            p.z += d.z / len * pull;
        }
    }
    // Both displacements start from the stored position, which stays unchanged, so repeated draws
    // do not add up.
    if (follow.x != 0.0f || follow.y != 0.0f || follow.z != 0.0f) {
        p.x += eye.x * follow.x;
        p.y += eye.y * follow.y;
        p.z += eye.z * follow.z;
    }
    return p;
}

// Without a camera there is no eye to pull towards or follow, so the plain position is returned.
D3DVECTOR Billboard::camera_offset(Camera* camera) const
{
    return camera ? offset_from(eye_of(camera)) : position;
}

// A world billboard only has its frame updated here. A screen billboard is projected first, so its
// screen position and depth are current when the scene sorts it in.
void Billboard::draw(Camera* camera)
{
    if (!initialised || !plane || !camera) {
        return;
    }
    if (!is_screen()) {
        orient(camera);
        return;
    }
    place_on_screen(camera);
    // The radius of zero tests the displaced point alone, not the extent of the quad.
    if (camera->test_sphere(camera_offset(camera), 0.0f) != 0 && camera->scene) {
        camera->scene->insert_billboard_sorted(this);
    }
}

// Builds scale, then turn, then position. The position is written straight into the fourth row
// after the multiplication, so neither scale nor turn affects it.
void Billboard::orient(Camera* camera)
{
    const D3DVECTOR eye = eye_of(camera);
    const D3DVECTOR p = offset_from(eye);

    D3DMATRIX scale = matrix_identity();
    // The scaled axes are those the quad was built in by init: the upright quad spans y and z, the
    // flat one x and y. A mode outside 0 to 3 keeps the unit size.
    if (mode == 0 || mode == 2 || mode == 3) {
        scale._22 = width;
        scale._33 = height;
    } else if (mode == 1) {
        scale._11 = height;
        scale._22 = width;
    }

    D3DMATRIX r = matrix_identity();
    // Mode 3 turns about the z axis alone, so the quad stays upright however high or low the eye
    // is.
    if (mode == 3) {
        D3DVECTOR d{eye.x - p.x, eye.y - p.y, eye.z - p.z};
        const float len = vecmath::length(d);
        float angle = 0.0f;
        if (len > 0.0f) {
            d = {d.x / len, d.y / len, d.z / len};
            const float s = std::sqrt(d.x * d.x + d.y * d.y);
            // Straight above or below there is no heading to turn to.
            if (s > 0.0f) {
                // acos gives 0 to 180 degrees, and the sign of y picks the side: an eye straight
                // along negative y gives 90, then -90. The clamp keeps a ratio that rounding
                // pushed just past 1 from turning into a NaN.
                angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, d.x / s)));
                if (d.y / s < 0.0f) {
                    angle = -angle;
                }
            }
        }
        matrix_rotation_z(r, angle);
    } else {
        D3DMATRIX v = matrix_identity();
        if (mode == 0) {
            v = camera->get_world_matrix();
        } else if (mode == 1 || mode == 2) {
            // Heading and roll are taken from the view and the other angles are passed as zero, so
            // these modes do not tilt with the camera as mode 0 does.
            const CameraView& view = camera->get_view();
            matrix_orbit_view(v, view.heading, 0.0f, view.roll, 0.0f);
        }
        // The upright quad has no extent along local x, so laying that axis against the third row
        // leaves the quad parallel to the first two. The cyclic order with two negations keeps the
        // determinant's sign; changing one sign alone would mirror the picture.
        set_row(r, 0, negated(row(v, 2)));
        set_row(r, 1, row(v, 0));
        set_row(r, 2, negated(row(v, 1)));
    }

    D3DMATRIX m;
    vecmath::matrix_multiply(m, scale, r);
    m._41 = p.x;
    m._42 = p.y;
    m._43 = p.z;
    if (plane->frames) {
        plane->frames[0].local = m;
        frame_changed(plane->frames[0]);
    }
}

// Gives pixels measured from the centre of the screen, with y growing downwards. On an 800 x 600
// display a point at (0.5, 0.5) after the division lands at x 200, y -150.
void Billboard::project(Camera* camera, const D3DVECTOR& p, float& x, float& y, float& depth) const
{
    D3DMATRIX vp;
    // Points are row vectors here, so view comes before projection.
    vecmath::matrix_multiply(vp, camera->get_view_matrix(), camera->get_projection_matrix());
    const float qx = p.x * vp._11 + p.y * vp._21 + p.z * vp._31 + vp._41;
    const float qy = p.x * vp._12 + p.y * vp._22 + p.z * vp._32 + vp._42;
    const float qz = p.x * vp._13 + p.y * vp._23 + p.z * vp._33 + vp._43;
    const float qw = p.x * vp._14 + p.y * vp._24 + p.z * vp._34 + vp._44;
    // A point in the eye plane has no screen position.
    if (qw == 0.0f) {
        x = y = depth = 0.0f;
        return;
    }
    const DisplayMode& screen = display_modes.current();
    x = std::floor(qx / qw * static_cast<float>(screen.width) / 2.0f);
    // The minus is applied after floor, so y rounds the other way from x: 10.3 pixels up gives
    // -10, 10.3 pixels down gives 11.
    y = -std::floor(qy / qw * static_cast<float>(screen.height) / 2.0f);
    depth = qz / qw;
}

// The limits bound how far the billboard may stand above its reference point on screen. With the
// reference at y 100 and the billboard at y 20 the distance is 80; a largest offset of 50 moves it
// to y 50. Only y is adjusted, while x and depth stay as projected.
void Billboard::place_on_screen(Camera* camera)
{
    project(camera, position, screen_x, screen_y, screen_depth);
    if (largest_offset_on || smallest_offset_on) {
        project(camera, reference, reference_screen_x, reference_screen_y, reference_screen_depth);
        const int32_t d = static_cast<int32_t>(reference_screen_y - screen_y);
        if (largest_offset_on && d > largest_offset) {
            screen_y = reference_screen_y - static_cast<float>(largest_offset);
        }
        if (smallest_offset_on && d < smallest_offset) {
            screen_y = reference_screen_y - static_cast<float>(smallest_offset);
        }
    }
    if (plane && plane->frames) {
        Frame& f = plane->frames[0];
        f.local._41 = screen_x;
        f.local._42 = screen_y;
        f.local._43 = screen_depth;
        frame_changed(f);
    }
}

// Returns the number that triangles use to refer to the new material. A blend_kind other than 0 or
// 1 leaves shading_kind as add_materials set it up.
int Billboard::add_material(Texture* texture, int16_t blend_kind)
{
    const int32_t n = plane->add_materials(1);
    PlaneMaterial& m = plane->materials[n];
    m.pass = 1;
    m.blend_mode = 15;
    if (blend_kind == 0) {
        m.shading_kind = 0x20000;
    } else if (blend_kind == 1) {
        m.shading_kind = 0x20001;
    }
    m.set_texture(0, texture);
    return n;
}

// Opens a material for a run of glyphs. The caller passes the returned number on as blend_kind of
// the following quads given to add_glyph. It is -1 without a plane, too.
int Billboard::add_first_glyph(const Quad& q)
{
    if (!plane || (q.texture && !q.texture->is_ready())) {
        return -1;
    }
    const int m = add_material(q.texture, q.blend_kind);
    add_quad(q, m);
    return m;
}

// Here blend_kind is a material number, not a kind of blending. The quad's texture still matters,
// because its size turns the pixel rectangle into texture coordinates.
void Billboard::add_glyph(const Quad& q)
{
    if (!plane || (q.texture && !q.texture->is_ready())) {
        return;
    }
    // A material number from another plane would be drawn out of bounds.
    if (q.blend_kind < 0 || q.blend_kind >= plane->material_count) {
        return;
    }
    add_quad(q, q.blend_kind);
}

int Billboard::add_sprite(int32_t x, int32_t y, const char* sprite_name, Ui2dSpriteSet sprite_set,
                          uint32_t colour, int16_t blend_kind, int16_t pixel_left,
                          int16_t pixel_top, int16_t pixel_right, int16_t pixel_bottom,
                          int16_t rotation, int32_t q_right, int32_t q_bottom)
{
    if (!plane || !sprite_name || !*sprite_name) {
        return 0;
    }
    const Ui2dSprite* sprite = ui2d_services().find_sprite(sprite_set, sprite_name);
    if (!sprite) {
        return 0;
    }
    Texture* texture = texture_mgr.find(sprite->texture);
    if (!texture || !texture->is_ready()) {
        return 0;
    }
    // An edge of -1 in the sprite stands for the texture's edge. The caller's pixel edges count
    // from the sprite's left and top, not from the texture's: a sprite at left 32 with pixel_left
    // 4 and pixel_right 11 takes columns 36 to 43.
    const int32_t sl = sprite->left == -1 ? 0 : sprite->left;
    const int32_t st = sprite->top == -1 ? 0 : sprite->top;
    int32_t left = sl, top = st;
    int32_t right = sprite->right == -1 ? texture->width - 1 : sprite->right;
    int32_t bottom = sprite->bottom == -1 ? texture->height - 1 : sprite->bottom;
    if (pixel_left != -1) {
        left = sl + pixel_left;
    }
    if (pixel_top != -1) {
        top = st + pixel_top;
    }
    if (pixel_right != -1) {
        right = sl + pixel_right;
    }
    if (pixel_bottom != -1) {
        bottom = st + pixel_bottom;
    }
    // Rotations are quarter turns, and the sprite's own flag is added to the caller's. An odd
    // total swaps width and height so the quad takes the shape of the turned picture.
    const int32_t turns = rotation + sprite->flag;
    int32_t w = right - left + 1, h = bottom - top + 1;
    if (turns & 1) {
        std::swap(w, h);
    }
    Quad q{};
    q.left = static_cast<int16_t>(x);
    q.top = static_cast<int16_t>(y);
    // Right and bottom are inclusive: x 10 and a width of 8 give 17.
    q.right = static_cast<int16_t>(q_right != -32768 ? q_right : x + w - 1);
    q.bottom = static_cast<int16_t>(q_bottom != -32768 ? q_bottom : y + h - 1);
    q.colour = colour;
    q.texture = texture;
    q.pixel_left = static_cast<int16_t>(left);
    q.pixel_top = static_cast<int16_t>(top);
    q.pixel_right = static_cast<int16_t>(right);
    q.pixel_bottom = static_cast<int16_t>(bottom);
    q.rotation = static_cast<int16_t>(turns & 3);
    q.blend_kind = blend_kind;
    const int m = add_material(texture, blend_kind);
    plane->materials[m].options |= 0x100;
    add_quad(q, m);
    return 1;
}

// Once the plane is too full for four more vertices the quad is dropped without notice, though a
// material opened for it remains.
void Billboard::add_quad(const Quad& q, int material)
{
    // Vertex numbers are 16-bit.
    if (plane->vertex_count + 4 > 0xFFFF) {
        return;
    }
    float x0, x1, y0, y1;
    const bool screen = is_screen();
    if (screen) {
        // Direct3D 9 puts pixel centres on whole coordinates, so the edges lie half a pixel
        // outside: left 10 and right 17 become 9.5 and 17.5, which covers exactly 8 pixels.
        x0 = q.left - 0.5f;
        x1 = q.right + 0.5f;
        y0 = q.top - 0.5f;
        y1 = q.bottom + 0.5f;
    } else {
        x0 = q.left;
        x1 = q.right;
        // Quad rectangles grow downwards while local z grows upwards, hence the sign.
        y0 = -static_cast<float>(q.top);
        y1 = -static_cast<float>(q.bottom);
    }
    const float tw = q.texture ? static_cast<float>(q.texture->width) : 0.0f;
    const float th = q.texture ? static_cast<float>(q.texture->height) : 0.0f;
    // Without a texture size every edge is the texture's edge.
    const float lu = q.pixel_left == -1 || tw <= 0.0f ? 0.0f : q.pixel_left / tw;
    const float tv = q.pixel_top == -1 || th <= 0.0f ? 0.0f : q.pixel_top / th;
    // The right and bottom pixels are inclusive, so the edge lies one further: pixels 0 to 7 of a
    // 64-pixel texture span 0 to 0.125.
    const float ru = q.pixel_right == -1 || tw <= 0.0f ? 1.0f : (q.pixel_right + 1) / tw;
    const float bv = q.pixel_bottom == -1 || th <= 0.0f ? 1.0f : (q.pixel_bottom + 1) / th;
    const float pairs[4][2] = {{lu, tv}, {ru, tv}, {ru, bv}, {lu, bv}};
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};

    const int32_t first = plane->add_vertices(4, 31);
    // The array is fetched after add_vertices so that v points into the grown array.
    auto* v = static_cast<PlaneVertex4*>(plane->vertex_array(4)) + first;
    const uint32_t c = swap_red_blue(q.colour);
    for (int k = 0; k < 4; ++k) {
        // Corners run clockwise from the top left, so a rotation of 1 puts the texture's top right
        // at the quad's top left, a quarter turn anticlockwise.
        const float* t = pairs[(q.rotation + k) & 3];
        const D3DVECTOR pos = screen ? D3DVECTOR{corners[k][0], corners[k][1], 0.0f}
                                     : D3DVECTOR{0.0f, corners[k][0], corners[k][1]};
        v[k] = PlaneVertex4{pos, c, t[0], t[1]};
    }
    const int32_t t = plane->add_triangles(2, 7);
    const auto f = static_cast<uint16_t>(first);
    const auto mat = static_cast<uint16_t>(material);
    // Both triangles share the diagonal from corner 1 to corner 3 and wind the same way; reversing
    // one would let culling remove half the quad.
    plane->set_triangle(t, mat, f, static_cast<uint16_t>(f + 3), static_cast<uint16_t>(f + 1));
    plane->set_triangle(t + 1, mat, static_cast<uint16_t>(f + 1), static_cast<uint16_t>(f + 3),
                        static_cast<uint16_t>(f + 2));
    plane->invalidate(Plane::changed_vertices | Plane::changed_primitives |
                      Plane::changed_materials);
}
