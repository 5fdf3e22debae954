// A unit in a saved game: the 1855-byte record, its order queue, its route
// with the point list, its clothes records and the number of its world.
// Everything a load reads is checked and kept apart until the whole unit
// has come, so a refused unit is left as it was.
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "activities/Stroll.h"
#include "units/UnitTables.h"
#include "world/World.h"

#include "enpath/PathPointList.h"
#include "ilib/File.h"

#include <cstring>
#include <memory>

void Unit::fill_record(UnitRecord& out) const
{
    out.head = {kind, position.x, position.y, position.z, angle1, angle2, angle3, scale};
    fields_to_record(*this, out.fields);
    UnitRecordFields& f = out.fields;
    // Slots say whether the load makes something again; run-time pointers
    // are not kept.
    f.order_queue_slot = order_queue ? 1 : 0;
    f.path.points_slot = route.points ? 1 : 0;
    f.nav_cell_hint = 0;
    f.actor_slot = f.anim_group_slot = 0;
    f.world_slot = f.world_sector_slot = f.scene_sector_slot = 0;
    f.sector_link_slots[0] = f.sector_link_slots[1] = 0;
    for (int i = 0; i < 8; ++i)
        f.clothes_slots[i] = clothes_records[i] ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        f.part_texture_slots[i] = part_textures[i] ? 1 : 0;
}

int Unit::save_block(File& file, const void* block, int32_t n)
{
    return file.write(block, n) ? 1 : 0;
}

int Unit::load_block(File& file, void* block, int32_t n)
{
    return file.read(block, n) ? 1 : 0;
}

namespace {
void clear_run_time(UnitRecordFields& f);
}

int Unit::save(File& file)
{
    UnitRecord r{};
    fill_record(r);
    // Written as a load leaves them, so that a game saved again after its
    // load gives the same bytes.
    clear_run_time(r.fields);
    if (!file.write(&r, sizeof r))
        return 0;
    if (order_queue && !order_queue->save(file))
        return 0;
    if (!route.save(file))
        return 0;
    for (int i = 1; i < 8; ++i)
        if (clothes_records[i] && !file.write(clothes_records[i], clothes_record_size))
            return 0;
    const int32_t w = world ? world->array_index : 0;
    return file.write(&w, sizeof w) ? 1 : 0;
}

namespace {

bool kind_ok(int32_t kind)
{
    return kind >= 0 && kind <= UnitAction::max_kind;
}

// What a record must hold to be one the game wrote.
bool record_ok(const UnitRecordFields& f)
{
    if (!unit_res.row(f.unit_type) || f.suspended_count < 0 || f.suspended_count > 5)
        return false;
    if (!kind_ok(f.action.kind))
        return false;
    for (const UnitActionRecord& a : f.suspended_actions)
        if (!kind_ok(a.kind))
            return false;
    return f.movement_mode >= 0 && f.movement_mode <= 5 && f.clothes_row >= 0 &&
           f.clothes_row <= 7 && f.previous_clothes_row >= 0 && f.previous_clothes_row <= 7;
}

// The words a load clears: what only the running game holds.
void clear_run_time(UnitRecordFields& f)
{
    f.nav_region_hint = 0;
    f.nav_cell_hint = 0;
    std::memset(f.walk_runtime, 0, sizeof f.walk_runtime);
    f.actor_slot = f.anim_group_slot = 0;
    f.model_wanted = 0;
    f.model_progress = 0;
    f.model_busy = f.model_job = f.attach_job = f.parts_job = 0;
    f.world_slot = f.world_sector_slot = f.scene_sector_slot = 0;
    f.sector_link_slots[0] = f.sector_link_slots[1] = 0;
    f.effect = 0;
    std::memset(f.part_wanted, 0, sizeof f.part_wanted);
    std::memset(f.part_loaded, 0, sizeof f.part_loaded);
    std::memset(f.part_choice, 0, sizeof f.part_choice);
    f.state_flags &= ~6u;
}

} // namespace

Unit::SavedUnit::SavedUnit() = default;
Unit::SavedUnit::~SavedUnit() = default;

bool Unit::read_saved(File& file, SavedUnit& out)
{
    UnitRecord& r = out.record;
    if (!file.read(&r, sizeof r) || !record_ok(r.fields))
        return false;
    UnitRecordFields& f = r.fields;
    clear_run_time(f);

    if (f.order_queue_slot) {
        out.queue = std::make_unique<OrderQueue>();
        if (!out.queue->load(file))
            return false;
    }
    // The route's second copy is the one that counts.
    UnitPath read_route(out.path);
    if (!read_route.load(file))
        return false;
    out.points.reset(read_route.points);
    read_route.points = nullptr;
    for (int i = 1; i < 8; ++i) {
        if (!f.clothes_slots[i])
            continue;
        out.clothes[i] = std::make_unique<uint8_t[]>(clothes_record_size);
        if (!file.read(out.clothes[i].get(), clothes_record_size))
            return false;
    }
    return file.read(&out.world_number, sizeof out.world_number);
}

void Unit::take_saved(SavedUnit& in)
{
    const UnitRecord& r = in.record;
    const UnitRecordFields& f = r.fields;
    set_world(nullptr);
    set_scene(nullptr);
    WorldSector::remove_unit(this);
    delete order_queue;
    order_queue = in.queue.release();
    // The strolls' walker lists point at the queue.
    stroll_forget_walkers();
    free_owned();
    route.destroy();
    const int32_t old_floor = floor;
    fields_from_record(f, *this);
    if (unit_array.get(unit_number) == this)
        unit_array.unit_changed_floor(unit_number, old_floor, floor);
    path = in.path;
    route.points = in.points.release();
    path.points_slot = route.points ? 1 : 0;
    order_queue_slot = order_queue ? 1 : 0;
    clothes_slots[0] = 0;
    for (int i = 1; i < 8; ++i) {
        clothes_records[i] = in.clothes[i].release();
        clothes_slots[i] = clothes_records[i] ? 1 : 0;
    }
    // The part records come again when the clothes' models load.
    for (int i = 0; i < 3; ++i) {
        if (f.part_texture_slots[i]) {
            part_textures[i] = new uint8_t[part_texture_size]();
            part_texture_slots[i] = 1;
        }
    }
    kind = r.head.kind;
    angle1 = r.head.angle1;
    angle2 = r.head.angle2;
    angle3 = r.head.angle3;
    scale = r.head.scale;
    settle_loaded_hands();
    if (World* w = world_array.get(in.world_number))
        set_world(w);
    set_position(r.head.x, r.head.y, r.head.z);
}

int Unit::load(File& file)
{
    SavedUnit saved;
    if (!read_saved(file, saved))
        return 0;
    take_saved(saved);
    return 1;
}
