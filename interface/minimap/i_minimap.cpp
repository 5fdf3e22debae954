/*
 * Draws a map of the focused floor, or of the town when no floor is focused, and turns presses on
 * it into camera moves. In update the repaint flag is settled first, then draw_map fills the
 * texture from the cache, layout_map places the image and records centre_x and centre_y, and
 * draw_view_outline projects the camera's view onto the map. That last step and process both read
 * the centre and the zoom, so layout_map has to run before them. The cache holds only the static
 * picture; unit dots and town marks are painted over copies of it.
 */
#include "minimap/i_minimap.h"

#include "build/LandEdit.h"
#include "d3dx9/D3DX9Tex.h"
#include "dialog/DialogManager.h"
#include "dialog/DialogQuad.h"
#include "en/DisplayModes.h"
#include "en/GameSettings.h"
#include "en/KeyState.h"
#include "en/services/SceneServices.h"
#include "en2d/BitmapInfo.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogObject.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Town.h"
#include "ilib/Mem.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// A focus_floor of 0 means that no floor is focused; the callers take a null result as the cue to
// use the current town instead.
Floor* focused_floor()
{
    return world_view.focus_floor ? floor_list.get(world_view.focus_floor) : nullptr;
}

// The map texture the image's first picture names, none when missing.
Texture* map_texture(const DialogObject& image)
{
    const DialogImage* picture = image.images[0][0];
    const BitmapInfo2* entry = picture ? picture->entry : nullptr;
    if (!entry || !entry->texture_name)
        return nullptr;
    char path[300];
    std::snprintf(path, sizeof path, "INTERFACE\\%s", entry->texture_name);
    return texture_mgr.find(path);
}

} // namespace

MinimapInterface::MinimapInterface()
{
    MinimapInterface::release();
}

MinimapInterface::~MinimapInterface()
{
    MinimapInterface::release();
}

// Releases first, so a repeated call starts clean, and takes over a dialog already present in the
// parent before creating one. A map control that is not found does not make it fail; the drawing
// methods test their objects each time.
bool MinimapInterface::create(uint32_t parent)
{
    release();
    if (const uint32_t inside = find_in(parent, "MinimapInterface")) {
        dialog = inside;
    } else if (!create_dialog("MinimapInterface", parent)) {
        return false;
    }
    map_frame = find_in(dialog, "MiniMap");
    zoom_out_button = find_in(dialog, "ZoomOutButton");
    zoom_in_button = find_in(dialog, "ZoomInButton");
    map_image = find_in(map_frame, "MiniMap_Map");
    if (DialogObject* frame = object_of(map_frame)) {
        int32_t w = 0, h = 0;
        frame->get_size(w, h);
        DialogDesc desc;
        desc.init_defaults();
        desc.kind = DialogQuad::kind_quad;
        desc.offset = {0, 0};
        desc.size = {w - 1, h - 1};
        // The quad is a child of the map frame, so draw_view_outline gives its corners as
        // fractions of the frame. The size here is only the start; the shape is set again on each
        // update that gets that far.
        outline = dialog_manager.create_in(desc, map_frame);
    }
    return true;
}

// Can run repeatedly, since handles and the cache pointer are zeroed. The repaint flag needs no
// reset: with the cache gone, the next ensure_cache allocates and sets it.
void MinimapInterface::release()
{
    texture_replaced = 0;
    centre_x = centre_y = 0;
    if (outline && object_of(outline))
        dialog_manager.remove(outline);
    map_frame = map_image = outline = zoom_out_button = zoom_in_button = 0;
    if (cache)
        MEM_DEL(cache);
    cache = nullptr;
    cache_width = cache_height = 0;
    outside_clear = 0;
    clear_width = clear_height = 0;
    town_shown = 0;
    shown_marks.clear();
    Menu::release();
}

bool MinimapInterface::grid_size(int32_t& w, int32_t& h) const
{
    if (const Floor* f = focused_floor()) {
        w = f->width;
        h = f->height;
        return true;
    }
    if (const Town* t = town_array.current_town()) {
        w = t->minimap_width();
        h = t->minimap_height();
        return true;
    }
    return false;
}

// Makes the cache at least w x h and never below 256 x 256; a 300 x 200 grid gets 300 x 256
// pixels. A large enough cache is kept, so its rows may be longer than the grid's and callers must
// step by cache_width, not w. A new buffer has no picture yet, hence the repaint flag. After a
// failed allocation the sizes are 0 and the next call tries again.
bool MinimapInterface::ensure_cache(int32_t w, int32_t h)
{
    w = std::max(w, map_size);
    h = std::max(h, map_size);
    if (cache && w <= cache_width && h <= cache_height)
        return true;
    if (cache)
        MEM_DEL(cache);
    cache = static_cast<uint32_t*>(MEM_GET(uint32_t(size_t(w) * size_t(h) * 4)));
    cache_width = cache ? w : 0;
    cache_height = cache ? h : 0;
    repaint = 1;
    return cache != nullptr;
}

void MinimapInterface::copy_visible(const uint32_t* picture, int32_t w, int32_t h, uint8_t* out,
                                    int32_t pitch)
{
    for (int32_t y = 0; y < map_size; ++y) {
        // The pitch is in bytes and may exceed 256 * 4, so rows are found through the byte
        // pointer. For a 200 x 100 picture, rows 0 to 99 take 800 copied and 224 cleared bytes,
        // and the other rows are cleared whole.
        auto* row = reinterpret_cast<uint32_t*>(out + ptrdiff_t(y) * pitch);
        if (y < h) {
            std::memcpy(row, picture + ptrdiff_t(y) * w, size_t(std::min(w, map_size)) * 4);
            if (w < map_size)
                std::memset(row + w, 0, size_t(map_size - w) * 4);
        } else {
            std::memset(row, 0, size_t(map_size) * 4);
        }
    }
}

// Here w is the picture's row length, while cw and ch bound the part copied. Texels outside that
// part keep their old contents, so the caller must know that they are already right.
void MinimapInterface::copy_corner(const uint32_t* picture, int32_t w, int32_t cw, int32_t ch,
                                   uint8_t* out, int32_t pitch)
{
    cw = std::clamp(cw, 0, map_size);
    ch = std::clamp(ch, 0, map_size);
    // Rows of a few hundred bytes: a plain loop beats a call per row.
    for (int32_t y = 0; y < ch; ++y) {
        const uint32_t* from = picture + ptrdiff_t(y) * w;
        auto* to = reinterpret_cast<uint32_t*>(out + ptrdiff_t(y) * pitch);
        for (int32_t x = 0; x < cw; ++x)
            to[x] = from[x];
    }
}

void MinimapInterface::copy_floor_picture(const uint32_t* picture, int32_t w, int32_t h,
                                          uint8_t* out, int32_t pitch)
{
    const int32_t cw = std::min(w, map_size), ch = std::min(h, map_size);
    // A 40 x 30 floor writes all 256 x 256 texels once, then just 30 rows of 40 on later frames.
    // Another size fails this test and forces a full copy, which wipes what the former grid left.
    // The picture must have the cache's row length, because cache_width is the step in both
    // branches.
    if (outside_clear && clear_width == cw && clear_height == ch) {
        copy_corner(picture, cache_width, cw, ch, out, pitch);
        return;
    }
    copy_visible(picture, cache_width, cache_height, out, pitch);
    outside_clear = 1;
    clear_width = cw;
    clear_height = ch;
}

void MinimapInterface::update()
{
    const DialogObject* frame = object_of(map_frame);
    if (!is_visible() || !frame || !frame->is_active())
        return;
    const int32_t town = town_array.current;
    // Compared only while the map is visible, so a change made while it was hidden is still
    // noticed on the next visible update. It must precede draw_map, which consumes the flag.
    if (world_view.focus_floor != last_floor || town != last_town)
        repaint = 1;
    last_floor = world_view.focus_floor;
    last_town = town;
    draw_map();
    layout_map();
    draw_view_outline();
}

void MinimapInterface::draw_map()
{
    DialogObject* image = object_of(map_image);
    if (!image)
        return;
    Texture* texture = map_texture(*image);
    image->show();
    // The kind is tested before the cast below, which is valid for plain textures only.
    if (!texture || texture->kind != Texture::kind_plain)
        return;
    auto* basic = static_cast<TextureBasic*>(texture);
    // Runs until it succeeds once, then not again before release. The managed pool lets the
    // processor lock the texture, and a single level means no smaller copies need updating. A new
    // texture's contents are undefined, so both flags describing them are dropped.
    if (!texture_replaced) {
        IDirect3DTexture9* made = nullptr;
        if (!sys3d.device ||
            FAILED(D3DXCreateTexture(sys3d.device, map_size, map_size, 1, 0, D3DFMT_X8R8G8B8,
                                     D3DPOOL_MANAGED, &made)) ||
            !made)
            return;
        basic->adopt(made, Texture::kind_plain);
        made->Release();
        texture_replaced = 1;
        outside_clear = 0;
        town_shown = 0;
    }
    if (!basic->texture)
        return;
    // In the town view the texture changes only with the picture or a mark.
    Town* town = focused_floor() ? nullptr : town_array.current_town();
    std::vector<Town::MinimapMark> marks;
    if (town) {
        town->minimap_land_marks(marks);
        town->minimap_firm_marks(marks);
        int32_t w = 0, h = 0;
        // The repaint flag is read twice because ensure_cache sets it when it has to allocate;
        // without the second test an empty new cache would pass for the picture already shown.
        if (town_shown && !repaint && grid_size(w, h) && ensure_cache(w, h) && !repaint &&
            marks == shown_marks)
            return;
    }
    // Cleared before the lock, so a failed lock or a floor's frame makes the next town frame paint
    // in full.
    town_shown = 0;
    D3DLOCKED_RECT locked{};
    // No flags are passed, so the old texels survive the lock; copy_floor_picture depends on that
    // outside the grid. From here on every path must reach UnlockRect.
    if (FAILED(basic->texture->LockRect(0, &locked, nullptr, 0)) || !locked.pBits)
        return;
    auto* texels = static_cast<uint8_t*>(locked.pBits);
    const int32_t pitch = locked.Pitch;
    int32_t w = 0, h = 0;
    const bool shown = grid_size(w, h);
    if (shown && ensure_cache(w, h)) {
        const int32_t cache_pitch = cache_width * 4;
        const size_t cache_bytes = size_t(cache_pitch) * size_t(cache_height);
        if (Floor* f = focused_floor()) {
            if (repaint) {
                // The cache can be larger than the grid, so all of it is zeroed; leftovers of an
                // earlier picture would otherwise show beside the new one.
                std::memset(cache, 0, cache_bytes);
                f->draw_map(cache, cache_pitch);
                repaint = 0;
            }
            if (w <= map_size && h <= map_size) {
                copy_floor_picture(cache, w, h, texels, pitch);
                // These dots touch only the texture, and the next frame's copy from the cache
                // erases them.
                f->draw_unit_dots(reinterpret_cast<uint32_t*>(texels), pitch);
            } else {
                // The dots of a larger floor go into a copy of the whole picture.
                auto* copy = static_cast<uint32_t*>(MEM_GET(uint32_t(cache_bytes)));
                if (copy) {
                    // The dots must stay out of the cache, which is reused without repainting, or
                    // old positions would remain visible. If the copy cannot be allocated, the
                    // texture keeps its previous frame.
                    std::memcpy(copy, cache, cache_bytes);
                    f->draw_unit_dots(copy, cache_pitch);
                    copy_floor_picture(copy, w, h, texels, pitch);
                    MEM_DEL(copy);
                }
            }
        } else if (town) {
            if (repaint) {
                std::memset(cache, 0, cache_bytes);
                town->paint_minimap(cache, cache_pitch);
                repaint = 0;
            }
            copy_visible(cache, cache_width, cache_height, texels, pitch);
            outside_clear = 0; // the town's lands and firms may lie anywhere on it
            // The town's painters keep to the 256 x 256 map.
            town->paint_minimap_marks(marks, reinterpret_cast<uint32_t*>(texels), pitch);
            // Recorded only after the marks are painted, since the vector is emptied by the move.
            shown_marks = std::move(marks);
            town_shown = 1;
        }
    }
    basic->texture->UnlockRect(0);
}

// Puts the middle of the grid on the middle of the frame. A 40 x 30 grid at zoom 2 in a 200 x 150
// frame has its centre at (20, 15), so the image goes to (60, 45) and the grid covers 80 x 60
// pixels around (100, 75).
void MinimapInterface::layout_map()
{
    DialogObject* image = object_of(map_image);
    const DialogObject* frame = object_of(map_frame);
    if (!image || !frame)
        return;
    int32_t w = 0, h = 0;
    if (!grid_size(w, h))
        return;
    image->set_size(map_size * zoom, map_size * zoom);
    int32_t fw = 0, fh = 0;
    frame->get_size(fw, fh);
    centre_x = w / 2;
    centre_y = h / 2;
    // Row 0 of the image is the top while grid y grows upwards, so the centre lies h - centre_y
    // rows down; for an odd h that differs from centre_y.
    image->set_position(fw / 2 - centre_x * zoom, fh / 2 - (h - centre_y) * zoom);
}

void MinimapInterface::draw_view_outline()
{
    Camera* camera = scene_services().current_camera();
    if (!camera)
        return;
    const int32_t sw = display_modes.current().width, sh = display_modes.current().height;
    const int32_t cx = sw / 2, cy = sh / 2;
    const Floor* floor = focused_floor();
    const Town* town = town_array.current_town();
    // Screen points in the order top left, bottom left, top right, bottom right. Outside the walk
    // view they are fixed pixel distances from the screen centre and can lie off screen: at a
    // width of 1024 the town's left top point is at 512 - 600 = -88.
    int32_t points[4][2];
    if (world_view.current_view() == WorldView::view_floor_walk) {
        const int32_t p[4][2] = {{0, 0}, {0, sh - 1}, {sw - 1, 0}, {sw - 1, sh - 1}};
        std::memcpy(points, p, sizeof points);
    } else if (floor) {
        const int32_t p[4][2] = {
            {cx - 170, cy - 100}, {cx - 100, cy + 100}, {cx + 170, cy - 100}, {cx + 100, cy + 100}};
        std::memcpy(points, p, sizeof points);
    } else {
        const int32_t p[4][2] = {
            {cx - 600, cy - 400}, {cx - 400, cy + 400}, {cx + 600, cy - 400}, {cx + 400, cy + 400}};
        std::memcpy(points, p, sizeof points);
    }
    const DialogObject* frame = object_of(map_frame);
    DialogQuad* quad = nullptr;
    if (!frame || !dialog_manager.find_quad(outline, quad) || !quad)
        return;
    if (!floor && !town)
        return;
    quad->show();
    int32_t fw = 0, fh = 0;
    frame->get_size(fw, fh);
    if (fw <= 0 || fh <= 0)
        return;
    const float ground = floor ? float(int32_t(floor->position.z)) : 0.0f;
    float uv[4][2];
    for (int i = 0; i < 4; ++i) {
        int32_t vx = 0, vy = 0;
        camera->screen_to_viewport(points[i][0], points[i][1], vx, vy);
        D3DVECTOR ray[2];
        camera->pick_ray(vx, vy, ray);
        const Segment3 seg{ray[0], ray[1]};
        float t = 0.0f;
        segment_z_param(t, seg, ground);
        // A negative parameter would put the point behind the start of the ray, so the far end of
        // the segment is used instead.
        if (t < 0.0f)
            t = 1.0f;
        const float gx = seg.start.x + (seg.end.x - seg.start.x) * t;
        const float gy = seg.start.y + (seg.end.y - seg.start.y) * t;
        int32_t mx = 0, my = 0;
        if (floor) {
            floor->world_to_grid(gx, gy, mx, my);
        } else {
            const float in[4] = {gx, gy, 0.0f, 0.0f};
            int32_t out[4] = {};
            Town::world_to_minimap(in, out);
            mx = out[0];
            my = out[1];
        }
        // The same mapping as layout_map, as a fraction of the frame: with width 200, zoom 2 and
        // centre_x 20, mx 30 gives (20 + 100) / 200 = 0.6. The y difference is reversed because
        // grid y grows upwards.
        uv[i][0] = (float((mx - centre_x) * zoom) + float(fw) / 2.0f) / float(fw);
        uv[i][1] = (float((centre_y - my) * zoom) + float(fh) / 2.0f) / float(fh);
    }
    // Corners in the order top left, top right, bottom right, bottom left.
    quad->set_geometry(uv[0][0], uv[0][1], uv[2][0], uv[2][1], uv[3][0], uv[3][1], uv[1][0],
                       uv[1][1]);
    quad->set_color(255, 0, 0, 255);
    quad->set_line_width(1.0f);
}

void MinimapInterface::process()
{
    if (!is_visible())
        return;
    const bool in = clicked(zoom_in_button);
    const bool out = !in && clicked(zoom_out_button);
    if (in)
        zoom = std::min(zoom + 1, 2);
    if (out)
        zoom = std::max(zoom - 1, 1);
    // The image and outline follow the new zoom at once, so the press handling below works with a
    // matching layout.
    if (in || out) {
        layout_map();
        draw_view_outline();
    }
    DialogObject* frame = object_of(map_frame);
    if (!frame)
        return;
    const bool press = frame->left_pressed();
    // False on the frame of the press itself, so a press and a drag are never handled together.
    const bool held = !press && frame->left_held_for(hold_ms);
    if (!press && !held)
        return;
    CamMan* cam = world_view.camera(world_view.current_view());
    if (!cam)
        return;
    CameraView target;
    // Starts from the camera's present target, so only the focus x and y change below and the rest
    // of the view is kept.
    cam->get_target_state(target);
    int32_t fw = 0, fh = 0;
    frame->get_size(fw, fh);
    // The pointer where the dialogs saw it.
    int32_t mouse_x = 0, mouse_y = 0;
    key_state.mouse_pos(mouse_x, mouse_y);
    // Offset from the frame's middle, undoing the outline's mapping. With the frame at x 50, width
    // 200, zoom 2 and centre_x 20, a pointer at 190 gives px 40 and grid x 20 + 20 = 40. The
    // clamps below keep pointers beyond the map on its edge.
    const int32_t px = mouse_x - frame->rect.x1 - fw / 2;
    const int32_t py = mouse_y - frame->rect.y1 - fh / 2;
    if (Floor* f = focused_floor()) {
        const int32_t x = std::clamp(px / zoom + centre_x, 0, f->width);
        const int32_t y = std::clamp(centre_y - py / zoom, 0, f->height);
        f->grid_to_world(float(x), float(y), target.focus.x, target.focus.y);
    } else if (town_array.current_town()) {
        const Town* t = town_array.current_town();
        const int32_t in_map[4] = {std::clamp(px / zoom + centre_x, 0, t->minimap_width()),
                                   std::clamp(centre_y - py / zoom, 0, t->minimap_height()), 0, 0};
        float world[4] = {};
        Town::minimap_to_world(in_map, world);
        target.focus.x = world[0];
        target.focus.y = world[1];
        if (view_input.land_edit)
            view_input.land_edit->place = 0;
        // Flying there: a click eases over, a drag follows the pointer evenly.
        if (game_settings.gs.minimap_option) {
            if (held) {
                cam->mode = CamMan::mode_linear;
            } else {
                cam->mode = CamMan::mode_eased;
                cam->start_transition();
            }
        }
    } else {
        return;
    }
    cam->set_target_state(target);
}
