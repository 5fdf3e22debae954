// The opinion list: one for the game, equal opinions kept once (an index on
// what makes two opinions the same spares the scan of the whole list), and
// the sign items that show a guest's complaints and needs.
#include "firms/Opinion.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/SavedImage.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomTables.h"
#include "savegame/SaveLists.h"

#include "ilib/File.h"
#include "ilib/Misc.h"
#include "ilib/PtrArray.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace {

// Value and category take no part, so a second opinion that differs in value alone counts as the
// same one.
struct SameKey
{
    int32_t firm, layout, area, type, code;
    bool operator==(const SameKey&) const = default;
};

struct SameHash
{
    size_t operator()(const SameKey& k) const
    {
        uint64_t h = 1469598103934665603ULL;
        // The cast to 32 bits keeps a negative field from sign-extending into the upper half of
        // the hash. Each step multiplies, so the order counts: firm 1, layout 2 hashes unlike firm
        // 2, layout 1.
        for (int32_t v : {k.firm, k.layout, k.area, k.type, k.code})
            h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ULL;
        return static_cast<size_t>(h);
    }
};

SameKey key_of(const Opinion& o)
{
    return SameKey{o.firm, o.layout, o.area, o.type, o.code};
}

// Opinions by what makes them the same; merging keeps one of each.
std::unordered_map<SameKey, int32_t, SameHash>& same_index()
{
    static std::unordered_map<SameKey, int32_t, SameHash> index;
    return index;
}

// The numbers of the remedied opinions, ascending: the frame's expiry pass
// visits only them.
std::vector<int32_t>& expiring()
{
    static std::vector<int32_t> numbers;
    return numbers;
}

void expiring_add(int32_t n)
{
    auto& v = expiring();
    // The search keeps the list sorted and free of duplicates, so adding a number that is already
    // there changes nothing.
    if (const auto it = std::lower_bound(v.begin(), v.end(), n); it == v.end() || *it != n)
        v.insert(it, n);
}

void expiring_remove(int32_t n)
{
    auto& v = expiring();
    if (const auto it = std::lower_bound(v.begin(), v.end(), n); it != v.end() && *it == n)
        v.erase(it);
}

// Opinions a layout by type and by category; every slot of the list counts
// once, whatever the same-index holds.
std::unordered_map<uint64_t, int32_t>& layout_counts()
{
    static std::unordered_map<uint64_t, int32_t> counts;
    return counts;
}

uint64_t count_key(int32_t layout, int32_t key)
{
    // The layout fills the upper half and the key the lower: layout 2, key 5 gives
    // 0x0000000200000005. Without the inner casts a negative key would overwrite the layout's
    // bits.
    return (static_cast<uint64_t>(static_cast<uint32_t>(layout)) << 32) |
           static_cast<uint32_t>(key);
}

void tally_key(uint64_t key, int32_t delta)
{
    auto& counts = layout_counts();
    const auto it = counts.try_emplace(key, 0).first;
    it->second += delta;
    // An entry that falls to 0 is dropped, so the map holds just the pairs in use and count_about
    // reads a missing one as 0.
    if (it->second <= 0)
        counts.erase(it);
}

// An opinion counts under its type and under its category, once where the
// two agree.
void tally(const Opinion& o, int32_t delta)
{
    tally_key(count_key(o.layout, o.type), delta);
    if (o.category != o.type)
        tally_key(count_key(o.layout, o.category), delta);
}

int32_t sign_a_row = 0;
int32_t sign_b_row = 0;

const OpinionRecord* type_row(int32_t t)
{
    return t >= 1 && t <= opinion_res.count ? opinion_res.row(t) : nullptr;
}

bool is_quality_exempt_class(int32_t c)
{
    return c >= 99 && c <= 102;
}

} // namespace

// ---- one opinion

int32_t Opinion::place_kind() const
{
    // The area's kind wins over the layout's, even when it is 0; the layout is asked when there is
    // no such area.
    if (const LayoutArea* a = layout_area_list.get(area))
        return a->kind;
    if (const Layout* l = layout_list.get(layout))
        return l->kind;
    return 0;
}

// Fills in what the opinion is about and derives its category. Number and expiry are left alone:
// merge gives the number, OpinionList::mark starts the expiry.
void Opinion::set(int32_t t, int32_t f, int32_t l, int32_t a, int32_t c, int32_t v)
{
    type = t;
    firm = f;
    layout = l;
    area = a;
    code = c;
    value = v;
    const OpinionRecord* r = type_row(t);
    // A type outside the opinion table gets category 0, which load would refuse unless a case
    // below replaces it.
    category = r ? r->letter : 0;
    if (t == 3 || t == 4 || t == 7 || t == 8) {
        const LayoutArea* ar = layout_area_list.get(a);
        const Layout* ly = layout_list.get(l);
        // Here, unlike in place_kind, an area of kind 0 falls back to the layout's kind.
        const int32_t kind = ar && ar->kind ? ar->kind : ly ? ly->kind : 0;
        const int32_t s =
            t <= 4 ? item_res.type_requirement(c, kind) : item_res.class_requirement(c, kind);
        // Requirement 2 makes types 3 and 7 a need, 5 makes types 4 and 8 one, and 4 does so for
        // all four. With requirement 2, type 3 becomes 'N' but type 4 becomes 'C'.
        const bool need = t == 3 || t == 7 ? s == 2 || s == 4 : s == 4 || s == 5;
        category = need ? 'N' : 'C';
    } else if (t == 11) {
        category = c >= 27 && c <= 29 ? 'N' : 'C';
    }
}

int Opinion::save(File& file) const
{
    // The object's own bytes are the file's record, so a change to the members or their order
    // changes the save format.
    return file.write(this, sizeof *this) ? 1 : 0;
}

int Opinion::load(File& file)
{
    // Reading goes into a local image, so a refused record leaves this opinion as it was.
    Opinion image{};
    if (!saved_image::read(file, &image, sizeof image, "opinion") ||
        !saved_image::check(image.type, 1, type_count, "opinion", "type"))
        return 0;
    if (image.category != 'C' && image.category != 'N')
        return saved_image::refuse("opinion", "category"), 0;
    // In a list the record must be the one of its slot.
    const int32_t keep = number;
    // A number of 0 means the opinion is in no list yet; the file's number is then not compared,
    // and the opinion stays at 0.
    if (keep && image.number != keep)
        return saved_image::refuse("opinion", "number"), 0;
    *this = image;
    number = keep;
    return 1;
}

int32_t opinion_reference_value(int32_t type, int32_t item_row)
{
    // The best quality the type (or class) comes in: no guest expects more
    // of an item than the best of its kind offers.
    const ItemDef* d = item_res.row(item_row);
    if (!d)
        return 0;
    // Types 1 and 2 are judged by the item's type, 5 and 6 by its class. Other types, and rows
    // that are not found, give 0.
    if (type == 1 || type == 2) {
        const ItemTypeRow* t = item_res.type_row(d->type_id);
        return t ? t->highest_quality : 0;
    }
    if (type == 5 || type == 6) {
        const ItemClassRow* c = item_res.class_row(d->class_id);
        return c ? c->highest_quality : 0;
    }
    return 0;
}

// ---- the list

PtrArray& OpinionList::store()
{
    // No clock: a freed number is taken again at once, the newest first.
    static PtrArray list(grow_step, 0, PtrArray::kind_of<Opinion>());
    return list;
}

Opinion* OpinionList::get(int32_t n)
{
    return store().get_as<Opinion>(n);
}

int32_t OpinionList::count()
{
    return store().count();
}

void OpinionList::index_add(const Opinion& o)
{
    // A later opinion with the same key takes over the entry.
    same_index()[key_of(o)] = o.number;
}

void OpinionList::index_remove(const Opinion& o)
{
    auto& index = same_index();
    // The entry goes only if it names this opinion; where two loaded opinions share a key,
    // removing the one not indexed must leave the other findable.
    if (auto it = index.find(key_of(o)); it != index.end() && it->second == o.number)
        index.erase(it);
}

int32_t OpinionList::count_about(int32_t layout, int32_t key)
{
    const auto& counts = layout_counts();
    const auto it = counts.find(count_key(layout, key));
    // The key may be an opinion type or a category letter, since tally books both in the same map.
    return it != counts.end() ? it->second : 0;
}

void OpinionList::init()
{
    sign_b_row = item_res.find("SIGNB");
    sign_a_row = item_res.find("SIGNA");
}

void OpinionList::clear()
{
    // The index, the counts and the expiring numbers all refer to opinions in the store, so they
    // must be emptied along with it.
    store().free();
    same_index().clear();
    layout_counts().clear();
    expiring().clear();
    close_log();
}

void OpinionList::mark(Opinion& o)
{
    // A second mark does not restart an expiry that is already running.
    if (o.expiry == 0) {
        o.expiry = 1;
        expiring_add(o.number);
    }
}

int32_t OpinionList::sign_a()
{
    // A row of 0 counts as not found yet, so the item table is searched on each call until init
    // has stored a row.
    return sign_a_row ? sign_a_row : item_res.find("SIGNA");
}

int32_t OpinionList::sign_b()
{
    return sign_b_row ? sign_b_row : item_res.find("SIGNB");
}

// Decides whether an opinion makes sense at its place. The unnamed third argument is ignored; the
// firm, where needed, comes from the layout.
bool OpinionList::is_relevant(int32_t type, int32_t code, int32_t, int32_t area, int32_t layout)
{
    // Types 1 and 5 are dropped by chance, so the same arguments can give different answers from
    // call to call.
    if ((type == 1 || type == 5) && misc.random(100) > 30)
        return false;
    const LayoutArea* a = layout_area_list.get(area);
    const Layout* l = layout_list.get(layout);
    // With neither an area nor a layout there is no kind to test, and this check is passed over.
    if (type >= 1 && type <= 8 && (a || l)) {
        const int32_t kind = a ? a->kind : l->kind;
        bool allowed = false;
        if (type <= 4) {
            const ItemTypeRow* t = item_res.type_row(code);
            allowed = t && item_type_allows_room(*t, kind);
        } else {
            const ItemClassRow* c = item_res.class_row(code);
            allowed = c && item_class_any_allows_floor(*c, kind);
        }
        if (!allowed)
            return false;
    }
    if (type == 11 && l) {
        const Firm* f = firm_list.get(l->firm);
        // In layouts of kind 5 or 6 a wish for a room kind the firm already has is dropped; code
        // 20 is exempt from this.
        if ((l->kind == 5 || l->kind == 6) && code != 20 && f && f->count_rooms_of_kind(code) > 0)
            return false;
        const RoomRow* r = code != 0 ? room_res.row(code) : nullptr;
        if (code != 0 && (!r || !r->allowed_in(l->kind)))
            return false;
    }
    if (type == 1 || type == 2) {
        // For types 1 and 2 the code is an item type, whose class has to be looked up; for 5 and 6
        // the code is the class itself.
        const ItemTypeRow* t = item_res.type_row(code);
        if (t && is_quality_exempt_class(t->class_id))
            return false;
    }
    if ((type == 5 || type == 6) && is_quality_exempt_class(code))
        return false;
    return true;
}

// Takes ownership in every case. Returns the number of the equal opinion already kept, the new
// number, or 0 when there is nothing to add or format clears the flag.
int32_t OpinionList::merge(std::unique_ptr<Opinion> o)
{
    if (!o)
        return 0;
    auto& index = same_index();
    // An index entry whose number no longer leads to an opinion does not count as a match;
    // index_add then overwrites it.
    if (auto it = index.find(key_of(*o)); it != index.end() && get(it->second))
        return it->second;
    int32_t flag = 1;
    o->format(flag);
    if (flag == 0)
        return 0;
    Opinion* raw = o.release();
    const int32_t n = store().add(&raw);
    // The number must be set before index_add, which stores it as the key's value.
    raw->number = n;
    index_add(*raw);
    tally(*raw, 1);
    if (raw->expiry != 0)
        expiring_add(n);
    return n;
}

void OpinionList::remove(int32_t n)
{
    if (Opinion* o = get(n)) {
        // The index, the counts and the expiring list are updated while the opinion is still in
        // the store, because its fields are needed to find their entries.
        index_remove(*o);
        tally(*o, -1);
        expiring_remove(n);
        store().remove(n);
    }
}

void OpinionList::expire()
{
    // From the last number to the first, as a pass over the whole list goes,
    // so that the numbers freed are taken again in the same order.
    auto& v = expiring();
    // The test comes before the decrement, so the unsigned index cannot wrap on an empty list.
    // Going down also means that erasing entry i shifts just the entries already visited.
    for (size_t i = v.size(); i-- > 0;) {
        const int32_t n = v[i];
        // A marked opinion starts at 1 and gains 1 a pass; were expiry_end 3, passes one and two
        // would raise it to 2 and 3 and the third would remove it.
        Opinion* o = get(n);
        // The call also erases v[i] through expiring_remove, so this branch must not erase it
        // again.
        if (o && o->expiry >= Opinion::expiry_end)
            remove(n);
        else if (o && o->expiry != 0)
            ++o->expiry;
        else
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void OpinionList::purge_resolved()
{
    auto& v = expiring();
    for (size_t i = v.size(); i-- > 0;)
        if (const Opinion* o = get(v[i]); o && o->resolved())
            remove(v[i]);
        else
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}

bool OpinionList::save(File& file)
{
    PtrArray& list = store();
    // Each filled slot is marked 1, and the free list follows the slots so that numbers are reused
    // in the same order after loading. The index and the counts are not written; load rebuilds
    // them.
    return save_lists::save_slots(
               file, list.count(), false, [&](int32_t n) { return get(n); },
               [](Opinion&) { return 1; }, [&](Opinion& o) { return o.save(file) != 0; }) &&
           list.save_free_list(file);
}

bool OpinionList::load(File& file)
{
    clear();
    PtrArray& list = store();
    const bool ok =
        save_lists::load_slots(
            file, false, [&] { list.add_blank(1); },
            [&](int32_t m) {
                // Any marker but the 1 that save writes for a filled slot fails the whole load.
                if (m != 1)
                    return false;
                const int32_t n = list.add_new();
                Opinion* o = get(n);
                // The record must carry the number of the slot it is read into, since the index
                // and the expiring list find opinions by number.
                return o && o->load(file) != 0 && o->number == n;
            }) &&
        save_lists::load_free_list(file, list, [&](int32_t n) { return get(n) != nullptr; });
    // A failed load leaves an empty list, not the opinions held before: clear has already dropped
    // those. The expiring list is still empty here, as it is filled further down.
    if (!ok) {
        store().free();
        same_index().clear();
        layout_counts().clear();
        return false;
    }
    // The side tables are built after the whole list has been accepted. Slots are counted one by
    // one, so two equal opinions in a file both enter the tally while the index keeps the later.
    for (int32_t n = 1; n <= count(); ++n)
        if (const Opinion* o = get(n)) {
            index_add(*o);
            tally(*o, 1);
            if (o->expiry != 0)
                expiring_add(n);
        }
    return true;
}
