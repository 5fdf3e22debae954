/*
 * Decides which records the item browser may offer at a place and feeds them to its lists. The
 * collect functions filter the tables by place, firm style and profile, write record numbers into
 * the caller's array and stop at max_values. Each manager's fill takes a fresh place from the
 * browser, hides itself when there is nothing to ask for, and otherwise collects, resets and shows
 * the values; a current choice missing from them is cleared in the browser. Clicks and hovers go
 * the other way, turning a line index into a record number for the browser. The scratch marks are
 * static and shared between fills, so two collections must not run at the same time.
 */
#include "menu/i_itemlistex_lists.h"

#include "firms/FirmType.h"
#include "flow/Profile.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "menu/i_itemlistex.h"
#include "tables/FirmDefTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace item_browser {

namespace {

// Class list flags (the class's summary A) and type flags (its summary).
constexpr uint8_t class_offered = 0x02;
// The three entries match firm_style_bits by position, and the bits differ between classes and
// types: firm bit 0x2 meets class bit 0x08 but type bit 0x04. Passing the wrong array to
// styles_meet would still compile.
constexpr uint8_t class_style[3] = {0x04, 0x08, 0x10};
constexpr uint8_t class_needs_usable = 0x20;
// Cancels class_needs_usable; without that flag it has no effect.
constexpr uint8_t class_usable_exempt = 0x40;
// Counts only at a guest-room place; elsewhere wants_of ignores it.
constexpr uint8_t class_guest_extra = 0x80;
constexpr uint8_t type_enabled = 0x01;
constexpr uint8_t type_style[3] = {0x02, 0x04, 0x08};
constexpr uint8_t type_needs_unlocked = 0x10;
constexpr uint8_t type_unlock_exempt = 0x20;
constexpr uint8_t type_guest_extra = 0x40;
constexpr uint32_t firm_style_bits[3] = {0x1, 0x2, 0x4};

// Record numbers of a table in the order of its name index; record order
// when the table has none. Numbers the index holds past the table are
// skipped.
template <class F> void in_name_order(const ObjectRes& t, F f)
{
    // The index is a permutation read from position 0, while record numbers start at 1, hence
    // names[p - 1] below.
    const uint16_t* names = t.index_count >= 1 ? t.indexes[0].numbers : nullptr;
    for (int32_t p = 1; p <= t.count; ++p) {
        const int32_t n = names ? int32_t(names[p - 1]) : p;
        // The callback answers false to stop the walk; the collectors do so once their array is
        // full.
        if (n >= 1 && n <= t.count && !f(n))
            return;
    }
}

int32_t class_count()
{
    return item_res.item_class ? item_res.item_class->count : 0;
}

int32_t type_count()
{
    return item_res.item_type ? item_res.item_type->count : 0;
}

// One shared style is enough. A firm type without style bits, or a missing one (flags 0), meets
// nothing, so no class but the light class and no type is offered to it.
bool styles_meet(uint32_t firm_flags, uint8_t flags, const uint8_t (&bits)[3])
{
    for (int i = 0; i < 3; ++i)
        if ((firm_flags & firm_style_bits[i]) && (flags & bits[i]))
            return true;
    return false;
}

// Scratch marks by record number, one array a slot, kept between fills: a
// fill allocates nothing once the tables' sizes were seen.
std::vector<uint8_t>& marks(int32_t n, int slot = 0)
{
    // Each call wipes its slot, so a reference from an earlier call with the same slot sees the
    // new contents. collect_classes needs two arrays at once and therefore takes slots 0 and 1.
    static std::vector<uint8_t> m[2];
    // One element more than the record count lets record numbers index directly; element 0 stays
    // unused.
    m[slot].assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
    return m[slot];
}

// Takes numbers straight from a record: 0, negative ones and those past the table read as unmarked
// instead of out of bounds.
uint8_t mark_of(const std::vector<uint8_t>& m, int32_t n)
{
    return n >= 1 && static_cast<size_t>(n) < m.size() ? m[static_cast<size_t>(n)] : 0;
}

struct Costed
{
    int64_t cost;
    const char* code;
    int32_t value;
};

// The order for the sort: cost decides, and the code only breaks ties. A null code compares as an
// empty string, so it comes before other codes of the same cost.
bool cheaper(const Costed& a, const Costed& b)
{
    if (a.cost != b.cost)
        return a.cost < b.cost;
    return Misc::compare_nocase(a.code ? a.code : "", b.code ? b.code : "") < 0;
}

// Sorts the values by cost, then code; the costs and codes read once.
template <class Cost, class Code> void sort_values(int32_t* v, int32_t n, Cost cost, Code code)
{
    // Fixed room on the stack; the clamp below keeps it from overrunning, and values past
    // max_values would stay unsorted at the end.
    Costed c[max_values];
    n = std::min(n, max_values);
    for (int32_t i = 0; i < n; ++i)
        c[i] = {cost(v[i]), code(v[i]), v[i]};
    // Stable, so entries equal in cost and code keep the order in which they were collected, which
    // is the name index's order.
    std::stable_sort(c, c + n, cheaper);
    for (int32_t i = 0; i < n; ++i)
        v[i] = c[i].value;
}

// A number without a definition costs 0 rather than failing, so set_cost can add up members
// unchecked.
int64_t item_cost(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    return d ? d->cost : 0;
}

} // namespace

uint32_t firm_style_flags(int32_t firm_type)
{
    const FirmTypeRow* r = firm_res.firm_type ? firm_res.firm_type->row(firm_type) : nullptr;
    return r ? r->style_flags : 0;
}

bool guest_room_place(int32_t code)
{
    return code == 1 || code == 16;
}

// All three tests must hold: the type exists, a kind bit is shared and the place code is accepted.
// With number 3, a room layout (context 2) gives 3 & 2 = 2 and passes; with number 4 it gives 0
// and the type is refused.
bool type_allowed_here(int32_t type, const Place& p)
{
    const ItemTypeRow* t = item_res.type_row(type);
    return t && (t->number & p.context) != 0 && item_type_allows_room(*t, p.code);
}

// Only the place's code and kind go into the answer; the firm's style and the unlock lists play no
// part.
int32_t single_type(int32_t item_class, const Place& p)
{
    return item_class_for_floor(item_class, p.code, p.context);
}

// The profile is asked only when the definition needs unlocking. A number without a record counts
// as locked, so callers need no separate check.
bool item_unlocked(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    return d && (!d->need_unlock || profile.has_item(def));
}

// Independent of item_unlocked: an item can pass one and fail the other, so a guest room has to
// ask both.
bool item_extra_unlocked(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    return d && (!d->extra_guest_room || profile.has_extra_item(def));
}

bool set_unlocked(int32_t set)
{
    const ItemSetRow* s = item_set_res.row(set);
    return s && (!s->need_unlock || profile.has_item_set(set));
}

bool set_extra_unlocked(int32_t set)
{
    const ItemSetRow* s = item_set_res.row(set);
    return s && (!s->extra_guest_room || profile.has_extra_item_set(set));
}

// Members count once per entry, so a definition held twice is paid twice. An unknown set, or a
// member without a definition, adds 0; the 64-bit sum leaves room for many costs.
int64_t set_cost(int32_t set)
{
    const ItemSetRow* s = item_set_res.row(set);
    int64_t sum = 0;
    for (int32_t i = 0; s && i < s->members_held(); ++i)
        sum += item_cost(s->members[i].def);
    return sum;
}

namespace {

// The marks of a class or type over its members: found an unlocked
// (usable) member (1), an extra-unlocked one (2); wants an unlocked
// member (8), an extra-unlocked one (16).
constexpr uint8_t found_unlocked = 1, found_extra = 2, wants_unlocked = 8, wants_extra = 16;

// What a row's flags want of its members: an unlocked one unless exempt,
// an extra-unlocked one at a guest room.
uint8_t wants_of(uint8_t flags, uint8_t needs, uint8_t exempt, uint8_t extra, bool guest)
{
    // With class flags 0x20 and 0x80 at a guest room this gives 8 + 16 = 24; adding the exempt
    // flag 0x40 leaves 16, and away from a guest room 0.
    uint8_t m = 0;
    if ((flags & needs) && !(flags & exempt))
        m |= wants_unlocked;
    if (guest && (flags & extra))
        m |= wants_extra;
    return m;
}

// The members a mark wants and has not found yet (none: its wants are met).
uint8_t pending(uint8_t m)
{
    // Shifting by 3 lays each want (8, 16) over its found bit (1, 2). For m = 25 (both wanted,
    // unlocked found) it is 3 & ~25 & 3 = 2: only the extra one is missing. New mark bits must
    // keep this spacing; the value 4 used by collect_classes shifts out and does not disturb it.
    return static_cast<uint8_t>((m >> 3) & ~m & 3);
}

// The member's answers to what the mark still waits for, each asked only
// then.
template <class Unlocked, class Extra> void answer(uint8_t& m, Unlocked unlocked, Extra extra)
{
    // Taken once before either question, so one member can meet both wants. Two different members
    // may also meet one each; the mark does not ask for a single member with both.
    const uint8_t w = pending(m);
    if ((w & found_unlocked) && unlocked())
        m |= found_unlocked;
    if ((w & found_extra) && extra())
        m |= found_extra;
}

// Every definition, then every set, with its class and type and the
// questions a fill may ask of it: its style allowed at the firm type,
// unlocked, extra-unlocked.
template <class Visit> void each_member(int32_t firm_type, Visit visit)
{
    // The questions are passed as lambdas so that the visitor pays only for those it calls. They
    // capture n by reference and must be called during the visit, not stored.
    for (int32_t n = 1; n <= item_res.count; ++n)
        if (const ItemDef* d = item_res.row(n))
            visit(
                d->class_id, d->type_id, [&] { return firm_allows_item_style(firm_type, n); },
                [&] { return item_unlocked(n); }, [&] { return item_extra_unlocked(n); });
    for (int32_t n = 1; n <= item_set_res.count; ++n)
        if (const ItemSetRow* st = item_set_res.row(n))
            visit(
                st->class_id, st->type_id, [&] { return firm_allows_item_set_style(firm_type, n); },
                [&] { return set_unlocked(n); }, [&] { return set_extra_unlocked(n); });
}

} // namespace

int32_t collect_classes(const Place& p, int32_t* out)
{
    // Without a place or an owning firm's record nothing is offered, not even the light class.
    if (p.code == 0 || !firm_res.firm_type || !firm_res.firm_type->row(p.firm_type) ||
        !item_res.item_class)
        return 0;
    const uint32_t firm_flags = firm_style_flags(p.firm_type);
    const bool guest = guest_room_place(p.code);
    const int32_t classes = class_count(), types = type_count();
    // By class: the member marks, and an enabled type allowed here (4). By
    // type: allowed at the place code (1).
    constexpr uint8_t has_type = 4;
    std::vector<uint8_t>& mark = marks(classes);
    std::vector<uint8_t>& here = marks(types, 1);
    // Stays false when no class wants anything of its members, which saves the whole pass over
    // definitions and sets.
    bool any_wanted = false;
    for (int32_t c = 1; c <= classes; ++c)
        if (const ItemClassRow* r = item_res.class_row(c)) {
            uint8_t& m = mark[static_cast<size_t>(c)];
            m |= wants_of(r->summary_a, class_needs_usable, class_usable_exempt, class_guest_extra,
                          guest);
            any_wanted = any_wanted || m != 0;
        }
    for (int32_t t = 1; t <= types; ++t)
        if (const ItemTypeRow* r = item_res.type_row(t)) {
            // The member pass below asks only for the place code, while has_type also needs the
            // type enabled, a shared kind bit and a class number within the table, since that
            // number indexes the marks.
            const bool code_ok = item_type_allows_room(*r, p.code);
            here[static_cast<size_t>(t)] = code_ok ? 1 : 0;
            if (code_ok && (r->summary & type_enabled) && r->class_id >= 1 &&
                r->class_id <= classes && (r->number & p.context) != 0)
                mark[static_cast<size_t>(r->class_id)] |= has_type;
        }
    // One pass over the definitions and one over the sets for the classes
    // that want a member, asking the style and the profile only while a
    // class still waits for its answer.
    if (any_wanted)
        each_member(p.firm_type,
                    [&](int32_t c, int32_t type, auto style_allowed, auto unlocked, auto extra) {
                        // The class number comes from a definition or set and is used as an index,
                        // so numbers outside the table are dropped.
                        if (c < 1 || c > classes)
                            return;
                        uint8_t& m = mark[static_cast<size_t>(c)];
                        // Cheapest test first: a class with no open want ends here, then the
                        // type's place code is looked up, and the style is asked last.
                        if (!pending(m) || !mark_of(here, type) || !style_allowed())
                            return;
                        answer(m, unlocked, extra);
                    });

    int32_t taken = 0;
    in_name_order(*item_res.item_class, [&](int32_t c) {
        const ItemClassRow* r = item_res.class_row(c);
        // The light class skips the flags, styles and member marks; it needs only a number within
        // the table.
        bool take = c == class_light;
        if (!take && r) {
            const uint8_t m = mark[static_cast<size_t>(c)];
            // Four conditions together: offered, a shared style, at least one fitting type and no
            // open want. A class with no wants has nothing pending and passes the last one.
            take = (r->summary_a & class_offered) &&
                   styles_meet(firm_flags, r->summary_a, class_style) && (m & has_type) != 0 &&
                   !pending(m);
        }
        if (take)
            out[taken++] = c;
        // Tested after each store, so the array is full but never overrun when the walk stops.
        return taken < max_values;
    });
    return taken;
}

int32_t collect_types(const Place& p, int32_t item_class, int32_t* out)
{
    // Also covers a missing type table, which the dereference further down relies on.
    if (item_class == 0 || !item_res.item_type)
        return 0;
    const uint32_t firm_flags = firm_style_flags(p.firm_type);
    const bool guest = guest_room_place(p.code);
    // By type of the chosen class: the member marks. Only a type that
    // wants a member sends the fill through the definitions and the sets.
    const int32_t types = type_count();
    // Types of other classes keep mark 0. They have nothing pending, so their members cause no
    // questions in the pass below, and the class test later rejects them.
    std::vector<uint8_t>& mark = marks(types);
    bool any_wanted = false;
    for (int32_t t = 1; t <= types; ++t)
        if (const ItemTypeRow* r = item_res.type_row(t); r && r->class_id == item_class) {
            uint8_t& m = mark[static_cast<size_t>(t)];
            m |= wants_of(r->summary, type_needs_unlocked, type_unlock_exempt, type_guest_extra,
                          guest);
            any_wanted = any_wanted || m != 0;
        }
    if (any_wanted)
        each_member(p.firm_type, [&](int32_t, int32_t t, auto, auto unlocked, auto extra) {
            if (t >= 1 && t <= types)
                answer(mark[static_cast<size_t>(t)], unlocked, extra);
        });

    int32_t taken = 0;
    in_name_order(*item_res.item_type, [&](int32_t t) {
        const ItemTypeRow* r = item_res.type_row(t);
        // Answers true to go on with the next record; false would end the whole walk.
        if (!r)
            return true;
        const uint8_t f = r->summary, m = mark[static_cast<size_t>(t)];
        const bool take = (f & type_enabled) && styles_meet(firm_flags, f, type_style) &&
                          r->class_id == item_class && type_allowed_here(t, p) && !pending(m);
        if (take)
            out[taken++] = t;
        return taken < max_values;
    });
    return taken;
}

void collect_items(const Place& p, int32_t type, int32_t* items, int32_t& item_count, int32_t* sets,
                   int32_t& set_count)
{
    // Cleared before the early return, so the caller gets two empty lists instead of old counts.
    item_count = set_count = 0;
    if (type == 0 || !firm_res.firm_type || !firm_res.firm_type->row(p.firm_type))
        return;
    const bool guest = guest_room_place(p.code);
    in_name_order(item_res, [&](int32_t n) {
        const ItemDef* d = item_res.row(n);
        // The first unlock list counts everywhere, the second only at a guest room. The sets below
        // follow the same rule.
        if (d && d->type_id == type && firm_allows_item_style(p.firm_type, n) && item_unlocked(n) &&
            (!guest || item_extra_unlocked(n)))
            items[item_count++] = n;
        return item_count < max_values;
    });
    in_name_order(item_set_res, [&](int32_t n) {
        const ItemSetRow* s = item_set_res.row(n);
        if (s && s->type_id == type && firm_allows_item_set_style(p.firm_type, n) &&
            set_unlocked(n) && (!guest || set_extra_unlocked(n)))
            sets[set_count++] = n;
        return set_count < max_values;
    });
    // Sorted after collecting, so a type with more than max_values matches keeps the first ones by
    // name, not the cheapest.
    sort_values(items, item_count, item_cost, [](int32_t n) { return item_res.record_name(n); });
    sort_values(sets, set_count, set_cost, [](int32_t n) { return item_set_res.record_name(n); });
}

int32_t collect_light_sets(const Place& p, int32_t dummy, int32_t* out)
{
    if (!firm_res.firm_type || !firm_res.firm_type->row(p.firm_type))
        return 0;
    int32_t taken = 0;
    // Slot 0 is used up in either case, so a successful result is never less than 1, even when no
    // light is found.
    out[taken++] = item_res.row(dummy) ? dummy : 0;
    in_name_order(item_res, [&](int32_t n) {
        const ItemDef* d = item_res.row(n);
        // The dummy is already in, so it is left out here to avoid a duplicate. Unlike in
        // collect_items, the extra unlock is asked at every place, not just guest rooms.
        if (n != dummy && d && d->type_id == type_light_set &&
            firm_allows_item_style(p.firm_type, n) && item_unlocked(n) && item_extra_unlocked(n))
            out[taken++] = n;
        return taken < max_values;
    });
    // Without a dummy its empty place stays first and is never read.
    const int32_t first = out[0] ? 0 : 1;
    // With no dummy and the lights 40 (cost 300) and 41 (cost 100), out goes from {0, 40, 41} to
    // {0, 41, 40} and the count is 3. An existing dummy is sorted along and leaves the front if a
    // light is cheaper.
    sort_values(out + first, taken - first, item_cost,
                [](int32_t n) { return item_res.record_name(n); });
    return taken;
}

void stem_of(const char* code, char* out, int32_t size)
{
    if (size <= 0)
        return;
    // Leaves room for the terminator and caps the stem even in a larger buffer. "Sofa.02" gives
    // "Sofa"; a null code or one that starts with '.' gives an empty string.
    const int32_t limit = std::min(size - 1, max_stem);
    int32_t i = 0;
    for (; code && code[i] && code[i] != '.' && i < limit; ++i)
        out[i] = code[i];
    out[i] = '\0';
}

const char* style_suffix(int32_t firm_type)
{
    return FirmTypeRes::style_suffix(firm_style_flags(firm_type));
}

// Cuts text that is too long and always terminates it; null becomes empty, and a size of 0 or less
// leaves the buffer untouched.
void put_text(char* out, int32_t size, const char* text)
{
    if (size > 0)
        std::snprintf(out, static_cast<size_t>(size), "%s", text ? text : "");
}

const char* type_display(int32_t type)
{
    const ItemTypeRow* t = item_res.type_row(type);
    if (!t)
        return "";
    return t->display_name[0] ? t->display_name : t->head.name;
}

} // namespace item_browser

namespace {

using namespace item_browser;

// A type named "Sofa.02" with suffix "_Mod" gives "ItemType_Sofa_Mod". Types that differ only
// after the dot share a picture, and an unknown type leaves the stem empty.
void type_key(int32_t type, const char* suffix, char* out, int32_t size)
{
    char stem[max_stem + 1];
    const ItemTypeRow* t = item_res.type_row(type);
    stem_of(t ? t->head.name : "", stem, sizeof stem);
    std::snprintf(out, static_cast<size_t>(std::max(size, 0)), "ItemType_%s%s", stem, suffix);
}

// Class 15 at place code 30 without a single type: type 57's pictures.
constexpr int32_t exception_class = 15;
constexpr int32_t exception_place = 30;
constexpr int32_t exception_type = 57;

// A class with a single type here takes that type's picture, matching the name entry_name shows
// for it. Otherwise its own code name is used, whole and not cut at a dot as type names are.
void class_key(ItemListEx& b, int32_t value, bool suffixed, char* out, int32_t size)
{
    if (size <= 0)
        return;
    const int32_t single = b.single_type_of(value);
    // Tested only when there is no single type. It ignores the style suffix, so the picture and
    // the fallback key are the same here.
    if (!single && value == exception_class && b.place_code == exception_place) {
        type_key(exception_type, "", out, size);
        return;
    }
    const char* suffix = suffixed ? style_suffix(b.firm_type()) : "";
    if (single) {
        type_key(single, suffix, out, size);
        return;
    }
    const ItemClassRow* c = item_res.class_row(value);
    std::snprintf(out, static_cast<size_t>(size), "ItemClass_%s%s", c ? c->head.name : "", suffix);
}

} // namespace

// The cast is unchecked: host must already point to an ItemListEx when a manager is filled,
// clicked or asked for a name.
ItemListEx& ItemListExBrowserLists::browser() const
{
    return *static_cast<ItemListEx*>(host);
}

// ---- classes

void ItemListExClassLineLists::fill()
{
    ItemListEx& b = browser();
    const Place p = b.place();
    if (p.code == 0 || !firm_res.firm_type || !firm_res.firm_type->row(p.firm_type)) {
        hide();
        return;
    }
    show();
    int32_t values[max_values];
    const int32_t n = collect_classes(p, values);
    reset();
    // False means the chosen class is not among the values, for instance after a move to another
    // place; the browser then drops the choice.
    if (!show_values(values, n, b.chosen_class))
        b.choose_class(0);
}

void ItemListExClassLineLists::on_click(int32_t index)
{
    // Read before the choice changes, so the call below does not depend on the list still holding
    // that line.
    const int32_t v = entry(index);
    select(index);
    browser().choose_class(v);
}

void ItemListExClassLineLists::entry_name(int32_t value, char* out, int32_t size)
{
    if (const int32_t single = browser().single_type_of(value)) {
        put_text(out, size, type_display(single));
        return;
    }
    const ItemClassRow* c = item_res.class_row(value);
    put_text(out, size, c ? c->display_name : "");
}

void ItemListExClassLineLists::picture_key(int32_t value, char* out, int32_t size)
{
    class_key(browser(), value, true, out, size);
}

void ItemListExClassLineLists::fallback_key(int32_t value, char* out, int32_t size)
{
    class_key(browser(), value, false, out, size);
}

// ---- types

void ItemListExTypeLineLists::fill()
{
    ItemListEx& b = browser();
    if (b.chosen_class == 0) {
        hide();
        return;
    }
    show();
    int32_t values[max_values];
    const int32_t n = collect_types(b.place(), b.chosen_class, values);
    reset();
    if (!show_values(values, n, b.chosen_type))
        b.choose_type(0);
}

void ItemListExTypeLineLists::on_click(int32_t index)
{
    const int32_t v = entry(index);
    select(index);
    browser().choose_type(v);
}

void ItemListExTypeLineLists::entry_name(int32_t value, char* out, int32_t size)
{
    put_text(out, size, type_display(value));
}

void ItemListExTypeLineLists::picture_key(int32_t value, char* out, int32_t size)
{
    // Built with the firm's style suffix; fallback_key gives the same key without it.
    type_key(value, style_suffix(browser().firm_type()), out, size);
}

void ItemListExTypeLineLists::fallback_key(int32_t value, char* out, int32_t size)
{
    type_key(value, "", out, size);
}

// ---- items and item sets

void ItemListExItemLineLists::fill()
{
    ItemListEx& b = browser();
    const int32_t type = type_to_list();
    const Place p = b.place();
    if (type == 0 || !firm_res.firm_type || !firm_res.firm_type->row(p.firm_type)) {
        hide();
        return;
    }
    show();
    int32_t items[max_values], sets[max_values];
    int32_t ni = 0, ns = 0;
    collect_items(p, type, items, ni, sets, ns);
    reset();
    // A single set is enough to switch the list: with 12 items and 1 set only the set is shown.
    // Item and set numbers come from different tables, so the mode has to be set before anything
    // reads a value of this list.
    mode = ns > 0 ? mode_sets : mode_items;
    const bool matched = mode == mode_sets ? show_values(sets, ns, chosen_set())
                                           : show_values(items, ni, chosen_item());
    if (!matched) {
        // Both are cleared, since the remaining choice may be of the kind not shown now.
        set_chosen_item(0);
        set_chosen_set(0);
    }
}

void ItemListExItemLineLists::on_click(int32_t index)
{
    const int32_t v = entry(index);
    select(index);
    if (mode == mode_sets)
        click_set(v);
    else
        click_item(v);
}

void ItemListExItemLineLists::on_leave()
{
    if (mode == mode_sets)
        left_sets();
    else
        left_items();
}

void ItemListExItemLineLists::on_hover(int32_t index)
{
    const int32_t v = entry(index);
    if (mode == mode_sets)
        hover_set(v);
    else
        hover_item(v);
}

void ItemListExItemLineLists::entry_name(int32_t value, char* out, int32_t size)
{
    if (mode == mode_sets) {
        put_text(out, size, item_set_res.type_name(value));
        return;
    }
    const ItemDef* d = item_res.row(value);
    put_text(out, size, d ? d->display_name() : "");
}

void ItemListExItemLineLists::picture_key(int32_t value, char* out, int32_t size)
{
    const char* code =
        mode == mode_sets ? item_set_res.record_name(value) : item_res.record_name(value);
    if (size > 0)
        std::snprintf(out, static_cast<size_t>(size), "%s%s",
                      mode == mode_sets ? "ItemSet_" : "Item_", code ? code : "");
}

void ItemListExItemLineLists::fallback_key(int32_t value, char* out, int32_t size)
{
    // Item and set keys carry no style suffix, so there is no plainer key to fall back to.
    picture_key(value, out, size);
}

template <int32_t List> int32_t ItemListExItemLineListsOf<List>::type_to_list() const
{
    ItemListEx& b = this->browser();
    // Any List other than 1 takes the second branch. List two lists something only while the
    // chosen class has exactly one type here; otherwise the type is 0 and fill hides it.
    return List == 1 ? b.chosen_type : b.single_type_of(b.chosen_class);
}

template <int32_t List> void ItemListExItemLineListsOf<List>::set_chosen_item(int32_t v)
{
    this->browser().set_list_item(List, v);
}

template <int32_t List> int32_t ItemListExItemLineListsOf<List>::chosen_item() const
{
    return this->browser().list_choice(List).item;
}

template <int32_t List> void ItemListExItemLineListsOf<List>::set_chosen_set(int32_t v)
{
    this->browser().set_list_set(List, v);
}

template <int32_t List> int32_t ItemListExItemLineListsOf<List>::chosen_set() const
{
    return this->browser().list_choice(List).set;
}

template <int32_t List> void ItemListExItemLineListsOf<List>::click_item(int32_t v)
{
    this->browser().set_list_item(List, v);
    // Exactly one of the two arguments is not 0, which tells item from set; click_set passes them
    // the other way round.
    this->browser().start_placing(v, 0);
}

template <int32_t List> void ItemListExItemLineListsOf<List>::click_set(int32_t v)
{
    this->browser().set_list_set(List, v);
    this->browser().start_placing(0, v);
}

template <int32_t List> void ItemListExItemLineListsOf<List>::left_items()
{
    this->browser().set_list_hover_item(List, 0);
}

template <int32_t List> void ItemListExItemLineListsOf<List>::left_sets()
{
    this->browser().set_list_hover_set(List, 0);
}

template <int32_t List> void ItemListExItemLineListsOf<List>::hover_item(int32_t v)
{
    this->browser().set_list_hover_item(List, v);
}

template <int32_t List> void ItemListExItemLineListsOf<List>::hover_set(int32_t v)
{
    this->browser().set_list_hover_set(List, v);
}

// The member bodies are in this source file, so both lists must be instantiated here for other
// sources to link against them. A further list number needs its own line.
template class ItemListExItemLineListsOf<1>;
template class ItemListExItemLineListsOf<2>;

// ---- light sets

void ItemListExLightSetLineLists::fill()
{
    ItemListEx& b = browser();
    const Place p = b.place();
    // Asks only for the firm's record; unlike the class list, it does not test the place code
    // itself.
    if (!firm_res.firm_type || !firm_res.firm_type->row(p.firm_type)) {
        hide();
        return;
    }
    show();
    int32_t values[max_values];
    const int32_t n = collect_light_sets(p, b.light_set_dummy(), values);
    reset();
    if (!show_values(values, n, b.light_set))
        b.set_light_set(0);
}

void ItemListExLightSetLineLists::on_click(int32_t index)
{
    const int32_t v = entry(index);
    select(index);
    browser().set_light_set(v);
    // A click applies the light at once, whereas items and sets go through start_placing.
    browser().apply_light_set(v);
}

void ItemListExLightSetLineLists::on_leave()
{
    browser().set_hover_light_set(0);
}

void ItemListExLightSetLineLists::on_hover(int32_t index)
{
    browser().set_hover_light_set(entry(index));
}

void ItemListExLightSetLineLists::entry_name(int32_t value, char* out, int32_t size)
{
    const ItemDef* d = item_res.row(value);
    put_text(out, size, d ? d->display_name() : "");
}

void ItemListExLightSetLineLists::picture_key(int32_t value, char* out, int32_t size)
{
    const char* code = item_res.record_name(value);
    if (size > 0)
        std::snprintf(out, static_cast<size_t>(size), "Item_%s", code ? code : "");
}

void ItemListExLightSetLineLists::fallback_key(int32_t value, char* out, int32_t size)
{
    picture_key(value, out, size);
}
