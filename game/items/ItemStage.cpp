// The performance stage: a show's props become items of the stage's floor,
// placed at their rows' offsets turned with the stage, and go again when the
// show ends.
#include "en/GameClock.h"
#include "firms/Performance.h"
#include "floors/Floor.h"
#include "ilib/Angle8.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemLeisure.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/Unit.h"

#include <algorithm>
#include <cstring>

ItemStage::ItemStage() = default;

ItemStage::~ItemStage()
{
    // A base destructor can no longer reach this class's override, so the show and props have to
    // be cleaned up here.
    ItemStage::deinit();
}

void ItemStage::init(int32_t def)
{
    Item::init(def);
    // A list that already exists is kept, so a second init does not lose the prop numbers. Each
    // element is a 4-byte item number.
    if (!props) {
        props = std::make_unique<Dynarr>(4, prop_grow);
    }
}

void ItemStage::deinit()
{
    Item::deinit();
    // A stage of a layout without a room keeps its performance.
    if (room_of() || (!layout_of() && floor_of())) {
        // Both values are taken before stop_show, which zeroes performance_number; the removal
        // below still needs the old number.
        const int32_t p = performance_number;
        const bool had_record = performance() != nullptr;
        stop_show();
        if (had_record) {
            performance_list.remove(p);
        }
    }
    spare = 0;
    props.reset();
}

bool ItemStage::is_available()
{
    if (!Item::is_available()) {
        return false;
    }
    // A performance that is assigned but not running leaves the stage available.
    const PerformanceG* p = performance();
    return !(p && p->is_running());
}

void ItemStage::load_model()
{
    for (int32_t n = 1; n <= prop_count(); ++n) {
        if (Item* it = prop(n)) {
            it->load_model();
        }
    }
    Item::load_model();
}

void ItemStage::unload_model()
{
    for (int32_t n = prop_count(); n >= 1; --n) {
        if (Item* it = prop(n)) {
            it->unload_model();
        }
    }
    if (PerformanceG* p = performance()) {
        for (int32_t i = 1; i <= p->performer_count(); ++i) {
            if (Unit* u = p->get_performer(i)) {
                u->stop_path_search();
            }
        }
    }
    Item::unload_model();
}

PerformanceG* ItemStage::performance() const
{
    return performance_number != 0 ? performance_list.get(performance_number) : nullptr;
}

int32_t ItemStage::prop_count() const
{
    return props ? props->count() : 0;
}

Item* ItemStage::prop(int32_t n) const
{
    if (n < 1 || n > prop_count()) {
        return nullptr;
    }
    // List elements are raw bytes, so the number is copied out. It may name an item that is gone,
    // and callers have to expect null.
    int32_t number = 0;
    std::memcpy(&number, props->element(n), sizeof number);
    return item_array.get(number);
}

int32_t ItemStage::prop_of_row(int32_t row_id) const
{
    // The search runs from the newest prop back and gives the item's number, not its place in the
    // list.
    for (int32_t n = prop_count(); n >= 1; --n) {
        if (const Item* it = prop(n); it && it->prop_row() == row_id) {
            return it->number;
        }
    }
    return 0;
}

int32_t ItemStage::room_kind() const
{
    const Room* r = room_of();
    return r ? r->type_code : 0;
}

bool ItemStage::suits(int32_t k) const
{
    const PerfGRecord* row = perf_g_row(k);
    return row && row->accepts(room_kind()) && row->fits_stage(type_id());
}

void ItemStage::place_row(int32_t dx, int32_t dy, int32_t dz, float row_direction, D3DVECTOR& out,
                          float& direction) const
{
    // Angles are handled as one byte, 256 steps to the turn, so 64 is 90 degrees and sums wrap at
    // a full circle.
    Angle8 own;
    own.from_radians(angle1);
    Angle8 turn;
    turn.from_radians(row_direction);
    direction = own.add(turn).to_radians();

    const float x = position.x, y = position.y;
    const float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    out = position;
    // For a stage at (100, 200) and an offset of (30, 10), angle 0 gives (130, 210), 64 gives (90,
    // 230), 128 gives (70, 190) and 192 gives (110, 170).
    switch (own.value()) {
    case 0:
        out.x = x + fx, out.y = y + fy;
        break;
    case 64:
        out.x = x - fy, out.y = y + fx;
        break;
    case 128:
        out.x = x - fx, out.y = y - fy;
        break;
    case 192:
        out.x = x + fy, out.y = y - fx;
        break;
    default: // between the quarter turns the props stay over the stage
        break;
    }
    out.z = position.z + static_cast<float>(dz);
}

void ItemStage::prop_position(const PerfGItemRecord& row, D3DVECTOR& out, float& direction) const
{
    place_row(row.a, row.b, row.h, row.facing, out, direction);
}

void ItemStage::performer_position(const PerfGUnitRecord& row, D3DVECTOR& out,
                                   float& direction) const
{
    place_row(row.a, row.b, row.h, row.facing, out, direction);
}

void ItemStage::start_show(int32_t p)
{
    PerformanceG* perf = performance_list.get(p);
    if (!perf) {
        return;
    }
    // The old show ends before the new one is tested, so a performance that does not suit the
    // stage still leaves it empty.
    if (performance_number != 0) {
        stop_show();
    }
    if (!suits(perf->group)) {
        return;
    }
    // The performance may refuse the stage. Reading its stage field back shows whether it
    // accepted, and performance_number stays 0 if it did not.
    perf->set_stage_item(number);
    if (perf->stage != number) {
        return; // a stage the performance cannot hold
    }
    // Set before place_props, which finds the performance through this number.
    performance_number = p;
    // A linked stage shares the number but gets no props from here. The cast gives null for a
    // holder that is missing or of another class.
    if (auto* linked = dynamic_cast<ItemStage*>(item_array.get(holder))) {
        linked->performance_number = p;
    }
    place_props();
}

void ItemStage::place_props()
{
    const PerformanceG* perf = performance();
    const PerfGRecord* r = perf ? perf_g_row(perf->group) : nullptr;
    Floor* f = floor_of();
    if (!r || !f) {
        return;
    }
    if (!props) {
        props = std::make_unique<Dynarr>(4, prop_grow);
    }
    const bool running = perf->is_running();
    // Rows are counted from 1, and the record's count is capped at the size of its table.
    for (int32_t n = std::min(r->prop_count, PerfGRecord::max_entries); n >= 1; --n) {
        const PerfGItemRecord* entry = r->item_row(n);
        if (!entry) {
            continue;
        }
        const PerfGItemRecord& row = *entry;
        // An entry has one flag for a running show and one for an idle one; the state at the
        // moment of placing decides which is read.
        const uint8_t shown = running ? row.shown_running : row.shown_idle;
        if (shown == 0 || row.item == 0) {
            continue;
        }
        D3DVECTOR at{};
        float direction = 0.0f;
        prop_position(row, at, direction);
        Item* made = ItemArray::create_item(row.item);
        made->init(row.item);
        made->set_position(at.x, at.y, at.z);
        made->set_direction(direction);
        const int32_t placed = f->place_item(*made, 0);
        delete made; // the floor holds its own copy
        // From here on the placed item is reached by its number. When placing failed there is no
        // such item and the entry is skipped.
        Item* it = item_array.get(placed);
        if (!it) {
            continue;
        }
        // Being in this list is what lets remove_props find the item again; the row number stored
        // next serves prop_of_row.
        props->add(&placed);
        it->set_prop_row(row.head.number);
        it->set_prop_stage(number);
        it->room = room;
        // With the stage's model not loaded, the prop waits for load_model, which loads the props
        // along with the stage.
        if (model_loaded) {
            it->load_model();
        }
    }
}

void ItemStage::remove_props()
{
    Floor* f = floor_of();
    for (int32_t n = prop_count(); n >= 1; --n) {
        Item* it = prop(n);
        if (!it) {
            continue;
        }
        it->creation_day = game_clock.day;
        // Without a floor the item is taken straight out of the item list.
        if (f) {
            f->remove_item(*it);
        } else {
            item_array.remove_item(it->number);
        }
    }
    if (props) {
        props->clear(0);
    }
}

void ItemStage::stop_show()
{
    if (performance_number == 0) {
        return;
    }
    // The number is cleared last, since performance() needs it to find the record to release. It
    // is cleared even when that record is gone, and a second call then returns at the top.
    remove_props();
    if (PerformanceG* p = performance()) {
        p->release_stage();
    }
    performance_number = 0;
    if (auto* linked = dynamic_cast<ItemStage*>(item_array.get(holder))) {
        linked->performance_number = 0;
    }
}

int ItemStage::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    // Bytes 0 to 3 hold the performance number, 4 the spare byte and 5 to 8 whether a prop list
    // follows the block; any rest stays 0. The fields are copied bytewise because offset 5 is not
    // aligned.
    uint8_t block[block_size] = {};
    std::memcpy(block, &performance_number, 4);
    block[4] = spare;
    const uint32_t list_word = props ? 1 : 0;
    std::memcpy(block + 5, &list_word, 4);
    if (!file.write(block, block_size)) {
        return 0;
    }
    return !props || props->save(file) ? 1 : 0;
}

int ItemStage::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    uint32_t list_word = 0;
    std::memcpy(&list_word, block + 5, 4);
    std::unique_ptr<Dynarr> list;
    if (list_word != 0) {
        auto read = std::make_unique<Dynarr>(4, prop_grow);
        if (!read->load(file)) {
            return 0;
        }
        // Entries that can name no item are dropped; the rest may name
        // items read after this one.
        list = std::make_unique<Dynarr>(4, prop_grow);
        for (int32_t n = 1; n <= read->count(); ++n) {
            int32_t v = 0;
            std::memcpy(&v, read->element(n), sizeof v);
            if (v > 0) {
                list->add(&v);
            }
        }
    }
    // The members change only after everything has been read, so a failure above leaves the number
    // and the list as they were. The base item's part has already been loaded by then.
    std::memcpy(&performance_number, block, 4);
    spare = block[4];
    props = std::move(list);
    return 1;
}
