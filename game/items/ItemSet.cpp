/*
 * Reads the item set table and moves placed sets together with their items. parse_row keeps class,
 * type and item codes as words beside the record until link_row2 turns them into record numbers,
 * so the item tables must be loaded by then. A placed set holds only item numbers; set_rect stores
 * its cells, finds its middle and has place_member turn each member's cells and direction with the
 * set. Definition, floor, angle1 and items feed that step and must be set first. ItemSetArray
 * creates the sets, numbers them and destroys them.
 */
#include "items/ItemSet.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Profile.h"
#include "ilib/Degrees.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "tables/TextureRes.h"

#include "ilib/Angle8.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <climits>
#include <cstring>

ItemSetArray item_set_array;

namespace {

// The middle of cells a..b (inclusive) in world units, off any floor; the
// sum in 64 bits, as a damaged save may hold any two numbers.
float cells_middle(int32_t a, int32_t b)
{
    // Both end cells are included, hence the + 1: cells 10 to 13 cover the edges 10 to 14, whose
    // middle is 12 cell sizes.
    return static_cast<float>(int64_t(a) + b + 1) * Floor::cell_size / 2.0f;
}

bool is(const char* token, const char* key)
{
    return Misc::compare_nocase(token, key) == 0;
}

uint8_t angle8_of(float radians)
{
    return Angle8().from_radians(radians).value();
}

bool is_turned(uint8_t a)
{
    return a != ItemDef::dir_0 && a != ItemDef::dir_180;
}

} // namespace

// ---- "itemset"

bool ItemSetRes::cache_usable()
{
    // A cached record already holds class, type and item numbers, which mean something only
    // against the item tables they were linked with. So the item tables must have come from their
    // cache too.
    return item_res.cache_loaded && item_res.loaded && is_bin_fresh();
}

void ItemSetRes::unload()
{
    RecordTable::unload();
    codes_.clear();
}

void ItemSetRes::parse_row(Filetxt& text, ItemSetRow& r)
{
    Codes& c = words_of(codes_, r.head.number);
    // Words left from an earlier parse under this record number must not reach link_row2.
    c = Codes{};
    next_token(text); // the head key, any name
    const int32_t head_number = read_int_plain(text);
    // Copying the bytes works whatever the alignment of the field in the record.
    std::memcpy(&r.head_number, &head_number, 4);
    expect(text, "ItemSetClass");
    c.class_code = next_token(text);
    expect(text, "ItemSetType");
    // The type code is read as a line, not as a token, with one byte kept for the closing zero.
    char type[33] = {};
    text.read_line(type, 32);
    c.type_code = type;
    expect(text, "Code");
    read_string(text, r.head.name, 32);
    expect(text, "Name");
    read_string(text, r.display_name, 32);
    expect(text, "Width");
    read_int(text, &r.width);
    expect(text, "Height");
    read_int(text, &r.height);

    // The keys below are optional and come in any order, so a record that lacks one must already
    // hold its 0.
    r.member_count = 0;
    r.style = 0;
    r.need_unlock = 0;
    r.extra_guest_room = 0;
    for (const char* t = next_token(text); !is(t, "END"); t = next_token(text)) {
        if (is(t, "ItemCount")) {
            const int32_t n = read_int_plain(text);
            // A record holds 16 members; more would run past it.
            if (n < 0 || n > ItemSetRow::max_members)
                report("%d is not in range between 0 and %d.", n, ItemSetRow::max_members);
            std::memcpy(&r.member_count, &n, 4);
            // The words stand in member order, and link_row2 pairs them with the record's members
            // by index.
            c.members.assign(static_cast<size_t>(n), std::string());
            for (int32_t i = 0; i < n; ++i) {
                ItemSetMember& m = r.members[i];
                expect(text, "ItemCode");
                c.members[static_cast<size_t>(i)] = next_token(text);
                expect(text, "ItemLocX1");
                read_int(text, &m.x);
                expect(text, "ItemLocY1");
                read_int(text, &m.y);
                expect(text, "ItemLocZ1");
                read_int(text, &m.z);
                expect(text, "ItemDir");
                // The text gives degrees and the record keeps radians: 90 becomes about 1.571.
                const float d = read_float_plain(text) * radians_per_degree;
                std::memcpy(&m.direction, &d, 4);
            }
        } else if (is(t, "Style")) {
            r.style = ItemRes::parse_style(next_token(text));
        } else if (is(t, "NeedUnlock")) {
            r.need_unlock = static_cast<uint8_t>(read_int_plain(text));
        } else if (is(t, "ExtraGuestRoomItem")) {
            r.extra_guest_room = static_cast<uint8_t>(read_int_plain(text));
        }
        // Any other token is skipped.
    }
    if (r.member_count == 0)
        report("No item element in item set: %s", r.head.name);
}

// Links class, then type, then members, and stops with a message at the first code it can't find.
// What comes after that point stays unlinked in the record.
void ItemSetRes::link_row2(ItemSetRow& r)
{
    const Codes& c = words_of(codes_, r.head.number);
    ItemClassRes* classes = item_res.item_class;
    const int32_t class_id =
        classes && !c.class_code.empty() ? classes->find(c.class_code.c_str()) : 0;
    std::memcpy(&r.class_id, &class_id, 4);
    if (!class_id) {
        error_handler.error_box("Cannot find item class_id, invalid class code: %s",
                                c.class_code.c_str());
        return;
    }
    ItemClassRow& cr = *classes->row(class_id);
    // The set's style and unlock marks go into the class summary before the type is looked up, so
    // they count for the class even when the type code is unknown.
    ItemRes::mark_class_summary(cr, r.style, r.need_unlock, r.extra_guest_room);

    ItemTypeRes* types = item_res.item_type;
    const int32_t type_id = types && !c.type_code.empty() ? types->find(c.type_code.c_str()) : 0;
    std::memcpy(&r.type_id, &type_id, 4);
    if (!type_id) {
        error_handler.error_box("Cannot find item type_id, invalid type code: %s",
                                c.type_code.c_str());
        return;
    }
    ItemRes::mark_type_summary(*types->row(type_id), &cr, r.style, r.need_unlock,
                               r.extra_guest_room);

    const int32_t n = r.members_held();
    for (int32_t i = 0; i < n; ++i) {
        // Because one branch is a literal, the expression makes a new string, and the const
        // reference keeps it alive for this pass. A member without a word reads as an empty code
        // and is reported as unknown.
        const std::string& code =
            static_cast<size_t>(i) < c.members.size() ? c.members[static_cast<size_t>(i)] : "";
        const int32_t def = code.empty() ? 0 : item_res.find(code.c_str());
        std::memcpy(&r.members[i].def, &def, 4);
        if (!def) {
            error_handler.error_box("Cannot find item id, invalid item code: %s", code.c_str());
            return;
        }
    }
}

bool ItemSetRes::io_row(File& file, ItemSetRow& r, bool writing)
{
    if (writing) {
        // The slot fields are cleared in a copy, so the file gets zeros there while the record in
        // memory keeps its values.
        ItemSetRow image = r;
        image.type_code_slot = image.class_code_slot = 0;
        for (ItemSetMember& m : image.members)
            m.code_slot = 0;
        return SaveBlock::write(file, &image, sizeof image) != 0;
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    // Slot fields never carry a value over from the file, whatever it holds.
    r.type_code_slot = r.class_code_slot = 0;
    for (ItemSetMember& m : r.members)
        m.code_slot = 0;
    // A count beyond the members a record holds is no cache of ours.
    return r.member_count >= 0 && r.member_count <= ItemSetRow::max_members;
}

ItemSetRow* ItemSetRes::add_user_row(Filetxt& text)
{
    return reinterpret_cast<ItemSetRow*>(append_parsed(text, 1, 1));
}

int32_t ItemSetRes::width_for_dir(int32_t s, float direction) const
{
    const ItemSetRow* r = row(s);
    if (!r)
        return 0;
    // The direction is first rounded to a byte angle. A set 4 wide and 2 high is 2 wide after a
    // quarter turn, and height_for_dir then gives 4.
    return is_turned(angle8_of(direction)) ? r->height : r->width;
}

int32_t ItemSetRes::height_for_dir(int32_t s, float direction) const
{
    const ItemSetRow* r = row(s);
    if (!r)
        return 0;
    return is_turned(angle8_of(direction)) ? r->width : r->height;
}

const char* ItemSetRes::type_name(int32_t s) const
{
    const ItemSetRow* r = row(s);
    const ItemTypeRow* t = r ? item_res.type_row(r->type_id) : nullptr;
    if (!t)
        return "";
    // This is the name of the set's type, not of the set; a type without a display name gives its
    // record name.
    return t->display_name[0] ? t->display_name : t->head.name;
}

int32_t ItemSetRes::next_set(int32_t s, int32_t firm_type, int32_t step, int32_t room_kind) const
{
    const ItemSetRow* from = row(s);
    // The walk follows the name index, so nothing is found until the indexes are ready.
    if (!from || !indexes_ready)
        return 0;
    return step_in_name_order(s, step, [&](int32_t n) {
        const ItemSetRow* c = row(n);
        if (!c || c->type_id != from->type_id || !firm_type_allows_style(firm_type, c->style))
            return false;
        if (c->need_unlock && !profile.has_item_set(n))
            return false;
        // A set marked for extra guest rooms is held back only for room kinds 1 and 16, and only
        // until the profile has it as an extra set.
        return !((room_kind == 1 || room_kind == 16) && c->extra_guest_room &&
                 !profile.has_extra_item_set(n));
    });
}

// ---- a placed set

void ItemSet::set_position(float x, float y, float z)
{
    position = D3DVECTOR{x, y, z};
    relocate(x, y, z);
}

void ItemSet::destroy()
{
    // The set's own state is taken down before the base class part.
    deinit();
    GameObject::destroy();
}

// Only the definition and the scale are set; the item numbers come through set_item.
void ItemSet::init(int32_t def)
{
    def_number = def;
    scale = 1.0f;
}

void ItemSet::set_item(int32_t i, int32_t n)
{
    // Members count from 0 here, and an index outside the array is ignored.
    if (i >= 0 && i < max_members)
        items[i] = n;
}

// The member's own direction picks its extents inside the unturned set, then rel turns that
// rectangle within the set's cells. Take a member at (1, 0), 2 cells by 1, in a set that covers x
// 10..11 and y 20..23 after a 90 degree turn. Its cells 1..2 by 0..0 become x 11..11 and y 21..22.
void ItemSet::member_cells(const ItemSetMember& m, const ItemDef& d, int32_t sx1, int32_t sy1,
                           int32_t sx2, int32_t sy2, uint8_t rel, int32_t& out_x1, int32_t& out_y1,
                           int32_t& out_x2, int32_t& out_y2)
{
    // In 64 bits: a damaged save's rectangle may lie anywhere in 32 bits,
    // and a cell past them is held at their end.
    const uint8_t own = angle8_of(m.direction);
    const int64_t lx1 = m.x;
    const int64_t ly1 = m.y;
    // The last cell is included, so 2 cells starting at 1 end at 2. The cast drops any fraction of
    // a cell.
    const int64_t lx2 = lx1 + static_cast<int32_t>(d.extent_x(own, 1.0f)) - 1;
    const int64_t ly2 = ly1 + static_cast<int32_t>(d.extent_y(own, 1.0f)) - 1;
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    switch (rel) {
    case ItemDef::dir_90:
        // Subtracting from the far edge reverses the order, so the member's last cell gives the
        // new first one and x1 stays at or below x2.
        x1 = sx2 - ly2, y1 = sy1 + lx1, x2 = sx2 - ly1, y2 = sy1 + lx2;
        break;
    case ItemDef::dir_180:
        x1 = sx2 - lx2, y1 = sy2 - ly2, x2 = sx2 - lx1, y2 = sy2 - ly1;
        break;
    case ItemDef::dir_270:
        x1 = sx1 + ly1, y1 = sy2 - lx2, x2 = sx1 + ly2, y2 = sy2 - lx1;
        break;
    default: // only quarter turns occur; anything else is placed unturned
        x1 = sx1 + lx1, y1 = sy1 + ly1, x2 = sx1 + lx2, y2 = sy1 + ly2;
        break;
    }
    auto cell = [](int64_t v) {
        // Clamping comes before the cast, since a value beyond 32 bits would otherwise change into
        // an unrelated cell.
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    out_x1 = cell(x1), out_y1 = cell(y1), out_x2 = cell(x2), out_y2 = cell(y2);
}

// The corners are cells of the floor's grid, both included. An unknown definition still moves the
// set itself, but no members.
void ItemSet::set_rect(int32_t rx1, int32_t ry1, int32_t rx2, int32_t ry2)
{
    x1 = rx1, y1 = ry1, x2 = rx2, y2 = ry2;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (const Floor* f = floor_list.get(floor)) {
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        f->grid_point_to_world(static_cast<float>(x1), static_cast<float>(y1), ax, ay);
        // The far corner is the outer edge of the last cell, one past its number. Averaging two
        // opposite corners in world space gives the right middle on a turned floor too.
        f->grid_point_to_world(static_cast<float>(x2 + 1), static_cast<float>(y2 + 1), bx, by);
        x = (ax + bx) / 2.0f;
        y = (ay + by) / 2.0f;
        z = f->position.z;
    } else {
        x = cells_middle(x1, x2);
        y = cells_middle(y1, y2);
    }
    set_position(x, y, z);
    const ItemSetRow* r = item_set_res.row(def_number);
    const int32_t n = r ? r->members_held() : 0;
    for (int32_t i = 0; i < n; ++i)
        place_member(i);
}

void ItemSet::place_member(int32_t i)
{
    const ItemSetRow* r = item_set_res.row(def_number);
    const ItemSetMember* m = r ? r->member(i) : nullptr;
    if (!m)
        return;
    Item* item = item_array.get(items[i]);
    // The size comes from the definition the table names for this member, not from the item
    // standing in its place.
    const ItemDef* d = item_res.row(m->def);
    if (!item || !d)
        return;
    const Floor* f = floor_list.get(floor);
    const uint8_t floor_angle = f ? angle8_of(f->direction) : 0;
    // The rectangle is in floor cells, so only the set's turn against the floor matters for them.
    // With the set at 180 and the floor at 90, rel is 90.
    const uint8_t rel = Angle8(angle8_of(angle1)).sub(Angle8(floor_angle)).value();
    int32_t cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    member_cells(*m, *d, x1, y1, x2, y2, rel, cx1, cy1, cx2, cy2);
    // The item needs a world direction, so the floor's angle is added back. In that case a member
    // at 90 within the set ends at 90 + 90 + 90 = 270.
    const Angle8 direction =
        Angle8(angle8_of(m->direction)).add(Angle8(rel)).add(Angle8(floor_angle));
    item->set_rect_fields(cx1, cy1, cx2, cy2);
    item->set_direction(direction.to_radians());

    float x = 0.0f;
    float y = 0.0f;
    // The member's z is a height above the floor; off any floor it is used as it stands.
    float z = static_cast<float>(m->z);
    if (f) {
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        f->grid_point_to_world(static_cast<float>(cx1), static_cast<float>(cy1), ax, ay);
        f->grid_point_to_world(static_cast<float>(cx2 + 1), static_cast<float>(cy2 + 1), bx, by);
        x = (ax + bx) / 2.0f;
        y = (ay + by) / 2.0f;
        z += f->position.z;
    } else {
        x = cells_middle(cx1, cx2);
        y = cells_middle(cy1, cy2);
    }
    World* w = item->world;
    // The item is out of its world for the first move and is then given back the world it had,
    // which may be none. An item with a loaded model is moved once more after that.
    item->set_world(nullptr);
    item->set_position(x, y, z);
    item->set_world(w);
    if (item->model_loaded)
        item->set_position(x, y, z);
}

void ItemSet::load_models()
{
    const ItemSetRow* r = item_set_res.row(def_number);
    const int32_t n = r ? r->members_held() : 0;
    // A member whose number finds no item is passed over, so a partly filled set still loads the
    // rest.
    for (int32_t i = 0; i < n; ++i)
        if (Item* item = item_array.get(items[i]))
            item->load_model();
}

// Only the floor numbers change here. Cells and positions follow at the next set_rect, which reads
// the set's floor.
void ItemSet::set_floor_all(int32_t floor_number)
{
    floor = floor_number;
    for (int32_t n : items)
        if (Item* item = item_array.get(n))
            item->floor = floor_number;
}

void ItemSet::set_area_all(int32_t area)
{
    room_area = area;
    for (int32_t n : items)
        if (Item* item = item_array.get(n))
            item->room_area = area;
}

// Unlike floor and area, the room goes only to the items; the set's own fields stay as they are.
void ItemSet::set_room_all(int32_t room)
{
    for (int32_t n : items)
        if (Item* item = item_array.get(n))
            item->room = room;
}

namespace {

// Little-endian fields of the saved block, in order.
class BlockCursor
{
public:
    explicit BlockCursor(uint8_t* at) : at_(at) {}
    template <class T> void put(const T& v)
    {
        std::memcpy(at_, &v, sizeof v);
        // The cursor moves on by the size of each field and checks no end, so the fields together
        // must fit in the block it was given.
        at_ += sizeof v;
    }
    template <class T> void get(T& v)
    {
        std::memcpy(&v, at_, sizeof v);
        at_ += sizeof v;
    }

private:
    uint8_t* at_;
};

} // namespace

int ItemSet::save(File& file) const
{
    // The block starts as zeros, so any bytes the fields don't fill are saved as 0.
    uint8_t block[block_size] = {};
    BlockCursor c(block);
    c.put(kind);
    c.put(position.x), c.put(position.y), c.put(position.z);
    c.put(angle1), c.put(angle2), c.put(angle3), c.put(scale);
    c.put(number), c.put(layout), c.put(room_area), c.put(floor), c.put(layout_source);
    // save and load must name the same fields in the same order, as nothing in the block marks
    // where one starts. The items are saved as numbers, so they point at the right items only if
    // the item list comes back with the same numbering.
    c.put(def_number), c.put(x1), c.put(y1), c.put(x2), c.put(y2), c.put(items);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemSet::load(File& file)
{
    uint8_t block[block_size] = {};
    // A failed read leaves the set untouched, as the fields are filled only from a complete block.
    if (!file.read(block, block_size))
        return 0;
    BlockCursor c(block);
    c.get(kind);
    c.get(position.x), c.get(position.y), c.get(position.z);
    c.get(angle1), c.get(angle2), c.get(angle3), c.get(scale);
    c.get(number), c.get(layout), c.get(room_area), c.get(floor), c.get(layout_source);
    c.get(def_number), c.get(x1), c.get(y1), c.get(x2), c.get(y2), c.get(items);
    // The fields are taken as read; neither the set nor its members are placed again here.
    return 1;
}

// ---- the set list

namespace {

PtrArray::Kind set_kind()
{
    return PtrArray::Kind{
        []() -> void* { return new ItemSet(); },
        [](void* object) {
            auto* set = static_cast<ItemSet*>(object);
            // destroy() runs the set's own teardown and has to come before the memory is given
            // back.
            set->destroy();
            delete set;
        },
        [](void* object, int32_t number) { static_cast<ItemSet*>(object)->number = number; }};
}

} // namespace

ItemSetArray::ItemSetArray() : sets_(grow_step, 0, set_kind()) {}

ItemSetArray::~ItemSetArray()
{
    clear();
}

int32_t ItemSetArray::add_set(int32_t def)
{
    // The set is made first and then looked up by number; if none was made, init is skipped and
    // the number is returned as it came.
    const int32_t n = add_set_plain();
    if (ItemSet* set = get(n))
        set->init(def);
    return n;
}

int32_t ItemSetArray::add_set_plain()
{
    // The new set gets its number but no definition, since init is not run.
    return sets_.add_new();
}

void ItemSetArray::remove_set(int32_t n)
{
    // A number that holds no set is ignored.
    if (get(n))
        sets_.remove(n);
}

void ItemSetArray::clear()
{
    sets_.free();
}
