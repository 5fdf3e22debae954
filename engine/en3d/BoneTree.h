// Skeletons. A BoneTree is a flat array of bone records linked into a
// hierarchy by indices; record -1 (the first of the allocation) is the root
// whose children are the top-level bones. Bones are known across files by
// name: BoneNames interns every name once, process-wide, and hands out small
// ids (1-based; 0 unnamed). The first six ids are fixed and code relies on
// them (the right hand is 2).
#pragma once

#include "ilib/Dynarr.h"

#include <cstdint>

class Filemem;

struct BoneRecord
{
    int32_t index; // own index; -1 for the root record
    int32_t name_id;
    int32_t parent; // -1 top level
    int32_t next_sibling;
    int32_t previous_sibling;
    int32_t first_child;
    int32_t last_child;
};
static_assert(sizeof(BoneRecord) == 28);

class BoneTree
{
public:
    // A missing link.
    static constexpr int32_t none = -999;
    // The highest bone or child index a bone file may name.
    static constexpr int32_t max_index = 1024;

    int32_t count = 0;
    BoneRecord* records = nullptr; // count + 1, the root first
    BoneRecord* bones = nullptr;   // records + 1

    BoneTree() = default;
    ~BoneTree() { free_data(); }
    BoneTree(const BoneTree&) = delete;
    BoneTree& operator=(const BoneTree&) = delete;

    void free_data();
    // n unlinked bones (all links none, unnamed, index = position).
    void create(int32_t n);
    void copy_from(const BoneTree& other);
    // A bone file (".AM3"). 1 read; 0 refused (a count or index outside
    // 0..max_index, data cut short, a bone under itself or a loop of
    // parents), which leaves the tree empty and interns no name.
    int read(Filemem& file);

    // Moves bone b (or -1) under p: -1 top level, none unlinks. Appended as
    // p's last child. The caller keeps b and p in -1..count - 1 (or none).
    void set_parent(int32_t b, int32_t p);
    int32_t parent(int32_t i) const { return bones[i].parent; }
    int32_t first_child(int32_t i) const { return bones[i].first_child; }
    int32_t last_child(int32_t i) const { return bones[i].last_child; }
    int32_t next_sibling(int32_t, int32_t b) const { return bones[b].next_sibling; }
    int32_t previous_sibling(int32_t, int32_t b) const { return bones[b].previous_sibling; }
    const char* bone_name(int32_t i) const;
    // The first bone with that name id, or none.
    int32_t find_bone(int32_t name_id) const;
    int32_t find_bone_by_name(const char* name) const;

    // Whether animation data for other's bones must be re-indexed to this
    // tree (this the model's, other the animation's).
    bool needs_map(const BoneTree& other) const;
    // map[i] for each bone i of other: this tree's bone of the same name, or
    // none; by index when either tree names no bone.
    void build_map(int32_t* map, const BoneTree& other) const;

private:
    bool any_named() const;
    BoneRecord& at(int32_t i) { return bones[i]; }
};

class BoneNames
{
public:
    static constexpr int name_size = 52; // 50 characters, zero-padded
    static constexpr int name_length = 50;

    struct Entry
    {
        int32_t id;
        char name[name_size];
    };
    static_assert(sizeof(Entry) == 56);

    BoneNames();
    ~BoneNames();
    BoneNames(const BoneNames&) = delete;
    BoneNames& operator=(const BoneNames&) = delete;

    // Start: the table becomes exactly these records, ids 1..n in order.
    void init(const Entry* records, int32_t n);
    // Stop: no names, not ready.
    void clear();
    // The id of a name (without regard to case); 0 when absent.
    int32_t find(const char* name) const;
    int32_t add(const char* name);
    // 0 for a null name.
    int32_t find_or_add(const char* name);
    // "" for 0 and for an id the table does not hold.
    const char* name_of(int32_t id) const;

    int32_t count() const { return entries.count(); }
    int32_t ready = 0;

private:
    const char* name_at(int32_t id) const;
    // The position among the sorted ids where name belongs, and whether the
    // id there carries it.
    int32_t lower_bound(const char* name, bool& found) const;

    Dynarr entries;
    int32_t index_capacity = 0;
    int32_t* index = nullptr; // ids in name order
    int32_t indexed = 0;      // ids placed in index
};

// The process's table, seeded at system start.
extern BoneNames bone_names;
// The six names the table starts with.
extern const BoneNames::Entry default_bone_names[6];
