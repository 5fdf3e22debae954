/*
 * Shows a building, an item, an item set or a unit in a small scene of its own, drawn by its own
 * camera into a texture or straight to the screen. The base class owns the scene, camera, texture
 * and depth surface, while the derived classes own the models they put into the sector. Each
 * derived setup runs the base setup first, because it needs the sector. Each derived release works
 * the other way round, taking its models out and deleting them before the base release deletes the
 * scene. A second setup without a release between them does nothing.
 */
#include "build/PreviewObject.h"

#include "d3d9/D3D9.h"
#include "en3d/Actor.h"
#include "en3d/Color.h"
#include "en3d/Light.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VgaBuf.h"
#include "floors/FloorTables.h"
#include "ilib/Angle8.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "tables/FirmDefTables.h"
#include "units/Unit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = 3.14159265358979f;
constexpr float sector_half = 50000.0f;
constexpr float storey = 160.0f;
constexpr float level_base = 18.0f;

// Applies f to the actor of each item attached to this one, both single entries and those in
// groups. Null arrays are passed over, as are entries whose item cannot be found or has no actor.
void each_pickable(Item& it, void (*f)(SceneSector*, Actor*), SceneSector* s)
{
    auto visit = [&](const PickableEntry& e) {
        if (const Item* p = item_array.get(e.item); p && p->actor)
            f(s, p->actor);
    };
    for (int32_t i = 0; it.pickables && i < it.pickable_count; ++i)
        visit(it.pickables[i]);
    for (int32_t g = 0; it.pick_groups && g < it.pick_group_count; ++g) {
        const PickGroupEntry& group = it.pick_groups[g];
        for (int32_t k = 0; group.slots && k < group.slot_count; ++k)
            visit(group.slots[k]);
    }
}

void add_to(SceneSector* s, Actor* a)
{
    s->add_actor(a);
}

void take_from(SceneSector* s, Actor* a)
{
    // The test makes removal harmless for an actor that was never put in this sector, so callers
    // need not remember which ones they added.
    if (a->sector == s)
        s->remove_actor(a);
}

// A piece of a firm's or a set's preview: an item of the definition with
// its model, at the point.
Item* make_piece(int32_t def, float x, float y, float z)
{
    auto* it = new Item();
    it->init(def);
    it->load_model();
    it->set_position(x, y, z);
    return it;
}

} // namespace

// ---- the base

PreviewObject::~PreviewObject()
{
    // After a derived destructor has run its own release, is_set_up is already 0 and this call
    // returns at once.
    PreviewObject::release();
}

// The smallest power of two that holds the longer side: 300 by 200 gives 512, 256 by 256 stays
// 256, and 0 gives 1. The limit of 2^30 stops the doubling before it overflows int32_t.
int32_t PreviewObject::texture_side(int32_t w, int32_t h)
{
    const int32_t n = std::max(w, h);
    int32_t side = 1;
    while (side < n && side < (1 << 30))
        side *= 2;
    return side;
}

bool PreviewObject::needs_own_depth()
{
    // The back buffer's depth surface is multisampled with it; a texture
    // target is not.
    return sys3d.present_params.MultiSampleType != D3DMULTISAMPLE_NONE;
}

void PreviewObject::setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (is_set_up)
        return;
    // Stored before the switch to a texture below, which takes the texture's size from it and
    // later needs it to return to the screen.
    rect[0] = x0, rect[1] = y0, rect[2] = x1, rect[3] = y1;
    scene = new Scene();
    scene->reset();
    scene->set_multipass(1);
    sector = scene->new_sector();
    sector->set_box(
        Box3{{-sector_half, -sector_half, -sector_half}, {sector_half, sector_half, sector_half}});
    camera = new Camera();
    camera->create_frame();
    camera->set_viewport(screen_buf.surface, depth_buf.surface, x0, y0, x1, y1);
    camera->set_render_list(scene);
    camera->set_pass(1, 1, Color{0, 0, 0, 0});
    camera->set_fog_enabled(false);
    camera->set_clip(1.0f, 16384.0f, 16384.0f);
    CameraView v = CameraView::defaults();
    v.kind = 0;
    v.focus = {0.0f, 0.0f, 0.0f};
    v.heading = pi;
    v.pitch = pi / 2.0f;
    v.roll = 0.0f;
    v.distance = 30.0f;
    v.fov = 0.7f;
    camera->copy_view(v);
    scene->new_light()->set_type(1);
    // Comes after the camera exists, so that the switch can also set the camera's viewport to the
    // texture.
    set_render_to_texture(true);
    is_set_up = 1;
}

void PreviewObject::release()
{
    if (!is_set_up)
        return;
    // Runs while the camera still exists, and also unregisters the device callback that holds a
    // pointer to this object.
    set_render_to_texture(false);
    if (scene) {
        scene->delete_sector(sector);
        delete scene;
    }
    sector = nullptr;
    scene = nullptr;
    delete camera;
    camera = nullptr;
    // Only forgets the pointer. A derived class that owns the shown object has to delete it before
    // calling this.
    shown = nullptr;
    is_set_up = 0;
}

bool PreviewObject::get_camera_state(CameraView& out) const
{
    // Without a camera, out is left untouched.
    if (!camera)
        return false;
    out = camera->get_view();
    return true;
}

void PreviewObject::set_camera_state(const CameraView& v)
{
    if (camera)
        camera->copy_view(v);
}

void PreviewObject::set_viewport(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (!camera || !texture)
        return;
    const int32_t w = texture->width, h = texture->height;
    const auto fit = [](int32_t v, int32_t size) {
        // Coordinates are inclusive, so with a width of 256 an x of 300 becomes 255 and -5 becomes
        // 0. The inner max keeps the upper bound from falling below the lower one, which
        // std::clamp does not allow.
        return std::clamp(v, 0, std::max(0, size - 1));
    };
    camera->set_viewport(nullptr, nullptr, fit(x0, w), fit(y0, h), fit(x1, w), fit(y1, h));
}

// Leaves depth null when none is needed or none can be made, and draw then uses the depth surface
// the device already has. An existing surface is kept, so a repeated call leaks nothing.
void PreviewObject::take_depth(int32_t side)
{
    if (depth || !needs_own_depth() || !sys3d.device)
        return;
    if (IDirect3DSurface9* shared = sys3d.depth_buffer.object) {
        // The added reference lets drop_depth release a shared surface in the same way as one
        // created here.
        shared->AddRef();
        depth = shared;
        return;
    }
    // Without one the preview draws without a depth surface of its own.
    if (FAILED(sys3d.device->CreateDepthStencilSurface(
            static_cast<uint32_t>(side), static_cast<uint32_t>(side), sys3d.depth_format,
            D3DMULTISAMPLE_NONE, 0, true, &depth, nullptr)))
        depth = nullptr;
}

void PreviewObject::drop_depth()
{
    if (depth)
        depth->Release();
    depth = nullptr;
}

// Called around a device reset: phase 0 gives the surface back, since Direct3D 9 cannot reset
// while such surfaces are held, and phase 1 takes one again if the preview still draws to a
// texture. The texture is square, so its width serves as the side.
void PreviewObject::on_device(void* user, int phase, int32_t)
{
    auto* p = static_cast<PreviewObject*>(user);
    if (phase == 0)
        p->drop_depth();
    else if (phase == 1 && p->to_texture && p->texture)
        p->take_depth(p->texture->width);
}

void PreviewObject::set_render_to_texture(bool on)
{
    // Comparing first keeps the callback from being registered twice.
    if ((to_texture != 0) == on)
        return;
    to_texture = on ? 1 : 0;
    if (on) {
        if (texture)
            return;
        const int32_t side = texture_side(rect[2] - rect[0], rect[3] - rect[1]);
        texture = texture_mgr.create_target();
        // The target comes cleared to opaque black.
        if (texture && !texture->create(side, side, 1, 0)) {
            // A target that could not be created is given back, and draw tests for the null that
            // remains.
            texture_mgr.release(texture);
            texture = nullptr;
        }
        take_depth(side);
        restorer.init(&PreviewObject::on_device, this, 0);
        sys3d.add_restorer(&restorer);
        // The viewport ends at side - 1 because its corners are inclusive. No surfaces are passed,
        // as draw supplies them for each frame.
        if (camera)
            camera->set_viewport(nullptr, nullptr, 0, 0, side - 1, side - 1);
        return;
    }
    drop_depth();
    if (restorer.owner)
        sys3d.remove_restorer(&restorer);
    if (texture)
        texture_mgr.release(texture);
    texture = nullptr;
    if (camera)
        camera->set_viewport(screen_buf.surface, depth_buf.surface, rect[0], rect[1], rect[2],
                             rect[3]);
}

void PreviewObject::draw()
{
    if (!is_set_up || !camera)
        return;
    IDirect3DDevice9* dev = sys3d.device;
    IDirect3DSurface9* old_target = nullptr;
    IDirect3DSurface9* old_depth = nullptr;
    IDirect3DSurface9* surface = nullptr;
    const bool into_texture = to_texture && texture && texture->texture && dev;
    if (into_texture) {
        // This call, GetDepthStencilSurface and GetSurfaceLevel each add a reference to the
        // surface they return, which is why all three are released after drawing.
        dev->GetRenderTarget(0, &old_target);
        dev->GetDepthStencilSurface(&old_depth);
        if (SUCCEEDED(texture->texture->GetSurfaceLevel(0, &surface)) && surface) {
            dev->SetRenderTarget(0, surface);
            if (depth)
                dev->SetDepthStencilSurface(depth);
            camera->target = surface;
            camera->depth_target = depth ? depth : old_depth;
        }
    }
    if (camera->is_ready())
        camera->render(1);
    if (into_texture) {
        // The device gets its old surfaces back before their references are released, so whatever
        // draws next finds its own target. A null old_depth means the device had none, and it is
        // skipped.
        if (old_target)
            dev->SetRenderTarget(0, old_target);
        if (old_depth)
            dev->SetDepthStencilSurface(old_depth);
        for (IDirect3DSurface9* s : {old_target, old_depth, surface})
            if (s)
                s->Release();
        // The camera keeps no surface it does not hold.
        camera->target = camera->depth_target = nullptr;
    }
}

void PreviewObject::add_item_actors(Item& it)
{
    if (!sector)
        return;
    if (it.actor)
        sector->add_actor(it.actor);
    each_pickable(it, &add_to, sector);
}

void PreviewObject::remove_item_actors(Item& it)
{
    if (!sector)
        return;
    if (it.actor)
        take_from(sector, it.actor);
    each_pickable(it, &take_from, sector);
}

void PreviewObject::free_items(Item** list, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (list[i]) {
            // Removal comes before the delete because it has to walk the item's own actor and
            // attachments.
            remove_item_actors(*list[i]);
            delete list[i];
        }
        list[i] = nullptr;
    }
}

// ---- a firm's building

PreviewObjectFirm::~PreviewObjectFirm()
{
    PreviewObjectFirm::release();
}

void PreviewObjectFirm::setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t firm_row)
{
    if (is_set_up)
        return;
    PreviewObject::setup(x0, y0, x1, y1);
    firm_type = firm_row;
    const FirmDefRow* r = firm_res.row(firm_row);
    const FirmParts* parts = firm_res.parts(firm_row);
    // An unknown row leaves an empty but working preview that still has to be released.
    if (!r)
        return;
    const auto n = static_cast<int32_t>(r->floor_count);
    // The floors' shells from the second storey down, the ground floor, the roof.
    for (int32_t i = 0; i <= n + 1 && count < max_pieces; ++i) {
        int32_t def = 0;
        float h = level_base;
        if (i < n) {
            const FloorRow* f = parts && parts->floors
                                    ? floor_res.row(static_cast<int32_t>(parts->floors[i]))
                                    : nullptr;
            def = f ? f->outside_item : 0;
            h = static_cast<float>(i - 1) * storey + level_base;
        } else if (i == n) {
            def = static_cast<int32_t>(r->base);
        } else {
            def = static_cast<int32_t>(r->top);
            h = static_cast<float>(n) * storey + level_base;
        }
        // A piece without a definition is left out and the others move up, so an index in pieces
        // is not a storey number.
        if (!item_res.row(def))
            continue;
        Item* it = make_piece(def, 0.0f, 0.0f, h);
        if (it->actor)
            sector->add_actor(it->actor);
        pieces[count++] = it;
    }
}

void PreviewObjectFirm::release()
{
    // Needs the sector, so it has to come before the base release, which deletes it.
    free_items(pieces, count);
    count = 0;
    PreviewObject::release();
}

// ---- items

PreviewObjectItem::~PreviewObjectItem()
{
    PreviewObjectItem::release();
}

void PreviewObjectItem::setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t def,
                              bool dyed)
{
    if (is_set_up)
        return;
    PreviewObject::setup(x0, y0, x1, y1);
    add_item(def, dyed);
}

void PreviewObjectItem::add_item(int32_t def, bool dyed)
{
    Item* it = ItemArray::create_item(def);
    if (!it)
        return;
    it->init(def);
    it->enable_effects(false);
    // The level is chosen before load_model, so that it is already in place when the model is
    // loaded.
    if (dyed)
        it->set_model_level(it->class_value(5));
    it->load_model();
    add_item_actors(*it);
    // The first item is kept in shown and first_type and does not count in count; later ones go
    // into the two arrays, where the same index belongs to the same item.
    if (!shown) {
        shown = it;
        first_type = def;
        return;
    }
    if (count >= capacity) {
        capacity = static_cast<int8_t>(capacity + grow_step);
        types.resize(static_cast<size_t>(capacity), 0);
        items.resize(static_cast<size_t>(capacity), nullptr);
    }
    types[static_cast<size_t>(count)] = def;
    items[static_cast<size_t>(count)] = it;
    ++count;
}

void PreviewObjectItem::release()
{
    // The first item is not in the array, so free_items would miss it. The cast gives null when
    // nothing is shown.
    if (auto* first = dynamic_cast<Item*>(shown)) {
        remove_item_actors(*first);
        delete first;
    }
    shown = nullptr;
    free_items(items.data(), count);
    types.clear();
    items.clear();
    count = capacity = 0;
    first_type = 0;
    PreviewObject::release();
}

// ---- item sets

PreviewObjectItemSet::~PreviewObjectItemSet()
{
    PreviewObjectItemSet::release();
}

void PreviewObjectItemSet::setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t set_row)
{
    if (is_set_up)
        return;
    PreviewObject::setup(x0, y0, x1, y1);
    item_set = set_row;
    const ItemSetRow* r = item_set_res.row(set_row);
    if (!r)
        return;
    const auto w = static_cast<float>(item_set_res.width_for_dir(set_row, 0.0f));
    const auto h = static_cast<float>(item_set_res.height_for_dir(set_row, 0.0f));
    // members_held stops at the 16 a set can hold.
    for (int32_t i = 0; i < r->members_held() && count < max_items; ++i) {
        const ItemSetMember& m = r->members[i];
        const ItemDef* d = item_res.row(m.def);
        if (!d)
            continue;
        Angle8 dir;
        dir.from_radians(m.direction);
        // The extents are those of the turned item, so a long item set sideways is centred by its
        // turned footprint.
        const float a = d->extent_x(dir.value(), 1.0f);
        const float b = d->extent_y(dir.value(), 1.0f);
        // Centres the whole set on the origin, where the camera looks. In a set 4 wide, an item 2
        // wide at x = 1 lands at (1 + 1 - 2) * 32 = 0, and at x = 0 it lands at -32.
        Item* it = make_piece(m.def, (a / 2.0f + static_cast<float>(m.x) - w / 2.0f) * 32.0f,
                              (b / 2.0f + static_cast<float>(m.y) - h / 2.0f) * 32.0f, 0.0f);
        it->set_direction(m.direction);
        add_item_actors(*it);
        items[count++] = it;
    }
}

void PreviewObjectItemSet::release()
{
    free_items(items, count);
    count = 0;
    PreviewObject::release();
}

// ---- units

PreviewObjectUnit::~PreviewObjectUnit()
{
    PreviewObjectUnit::release();
}

void PreviewObjectUnit::setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type,
                              const Unit* source)
{
    if (is_set_up)
        return;
    PreviewObject::setup(x0, y0, x1, y1);
    unit_type = type;
    auto* u = new Unit();
    u->init(type, 0);
    // Without a source the unit keeps the clothes that init gave it.
    if (source) {
        u->copy_clothes_from(*source);
        u->load_clothes_models();
    }
    // A new unit holds nothing; its model is there before the first frame.
    u->load_model_now();
    if (u->actor)
        sector->add_actor(u->actor);
    shown = u;
}

void PreviewObjectUnit::release()
{
    if (auto* u = dynamic_cast<Unit*>(shown)) {
        // The sector is valid here, because shown is set only after the base setup has made it.
        if (u->actor)
            take_from(sector, u->actor);
        delete u;
    }
    shown = nullptr;
    PreviewObject::release();
}

void PreviewObjectUnit::draw()
{
    // Held at its pose's start: the unit is shown, not animated.
    if (const auto* u = dynamic_cast<Unit*>(shown); u && u->actor)
        u->actor->anim_start = u->actor->clock_now() + pose_hold;
    PreviewObject::draw();
}

bool PreviewObjectUnit::same_clothes_as(const Unit& other) const
{
    const auto* u = dynamic_cast<const Unit*>(shown);
    // Also false when no unit is shown.
    return u && u->same_clothes(other);
}
