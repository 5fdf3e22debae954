/*
 * Keeps a skeleton as an array of records linked by index, and a shared table that gives bone
 * names numeric ids. BoneTree::read checks a file's entries, builds the tree through create and
 * set_parent, and then registers the names in bone_names. Trees compare bones by these ids, which
 * is how build_map matches two skeletons numbered differently. Id 0 means no name, so lookups use
 * it for "not found".
 */
#include "en3d/BoneTree.h"

#include "en3d/PlaneReader.h"
#include "ilib/Filemem.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>
#include <vector>

BoneNames bone_names;

// init numbers names by their place in the table and ignores the id given here, so reordering the
// rows would change the ids.
const BoneNames::Entry default_bone_names[6] = {
    {1, "bip01 Head"},   {2, "bip01 R Hand"}, {3, "bip01 L Hand"},
    {4, "bip01 Pelvis"}, {5, "bip01 spine1"}, {6, "bip01"},
};

// ---- BoneTree

void BoneTree::free_data()
{
    mem_free(records);
    bones = nullptr;
    count = 0;
}

// One record more than the bones is allocated: the root sits in front, so bones[-1] is valid and
// -1 can serve as a parent. New records are linked to nothing, not even the root.
void BoneTree::create(int32_t n)
{
    free_data();
    count = n < 0 ? 0 : n;
    records = static_cast<BoneRecord*>(
        MEM_GET_CLEAR(static_cast<uint32_t>(count + 1) * sizeof(BoneRecord)));
    bones = records + 1;
    for (int32_t i = 0; i <= count; ++i) {
        records[i] = {i - 1, 0, none, none, none, none, none};
    }
}

// Links are indices, not pointers, so a plain copy stays valid. The other tree must be a different
// object, as this one's records are freed first.
void BoneTree::copy_from(const BoneTree& other)
{
    free_data();
    count = other.count;
    if (other.records) {
        records = mem_copy(other.records, count + 1, count + 1);
        bones = records + 1;
    }
}

// Unlinks the bone from its old siblings, then appends it as the new parent's last child, so
// children keep the order of attachment. Passing none just detaches. Loops are not checked here;
// read does that itself.
void BoneTree::set_parent(int32_t b, int32_t p)
{
    BoneRecord& r = at(b);
    if (r.parent == p) {
        return;
    }
    if (r.parent != none) {
        BoneRecord& old = at(r.parent);
        if (r.previous_sibling != none) {
            at(r.previous_sibling).next_sibling = r.next_sibling;
        } else {
            old.first_child = r.next_sibling;
        }
        if (r.next_sibling != none) {
            at(r.next_sibling).previous_sibling = r.previous_sibling;
        } else {
            old.last_child = r.previous_sibling;
        }
        r.parent = r.next_sibling = r.previous_sibling = none;
    }
    if (p != none) {
        BoneRecord& np = at(p);
        r.parent = p;
        r.previous_sibling = np.last_child;
        r.next_sibling = none;
        if (np.last_child != none) {
            at(np.last_child).next_sibling = b;
        } else {
            np.first_child = b;
        }
        np.last_child = b;
    }
}

// The old tree is freed first, so a failed read returns 0 and leaves an empty tree.
int BoneTree::read(Filemem& file)
{
    free_data();
    PlaneReader r(file);
    // The least an entry can take: bone index, 50-byte name and child count.
    constexpr int64_t record_bytes = 4 + 50 + 4;
    int32_t n = 0;
    if (!r.count(n, record_bytes) || n > max_index + 1) {
        return 0;
    }
    struct Named
    {
        int32_t bone;
        char name[BoneNames::name_length + 1];
    };
    struct Link
    {
        int32_t child, parent;
    };
    std::vector<Named> named(static_cast<size_t>(n));
    // Links wait here until the highest index is known, because create sizes the array and resets
    // the records.
    std::vector<Link> links;
    // Indices may exceed the number of entries: two entries, one naming child 9, give ten bones.
    int32_t highest = n;
    auto raise = [&](int32_t i) {
        if (i >= highest) {
            highest = i + 1;
        }
    };
    for (Named& e : named) {
        int32_t k = 0;
        std::memset(e.name, 0, sizeof e.name);
        if (!r.int32(e.bone) || e.bone < 0 || e.bone > max_index ||
            !r.take(e.name, BoneNames::name_length) || !r.count(k, 4)) {
            return 0;
        }
        raise(e.bone);
        for (int32_t c = 0; c < k; ++c) {
            int32_t child = 0;
            if (!r.int32(child) || child < 0 || child > max_index || child == e.bone) {
                return 0;
            }
            raise(child);
            links.push_back({child, e.bone});
        }
    }
    create(highest);
    // Bones that no entry lists as a child stay under the root. A child listed twice ends up under
    // the later parent.
    for (int32_t i = 0; i < count; ++i) {
        set_parent(i, -1);
    }
    for (const Link& l : links) {
        set_parent(l.child, l.parent);
    }
    // A loop of parents would never reach the root.
    for (int32_t i = 0; i < count; ++i) {
        int32_t up = i;
        for (int32_t steps = 0; up >= 0; ++steps) {
            // A chain without a loop reaches the root within count steps, so a longer one must be
            // going round.
            if (steps > count) {
                free_data();
                return 0;
            }
            up = bones[up].parent;
        }
    }
    // Names are registered last, so a rejected file adds none to the shared table.
    for (const Named& e : named) {
        bones[e.bone].name_id = bone_names.find_or_add(e.name);
    }
    return 1;
}

const char* BoneTree::bone_name(int32_t i) const
{
    return i >= 0 && i < count ? bone_names.name_of(bones[i].name_id) : "";
}

int32_t BoneTree::find_bone(int32_t name_id) const
{
    for (int32_t i = 0; i < count; ++i) {
        if (bones[i].name_id == name_id) {
            return i;
        }
    }
    return none;
}

int32_t BoneTree::find_bone_by_name(const char* name) const
{
    const int32_t id = bone_names.find(name);
    return id ? find_bone(id) : none;
}

bool BoneTree::any_named() const
{
    for (int32_t i = 0; i < count; ++i) {
        if (bones[i].name_id) {
            return true;
        }
    }
    return false;
}

// Judges by the other tree's first named bone: if the same index here has the same name, the
// numbering is taken to agree. Without names in either tree, indices are used as they are.
bool BoneTree::needs_map(const BoneTree& other) const
{
    if (other.count > count) {
        return true;
    }
    for (int32_t i = 0; i < other.count; ++i) {
        if (other.bones[i].name_id) {
            if (bones[i].name_id == other.bones[i].name_id) {
                return false;
            }
            return any_named();
        }
    }
    return false;
}

// map needs room for other.count entries; each receives this tree's index for that bone, or none.
// If either tree has no names, bones are matched by index.
void BoneTree::build_map(int32_t* map, const BoneTree& other) const
{
    const bool by_index = !any_named() || !other.any_named();
    for (int32_t i = 0; i < other.count; ++i) {
        if (by_index) {
            map[i] = i < count ? i : none;
        } else {
            const int32_t id = other.bones[i].name_id;
            map[i] = id ? find_bone(id) : none;
        }
    }
}

// ---- BoneNames

BoneNames::BoneNames() : entries(sizeof(Entry), 30) {}

BoneNames::~BoneNames()
{
    clear();
}

// Ids already stored in trees lose their meaning after this, and init calls it too.
void BoneNames::clear()
{
    mem_free(index);
    index_capacity = 0;
    indexed = 0;
    entries.clear(0);
    ready = 0;
}

const char* BoneNames::name_at(int32_t id) const
{
    return static_cast<const Entry*>(entries.element(id))->name;
}

// Entries keep their order, so ids stay fixed, while index lists the ids sorted by name without
// regard to case. The six default names give the index 6, 1, 3, 4, 2, 5.
void BoneNames::init(const Entry* records, int32_t n)
{
    clear();
    index_capacity = n;
    if (n > 0) {
        index = static_cast<int32_t*>(MEM_GET_CLEAR(static_cast<uint32_t>(n) * sizeof(int32_t)));
    }
    for (int32_t i = 0; i < n; ++i) {
        Entry e{};
        std::memcpy(e.name, records[i].name, name_length);
        e.id = entries.count() + 1;
        entries.add(&e);
        index[i] = i + 1;
    }
    indexed = n;
    ready = 1;
    std::sort(index, index + n, [this](int32_t a, int32_t b) {
        return Misc::compare_nocase(name_at(a), name_at(b)) < 0;
    });
}

// Binary search for the first name not less than the given one; when nothing matches, the result
// is where the name has to be inserted.
int32_t BoneNames::lower_bound(const char* name, bool& found) const
{
    int32_t lo = 0, hi = indexed;
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (Misc::compare_nocase(name_at(index[mid]), name) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    found = lo < indexed && Misc::compare_nocase(name_at(index[lo]), name) == 0;
    return lo;
}

namespace {

// Names are kept to 50 characters; a longer one is looked up as kept.
struct Key
{
    // strncpy adds no terminator to a name of full length; the zeroed extra byte supplies it.
    explicit Key(const char* name) { std::strncpy(text, name, BoneNames::name_length); }
    char text[BoneNames::name_length + 1] = {};
};

} // namespace

int32_t BoneNames::find(const char* name) const
{
    if (!name) {
        return 0;
    }
    const Key key(name);
    bool found = false;
    const int32_t at = lower_bound(key.text, found);
    return found ? index[at] : 0;
}

// Does not look for duplicates; find_or_add does that first. Adding "bip01 Neck" to the defaults
// gives id 7 at position 3, so the index becomes 6, 1, 3, 7, 4, 2, 5.
int32_t BoneNames::add(const char* name)
{
    const Key key(name ? name : "");
    Entry e{};
    std::memcpy(e.name, key.text, name_length);
    e.id = entries.count() + 1;
    entries.add(&e);
    // Room must exist before the memmove below shifts the tail by one. The spare 30 slots save a
    // resize on each addition.
    if (index_capacity < entries.count()) {
        index_capacity = entries.count() + 30;
        index = mem_resize(index, index_capacity);
    }
    bool found = false;
    const int32_t at = lower_bound(key.text, found);
    std::memmove(index + at + 1, index + at, static_cast<size_t>(indexed - at) * sizeof(int32_t));
    index[at] = e.id;
    ++indexed;
    return e.id;
}

int32_t BoneNames::find_or_add(const char* name)
{
    if (!name) {
        return 0;
    }
    const int32_t id = find(name);
    return id ? id : add(name);
}

const char* BoneNames::name_of(int32_t id) const
{
    return id >= 1 && id <= entries.count() ? name_at(id) : "";
}
