// Bone files (".AM3"): a tree that reads must be a tree (every bone's
// parents reach the root, the child lists match the parent links), and
// maps between it and a fixed named tree stay inside both.
#include "FuzzSupport.h"

#include "en3d/BoneTree.h"
#include "ilib/Filemem.h"

#include <cstdlib>
#include <vector>

namespace {

void check_tree(const BoneTree& t)
{
    for (int32_t b = -1; b < t.count; ++b) {
        int32_t seen = 0;
        for (int32_t c = t.first_child(b); c != BoneTree::none; c = t.next_sibling(b, c)) {
            if (c < 0 || c >= t.count || t.parent(c) != b || ++seen > t.count)
                std::abort();
        }
    }
    for (int32_t i = 0; i < t.count; ++i) {
        int32_t up = i;
        for (int32_t steps = 0; up >= 0; ++steps) {
            if (steps > t.count)
                std::abort();
            up = t.parent(up);
        }
        if (up != -1)
            std::abort();
        (void)t.bone_name(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static const bool started = [] {
        bone_names.init(default_bone_names, 6);
        return true;
    }();
    (void)started;
    Filemem f;
    f.attach_memory(data, int32_t(size), 0, 0);
    BoneTree t;
    if (!t.read(f)) {
        if (t.count != 0 || t.records)
            std::abort();
        return 0;
    }
    check_tree(t);
    BoneTree named;
    named.create(3);
    for (int32_t i = 0; i < 3; ++i)
        named.bones[i].name_id = i + 1;
    std::vector<int32_t> map(size_t(t.count) + 1);
    for (const BoneTree* pair : {&named, &t}) {
        const BoneTree& other = pair == &t ? named : t;
        map.assign(size_t(other.count) + 1, 0);
        (void)pair->needs_map(other);
        pair->build_map(map.data(), other);
        for (int32_t i = 0; i < other.count; ++i)
            if (map[size_t(i)] != BoneTree::none &&
                (map[size_t(i)] < 0 || map[size_t(i)] >= pair->count))
                std::abort();
    }
    // The names interned stay below a bound: start over now and then.
    if (bone_names.count() > 5000)
        bone_names.init(default_bone_names, 6);
    return 0;
}
