#include "grounds/Pathways.h"

#include "en3d/Actor.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pathway.h"
#include "grounds/PathwayTileRes.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "savegame/SaveLists.h"
#include "world/WorldSector.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr float half_pi = 1.5707964f;
constexpr float pi = 3.1415927f;
constexpr float three_half_pi = 4.712389f;
constexpr uint32_t slice_ms = 5;

// The "item" record of a model code "path%04d"; 0 when none.
int32_t tile_type(int32_t n)
{
    char code[16];
    std::snprintf(code, sizeof code, "path%04d", n);
    return item_res.find(code);
}

Item* item_of(int32_t n)
{
    return n ? item_array.get(n) : nullptr;
}

Floor* floor_of_item(const Item& it)
{
    return it.floor ? floor_list.get(it.floor) : nullptr;
}

World* world_of_floor(const Floor* f)
{
    return f && f->world_sector ? f->world_sector->world : nullptr;
}

// A part item made in the main item's world, on its floor and room, at its
// position, turned to the angle (plus the floor's direction), hidden as it.
int32_t make_part(int32_t type, const Item* main, float angle)
{
    if (!type)
        return 0;
    const int32_t n = item_array.add_item(type);
    Item* it = item_of(n);
    if (!it)
        return 0;
    if (main) {
        it->floor = main->floor;
        it->room = main->room;
        it->set_world(main->world);
        const D3DVECTOR p = main->get_position();
        it->set_position(p.x, p.y, p.z);
        if (const Floor* f = floor_of_item(*it))
            angle += f->direction;
        it->set_hidden(main->hidden != 0);
    }
    it->set_direction(angle);
    return n;
}

// Deletes the part item; its new number, 0. (The record is packed: its
// fields are never bound to references.)
int32_t remove_part(int32_t n)
{
    if (n && item_array.get(n))
        item_array.remove_item(n);
    return 0;
}

bool slice_over(uint32_t start)
{
    return Misc::get_ticks() - start > slice_ms;
}

} // namespace

PathTileList path_tile_list;
Pathways pathways;

// ---- tile objects

template <class F> void PathTileModel::each_item(F f) const
{
    if (Item* it = item_of(item))
        f(*it);
    for (int i = 0; i < 4; ++i)
        if (Item* it = item_of(corner_items[i]))
            f(*it);
    for (int i = 0; i < 4; ++i)
        if (Item* it = item_of(fence_items[i]))
            f(*it);
}

Item* PathTileModel::main_item() const
{
    return item_of(item);
}

void PathTileModel::init(int32_t n)
{
    tile_number = static_cast<int16_t>(n);
    direction = 0;
    const int32_t type = tile_type(n);
    item = type ? item_array.add_item(type) : 0;
    kind = 2;
}

void PathTileModel::destroy()
{
    item = remove_part(item);
    for (int i = 0; i < 4; ++i) {
        corner_items[i] = remove_part(corner_items[i]);
        fence_items[i] = remove_part(fence_items[i]);
    }
}

void PathTileModel::bind_to_pathway(int32_t p)
{
    const Pathway* w = pathways.get(p);
    if (!w)
        return;
    pathway = static_cast<int16_t>(p);
    each_item([&](Item& it) {
        it.floor = w->floor;
        it.room = w->room;
        const D3DVECTOR pos = it.get_position();
        it.set_position(pos.x, pos.y, pos.z);
        if (const Floor* f = floor_of_item(it))
            it.set_direction(f->direction);
    });
}

void PathTileModel::activate()
{
    const Pathway* w = pathways.get(pathway);
    World* world = world_of_floor(w ? w->floor_of() : nullptr);
    if (Item* it = main_item()) {
        it->set_world(world);
        it->load_model();
    }
    auto part = [](int32_t n) {
        Item* it = item_of(n);
        if (!it)
            return;
        if (const Floor* f = floor_of_item(*it)) {
            it->set_world(world_of_floor(f));
            it->load_model();
        }
    };
    for (int i = 0; i < 4; ++i)
        part(corner_items[i]);
    for (int i = 0; i < 4; ++i)
        part(fence_items[i]);
    loaded = 1;
}

void PathTileModel::activate_async()
{
    const Pathway* w = pathways.get(pathway);
    World* world = world_of_floor(w ? w->floor_of() : nullptr);
    each_item([&](Item& it) {
        it.request_model();
        it.set_world(world);
    });
    loaded = 1;
}

void PathTileModel::load_sliced()
{
    const uint32_t start = Misc::get_ticks();
    auto step = [](int32_t n) {
        Item* it = item_of(n);
        if (!it || it->model_idle())
            return;
        if (const Floor* f = floor_of_item(*it)) {
            it->set_world(world_of_floor(f));
            it->model_step();
        }
    };
    if (slice_over(start))
        return;
    step(item);
    for (int i = 0; i < 8; ++i) {
        if (slice_over(start))
            return;
        step(i < 4 ? corner_items[i] : fence_items[i - 4]);
    }
}

void PathTileModel::deactivate()
{
    each_item([](Item& it) {
        it.set_world(nullptr);
        it.unload_model();
    });
}

void PathTileModel::set_shown(bool on)
{
    each_item([on](Item& it) { it.set_hidden(!on); });
}

void PathTileModel::set_position(float x, float y, float z)
{
    each_item([&](Item& it) { it.set_position(x, y, z); });
}

void PathTileModel::set_direction(int32_t degrees, bool turn)
{
    if (direction != degrees)
        mark_refresh();
    direction = static_cast<int16_t>(degrees);
    Item* it = main_item();
    if (!turn || !it)
        return;
    float angle = static_cast<float>(degrees) * pi / 180.0f;
    if (const Floor* f = floor_of_item(*it))
        angle += f->direction;
    it->set_direction(angle);
}

void PathTileModel::set_kind(uint8_t k)
{
    if (kind != k)
        mark_refresh();
    kind = k;
}

void PathTileModel::set_shape(uint8_t s)
{
    if (shape != s)
        mark_refresh();
    shape = s;
}

void PathTileModel::set_variant(uint8_t v)
{
    if (variant != v)
        mark_refresh();
    variant = v;
}

void PathTileModel::set_option(uint8_t v)
{
    option = v;
}

void PathTileModel::set_corner_flag(int32_t n, uint8_t v)
{
    if (n >= 0 && n < 4)
        corner_flags[n] = v;
}

void PathTileModel::set_model(int32_t n)
{
    if (n != tile_number)
        mark_refresh();
    const int32_t type = tile_type(n);
    Item* old = main_item();
    if (!type || (old && old->def_number == type))
        return;
    // The new item first, so that the tile never lacks one.
    const int32_t made = item_array.add_item(type);
    Item* it = item_of(made);
    if (!it)
        return;
    if (old) {
        it->floor = old->floor;
        it->room = old->room;
        it->set_world(old->world);
        const D3DVECTOR p = old->get_position();
        it->set_position(p.x, p.y, p.z);
        it->set_direction(old->get_direction());
        it->set_hidden(old->hidden != 0);
        item_array.remove_item(item);
    }
    item = made;
    tile_number = static_cast<int16_t>(n);
}

void PathTileModel::set_corner(int32_t n, int32_t model)
{
    if (n < 0 || n >= 4)
        return;
    if (model != corner_numbers[n])
        mark_refresh();
    const int32_t type = tile_type(model);
    if (const Item* it = item_of(corner_items[n]); it && type && it->def_number == type)
        return;
    corner_items[n] = remove_part(corner_items[n]);
    static const float angles[4] = {0.0f, three_half_pi, half_pi, pi};
    if (type)
        corner_items[n] = make_part(type, main_item(), angles[n]);
    corner_numbers[n] = model;
}

void PathTileModel::set_fence(int32_t n, bool on)
{
    if (n < 0 || n >= 4 || (fences[n] != 0) == on)
        return;
    fence_items[n] = remove_part(fence_items[n]);
    static const float angles[4] = {half_pi, three_half_pi, pi, 0.0f};
    if (on)
        fence_items[n] = make_part(item_res.find("poolfence"), main_item(), angles[n]);
    fences[n] = on ? 1 : 0;
}

bool PathTileModel::has_corner_flags() const
{
    return corner_flags[0] || corner_flags[1] || corner_flags[2] || corner_flags[3];
}

bool PathTileModel::has_fences() const
{
    return fences[0] || fences[1] || fences[2] || fences[3];
}

int32_t PathTileModel::bitmap_of_tile() const
{
    char code[16];
    std::snprintf(code, sizeof code, "path%04d", tile_number);
    return pathway_tile_res.find_bitmap(code);
}

int32_t PathTileModel::bitmap_of_corner(int32_t n) const
{
    if (n < 0 || n >= 4 || !corner_numbers[n])
        return 0;
    char code[16];
    std::snprintf(code, sizeof code, "path%04d", corner_numbers[n]);
    return pathway_tile_res.find_bitmap(code);
}

void PathTileModel::lights_on()
{
    each_item([](Item& it) {
        if (it.actor)
            it.actor->set_part_value(1, 1, false);
    });
}

void PathTileModel::lights_off()
{
    each_item([](Item& it) {
        if (it.actor)
            it.actor->set_part_value(1, 0, false);
    });
}

bool PathTileModel::is_highlighted() const
{
    const Item* it = main_item();
    return it && it->picked_up != 0;
}

void PathTileModel::set_highlight(bool on)
{
    if (Item* it = main_item())
        it->set_highlight(on);
}

int PathTileModel::save(File& file) const
{
    return file.write(this, int32_t(sizeof *this)) ? 1 : 0;
}

int PathTileModel::load(File& file)
{
    PathTileModel r;
    if (save_lists::bytes_left(file) < int64_t(sizeof r) || !file.read(&r, int32_t(sizeof r)))
        return 0;
    auto shown_degrees = [](int32_t d) { return d == 0 || d == 90 || d == 180 || d == 270; };
    if (r.kind > 6 || r.shape > 6 || r.variant > 4 || !shown_degrees(r.direction) || r.pathway < 0)
        return 0;
    for (int i = 0; i < 4; ++i)
        if (r.corner_flags[i] > 1 || r.fences[i] > 1)
            return 0;
    *this = r;
    return 1;
}

// ---- the tile list

namespace {

PtrArray::Kind tile_kind()
{
    return PtrArray::Kind{[]() -> void* { return new PathTileModel(); },
                          [](void* o) {
                              auto* t = static_cast<PathTileModel*>(o);
                              t->destroy();
                              delete t;
                          },
                          [](void* o, int32_t n) {
                              static_cast<PathTileModel*>(o)->number = static_cast<int16_t>(n);
                          }};
}

PtrArray::Kind pathway_kind()
{
    return PtrArray::Kind{[]() -> void* { return new Pathway(); },
                          [](void* o) { delete static_cast<Pathway*>(o); },
                          [](void* o, int32_t n) { static_cast<Pathway*>(o)->number = n; }};
}

// The free list that follows a list's slots: every entry must name an
// empty slot of the slots read.
template <class T> bool free_list_fits(File& file, const std::vector<std::unique_ptr<T>>& read)
{
    const int32_t pos = file.tell();
    int32_t n = 0;
    if (!save_lists::read_count(file, n, int32_t(sizeof(DynarrbFreeEntry))))
        return false;
    std::vector<DynarrbFreeEntry> entries(static_cast<size_t>(n));
    if (n > 0 && !file.read(entries.data(), n * int32_t(sizeof(DynarrbFreeEntry))))
        return false;
    for (const DynarrbFreeEntry& e : entries)
        if (e.index < 1 || e.index > int32_t(read.size()) || read[size_t(e.index - 1)])
            return false;
    return file.seek(pos, 0) == pos;
}

// Slots read: 0, or 1 and the object's record (load(file) on a new one).
template <class T>
bool read_slots(File& file, int32_t per_slot, std::vector<std::unique_ptr<T>>& read)
{
    int32_t count = 0;
    if (!save_lists::read_count(file, count, 4))
        return false;
    for (int32_t n = 1; n <= count; ++n) {
        int32_t marker = 0;
        if (!save_lists::read_int(file, marker) || (marker != 0 && marker != 1))
            return false;
        if (marker == 0) {
            read.emplace_back();
            continue;
        }
        if (save_lists::bytes_left(file) < per_slot)
            return false;
        auto o = std::make_unique<T>();
        if (!o->load(file))
            return false;
        read.push_back(std::move(o));
    }
    return free_list_fits(file, read);
}

// The slots put into the emptied list under their saved numbers.
template <class T, class Number>
int install(File& file, PtrArray& list, std::vector<std::unique_ptr<T>>& read, Number number)
{
    list.free();
    for (size_t i = 0; i < read.size(); ++i) {
        if (!read[i]) {
            list.add_blank(1);
            continue;
        }
        void* o = read[i].release();
        static_cast<Dynarr&>(list).add(&o);
        number(*static_cast<T*>(o), static_cast<int32_t>(i + 1));
    }
    return list.load_free_list(file);
}

} // namespace

PathTileList::PathTileList() : PtrArray(64, 0, tile_kind()) {}

PathTileList::~PathTileList()
{
    clear();
}

void PathTileList::clear()
{
    for (int32_t n = count(); n >= 1; --n)
        remove(n);
    PtrArray::free();
}

int32_t PathTileList::add_new(int32_t tile_number)
{
    const int32_t n = PtrArray::add_new();
    if (PathTileModel* t = get(n))
        t->init(tile_number);
    return n;
}

void PathTileList::remove(int32_t n)
{
    if (get(n))
        PtrArray::remove(n);
}

int PathTileList::save(File& file) const
{
    if (!file.write_int(count()))
        return 0;
    for (int32_t n = 1; n <= count(); ++n) {
        const PathTileModel* t = get(n);
        if (!file.write_int(t ? 1 : 0) || (t && !t->save(file)))
            return 0;
    }
    return save_free_list(file);
}

int PathTileList::load(File& file)
{
    std::vector<std::unique_ptr<PathTileModel>> read;
    if (!read_slots(file, int32_t(sizeof(PathTileModel)), read))
        return 0;
    // The items are the item list's: a loaded tile only names them.
    for (size_t i = 0; i < read.size(); ++i)
        if (read[i] && read[i]->number != int32_t(i + 1))
            return 0;
    // The old tiles' items went with the old item list.
    for (int32_t n = count(); n >= 1; --n)
        if (PathTileModel* t = get(n))
            *t = PathTileModel{};
    return install(file, *this, read, [](PathTileModel& t, int32_t n) {
        t.number = static_cast<int16_t>(n);
        t.loaded = 0;
    });
}

// ---- the pathway list

Pathways::Pathways() : PtrArray(16, 300000, pathway_kind()) {}

Pathways::~Pathways()
{
    free();
}

void Pathways::free()
{
    for (int32_t n = count(); n >= 1; --n)
        remove_pathway(n);
    PtrArray::free();
}

int32_t Pathways::add_pathway(int32_t floor, int32_t layout, int32_t room)
{
    const int32_t n = PtrArray::add_new();
    if (Pathway* p = get(n))
        p->init(floor, layout, room);
    return n;
}

void Pathways::remove_pathway(int32_t n)
{
    if (get(n))
        PtrArray::remove(n);
}

int Pathways::save(File& file) const
{
    if (!file.write_int(count()))
        return 0;
    for (int32_t n = 1; n <= count(); ++n) {
        const Pathway* p = get(n);
        if (!file.write_int(p ? 1 : 0) || (p && !p->save(file)))
            return 0;
    }
    return save_free_list(file);
}

int Pathways::load(File& file)
{
    std::vector<std::unique_ptr<Pathway>> read;
    // Records refused go without deleting the tile objects they name.
    struct Forget
    {
        std::vector<std::unique_ptr<Pathway>>& read;
        ~Forget()
        {
            for (auto& p : read)
                if (p)
                    p->forget_tiles();
        }
    } forget{read};
    if (!read_slots(file, int32_t(sizeof(PathwayImage)), read))
        return 0;
    for (size_t i = 0; i < read.size(); ++i) {
        if (!read[i])
            continue;
        Pathway& p = *read[i];
        if (p.number != int32_t(i + 1))
            return 0;
        // Each entry names a live tile object of this pathway.
        for (const std::vector<int32_t>* layer : {&p.tiles, &p.preview})
            for (int32_t t : *layer) {
                const PathTileModel* m = t ? path_tile_list.get(t) : nullptr;
                if (t && (!m || m->pathway != p.number))
                    return 0;
            }
    }
    // The old records' tile objects are the loaded tile list's now.
    for (int32_t n = count(); n >= 1; --n)
        if (Pathway* p = get(n))
            p->forget_tiles();
    return install(file, *this, read, [](Pathway& p, int32_t n) { p.number = n; });
}
