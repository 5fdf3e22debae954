/*
 * Checks the global table of bone names and the bone trees that refer to it by id. Files are built
 * in memory, read into a tree and inspected through its parent, child and sibling links; damaged
 * files must leave the tree empty. Other tests move bones by hand and build maps from one tree's
 * bones to another's by name. The name table must be set up before names are added and is emptied
 * after each test, so ids start afresh.
 */
#include "en3d/BoneTree.h"
#include "en3d/SceneServices3d.h"
#include "ilib/Filemem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Means no link at all and differs from -1, which as a parent stands for the top level of the
// tree.
constexpr int32_t none = BoneTree::none;

// A bone file record by record.
struct BoneFile
{
    // The bytes so far: a record count, then for each record an index, a 50-byte name, a child
    // count and the child indices. The caller writes the record count itself, so a test can make
    // it disagree with the records.
    std::string b;
    // Appends the value low byte first and returns the object for chaining.
    BoneFile& i32(int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b += char((uint32_t(v) >> (8 * k)) & 0xFF);
        return *this;
    }
    BoneFile& bone(int32_t index, const std::string& name, std::vector<int32_t> children = {})
    {
        i32(index);
        std::string n = name;
        // Pads with zeros or cuts to exactly 50 bytes, so a name of full length has no terminator.
        n.resize(50, '\0');
        b += n;
        i32(int32_t(children.size()));
        for (int32_t c : children)
            i32(c);
        return *this;
    }
};

// Returns what read() returns: 1 for a tree that was read and 0 for a refused file.
int read_tree(BoneTree& t, const std::string& data)
{
    Filemem f;
    f.attach_memory(data.data(), int32_t(data.size()), 0, 0);
    return t.read(f);
}

// The table as every test starts it: the six names of system start.
class BoneTest : public ::testing::Test
{
protected:
    void SetUp() override { scene_services_3d.bone_names_init(); }
    void TearDown() override { scene_services_3d.bone_names_free(); }

    // The children of p in link order, checked against the back links.
    std::vector<int32_t> children(const BoneTree& t, int32_t p)
    {
        std::vector<int32_t> out;
        int32_t prev = none;
        for (int32_t c = t.first_child(p); c != none; c = t.next_sibling(p, c)) {
            EXPECT_EQ(t.parent(c), p);
            EXPECT_EQ(t.previous_sibling(p, c), prev);
            out.push_back(c);
            prev = c;
            // Stops the walk if damaged links form a ring; 2000 is well above the 1025 bones a
            // file can give.
            if (out.size() > 2000)
                break;
        }
        // For a parent without children the loop never runs, and both sides must be none.
        EXPECT_EQ(t.last_child(p), prev);
        return out;
    }
};

TEST_F(BoneTest, StartSeedsTheFixedNamesAndStopEmptiesThem)
{
    // Ids start at 1, which leaves 0 free to mean that a name is unknown or missing.
    EXPECT_EQ(bone_names.ready, 1);
    EXPECT_EQ(bone_names.count(), 6);
    EXPECT_EQ(bone_names.find("bip01 R Hand"), 2);
    EXPECT_EQ(bone_names.find("BIP01 HEAD"), 1);
    EXPECT_EQ(bone_names.find("bip01"), 6);
    EXPECT_STREQ(bone_names.name_of(5), "bip01 spine1");
    scene_services_3d.bone_names_free();
    EXPECT_EQ(bone_names.ready, 0);
    EXPECT_EQ(bone_names.count(), 0);
    EXPECT_EQ(bone_names.find("bip01"), 0);
    EXPECT_STREQ(bone_names.name_of(1), "");
    // The table can be filled again after being emptied, and the fixed names get their old ids
    // back.
    scene_services_3d.bone_names_init();
    EXPECT_EQ(bone_names.find("bip01 L Hand"), 3);
}

TEST_F(BoneTest, NamesInternOnceInCaseFreeOrder)
{
    // Ids follow the order of adding, so the first name after the six fixed ones gets 7. A later
    // spelling in other case returns that id and keeps the first spelling.
    const int32_t tail = bone_names.find_or_add("Tail");
    EXPECT_EQ(tail, 7);
    EXPECT_EQ(bone_names.find_or_add("TAIL"), tail);
    // These two sort before and after the fixed names, so both ends of the order are exercised.
    const int32_t a = bone_names.add("aaa first");
    const int32_t z = bone_names.add("ZZZ last");
    EXPECT_EQ(bone_names.find("AAA FIRST"), a);
    EXPECT_EQ(bone_names.find("zzz last"), z);
    // Ids of the start stay where they were while names are added around them.
    for (int id = 1; id <= 6; ++id)
        EXPECT_EQ(bone_names.find(default_bone_names[id - 1].name), id);
    // A null name is not added and gives id 0, the id of an unnamed bone.
    EXPECT_EQ(bone_names.find_or_add(nullptr), 0);
    EXPECT_EQ(bone_names.find("never used"), 0);
    EXPECT_STREQ(bone_names.name_of(0), "");
    EXPECT_STREQ(bone_names.name_of(-1), "");
    EXPECT_STREQ(bone_names.name_of(bone_names.count() + 1), "");
    EXPECT_STREQ(bone_names.name_of(tail), "Tail");

    // Cut to 50 characters, and the same long name finds the kept one.
    const std::string long_name = std::string(50, 'q') + "tail end";
    // The name has 58 characters, so the lookup must cut it in the same way as the stored one;
    // otherwise the second call would add a duplicate.
    const int32_t l = bone_names.find_or_add(long_name.c_str());
    EXPECT_EQ(std::string(bone_names.name_of(l)), std::string(50, 'q'));
    EXPECT_EQ(bone_names.find_or_add(long_name.c_str()), l);
    EXPECT_EQ(bone_names.find(std::string(50, 'Q').c_str()), l);
}

TEST_F(BoneTest, ManyNamesStayFindable)
{
    std::vector<int32_t> ids;
    // 37 and 200 share no factor, so i * 37 % 200 gives each number from 0 to 199 once, in the
    // order 0, 37, 74 and so on. Names are therefore added out of order but never twice.
    for (int i = 0; i < 200; ++i)
        ids.push_back(bone_names.add(("bone " + std::to_string((i * 37) % 200)).c_str()));
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(bone_names.find(("BONE " + std::to_string((i * 37) % 200)).c_str()), ids[i]);
}

TEST_F(BoneTest, ReadsAHierarchyInFileOrder)
{
    // Bone 4 is only ever a child; bone 2 is nobody's child.
    BoneFile f;
    f.i32(4)
        .bone(0, "bip01", {3, 1})
        .bone(1, "Upper Arm", {4})
        .bone(2, "Loose")
        .bone(3, "bip01 head");
    BoneTree t;
    ASSERT_EQ(read_tree(t, f.b), 1);
    // Four records give five bones, because the count is the highest index seen, as bone or child,
    // plus one.
    ASSERT_EQ(t.count, 5);
    EXPECT_EQ(children(t, -1), (std::vector<int32_t>{0, 2}));
    // Children keep the order of the file's child list, not the order of their indices.
    EXPECT_EQ(children(t, 0), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(children(t, 1), (std::vector<int32_t>{4}));
    EXPECT_TRUE(children(t, 2).empty());
    EXPECT_EQ(t.parent(0), -1);
    EXPECT_EQ(t.parent(2), -1);
    // No record describes bone 4, so it exists with a parent but no name.
    EXPECT_EQ(t.bones[4].name_id, 0);
    EXPECT_STREQ(t.bone_name(4), "");
    EXPECT_EQ(t.bones[0].name_id, 6);
    EXPECT_EQ(t.bones[3].name_id, 1); // the fixed head, whatever its case in the file
    for (int32_t i = 0; i < t.count; ++i)
        EXPECT_EQ(t.bones[i].index, i);
    // The first record is not a bone but the top level, whose index is -1. This is why the
    // comparison of the copy below covers count + 1 records.
    EXPECT_EQ(t.records[0].index, -1);
    EXPECT_EQ(t.find_bone_by_name("BIP01 HEAD"), 3);
    EXPECT_EQ(t.find_bone_by_name("upper arm"), 1);
    EXPECT_EQ(t.find_bone_by_name("nobody"), none);
    EXPECT_EQ(t.find_bone(bone_names.find("bip01 Pelvis")), none);
    EXPECT_STREQ(t.bone_name(1), "Upper Arm");
    EXPECT_STREQ(t.bone_name(99), "");

    // A second file naming the same bone shares its id.
    BoneTree u;
    ASSERT_EQ(read_tree(u, BoneFile().i32(1).bone(0, "UPPER ARM").b), 1);
    EXPECT_EQ(u.bones[0].name_id, t.bones[1].name_id);

    BoneTree c;
    c.copy_from(t);
    ASSERT_EQ(c.count, t.count);
    EXPECT_EQ(std::memcmp(c.records, t.records, sizeof(BoneRecord) * size_t(t.count + 1)), 0);
    // The copy must own a separate block, so that changing or freeing one tree leaves the other
    // alone.
    EXPECT_NE(c.records, t.records);
}

TEST_F(BoneTest, EmptyFileAndIndicesBeyondTheRecordCount)
{
    BoneTree t;
    ASSERT_EQ(read_tree(t, BoneFile().i32(0).b), 1);
    EXPECT_EQ(t.count, 0);
    // An empty file is a valid tree and still has its top-level record, whereas a refused file
    // leaves records null.
    ASSERT_NE(t.records, nullptr);
    EXPECT_EQ(t.first_child(-1), none);
    EXPECT_EQ(t.last_child(-1), none);

    // One record describing bone 7 with child 9: the tree covers both.
    ASSERT_EQ(read_tree(t, BoneFile().i32(1).bone(7, "far", {9}).b), 1);
    // The highest index is the child 9, so there are 10 bones. All but bone 9 hang from the top
    // level, including those no record mentions, which gives the 9 children checked below.
    EXPECT_EQ(t.count, 10);
    EXPECT_EQ(t.parent(9), 7);
    EXPECT_EQ(t.parent(8), -1);
    EXPECT_EQ(children(t, -1).size(), 9u);
}

TEST_F(BoneTest, RefusesBadFilesLeavingAnEmptyTreeAndNoNewNames)
{
    struct Case
    {
        const char* what;
        std::string data;
    };
    // These are 124 bytes. Cutting at 20 ends 12 bytes into the first name; dropping the last 60
    // leaves 64, which ends two bytes into the only child index.
    const std::string good = BoneFile().i32(2).bone(0, "a new name", {1}).bone(1, "b").b;
    const Case cases[] = {
        {"no count", ""},
        {"negative count", BoneFile().i32(-1).b},
        {"count beyond the data", BoneFile().i32(3).bone(0, "a new name").b},
        {"count beyond the limit", BoneFile().i32(100000).b},
        {"negative bone index", BoneFile().i32(1).bone(-1, "a new name").b},
        {"bone index above the limit", BoneFile().i32(1).bone(1025, "a new name").b},
        {"negative child", BoneFile().i32(1).bone(0, "a new name", {-3}).b},
        {"child above the limit", BoneFile().i32(1).bone(0, "a new name", {5000}).b},
        {"bone under itself", BoneFile().i32(1).bone(2, "a new name", {2}).b},
        {"loop of parents", BoneFile().i32(2).bone(0, "a new name", {1}).bone(1, "b", {0}).b},
        {"child count beyond the data",
         BoneFile().i32(1).i32(0).b + std::string(50, 'x') + BoneFile().i32(1000).b},
        {"cut in a name", good.substr(0, 20)},
        {"cut in the children", good.substr(0, good.size() - 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoneTree t;
        // The tree is filled first, so the refused read has to clear what was there.
        ASSERT_EQ(read_tree(t, good), 1);
        const int32_t names = bone_names.count();
        EXPECT_EQ(read_tree(t, c.data), 0);
        EXPECT_EQ(t.count, 0);
        EXPECT_EQ(t.records, nullptr);
        EXPECT_EQ(bone_names.count(), names);
    }
    // The highest index allowed is read.
    BoneTree t;
    EXPECT_EQ(read_tree(t, BoneFile().i32(1).bone(1024, "last").b), 1);
    // Index 1024 is the limit and gives 1024 + 1 bones.
    EXPECT_EQ(t.count, 1025);
}

TEST_F(BoneTest, SetParentMovesAndUnlinks)
{
    BoneTree t;
    t.create(4);
    for (int32_t i = 0; i < 4; ++i) {
        // A new bone is in no list, not even the top level's, until it is given a parent.
        EXPECT_EQ(t.parent(i), none);
        t.set_parent(i, -1);
    }
    // Each call takes the bone out of its old list and appends it to the new parent's, so the
    // children come out in the order of the calls.
    t.set_parent(1, 0);
    t.set_parent(2, 0);
    t.set_parent(3, 0);
    EXPECT_EQ(children(t, 0), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(children(t, -1), (std::vector<int32_t>{0}));
    t.set_parent(2, 1); // from the middle
    EXPECT_EQ(children(t, 0), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(children(t, 1), (std::vector<int32_t>{2}));
    t.set_parent(1, -1); // the first, with its child
    EXPECT_EQ(children(t, 0), (std::vector<int32_t>{3}));
    EXPECT_EQ(children(t, -1), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(t.parent(2), 1);
    // Unlinks the bone without putting it at the top level, and its own sibling links must be
    // cleared too.
    t.set_parent(3, none); // the last one unlinked
    EXPECT_TRUE(children(t, 0).empty());
    EXPECT_EQ(t.parent(3), none);
    EXPECT_EQ(t.next_sibling(0, 3), none);
    EXPECT_EQ(t.previous_sibling(0, 3), none);
    t.set_parent(1, -1); // already there: nothing moves
    EXPECT_EQ(children(t, -1), (std::vector<int32_t>{0, 1}));
}

TEST_F(BoneTest, MapsBetweenTrees)
{
    // Null names stay unnamed (id 0).
    auto tree = [](std::vector<const char*> names) {
        // The bones are left without parents, since mapping goes by name and index. All trees take
        // their ids from the one table, so equal names have equal ids.
        auto t = std::make_unique<BoneTree>();
        t->create(int32_t(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            t->bones[i].name_id = bone_names.find_or_add(names[i]);
        return t;
    };
    struct Case
    {
        const char* what;
        std::vector<const char*> model, anim;
        // Can be false although the map is not the identity. With the animation's first named
        // bone, "arm", at index 1 in both trees, no map is called for, yet build_map() gives none,
        // 1, 0.
        bool needs_map;
        // For each animation bone, the model bone it drives, or none. In the reordered case "leg"
        // is model bone 2 and "root" is 0, giving 2, 0. If either tree is wholly unnamed the
        // indices are used as they are, and animation bones beyond the model's count get none.
        std::vector<int32_t> map;
    };
    const Case cases[] = {
        {"same names, same order", {"root", "arm"}, {"root", "arm"}, false, {0, 1}},
        {"reordered", {"root", "arm", "leg"}, {"leg", "root"}, true, {2, 0}},
        {"animation names a bone the model lacks",
         {"root", "arm"},
         {"arm", "wing"},
         true,
         {1, none}},
        {"unnamed model maps by index",
         {nullptr, nullptr, nullptr},
         {"leg", "root"},
         false,
         {0, 1}},
        {"unnamed animation", {"root", "arm"}, {nullptr, nullptr}, false, {0, 1}},
        {"first named animation bone matches",
         {"root", "arm", "x"},
         {nullptr, "arm", "root"},
         false,
         {none, 1, 0}},
        {"animation with more bones",
         {nullptr, nullptr},
         {nullptr, nullptr, nullptr},
         true,
         {0, 1, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = tree(c.model);
        auto anim = tree(c.anim);
        EXPECT_EQ(model->needs_map(*anim), c.needs_map);
        // One entry per animation bone, filled with a value that is no valid result so that an
        // entry left unwritten shows.
        std::vector<int32_t> map(c.anim.size(), 12345);
        model->build_map(map.data(), *anim);
        EXPECT_EQ(map, c.map);
    }
}

} // namespace
