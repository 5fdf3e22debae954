/*
 * Loads the tables of performing groups and plays booked groups on a firm's stage during their
 * hours. Table rows name each other by words, which parsing keeps in a shared store under slot
 * numbers and linking later turns into row numbers; prop and performer rows also add themselves to
 * their group. The list steps the performances of the firm whose floor is in view: each checks its
 * hours against the clock, fills or clears its stage and gathers its hourly cost until it is
 * booked. The list then lets the nearest performance with music in range replace the game music,
 * one at a time.
 */
#include "firms/Performance.h"

#include "en/GameClock.h"
#include "en3d/Actor.h"
#include "ensound/GameMusic.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/Angle8.h"
#include "ilib/Dynarr.h"
#include "ilib/Misc.h"
#include "ilib/Transl.h"
#include "items/ItemArray.h"
#include "items/ItemLeisure.h"
#include "items/ItemTables.h"
#include "tables/TextureRes.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"
#include "world/CamMan.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

PerfGRes perf_g_res;
PerformanceGList performance_list;

namespace {

constexpr int32_t stage_class = 97;
constexpr int32_t prop_use_flag = 2250000;

D3DVECTOR actor_place(const Actor& a)
{
    D3DMATRIX m{};
    a.get_world_matrix(m);
    return D3DVECTOR{m._41, m._42, m._43};
}

// Name words kept for the links, by the row's slot; 0 none. Never freed:
// the tables' own destructors still clear it at exit.
std::vector<const char*>& slot_words_store()
{
    static auto* words = new std::vector<const char*>{nullptr};
    return *words;
}

// The slot is the word's index in the store. Index 0 is taken by the null entry, so the first word
// kept gets slot 1 and a blank field can return 0 for none.
uint32_t keep_word(const char* row, int width)
{
    const char* w = row_word(row, width);
    if (!w)
        return 0;
    std::vector<const char*>& words = slot_words_store();
    words.push_back(w);
    return static_cast<uint32_t>(words.size() - 1);
}

const char* word_of(uint32_t slot)
{
    const std::vector<const char*>& words = slot_words_store();
    return slot < words.size() ? words[slot] : nullptr;
}

// Row number of the slot's word in the table. A missing table, a slot without a word and a slot
// past the store all give 0, which the callers store as no link.
int32_t find_in(const ObjectRes* table, uint32_t slot)
{
    const char* w = word_of(slot);
    return table && w ? table->find(w) : 0;
}

template <size_t N> void text_field(char (&dst)[N], const char* row, int width)
{
    Misc::field_copy(dst, row, width);
    map_high_chars(dst, static_cast<int32_t>(std::strlen(dst)));
}

bool is_yes(char c)
{
    return c == 'Y' || c == 'y';
}

int16_t offset(const char* row)
{
    return static_cast<int16_t>(misc.field_to_int(row, 3));
}

// Appends the row to the entries of every group of that code; a full group
// leaves it out, and the build says so.
void join_groups(uint32_t group_slot, int32_t row, bool props, const char* table)
{
    // Without a group word the loop does not run at all, so the row joins nothing. Rows count from
    // 1, as everywhere in these tables.
    const char* group = word_of(group_slot);
    for (int32_t g = 1; group && g <= perf_g_res.count; ++g) {
        PerfGRecord* p = perf_g_res.row(g);
        if (!p || !Misc::text_equals_nocase(p->head.name, group))
            continue;
        if (!PerfGRes::add_entry(*p, props, row))
            std::fprintf(stderr, "%s: group %s holds ten entries; row %d left out\n", table, group,
                         row);
    }
}

} // namespace

// Compass letters lie 64 units apart, a quarter turn, so E is 64, S 128 and W 192 of a full turn
// of 256. A letter outside the four, lower case included, faces like N.
float perf_facing(char letter)
{
    Angle8 a;
    switch (letter) {
    case 'N':
        return 0.0f;
    case 'E':
        a.set(64);
        break;
    case 'S':
        a.set(128);
        break;
    case 'W':
        a.set(192);
        break;
    default:
        return 0.0f;
    }
    return a.to_radians();
}

// ---- the tables

void PerfGTypeRes::parse_row(const char* row, PerfGTypeRecord& r)
{
    Misc::field_copy(r.head.name, row, 8);
    text_field(r.name, row + 8, 32);
}

// The cached rows hold item row numbers already linked. They hold good only against the same item
// table, so the cache is refused when that table was not itself loaded from its cache.
bool PerfGItemRes::cache_usable()
{
    return item_res.cache_loaded && is_bin_fresh();
}

void PerfGItemRes::parse_row(const char* row, PerfGItemRecord& r)
{
    Misc::field_copy(r.head.name, row, 16);
    // The group and item are kept as words here and looked up in link_row2; item stays 0 until
    // then.
    r.group_slot = keep_word(row + 16, 8);
    r.item_slot = keep_word(row + 24, 20);
    r.item = 0;
    r.a = offset(row + 44);
    r.b = offset(row + 47);
    r.h = offset(row + 50);
    r.facing = perf_facing(row[53]);
    r.shown_idle = is_yes(row[54]) ? 1 : 0;
    r.shown_running = is_yes(row[55]) ? 1 : 0;
}

void PerfGItemRes::link_row2(PerfGItemRecord& r)
{
    join_groups(r.group_slot, r.head.number, true, "perfGItm");
    r.item = static_cast<uint16_t>(find_in(&item_res, r.item_slot));
}

bool PerfGItemRes::io_row(File& file, PerfGItemRecord& r, bool writing)
{
    // A slot is an index into this run's word store and means nothing in a later run, so the slots
    // stay out of the cached row.
    return io_without_slots(file, r, writing);
}

bool PerfGUnitRes::cache_usable()
{
    return item_res.cache_loaded && unit_res.cache_loaded && is_bin_fresh();
}

void PerfGUnitRes::parse_row(const char* row, PerfGUnitRecord& r)
{
    r.group_slot = keep_word(row, 8);
    r.unit_slot = keep_word(row + 8, 20);
    r.unit_type = 0;
    r.a = offset(row + 68);
    r.b = offset(row + 71);
    r.h = offset(row + 74);
    r.facing = perf_facing(row[77]);
    r.prop_slot = keep_word(row + 78, 20);
    r.prop = 0;
}

void PerfGUnitRes::link_row2(PerfGUnitRecord& r)
{
    join_groups(r.group_slot, r.head.number, false, "perfGUni");
    r.unit_type = static_cast<uint16_t>(find_in(&unit_res, r.unit_slot));
    // The prop is a row of the perfGItm table, not an item number. create_performers has the stage
    // turn it into the item standing there.
    r.prop = static_cast<uint16_t>(find_in(perf_g_res.perf_g_item, r.prop_slot));
}

bool PerfGUnitRes::io_row(File& file, PerfGUnitRecord& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

void PerfGRes::open()
{
    if (loaded)
        return;
    open_sub(perf_g_type);
    open_sub(perf_g_item);
    open_sub(perf_g_unit);
}

void PerfGRes::unload()
{
    // Dropped in the reverse of the order open uses.
    drop_sub(perf_g_unit);
    drop_sub(perf_g_item);
    drop_sub(perf_g_type);
    ObjectResSet::unload();
    // Cut back to the single null entry rather than emptied, so that slot 0 still means none and
    // the next load hands out slots from 1 again.
    slot_words_store().assign(1, nullptr);
}

PerfGRes::~PerfGRes()
{
    PerfGRes::unload();
}

bool PerfGRes::cache_usable()
{
    return item_res.cache_loaded && is_bin_fresh();
}

void PerfGRes::parse_row(const char* row, PerfGRecord& r)
{
    // Clears what follows the head, which sets both entry counts to 0 before join_groups appends
    // to them. The head is left alone because it carries the row's number.
    std::memset(reinterpret_cast<uint8_t*>(&r) + sizeof r.head, 0, sizeof r - sizeof r.head);
    r.kind_slot = keep_word(row, 8);
    // This code is what the prop and performer rows name as their group, compared without regard
    // to case; the text taken from column 16 is a separate name.
    Misc::field_copy(r.head.name, row + 8, 8);
    text_field(r.name, row + 16, 32);
    r.cost_per_hour = misc.field_to_float(row + 48, 8);
    r.quality = misc.field_to_float(row + 56, 3);
    r.stage_slot = keep_word(row + 59, 32);
    r.music_slot = keep_word(row + 115, 10);
}

void PerfGRes::link_row2(PerfGRecord& r)
{
    r.kind = static_cast<uint16_t>(find_in(perf_g_type, r.kind_slot));
    r.stage_type = static_cast<uint16_t>(find_in(item_res.item_type, r.stage_slot));
    const char* music = word_of(r.music_slot);
    r.music = music ? sound_table.find(music) : 0;
}

bool PerfGRes::io_row(File& file, PerfGRecord& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

// Appends a row number to the group's props or performers. With 3 performers the row goes to index
// 3 and the count becomes 4, so unit_row(4) finds it. At max_entries it returns false and changes
// nothing.
bool PerfGRes::add_entry(PerfGRecord& group, bool prop, int32_t row)
{
    // The record is packed: its fields are reached through it, not bound.
    const int32_t count = prop ? group.prop_count : group.performer_count;
    if (count < 0 || count >= PerfGRecord::max_entries)
        return false;
    if (prop) {
        group.props[count] = row;
        group.prop_count = count + 1;
    } else {
        group.performers[count] = row;
        group.performer_count = count + 1;
    }
    return true;
}

const PerfGRecord* perf_g_row(int32_t group)
{
    return perf_g_res.row(group);
}

const PerfGUnitRecord* PerfGRecord::unit_row(int32_t n) const
{
    // The count is capped at the array's size before n is tested, so a larger stored count cannot
    // lead past the end. n is 1-based: 1 reads performers[0].
    const int32_t c = std::min(performer_count, max_entries);
    return n >= 1 && n <= c && perf_g_res.perf_g_unit
               ? perf_g_res.perf_g_unit->row(performers[n - 1])
               : nullptr;
}

const PerfGItemRecord* PerfGRecord::item_row(int32_t n) const
{
    const int32_t c = std::min(prop_count, max_entries);
    return n >= 1 && n <= c && perf_g_res.perf_g_item ? perf_g_res.perf_g_item->row(props[n - 1])
                                                      : nullptr;
}

// Whether the group can play on a stage of this item type. Types 365 and 366 also take groups made
// for the lower ones down to 364: a group for 364 fits all three, one for 366 fits 366 alone.
// Other types must match exactly.
bool PerfGRecord::fits_stage(int32_t type) const
{
    switch (type) {
    case 365:
        return stage_type == 364 || stage_type == 365;
    case 366:
        return stage_type >= 364 && stage_type <= 366;
    default:
        return stage_type == type;
    }
}

// ---- a performance

PerformanceG::PerformanceG() = default;

PerformanceG::~PerformanceG()
{
    stop();
}

// Copies cost and quality from the group's row; without a row they keep their former values. The
// array of unit numbers is made here, and create_performers does nothing without it, so a
// performance that was stopped needs init again before anyone appears.
void PerformanceG::init(int32_t group_row, int32_t firm)
{
    group = group_row;
    firm_number = firm;
    if (const PerfGRecord* r = perf_g_row(group_row)) {
        cost_per_hour = r->cost_per_hour;
        quality = r->quality;
    }
    flags &= static_cast<uint8_t>(~(flag_running | flag_performers));
    if (!performers)
        performers =
            std::make_unique<Dynarr>(static_cast<int32_t>(sizeof(int32_t)), performer_grow);
    // Times are minutes of the day: 18:00 to 21:00 unless set_times changes them.
    start = 1080.0f;
    end = 1260.0f;
}

// Keeps the hours within 540 to 1440 (9:00 to 24:00) with the end after the start; -1 leaves that
// time as it is. The order is put right first, because the shifts below rely on a positive length.
void PerformanceG::set_times(float new_start, float new_end)
{
    if (new_start != -1.0f)
        start = new_start;
    if (new_end != -1.0f)
        end = new_end;
    if (start >= end)
        end = start + 60.0f;
    if (start < 540.0f) {
        // An early slot moves later as a whole and keeps its length where it can: 500 to 600
        // becomes 540 to 640.
        end += 540.0f - start;
        start = 540.0f;
        end = std::min(end, 1440.0f);
    }
    if (end > 1440.0f) {
        // A late slot moves earlier in the same way: 1400 to 1500 becomes 1340 to 1440. One too
        // long for the day is cut at 540.
        start -= end - 1440.0f;
        end = 1440.0f;
        start = std::max(start, 540.0f);
    }
}

Firm* PerformanceG::firm() const
{
    return firm_list.get(firm_number);
}

bool PerformanceG::is_running() const
{
    if (const Firm* f = firm(); f && !f->is_open())
        return false;
    // Both ends count, so the performance still runs at its end minute. With no firm found, the
    // clock alone decides.
    return start <= game_clock.minute && game_clock.minute <= end;
}

int32_t PerformanceG::grade() const
{
    if (end <= start)
        return 0;
    // The group's own rows count, not the performers on stage at the moment.
    const PerfGRecord* r = perf_g_row(group);
    float q = quality;
    if (r && r->performer_count > 2)
        q *= 1.2f;
    // Eight hours give the quality itself, shorter slots a share of it. The default 180 minutes at
    // quality 80 with 4 performers give 180 * 96 / 480 = 36; fractions are cut off and the result
    // stays within 0 to 100.
    const float g = (end - start) * q / 480.0f;
    return static_cast<int32_t>(std::clamp(g, 0.0f, 100.0f));
}

ItemStage* PerformanceG::stage_item() const
{
    return stage != 0 ? dynamic_cast<ItemStage*>(item_array.get(stage)) : nullptr;
}

void PerformanceG::set_stage_item(int32_t item_number)
{
    // The saved record holds the stage in 16 bits: a higher number would
    // come back as another item.
    if (item_number <= 0 || item_number > INT16_MAX)
        return;
    const Item* it = item_array.get(item_number);
    if (it && it->class_id() == stage_class)
        stage = item_number;
}

void PerformanceG::release_stage()
{
    if (stage == 0)
        return;
    stop();
    stage = 0;
}

int32_t PerformanceG::performer_count() const
{
    return performers ? performers->count() : 0;
}

int32_t PerformanceG::performer_number(int32_t n) const
{
    if (n < 1 || n > performer_count())
        return 0;
    int32_t v = 0;
    // The array holds raw bytes of int32_t size, so the number is copied out rather than read
    // through a cast pointer.
    std::memcpy(&v, performers->element(n), sizeof v);
    return v;
}

Unit* PerformanceG::get_performer(int32_t n) const
{
    const int32_t u = performer_number(n);
    return u ? unit_array.get_as<Unit>(u) : nullptr;
}

// The performers go first, since the array about to be dropped holds their unit numbers. A second
// call finds no array and no cost and changes nothing, so the destructor can follow an earlier
// stop.
void PerformanceG::stop()
{
    remove_performers();
    performers.reset();
    book_cost();
}

void PerformanceG::refresh_flags()
{
    flags = static_cast<uint8_t>(flags & ~(flag_running | flag_performers));
    if (is_running())
        flags |= flag_running;
    if (performer_count() > 0)
        flags |= flag_performers;
}

// Takes the gathered cost from the money of the firm's group, where there is one, and enters the
// same amount as an expense of the firm. The sum is then cleared, so repeated calls charge once.
void PerformanceG::book_cost()
{
    if (accrued_cost > 0.0f) {
        // A firm that has gone takes its cost with it.
        if (Firm* f = firm()) {
            if (Group* g = group_list.get(f->group))
                g->remove_money(1, accrued_cost);
            f->add_expense(1, accrued_cost);
        }
    }
    accrued_cost = 0.0f;
}

// Creates a unit for each linked performer row. The units belong to the firm that owns the stage's
// floor, which is looked up from the stage and not from firm_number.
void PerformanceG::create_performers()
{
    const PerfGRecord* r = perf_g_row(group);
    ItemStage* s = stage_item();
    if (!r || !s || !performers)
        return;
    const Floor* floor = s->floor_of();
    Firm* f = floor ? firm_list.get(floor->firm) : nullptr;
    if (!f)
        return;
    for (int32_t n = std::min(r->performer_count, PerfGRecord::max_entries); n >= 1; --n) {
        const PerfGUnitRecord* row = r->unit_row(n);
        // A type of 0 means the unit's word was not found when the tables were linked.
        if (!row || row->unit_type == 0)
            continue;
        D3DVECTOR at{};
        float facing = 0.0f;
        s->performer_position(*row, at, facing);
        const int32_t u = f->create_unit(row->unit_type);
        Unit* unit = unit_array.get(u);
        if (!unit)
            continue;
        // Placed first: its cell on the floor is the one under its point.
        unit->set_position(at.x, at.y, at.z);
        unit->set_floor_index(floor->number);
        unit->set_direction(facing);
        unit->town = f->town;
        unit->set_work_item(s->number);
        // Only the unit number is kept; the unit itself is looked up again at each use and may be
        // gone by then.
        performers->add(&u);
        if (!unit->model_job_idle())
            unit->load_model_sync();
        const int32_t prop = row->prop ? s->prop_of_row(row->prop) : 0;
        if (prop != 0)
            if (auto* g = dynamic_cast<UnitGuest*>(unit))
                g->use_item(prop, prop_use_flag);
    }
}

void PerformanceG::remove_performer(int32_t n)
{
    // Read before the entry is removed, as the number is still needed to delete the unit. If the
    // unit no longer exists, dropping the entry is all that happens.
    const int32_t u = performer_number(n);
    if (n < 1 || n > performer_count())
        return;
    performers->remove(n);
    Unit* unit = unit_array.get(u);
    if (!unit)
        return;
    const Floor* floor = unit->floor_of();
    Firm* f = floor ? firm_list.get(floor->firm) : nullptr;
    // A unit on a firm's floor is deleted through that firm, one on no firm's floor straight from
    // the unit array.
    if (f)
        f->delete_unit(u);
    else
        unit_array.remove_unit(u);
}

void PerformanceG::remove_performers()
{
    // Counts down, so that removing an entry does not renumber those still to come.
    for (int32_t n = performer_count(); n >= 1; --n)
        remove_performer(n);
}

void PerformanceG::show_state(bool running)
{
    ItemStage* s = stage_item();
    Actor* a = s ? s->actor : nullptr;
    // A stage in the middle of a fade is left alone, as setting the alpha here would cut across
    // it. frame_step calls this on each step, so the state is applied once the fade is over.
    if (!a || a->fade_speed != 0.0f)
        return;
    if (running) {
        a->switch_group_a(1, Actor::all_parts);
        a->set_group_a_alpha(255);
        a->switch_group_b(1);
        a->set_group_b_level(255);
        a->reset_uv_animation();
    } else {
        a->switch_group_a(0, Actor::all_parts);
        a->switch_group_b(0);
        a->set_uv_animation(0, Actor::all_parts);
    }
}

void PerformanceG::frame_step()
{
    ItemStage* s = stage_item();
    if (!s)
        return;
    refresh_flags();
    // The hourly cost is added whole once at least 60 minutes have passed since the last charge; a
    // shorter remainder adds nothing. It is only gathered here and booked when the performance is
    // no longer running.
    if ((flags & flag_running) && game_clock.minutes_since(last_charge) >= 60.0f) {
        last_charge = game_clock.minute;
        accrued_cost += cost_per_hour;
    }
    const bool running = flags & flag_running;
    const bool present = flags & flag_performers;
    // Acts on the change alone: running with nobody on stage means a start, not running with
    // performers left means an end.
    if (running && !present) {
        s->remove_props();
        // The props must stand before the performers come, because create_performers asks the
        // stage for the item each performer is to use.
        s->place_props();
        create_performers();
        refresh_flags();
    } else if (!running && present) {
        // The performers leave before the props they may be using.
        remove_performers();
        s->remove_props();
        s->place_props();
        refresh_flags();
    }
    const bool now = is_running();
    if (now)
        s->spare = 1;
    else
        book_cost();
    show_state(now);
}

// Goes by the running flag of the last refresh_flags, not by the clock. A true result also means
// the stage has an actor, which the list relies on when it measures the distance.
bool PerformanceG::has_music() const
{
    const PerfGRecord* r = perf_g_row(group);
    const ItemStage* s = stage_item();
    return r && r->music > 0 && (flags & flag_running) && s && s->actor;
}

bool PerformanceG::music_playing() const
{
    if (music_channel <= 0)
        return false;
    const SoundChannel& c = sound_fx.channel(music_channel);
    const PerfGRecord* r = perf_g_row(group);
    // The channel may have passed to another sound since, so it must still be playing this group's
    // music.
    return c.source && r && c.sound == r->music;
}

void PerformanceG::start_music()
{
    const PerfGRecord* r = perf_g_row(group);
    const SoundRow* row = r && r->music > 0 ? sound_table.row(r->music) : nullptr;
    if (!row)
        return;
    D3DVECTOR at{};
    if (const ItemStage* s = stage_item(); s && s->actor)
        at = actor_place(*s->actor);
    music_channel = sound_fx.play_named(row->name, at);
    game_music.stop_track(game_music.current);
    game_music.current = 0;
}

void PerformanceG::stop_music()
{
    if (music_channel == 0)
        return;
    sound_fx.stop_channel(static_cast<int16_t>(music_channel));
    // Channel 0 means no music of this performance, which makes a further call return before it
    // restarts the game music.
    music_channel = 0;
    // The situation has not changed since the game music last chose: only a
    // restart makes it choose again.
    game_music.restart();
    game_music.update();
}

// ---- the list

PerformanceGList::PerformanceGList() : list_(20, 0, PtrArray::kind_of<PerformanceG>()) {}

int32_t PerformanceGList::add_new(int32_t group, int32_t firm)
{
    const int32_t n = list_.add_new();
    if (PerformanceG* p = get(n))
        p->init(group, firm);
    return n;
}

void PerformanceGList::remove(int32_t n)
{
    if (PerformanceG* p = get(n)) {
        // The music is stopped while the performance still exists; this also brings the game music
        // back.
        if (music_performance == n) {
            p->stop_music();
            music_performance = 0;
        }
        p->stop();
        list_.remove(n);
    }
}

void PerformanceGList::clear()
{
    for (int32_t n = list_.count(); n >= 1; --n)
        remove(n);
    list_.free();
    music_performance = 0;
}

// Searches from the end, so the highest-numbered performance of the group is found; 0 when there
// is none.
int32_t PerformanceGList::find(int32_t group) const
{
    for (int32_t n = list_.count(); n >= 1; --n)
        if (const PerformanceG* p = get(n); p && p->group == group)
            return n;
    return 0;
}

namespace {

bool camera_position(D3DVECTOR& out)
{
    const CamMan* m = world_view.camera(world_view.current_view());
    if (!world_view.ready || !m)
        return false;
    // The point the camera looks at, not where it stands. On failure the result is left untouched.
    out = m->current.focus;
    return true;
}

} // namespace

// Steps the performances of the firm whose floor is in view, then chooses the music. Without such
// a firm nothing is stepped, so the other firms' performances wait.
void PerformanceGList::frame_step()
{
    const Floor* floor = floor_list.get(world_view.focus_floor);
    Firm* f = floor ? firm_list.get(floor->firm) : nullptr;
    if (!f)
        return;
    int32_t stepped = 0;
    for (int32_t n = list_.count(); n >= 1; --n)
        if (PerformanceG* p = get(n); p && p->firm_number == f->number) {
            p->frame_step();
            ++stepped;
        }
    if (music_performance != 0) {
        PerformanceG* m = get(music_performance);
        // Music that has ended, or whose performance closed or vanished, is given up here. If that
        // performance is still the nearest in range, the choice below starts it anew in the same
        // step.
        if (!f->is_open() || !m || !m->has_music() || !m->music_playing()) {
            if (m)
                m->stop_music();
            music_performance = 0;
        }
    }
    if (!f->is_open() || stepped == 0)
        return;
    D3DVECTOR eye{};
    const bool known = camera_position(eye);
    int32_t nearest = 0;
    float best = 0.0f;
    for (int32_t n = list_.count(); n >= 1 && known; --n) {
        const PerformanceG* p = get(n);
        const ItemStage* s = p && p->has_music() ? p->stage_item() : nullptr;
        if (!s)
            continue;
        const D3DVECTOR at = actor_place(*s->actor);
        const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
        // Squared distances are compared, with the range squared as well, so no root is needed.
        const float d = dx * dx + dy * dy + dz * dz;
        // best starts at 0, so the first candidate is taken through the test on nearest. On equal
        // distance the one seen first, with the higher number, stays.
        if (nearest == 0 || d < best)
            nearest = n, best = d;
    }
    if (nearest != 0 && best >= PerformanceG::music_range_sq)
        nearest = 0;
    if (nearest == music_performance) {
        if (PerformanceG* m = get(nearest); m && !m->music_playing())
            m->start_music();
        return;
    }
    // The old music stops before the new starts. stop_music restarts the game music and
    // start_music silences it again; the other way round the game music would play over the
    // performance.
    if (PerformanceG* m = get(music_performance))
        m->stop_music();
    music_performance = 0;
    if (PerformanceG* m = get(nearest)) {
        m->start_music();
        music_performance = nearest;
    }
}
