/*
 * Fills the panel that lists items and sets an account still has to unlock or already holds, and
 * unlocks the entry clicked. A mode from 1 to 4 picks the flag and the profile list to test, and 0
 * lists nothing. Choices run downwards: a class opens a type list and the type opens list one,
 * while a class with a single listed type opens list two directly. Each change refreshes only what
 * lies below it, and a fill drops a choice it can no longer show. An unlock ends in a full reset,
 * which rebuilds the lists from the profile.
 */
#include "menu/i_unlockitemlist.h"

#include "build/FloorEdit.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "flow/Profile.h"
#include "ilib/Dynarr.h"
#include "ilib/Misc.h"
#include "items/ItemTables.h"
#include "menu/i_itemlistex_lists.h"
#include "world/ViewInput.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace unlock_lists {

namespace {

constexpr int32_t key_escape = 27;

// Modes 1 and 2 test need_unlock against profile.unlocks; 3 and 4 test extra_guest_room against
// profile.extra_unlocks. Mode 0 also answers false here, so valid_mode has to be tested
// separately.
bool first_list(int32_t mode)
{
    return mode == 1 || mode == 2;
}

// Mode 0 means the panel lists nothing; the collectors return empty results for it, and fill hides
// on it.
bool valid_mode(int32_t mode)
{
    return mode >= 1 && mode <= 4;
}

// Modes 1 and 3 list what the profile does not hold yet.
bool wants_held(int32_t mode)
{
    return mode == 2 || mode == 4;
}

// The bit a class row must carry for the mode. It is the same for held and not yet held entries,
// so callers also need content_marks to learn whether anything is left to list.
uint8_t class_flag(int32_t mode)
{
    return first_list(mode) ? ItemClassRow::a_needs_unlock : ItemClassRow::a_extra_guest_room;
}

uint8_t type_flag(int32_t mode)
{
    return first_list(mode) ? ItemTypeRow::needs_unlock : ItemTypeRow::extra_guest_room;
}

// The codes of the mode's profile list, folded to lower case and hashed
// once a fill, instead of a scan of the list for every entry.
class Held
{
public:
    explicit Held(int32_t mode)
    {
        // One profile list mixes items and sets, told apart by kind. They go into separate tables
        // so that an item and a set with the same code are not confused.
        const Dynarr& list = first_list(mode) ? profile.unlocks : profile.extra_unlocks;
        // Room is made for the whole list in items_ alone; sets_ starts without slots and grows
        // through rebuild.
        items_.reserve(list.count());
        for (int32_t i = 1; i <= list.count(); ++i) {
            const auto* e = static_cast<const UnlockEntry*>(list.element(i));
            (e->kind == UnlockEntry::kind_item ? items_ : sets_).add(e->code);
        }
    }
    bool item(int32_t n) const { return items_.has(item_res.record_name(n)); }
    bool set(int32_t n) const { return sets_.has(item_set_res.record_name(n)); }

private:
    // Longer names than an entry holds never match one.
    using Code = std::array<char, sizeof(UnlockEntry::code) + 1>;
    // Writes the lower-case code into c and returns its hash. A null code gives the same result as
    // an empty one.
    static uint32_t folded(const char* code, Code& c)
    {
        // The unused tail has to be zero because has() compares whole arrays, not strings.
        c = {};
        uint32_t h = 2166136261u;
        for (size_t i = 0; code && code[i] && i < c.size(); ++i) {
            c[i] =
                code[i] >= 'A' && code[i] <= 'Z' ? static_cast<char>(code[i] - 'A' + 'a') : code[i];
            h = (h ^ static_cast<uint8_t>(c[i])) * 16777619u;
        }
        return h;
    }
    // Open addressing over the codes; the table is rebuilt as it fills.
    class Codes
    {
    public:
        // Sizes the table to a power of two with at least two slots per code: for n = 20 the count
        // goes 16, 32, 64 and stops, as 64 is not below 40.
        void reserve(int32_t n)
        {
            if (n <= 0)
                return;
            codes_.reserve(size_t(n));
            hashes_.reserve(size_t(n));
            size_t slots = 16;
            while (slots < 2 * size_t(n))
                slots *= 2;
            slots_.assign(slots, 0);
        }
        // Keeps the table at most half full. The first code without a reserve finds no slots and
        // rebuilds to 16; the ninth makes 18 > 16 and rebuilds to 32.
        void add(const char* code)
        {
            Code c;
            hashes_.push_back(folded(code, c));
            codes_.push_back(c);
            if (2 * codes_.size() > slots_.size())
                rebuild();
            else
                place(codes_.size() - 1);
        }
        bool has(const char* name) const
        {
            // Without this return a table that was never sized would give a wrapped mask and an
            // index into an empty vector.
            if (codes_.empty())
                return false;
            Code c;
            const uint32_t h = folded(name, c);
            const size_t mask = slots_.size() - 1;
            // Probes forward until the code or a free slot turns up. The loop ends because add()
            // keeps at least half the slots free, and the mask works only because the slot count
            // is a power of two.
            for (size_t s = h & mask; slots_[s] != 0; s = (s + 1) & mask) {
                const size_t k = slots_[s] - 1;
                // The stored hash is compared first, so the arrays are compared only on a likely
                // match; equal hashes alone prove nothing.
                if (hashes_[k] == h && codes_[k] == c)
                    return true;
            }
            return false;
        }

    private:
        // Doubles the slots and places all codes again, since a code's slot depends on the mask.
        // The new code is already in codes_, so add() must not place it a second time.
        void rebuild()
        {
            slots_.assign(std::max<size_t>(16, slots_.size() * 2), 0);
            for (size_t k = 0; k < codes_.size(); ++k)
                place(k);
        }
        // Linear probing: with 16 slots a hash of 35 starts at slot 3, and moves to 4 if 3 is
        // taken. It needs at least one free slot, or it would not end.
        void place(size_t k)
        {
            const size_t mask = slots_.size() - 1;
            size_t s = hashes_[k] & mask;
            while (slots_[s] != 0)
                s = (s + 1) & mask;
            slots_[s] = static_cast<uint32_t>(k + 1);
        }
        std::vector<Code> codes_;
        std::vector<uint32_t> hashes_;
        std::vector<uint32_t> slots_; // code number + 1; 0 is free
    };
    Codes items_, sets_;
};

bool item_flagged(int32_t mode, const ItemDef& d)
{
    return first_list(mode) ? d.need_unlock != 0 : d.extra_guest_room != 0;
}

bool set_flagged(int32_t mode, const ItemSetRow& s)
{
    return first_list(mode) ? s.need_unlock != 0 : s.extra_guest_room != 0;
}

// The batch form of item_listed, with the held codes already hashed. The name lookup comes last,
// so it runs only for flagged rows.
bool item_listed_in(int32_t mode, int32_t n, const Held& held)
{
    const ItemDef* d = item_res.row(n);
    return d && valid_mode(mode) && item_flagged(mode, *d) && held.item(n) == wants_held(mode);
}

bool set_listed_in(int32_t mode, int32_t n, const Held& held)
{
    const ItemSetRow* s = item_set_res.row(n);
    return s && valid_mode(mode) && set_flagged(mode, *s) && held.set(n) == wants_held(mode);
}

// Record numbers in the order of the table's first index; record order
// without one. Numbers past the table are skipped.
template <class F> void in_index_order(const ObjectRes& t, F f)
{
    // Record numbers count from 1 while the index array counts from 0. With an index of 3, 1, 2
    // the callback sees record 3 first; it returns false to end the walk.
    const uint16_t* names = t.index_count >= 1 ? t.indexes[0].numbers : nullptr;
    for (int32_t p = 1; p <= t.count; ++p) {
        const int32_t n = names ? int32_t(names[p - 1]) : p;
        if (n >= 1 && n <= t.count && !f(n))
            return;
    }
}

// The classes (by = 0) or types (by = 1) that hold a listed item or set,
// marked in one pass over both tables; the profile is asked only about
// flagged entries of a class or type not marked yet.
const std::vector<uint8_t>& content_marks(int32_t mode, int by)
{
    // The result is shared between calls: the next call overwrites it, so a caller has to finish
    // with the classes before it asks for the types.
    static std::vector<uint8_t> m;
    const ObjectRes* t = by == 0 ? static_cast<const ObjectRes*>(item_res.item_class)
                                 : static_cast<const ObjectRes*>(item_res.item_type);
    const int32_t n = t ? t->count : 0;
    // One more than the row count, so that class and type numbers index it directly; slot 0 stays
    // unused.
    m.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
    if (!valid_mode(mode))
        return m;
    // True for a number within the table that is not marked yet. Items or sets with an id of 0 or
    // past the table are passed over here.
    auto open = [&](int32_t k) { return k >= 1 && k <= n && m[static_cast<size_t>(k)] == 0; };
    const Held held(mode);
    for (int32_t i = 1; i <= item_res.count; ++i) {
        const ItemDef* d = item_res.row(i);
        const int32_t k = !d ? 0 : by == 0 ? d->class_id : d->type_id;
        if (d && open(k) && item_flagged(mode, *d) && held.item(i) == wants_held(mode))
            m[static_cast<size_t>(k)] = 1;
    }
    for (int32_t i = 1; i <= item_set_res.count; ++i) {
        const ItemSetRow* s = item_set_res.row(i);
        const int32_t k = !s ? 0 : by == 0 ? s->class_id : s->type_id;
        if (s && open(k) && set_flagged(mode, *s) && held.set(i) == wants_held(mode))
            m[static_cast<size_t>(k)] = 1;
    }
    return m;
}

// Bounds are checked because the marks cover only the table's rows as counted when they were made.
bool marked(const std::vector<uint8_t>& m, int32_t k)
{
    return k >= 1 && static_cast<size_t>(k) < m.size() && m[static_cast<size_t>(k)] != 0;
}

// The sort key of one entry, gathered before sorting so that cost is computed once per entry and
// not at each comparison. The code points at the table's name and is not copied.
struct Costed
{
    int64_t cost;
    const char* code;
    int32_t value;
};

// Sorts record numbers in place, cheapest first, then by name without regard to case. Costs of
// 300, 100 and 100 for "Bed", "lamp" and "Chair" give Chair, lamp, Bed. Full ties keep the index
// order they came in.
template <class Cost> void sort_by_cost(int32_t* v, int32_t n, Cost cost, const ObjectRes& t)
{
    Costed c[max_values];
    // The buffer on the stack holds max_values entries; anything past that in v would stay
    // unsorted.
    n = std::min(n, max_values);
    for (int32_t i = 0; i < n; ++i)
        c[i] = {cost(v[i]), t.record_name(v[i]), v[i]};
    std::stable_sort(c, c + n, [](const Costed& a, const Costed& b) {
        if (a.cost != b.cost)
            return a.cost < b.cost;
        return Misc::compare_nocase(a.code ? a.code : "", b.code ? b.code : "") < 0;
    });
    for (int32_t i = 0; i < n; ++i)
        v[i] = c[i].value;
}

} // namespace

// Tests a single item by asking the profile directly, without building the hashed lists. It has to
// follow the same rule as item_listed_in, so change both together.
bool item_listed(int32_t mode, int32_t item)
{
    const ItemDef* d = item_res.row(item);
    if (!d || !valid_mode(mode))
        return false;
    const bool flagged = first_list(mode) ? d->need_unlock != 0 : d->extra_guest_room != 0;
    if (!flagged)
        return false;
    const bool held = first_list(mode) ? profile.has_item(item) : profile.has_extra_item(item);
    return held == wants_held(mode);
}

bool set_listed(int32_t mode, int32_t set)
{
    const ItemSetRow* s = item_set_res.row(set);
    if (!s || !valid_mode(mode))
        return false;
    const bool flagged = first_list(mode) ? s->need_unlock != 0 : s->extra_guest_room != 0;
    if (!flagged)
        return false;
    const bool held =
        first_list(mode) ? profile.has_item_set(set) : profile.has_extra_item_set(set);
    return held == wants_held(mode);
}

// Writes the classes to list and returns their number; out needs room for max_values. A class
// counts only if its row carries the mode's flag and some item or set in it passes the held test,
// so a class with everything unlocked leaves mode 1.
int32_t collect_classes(int32_t mode, int32_t* out)
{
    if (!valid_mode(mode) || !item_res.item_class)
        return 0;
    const std::vector<uint8_t>& content = content_marks(mode, 0);
    int32_t taken = 0;
    in_index_order(*item_res.item_class, [&](int32_t c) {
        const ItemClassRow* r = item_res.class_row(c);
        if (r && (r->summary_a & class_flag(mode)) && marked(content, c))
            out[taken++] = c;
        // Stops the walk as soon as out is full, before another entry could be written past its
        // end.
        return taken < max_values;
    });
    return taken;
}

// The same two tests as collect_classes, limited to the types of one class. Class 0 means none is
// chosen and gives an empty list.
int32_t collect_types(int32_t mode, int32_t item_class, int32_t* out)
{
    if (!valid_mode(mode) || item_class == 0 || !item_res.item_type)
        return 0;
    const std::vector<uint8_t>& content = content_marks(mode, 1);
    int32_t taken = 0;
    in_index_order(*item_res.item_type, [&](int32_t t) {
        const ItemTypeRow* r = item_res.type_row(t);
        if (r && r->class_id == item_class && (r->summary & type_flag(mode)) && marked(content, t))
            out[taken++] = t;
        return taken < max_values;
    });
    return taken;
}

// The class's only listed type, or 0 for none or several: if types 4 and 9 both qualify, 4 is
// found first and 9 turns the answer to 0. This depends on the mode and the profile, unlike
// single_usable_type, so unlocks can change it.
int32_t single_type(int32_t mode, int32_t item_class)
{
    if (!valid_mode(mode) || item_class == 0 || !item_res.item_type)
        return 0;
    const std::vector<uint8_t>& content = content_marks(mode, 1);
    int32_t found = 0;
    for (int32_t t = 1; t <= item_res.item_type->count; ++t) {
        const ItemTypeRow* r = item_res.type_row(t);
        if (!r || r->class_id != item_class || !(r->summary & type_flag(mode)) ||
            !marked(content, t))
            continue;
        if (found)
            return 0;
        found = t;
    }
    return found;
}

// Fills both lists for one type; items and sets each need room for max_values. The counts are
// zeroed first, so an invalid mode or type 0 leaves two empty lists.
void collect_entries(int32_t mode, int32_t type, int32_t* items, int32_t& item_count, int32_t* sets,
                     int32_t& set_count)
{
    item_count = set_count = 0;
    if (!valid_mode(mode) || type == 0)
        return;
    // Hashed once and used for both tables.
    const Held held(mode);
    in_index_order(item_res, [&](int32_t n) {
        const ItemDef* d = item_res.row(n);
        if (d && d->type_id == type && item_listed_in(mode, n, held))
            items[item_count++] = n;
        return item_count < max_values;
    });
    in_index_order(item_set_res, [&](int32_t n) {
        const ItemSetRow* s = item_set_res.row(n);
        if (s && s->type_id == type && set_listed_in(mode, n, held))
            sets[set_count++] = n;
        return set_count < max_values;
    });
    // Sorting comes after the cut at max_values, so a type with more entries keeps the first ones
    // in index order, not the cheapest.
    sort_by_cost(
        items, item_count,
        [](int32_t n) {
            const ItemDef* d = item_res.row(n);
            return int64_t{d ? d->cost : 0};
        },
        item_res);
    sort_by_cost(sets, set_count, item_browser::set_cost, item_set_res);
}

const char* style_word(int32_t style)
{
    switch (style) {
    case 0:
        return "Common";
    case 1:
        return "Modern";
    case 2:
        return "Classic";
    default:
        return "";
    }
}

} // namespace unlock_lists

namespace {

using namespace unlock_lists;

using item_browser::put_text;
using item_browser::type_display;

// The class's one type with a definition or set; 0 with none or several.
int32_t single_usable_type(int32_t item_class)
{
    // Looks only at has_definition, not at the mode or the profile, so a class keeps the same name
    // and picture as entries are unlocked.
    int32_t found = 0;
    for (int32_t t = 1; item_res.item_type && t <= item_res.item_type->count; ++t) {
        const ItemTypeRow* r = item_res.type_row(t);
        if (!r || r->class_id != item_class || !(r->summary & ItemTypeRow::has_definition))
            continue;
        if (found)
            return 0;
        found = t;
    }
    return found;
}

// Builds the picture name of a class. A class with one usable type borrows the ItemType_ picture
// of that type, matching entry_name, which shows the type's name in that case.
void class_key(int32_t value, const char* suffix, char* out, int32_t size)
{
    if (size <= 0)
        return;
    if (const int32_t t = single_usable_type(value)) {
        char stem[item_browser::max_stem + 1];
        const ItemTypeRow* r = item_res.type_row(t);
        item_browser::stem_of(r ? r->head.name : "", stem, sizeof stem);
        std::snprintf(out, static_cast<size_t>(size), "ItemType_%s%s", stem, suffix);
        return;
    }
    const ItemClassRow* c = item_res.class_row(value);
    std::snprintf(out, static_cast<size_t>(size), "ItemClass_%s%s", c ? c->head.name : "", suffix);
}

void type_key(int32_t value, const char* suffix, char* out, int32_t size)
{
    const ItemTypeRow* r = item_res.type_row(value);
    if (size > 0)
        std::snprintf(out, static_cast<size_t>(size), "ItemType_%s%s", r ? r->head.name : "",
                      suffix);
}

} // namespace

// The cast is unchecked: host must be the UnlockItemList that the bind methods pass to init.
UnlockItemList& UnlockListsOf::list() const
{
    return *static_cast<UnlockItemList*>(host);
}

// ---- classes and types

void UnlockClassLineLists::fill()
{
    UnlockItemList& l = list();
    if (l.unlock_mode != 0)
        show();
    else
        hide();
    // In mode 0 the collector returns 0 entries, so the hidden list is emptied too.
    int32_t values[max_values];
    const int32_t n = collect_classes(l.unlock_mode, values);
    reset();
    // A chosen class that is no longer among the values is dropped, which also closes the lists
    // below it. The call cannot loop: set_class does nothing once the class is 0.
    if (!show_values(values, n, l.chosen_class))
        l.set_class(0);
}

void UnlockClassLineLists::on_click(int32_t index)
{
    const int32_t v = entry(index);
    select(index);
    list().set_class(v);
}

void UnlockClassLineLists::entry_name(int32_t value, char* out, int32_t size)
{
    if (const int32_t t = single_usable_type(value)) {
        put_text(out, size, type_display(t));
        return;
    }
    const ItemClassRow* c = item_res.class_row(value);
    put_text(out, size, !c ? "" : c->display_name[0] ? c->display_name : c->head.name);
}

void UnlockClassLineLists::picture_key(int32_t value, char* out, int32_t size)
{
    class_key(value, "_Mod", out, size);
}

void UnlockClassLineLists::fallback_key(int32_t value, char* out, int32_t size)
{
    class_key(value, "", out, size);
}

void UnlockClassLineLists::style_text(int32_t, char* out, int32_t size)
{
    put_text(out, size, "");
}

// Needs a chosen class. Calling set_type(0) from here refreshes only list one, so it does not come
// back to this fill.
void UnlockTypeLineLists::fill()
{
    UnlockItemList& l = list();
    if (l.chosen_class == 0) {
        hide();
        return;
    }
    show();
    int32_t values[max_values];
    const int32_t n = collect_types(l.unlock_mode, l.chosen_class, values);
    reset();
    if (!show_values(values, n, l.chosen_type))
        l.set_type(0);
}

void UnlockTypeLineLists::on_click(int32_t index)
{
    const int32_t v = entry(index);
    select(index);
    list().set_type(v);
}

void UnlockTypeLineLists::entry_name(int32_t value, char* out, int32_t size)
{
    put_text(out, size, type_display(value));
}

void UnlockTypeLineLists::picture_key(int32_t value, char* out, int32_t size)
{
    type_key(value, "_Mod", out, size);
}

void UnlockTypeLineLists::fallback_key(int32_t value, char* out, int32_t size)
{
    type_key(value, "", out, size);
}

void UnlockTypeLineLists::style_text(int32_t, char* out, int32_t size)
{
    put_text(out, size, "");
}

// ---- items and sets

void UnlockItemLineLists::fill()
{
    UnlockItemList& l = list();
    const int32_t type = listed_type();
    if (l.unlock_mode == 0 || type == 0) {
        hide();
        return;
    }
    show();
    int32_t items[max_values], sets[max_values];
    int32_t item_count = 0, set_count = 0;
    collect_entries(l.unlock_mode, type, items, item_count, sets, set_count);
    // A type with listed sets shows only its sets.
    list_kind = set_count > 0 ? kind_sets : kind_items;
    reset();
    const bool matched = list_kind == kind_sets ? show_values(sets, set_count, chosen_set())
                                                : show_values(items, item_count, chosen_item());
    // Neither number may outlive the list it was picked from, so both are cleared, whichever kind
    // is shown now.
    if (!matched) {
        set_chosen_item(0);
        set_chosen_set(0);
    }
}

// The kind chosen by the last fill decides how the index is read; the leave and hover events
// branch the same way.
void UnlockItemLineLists::on_click(int32_t index)
{
    if (list_kind == kind_items)
        click_item(index);
    else if (list_kind == kind_sets)
        click_set(index);
}

void UnlockItemLineLists::on_leave()
{
    if (list_kind == kind_items)
        leave_items();
    else if (list_kind == kind_sets)
        leave_sets();
}

void UnlockItemLineLists::on_hover(int32_t index)
{
    if (list_kind == kind_items)
        hover_item(index);
    else if (list_kind == kind_sets)
        hover_set(index);
}

void UnlockItemLineLists::entry_name(int32_t value, char* out, int32_t size)
{
    if (list_kind == kind_sets) {
        put_text(out, size, item_set_res.type_name(value));
        return;
    }
    const ItemDef* d = item_res.row(value);
    const char* own = d ? d->display_name() : nullptr;
    // An item without its own display name shows its type's name; an unknown number shows nothing.
    put_text(out, size, own && own[0] ? own : d ? type_display(d->type_id) : "");
}

void UnlockItemLineLists::picture_key(int32_t value, char* out, int32_t size)
{
    if (size <= 0)
        return;
    if (list_kind == kind_sets)
        std::snprintf(out, static_cast<size_t>(size), "ItemSet_%s",
                      item_set_res.row(value) ? item_set_res.record_name(value) : "");
    else
        std::snprintf(out, static_cast<size_t>(size), "Item_%s",
                      item_res.row(value) ? item_res.record_name(value) : "");
}

void UnlockItemLineLists::fallback_key(int32_t value, char* out, int32_t size)
{
    picture_key(value, out, size);
}

void UnlockItemLineLists::style_text(int32_t value, char* out, int32_t size)
{
    // Stays -1 for an unknown number, which style_word turns into empty text.
    int32_t style = -1;
    if (list_kind == kind_sets) {
        if (const ItemSetRow* s = item_set_res.row(value))
            style = s->style;
    } else if (const ItemDef* d = item_res.row(value)) {
        style = d->style;
    }
    put_text(out, size, style_word(style));
}

// List one shows the type the player picked. List two has no type list above it, so it takes the
// only listed type of the chosen class.
template <int32_t List> int32_t UnlockItemLineListsOf<List>::listed_type() const
{
    return List == 1 ? this->list().chosen_type : this->list().single_type();
}

template <int32_t List> void UnlockItemLineListsOf<List>::set_chosen_item(int32_t v)
{
    UnlockItemList::set_chosen_item(this->list().choice_of(List), v);
}

template <int32_t List> int32_t UnlockItemLineListsOf<List>::chosen_item() const
{
    return this->list().choice_of(List).item;
}

template <int32_t List> void UnlockItemLineListsOf<List>::set_chosen_set(int32_t v)
{
    UnlockItemList::set_chosen_set(this->list().choice_of(List), v);
}

template <int32_t List> int32_t UnlockItemLineListsOf<List>::chosen_set() const
{
    return this->list().choice_of(List).set;
}

namespace {

// A click chooses the entry; a real one is unlocked at once.
template <class Lists> void click_entry(Lists& lists, int32_t list, int32_t index, bool set)
{
    const int32_t v = lists.entry(index);
    lists.select(index);
    if (set)
        lists.set_chosen_set(v);
    else
        lists.set_chosen_item(v);
    // Entry 0 clears the choice, and there is nothing to unlock.
    if (v == 0)
        return;
    // This has to be the last step: unlocking resets the panel and refills the lists, after which
    // index no longer refers to the entry clicked.
    if (list == 1)
        lists.list().unlock_choice_one();
    else
        lists.list().unlock_choice_two();
}

} // namespace

template <int32_t List> void UnlockItemLineListsOf<List>::click_item(int32_t index)
{
    click_entry(*this, List, index, false);
}

template <int32_t List> void UnlockItemLineListsOf<List>::click_set(int32_t index)
{
    click_entry(*this, List, index, true);
}

template <int32_t List> void UnlockItemLineListsOf<List>::leave_items()
{
    UnlockItemList::set_hover_item(this->list().choice_of(List), 0);
}

template <int32_t List> void UnlockItemLineListsOf<List>::leave_sets()
{
    UnlockItemList::set_hover_set(this->list().choice_of(List), 0);
}

template <int32_t List> void UnlockItemLineListsOf<List>::hover_item(int32_t index)
{
    UnlockItemList::set_hover_item(this->list().choice_of(List), this->entry(index));
}

template <int32_t List> void UnlockItemLineListsOf<List>::hover_set(int32_t index)
{
    UnlockItemList::set_hover_set(this->list().choice_of(List), this->entry(index));
}

// The member bodies stand in this source file, so each list number in use has to be instantiated
// here; a third list would need its own line.
template class UnlockItemLineListsOf<1>;
template class UnlockItemLineListsOf<2>;

// ---- the panel

UnlockItemList::~UnlockItemList()
{
    UnlockItemList::release();
}

// At most one of item and set is non-zero. Choosing item 5 while set 3 is chosen gives item 5, set
// 0; clearing the item with 0 leaves the set alone.
void UnlockItemList::set_chosen_item(Choice& c, int32_t v)
{
    if (c.item == v)
        return;
    c.item = v;
    if (v != 0)
        c.set = 0;
}

void UnlockItemList::set_chosen_set(Choice& c, int32_t v)
{
    if (c.set == v)
        return;
    c.set = v;
    if (v != 0)
        c.item = 0;
}

// A hovered item replaces a hovered set. Leaving with 0 does nothing when no item was hovered, so
// it cannot wipe a set's hover.
void UnlockItemList::set_hover_item(Choice& c, int32_t v)
{
    if (c.hover_item == v)
        return;
    c.hover_item = v;
    c.hover_set = 0;
}

void UnlockItemList::set_hover_set(Choice& c, int32_t v)
{
    if (c.hover_set == v)
        return;
    c.hover_set = v;
    c.hover_item = 0;
}

// Can be called again, as it releases the earlier binding first. Returns false when the dialog or
// one of its four parts is missing; a missing list manager is accepted and leaves that list null.
bool UnlockItemList::create(uint32_t parent)
{
    release();
    dialog = find_in(parent, "UnlockItemList");
    if (!dialog)
        return false;
    flags |= flag_own_dialog;
    class_part = find_in(dialog, "UnlockItemListItemClassList");
    // The order matters: the class part yields the type part and list two, and the type part
    // yields list one. The reset runs only when all four steps succeed.
    return bind_class_part() && bind_type_part() && bind_list_one() && bind_list_two() &&
           (reset(), true);
}

bool UnlockItemList::bind_class_part()
{
    if (!class_part)
        return false;
    type_part = find_in(class_part, "UnlockItemListItemTypeList");
    list_two = find_in(class_part, "UnlockItemListItemListTwo");
    // The same control name is searched for in each of the four parts, so each search has to start
    // from its own part.
    class_manager = find_in(class_part, "UnlockItemListListManager");
    if (class_manager) {
        class_lists = std::make_unique<UnlockClassLineLists>();
        class_lists->init(this, class_manager);
    }
    return true;
}

bool UnlockItemList::bind_type_part()
{
    if (!type_part)
        return false;
    list_one = find_in(type_part, "UnlockItemListItemListOne");
    type_manager = find_in(type_part, "UnlockItemListListManager");
    if (type_manager) {
        type_lists = std::make_unique<UnlockTypeLineLists>();
        type_lists->init(this, type_manager);
    }
    return true;
}

bool UnlockItemList::bind_list_one()
{
    if (!list_one)
        return false;
    one_manager = find_in(list_one, "UnlockItemListListManager");
    if (one_manager) {
        one_lists = std::make_unique<UnlockItemLineListsOne>();
        one_lists->init(this, one_manager);
    }
    return true;
}

bool UnlockItemList::bind_list_two()
{
    if (!list_two)
        return false;
    two_manager = find_in(list_two, "UnlockItemListListManager");
    if (two_manager) {
        two_lists = std::make_unique<UnlockItemLineListsTwo>();
        two_lists->init(this, two_manager);
    }
    return true;
}

// The list objects were set up on this dialog's managers, so they go before the base class
// releases its side. The chosen class, type and entries stay as they are; create clears them
// through reset.
void UnlockItemList::release()
{
    class_part = type_part = list_one = list_two = 0;
    class_manager = type_manager = one_manager = two_manager = 0;
    class_lists.reset();
    type_lists.reset();
    one_lists.reset();
    two_lists.reset();
    Menu::release();
}

// Each opening starts with no class chosen, with the lists filled from the current profile.
void UnlockItemList::show()
{
    Menu::show();
    reset();
}

// set_class returns early when no class is chosen, so clear_all is still needed to drop the
// selections and hover state.
void UnlockItemList::reset()
{
    set_class(0);
    clear_all();
    refresh_all();
}

void UnlockItemList::set_class(int32_t c)
{
    if (c == chosen_class)
        return;
    chosen_class = c;
    // The type goes first, so that the type list below is not filled with a type of the previous
    // class still chosen.
    set_type(0);
    refresh_type_list();
    refresh_list_two();
}

void UnlockItemList::set_type(int32_t t)
{
    if (t == chosen_type)
        return;
    chosen_type = t;
    // A move from one type to another keeps the choice for the moment; the fill of list one clears
    // it if the new type does not show it.
    if (t == 0)
        one.item = one.set = 0;
    refresh_list_one();
}

void UnlockItemList::clear_all()
{
    clear_type_list();
    clear_list_two();
    if (class_lists)
        class_lists->clear_selection();
    set_type(0);
    refresh_class_list();
}

void UnlockItemList::clear_type_list()
{
    clear_list_one();
    if (type_lists)
        type_lists->clear_selection();
    one.item = 0;
    refresh_type_list();
}

void UnlockItemList::clear_list_one()
{
    if (one_lists)
        one_lists->clear_selection();
    // Clears the hover numbers along with the choice, which set_type does not do.
    one = {};
    refresh_list_one();
}

void UnlockItemList::clear_list_two()
{
    if (two_lists)
        two_lists->clear_selection();
    two = {};
    refresh_list_two();
}

void UnlockItemList::refresh_all()
{
    refresh_class_list();
    refresh_type_list();
    refresh_list_one();
    refresh_list_two();
}

// The class part is shown in any mode; fill itself hides the list for mode 0.
void UnlockItemList::refresh_class_list()
{
    show_control(class_part);
    if (class_lists)
        class_lists->fill();
}

namespace {

// The part shown when the rule holds, else hidden and not filled; a part
// that is not found is filled either way.
template <class Lists> void refresh_part(uint32_t part, bool shown, Lists* lists)
{
    if (Menu::object_of(part)) {
        if (!shown) {
            Menu::hide_control(part);
            return;
        }
        Menu::show_control(part);
    }
    if (lists)
        lists->fill();
}

} // namespace

// With a class chosen, either the type part or list two is shown, not both: two listed types open
// the type part, exactly one opens list two. A class with none gets the type part. Keep this
// condition and that of refresh_list_two opposite.
void UnlockItemList::refresh_type_list()
{
    refresh_part(type_part, chosen_class != 0 && !has_single_type(), type_lists.get());
}

void UnlockItemList::refresh_list_one()
{
    refresh_part(list_one, chosen_type != 0, one_lists.get());
}

void UnlockItemList::refresh_list_two()
{
    refresh_part(list_two, chosen_class != 0 && has_single_type(), two_lists.get());
}

bool UnlockItemList::has_single_type() const
{
    return single_type() != 0;
}

// Computed anew on each call from the tables and the profile, so it is right after an unlock but
// costs a full pass over items and sets.
int32_t UnlockItemList::single_type() const
{
    return unlock_lists::single_type(unlock_mode, chosen_class);
}

// Unlocks only in modes 1 and 3; in 2 and 4, which list what is already held, a click just resets
// the panel. The item is taken if there is one, otherwise the set, so one of the two must be
// non-zero.
void UnlockItemList::unlock_choice(const Choice& c)
{
    if (unlock_mode == 1) {
        if (c.item != 0)
            profile.unlock_item(c.item, true, false);
        else
            profile.unlock_item_set(c.set, true, false);
    } else if (unlock_mode == 3) {
        if (c.item != 0)
            profile.unlock_extra_item(c.item, true, false);
        else
            profile.unlock_extra_item_set(c.set, true, false);
    }
    // c refers to one or two, which this call clears, so it must not be read afterwards.
    reset();
}

void UnlockItemList::unlock_choice_one()
{
    unlock_choice(one);
}

void UnlockItemList::unlock_choice_two()
{
    unlock_choice(two);
}

void UnlockItemList::process()
{
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == unlock_lists::key_escape) {
        // The key is used up here, so code that reads the same input later does not act on Escape
        // again.
        input.ev_key = 0;
        input.ev_char = 0;
        clear_list_one();
        clear_list_two();
        hide();
        return;
    }
    const FloorEdit* editor = view_input.floor_edit;
    // A quick right click closes the panel only when there is no floor editor or it is in select
    // mode; in its other modes the panel stays open.
    if (dialog_manager.root_right_quick_click() &&
        (!editor || editor->mode == FloorEdit::mode_select)) {
        clear_list_one();
        clear_list_two();
        hide();
        return;
    }
    // Each list is tested because it exists only if its manager control was found.
    if (class_lists)
        class_lists->process();
    if (type_lists)
        type_lists->process();
    if (one_lists)
        one_lists->process();
    if (two_lists)
        two_lists->process();
}
