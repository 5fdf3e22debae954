// Item definition texts written here, through the item table's cache: a
// text with every key and block comes back field by field; the head's
// folder and name rules; light, LOD and display-name values; each malformed
// text refused with its message; caches whose counts disagree with their
// blocks refused whole.
#include "ItemTestData.h"

#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/DyeTables.h"
#include "tables/TmChangeRes.h"

#include "ensound/SoundTable.h"
#include "ilib/Filetxt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Pi / 180. The texts give directions in degrees and the records hold radians, so 90 in a text is
// compared with 90 * rad.
constexpr float rad = 0.017453292f;

std::string read_bytes(const std::string& path)
{
    // Binary mode keeps the bytes as they are, without line-end translation; the cache images are
    // compared and patched byte by byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The least a text holds; body keys go before "END".
std::string minimal(const std::string& number, const std::string& code, const std::string& body)
{
    // The head's keys are read in this order. "none" occurs first as the bone's name, which a test
    // below relies on when it puts another bone in its place.
    return "ITEMVERSION " + number + "\r\nItemClass CHAIR\r\nItemType Chair type\r\nCode " + code +
           "\r\nModel m.SMO\r\nAttachBoneName none\r\nRemark x\r\n" + body + "END\r\n";
}

// The attenuation is kept in the light's block, so a text that sets an effect needs a light in
// front of it for the result to be seen.
const char* const light_block = "HasLight 1 light_type 1 Red 1 Green 2 Blue 3 Alpha 4 H 0.5 V "
                                "0.25 X 0 Y 0 Z 0 ATT0 0 ATT1 0 ATT2 0 Radius 0\r\n";

// There are two ways in. build() writes the texts to an archive and takes them through the cache
// and a reload, as a whole table; parse() reads one text straight into a record, so the codes that
// the link step uses up can still be seen.
class ItemDefFileTest : public test_tables::BoxRecordingTest
{
protected:
    void SetUp() override
    {
        BoxRecordingTest::SetUp();
        // The definitions name their sounds by these rows and store the row's number, so the table
        // has to be filled before a text is read.
        const std::string rows[] = {"door_open", "door_shut"};
        const char* texts[] = {rows[0].c_str(), rows[1].c_str()};
        const int32_t sizes[] = {int32_t(rows[0].size()), int32_t(rows[1].size())};
        sound_table.load_rows(texts, sizes, 2);
    }
    void TearDown() override
    {
        // A test that parses alone opened the table outside any level.
        item_res.unload();
        sound_table.free();
        BoxRecordingTest::TearDown();
    }
    void write_definitions(const std::vector<std::string>& texts)
    {
        // The class row must exist because every text made here names CHAIR as its class.
        item_test::write_item_set({{}, {item_test::class_row("CHAIR")}, {}, {}, {}});
        archive_bytes::Entries members;
        for (size_t i = 0; i < texts.size(); ++i)
            members.push_back({"D" + std::to_string(i) + ".PRO", texts[i]});
        dir.write("ITEM/item.res", archive_bytes::reslx(members));
    }
    void build(const std::vector<std::string>& texts)
    {
        write_definitions(texts);
        build_and_reload({&room_res, &item_ml_res, &item_grid_res, &tm_change_res, &item_res});
    }
    // The text parsed into a record of its own, with the codes the link
    // step will read (they last only until the load level ends).
    const ItemDef& parse(const std::string& text)
    {
        item_res.open();
        Filetxt t;
        // The reader works on the caller's characters, so the text has to outlive it, which it
        // does within this function.
        t.open_memory(text.data(), int32_t(text.size()));
        // The record belongs to the item table and not to the reader, so the reference stays
        // usable after the reader is gone.
        uint8_t* r = item_res.append(nullptr, 0, 0);
        item_res.parse_row(t, *reinterpret_cast<ItemDef*>(r));
        return *reinterpret_cast<ItemDef*>(r);
    }
    // find gives 0 for an unknown code, so this is for codes known to be in the table.
    static const ItemDef& def(const char* code) { return *item_res.row(item_res.find(code)); }
};

using ItemDefFileDeathTest = ItemDefFileTest;

// Parsing and the cache must give the same record, so the tests for both share these checks. What
// lives only until the link step, the codes, is left to the parsing test.
void expect_full_definition(const ItemDef& r)
{
    const ItemDefParts& p = r.parts();
    EXPECT_STREQ(r.head.name, "DEMO\\SUB\\CHAIR01");
    // The unary + makes a temporary of the field's value. The macros take their arguments by
    // reference, and fields of this record can lie at unaligned offsets (the level count is at
    // byte 111), where no reference should be bound.
    EXPECT_EQ(+r.item_number, 120);
    EXPECT_STREQ(p.model_folder, "ITEM\\DEMO\\SUB\\");
    EXPECT_STREQ(p.model_file, "chair01.SMO");
    EXPECT_EQ(+r.attach_bone, 2);
    EXPECT_STREQ(p.description, "A chair.\nTwo lines.");
    EXPECT_STREQ(p.display_name, "Oak\nchair");
    EXPECT_STREQ(p.message_name, "chair message");
    EXPECT_STREQ(p.default_action, "Sit");

    // The count is kept as the text gives it, 3, although the third level ended up without a
    // model. Whoever walks the levels must expect a null name below the count.
    EXPECT_EQ(+r.model_levels, 3);
    EXPECT_STREQ(p.level_models[0], "chair01_b.SMO");
    EXPECT_STREQ(p.level_anims[0], "sit");
    EXPECT_STREQ(p.level_models[1], "chair01_c.SMO");
    // A level without an animation has a null pointer, not an empty string.
    EXPECT_EQ(p.level_anims[1], nullptr);
    EXPECT_EQ(p.level_models[2], nullptr); // its token was no ModelName
    EXPECT_EQ(p.level_models[3], nullptr);

    EXPECT_EQ(+r.blur_vertex_count, 2);
    EXPECT_STREQ(r.blur_texture, "blur01");
    const float blur[2][3] = {{1, 2, 3}, {4, 5, 6.5f}};
    for (int v = 0; v < 2; ++v)
        for (int a = 0; a < 3; ++a)
            EXPECT_FLOAT_EQ(+r.blur_vertices[v][a], blur[v][a]);

    EXPECT_FLOAT_EQ(+r.tall, 42.5f);
    EXPECT_FLOAT_EQ(+r.camera_zoom, 1.5f);
    EXPECT_EQ(+r.quality, 0);
    EXPECT_EQ(+r.cost, 150);
    EXPECT_EQ(+r.maintenance, 0);

    EXPECT_EQ(+r.emitter_bone, 1);
    EXPECT_STREQ(p.emitter_names[0], "smoke");
    EXPECT_EQ(+r.emitter_name_modes[0], 0);
    EXPECT_FLOAT_EQ(+r.emitter_positions[0][2], 3);
    // Each digit sets the bit of its number: 0, 2 and 5 give 1 + 4 + 32 = 0x25.
    EXPECT_EQ(+r.emitter_model_masks[0], 0x25); // digits 0, 2, 5; 9 is no level
    EXPECT_FLOAT_EQ(+r.emitter_directions[0], 45);
    EXPECT_EQ(+r.emitter_lock_types[0], -2);
    // An emitter has either a whole name or a prefix and a suffix. The mode tells which: 0 for the
    // first emitter, 1 for this one, whose name therefore stays null.
    EXPECT_EQ(p.emitter_names[1], nullptr);
    EXPECT_STREQ(p.emitter_prefixes[1], "fire");
    EXPECT_STREQ(p.emitter_suffixes[1], "_a");
    EXPECT_EQ(+r.emitter_name_modes[1], 1);
    EXPECT_EQ(+r.emitter_model_masks[1], 1);
    EXPECT_FLOAT_EQ(+r.emitter_directions[1], 1.5f);
    EXPECT_EQ(+r.emitter_lock_types[1], 1);
    EXPECT_EQ(p.emitter_names[2], nullptr); // "none"
    EXPECT_EQ(p.emitter_names[3], nullptr);
    // A nameless emitter still has its other values read, so its place in the list is not lost.
    EXPECT_FLOAT_EQ(+r.emitter_positions[3][2], 7);

    // The whole word is compared, so a flag set by mistake fails the test just as a missing one
    // does.
    EXPECT_EQ(+r.flags, ItemDef::need_collision | ItemDef::modify_camera | ItemDef::has_dye |
                            ItemDef::no_check_with_wall_item | ItemDef::has_anti_portal |
                            ItemDef::enlarge_scene_sector | ItemDef::random_start_animation |
                            ItemDef::has_path);
    EXPECT_EQ(+r.flags2, ItemDef::no_check_with_ceiling_item);
    EXPECT_EQ(+r.transparency, 3);
    EXPECT_EQ(+r.anti_portal_percentage, 60);
    EXPECT_EQ(+r.usage, ItemDef::usage_ai);
    EXPECT_EQ(+r.sounds[0], 2); // rows sorted by name: door_open 1, door_shut 2
    EXPECT_EQ(+r.sounds[1], 1);
    EXPECT_EQ(+r.sounds[2], 0);
    EXPECT_EQ(+r.self_illumination, -5);
    EXPECT_EQ(+r.shadow_cast_level, 2);
    EXPECT_EQ(+r.shadow_receive_level, 3);
    EXPECT_EQ(+r.lod_mask, 1u + 8u + 256u);
    EXPECT_EQ(+r.style, ItemDef::style_classic);
    EXPECT_EQ(+r.need_unlock, 1);
    EXPECT_EQ(+r.extra_guest_room, 1);

    EXPECT_EQ(+r.collision_type, ItemDef::collision_box);
    const float box[6] = {-1, -2, 0, 1, 2, 3};
    // The box is stored as its three low corner values followed by the three high ones.
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(+r.box[i], box[i]);

    // ASSERT, because the next lines follow the pointers that interact() gives, and those are null
    // past the count.
    ASSERT_EQ(+r.interact_count, 2);
    const ItemInteract& a = *r.interact(0);
    EXPECT_FLOAT_EQ(+a.y2, -1.5f);
    EXPECT_FLOAT_EQ(+a.direction, 90 * rad);
    EXPECT_EQ(+a.group, 1);
    EXPECT_EQ(+r.interact(1)->group, 32);
    EXPECT_FLOAT_EQ(+r.interact(1)->x1, 2);
    EXPECT_FLOAT_EQ(+r.interact(1)->direction, -90 * rad);
    EXPECT_EQ(r.interact(2), nullptr);
    // Groups run from 1 to 32 and group n sets bit n - 1: group 1 gives 0x1 and group 32 gives
    // 0x80000000, together 0x80000001.
    EXPECT_EQ(+r.group_mask, 0x80000001u);

    ASSERT_EQ(+r.pickable_count, 2);
    EXPECT_FLOAT_EQ(+r.pickable(0)->direction, 180 * rad);
    EXPECT_FLOAT_EQ(+r.pickable(0)->y, 2);
    EXPECT_FLOAT_EQ(+r.pickable(1)->direction, 0);
    EXPECT_FLOAT_EQ(+r.pickable(1)->x, 3);
    ASSERT_EQ(+r.group_count, 1);
    EXPECT_FLOAT_EQ(+r.group(0)->x, 5);
    EXPECT_FLOAT_EQ(+r.group(0)->direction, 90 * rad);
    EXPECT_EQ(r.group(1), nullptr);

    const ItemRestrictAreas& areas = r.restrict_areas();
    ASSERT_EQ(areas.count(), 2);
    EXPECT_FLOAT_EQ(+areas.y1[0], 0.5f);
    EXPECT_FLOAT_EQ(+areas.y2[1], 4);
    EXPECT_EQ(+areas.type[0], 3);
    EXPECT_EQ(+areas.type[1], 4);

    EXPECT_EQ(+r.physical, 1);
    // The middle seven values equal their own index, so two swapped entries would show; the first
    // and the last are checked by themselves below.
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(+r.physical_values[i + 1], float(i + 1)) << i;
    EXPECT_FLOAT_EQ(+r.physical_values[0], 0.5f);
    EXPECT_FLOAT_EQ(+r.physical_values[8], -1.5f);

    const ItemLightBlock& l = *r.light();
    EXPECT_EQ(+l.type, 2);
    EXPECT_EQ(+l.red, 255);
    EXPECT_EQ(+l.green, 128);
    EXPECT_EQ(+l.blue, 0);
    EXPECT_EQ(+l.alpha, 200);
    EXPECT_FLOAT_EQ(+l.h_angle, 90 * rad);
    EXPECT_FLOAT_EQ(+l.v_angle, 45 * rad);
    EXPECT_FLOAT_EQ(+l.z, 3);
    EXPECT_FLOAT_EQ(+l.att2, 0.125f);
    EXPECT_FLOAT_EQ(+l.radius, 300);
    EXPECT_EQ(+l.attenuation, ItemLightBlock::linear_attenuation);

    const ItemRoadParts& road = r.road();
    // Everything about the road hangs on this block. A definition without a road has a null here,
    // so the test stops before following it.
    ASSERT_NE(+road.block, nullptr);
    ASSERT_EQ(+road.block->point_count, 3);
    EXPECT_EQ(+road.points[0].type, ItemRoadPoint::walker);
    EXPECT_EQ(+road.points[1].type, ItemRoadPoint::car);
    EXPECT_EQ(+road.points[2].type, 0);
    EXPECT_FLOAT_EQ(+road.points[1].y, 5);
    ASSERT_EQ(+road.block->light_count, 2);
    EXPECT_EQ(+road.lights[0].type, ItemTrafficLight::car);
    EXPECT_EQ(+road.lights[1].type, 0);
    EXPECT_FLOAT_EQ(+road.lights[0].direction, 90 * rad);
    EXPECT_FLOAT_EQ(+road.lights[0].z, 9);
    ASSERT_EQ(+road.block->lane_count, 2);
    EXPECT_EQ(+road.lanes[0].number, ItemRoadLane::always_on);
    // Each lane has its own arrays, as long as its own counts: the lights by light_count, and
    // from, to and speed by point_count.
    ASSERT_EQ(+road.lanes[0].light_count, 2);
    EXPECT_EQ(+road.lane_arrays[0].lights[1], 2);
    ASSERT_EQ(+road.lanes[0].point_count, 1);
    EXPECT_EQ(+road.lane_arrays[0].from[0], 1);
    EXPECT_EQ(+road.lane_arrays[0].to[0], 2);
    EXPECT_FLOAT_EQ(+road.lane_arrays[0].speed[0], 0.5f);
    EXPECT_EQ(+road.lanes[1].number, 2);
    EXPECT_EQ(+road.lanes[1].light_count, 0);
    // A lane that obeys no light has no array at all, so the count must be looked at before the
    // pointer.
    EXPECT_EQ(road.lane_arrays[1].lights, nullptr);
    ASSERT_EQ(+road.lanes[1].point_count, 2);
    EXPECT_EQ(+road.lane_arrays[1].from[1], 3);
    EXPECT_FLOAT_EQ(+road.lane_arrays[1].speed[1], 2.5f);

    // Run-time fields and every slot start at 0.
    EXPECT_EQ(+r.effects_uses, 0);
    EXPECT_EQ(+r.level_uses[0], 0);
    EXPECT_EQ(+r.class_code_slot, 0u);
    EXPECT_EQ(+r.light_slot, 0u);
    EXPECT_EQ(+r.interacts_slot, 0u);
    EXPECT_EQ(+road.lanes[0].from, 0u);
    EXPECT_EQ(+a.type_code, 0u);
}

TEST_F(ItemDefFileTest, EveryKeyAndBlockIsParsedWithItsCodes)
{
    const ItemDef& r = parse(item_test::full_pro);
    expect_full_definition(r);
    const ItemDefParts& p = r.parts();
    EXPECT_STREQ(p.class_code, "CHAIR");
    EXPECT_STREQ(p.type_code, "Chair type");
    EXPECT_STREQ(p.texture_change_code, "SCREEN01");
    EXPECT_STREQ(p.light_time_code, "NIGHT");
    // Both sides hold the same two pointers, so what this compares is the number of entries:
    // exactly two. The texts themselves are compared next.
    EXPECT_EQ(p.interact_type_codes,
              (std::vector<const char*>{p.interact_type_codes[0], p.interact_type_codes[1]}));
    EXPECT_STREQ(p.interact_type_codes[1], "STAND");
    EXPECT_STREQ(p.interact_script_codes[0], "ChairSit");
    ASSERT_EQ(p.pickable_codes.size(), 2u);
    EXPECT_STREQ(p.pickable_codes[1], "None");
    ASSERT_EQ(p.group_codes.size(), 1u);
    EXPECT_STREQ(p.group_codes[0], "PLATES");
    // The one error that does not end the reading.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Unknown road point type"}));
}

TEST_F(ItemDefFileTest, EveryFieldComesBackFromTheCache)
{
    build({item_test::full_pro, minimal("5", "PLAIN", "")});
    ASSERT_EQ(item_res.count, 2);
    // The code is asked for in lower case although the text has capitals: the lookup ignores case.
    expect_full_definition(def("demo\\sub\\chair01"));

    // A definition without blocks keeps none.
    const ItemDef& plain = def("PLAIN");
    // Absent blocks come back as null pointers, which is how a caller tells "no light" from a
    // light whose values are all 0.
    EXPECT_EQ(plain.light(), nullptr);
    EXPECT_EQ(plain.road().block, nullptr);
    EXPECT_EQ(plain.restrict_areas().block, nullptr);
    EXPECT_EQ(plain.interact(0), nullptr);
    EXPECT_EQ(plain.parts().display_name, nullptr);
    // A code without a folder part leaves the plain item folder.
    EXPECT_STREQ(plain.parts().model_folder, "ITEM\\");
    EXPECT_EQ(+plain.emitter_model_masks[0], 0);
}

TEST_F(ItemDefFileTest, LooseTextsAndArchivesBelowTheObjectFolderAreRead)
{
    dir.write("ITEM/OBJECT/A.pro", minimal("1", "LOOSE_A", ""));
    // The extension decides what is read, in either case of letters: this valid text is passed
    // over because it is a .txt.
    dir.write("ITEM/OBJECT/notes.txt", minimal("1", "NOT_READ", ""));
    dir.write("ITEM/OBJECT/SUB/B.pro", minimal("2", "LOOSE_B", ""));
    dir.write("ITEM/OBJECT/SUB/more_pro.res",
              archive_bytes::reslx({{"C.PRO", minimal("3", "PACKED_C", "")}}));
    build({minimal("4", "MAIN", "")});
    // One from the main archive, two loose texts and one from the archive in the subfolder.
    ASSERT_EQ(item_res.count, 4);
    for (const char* code : {"MAIN", "LOOSE_A", "LOOSE_B", "PACKED_C"}) {
        SCOPED_TRACE(code);
        const int32_t n = item_res.find(code);
        ASSERT_NE(n, 0);
        // A record's number is its place in the finished table, wherever its text came from.
        EXPECT_EQ(+item_res.row(n)->head.number, n);
        EXPECT_STREQ(item_res.parts(n).model_file, "m.SMO");
    }
    EXPECT_EQ(item_res.find("NOT_READ"), 0);
}

TEST_F(ItemDefFileTest, TheHeadGivesNameFolderAndBone)
{
    const struct
    {
        // The number picks the folder. Up to 9999 it is ITEM plus the folders of the code; from
        // 10000 on it is USERDATA alone, so DEMO\X with 12000 loses DEMO from its folder but keeps
        // it in its name.
        std::string number, code, bone;
        // Names keep 32 characters at most: the long code has 38 and loses its last six. Its
        // folder is taken from the code all the same and is not cut.
        const char* name;
        const char* folder;
        // The bone is matched without regard to case. The full "bip01 pelvis" and the bare "bip01"
        // have codes of their own, and a name that matches nothing, such as "pelvis" alone, gives
        // 0.
        int16_t bone_code;
    } cases[] = {
        {"5", "A\\B\\C", "BIP01 PELVIS", "A\\B\\C", "ITEM\\A\\B\\", 4},
        {"9999", "Door_Cla01", "bip01", "Door_Cla01", "ITEM\\", 6},
        {"12000", "DEMO\\X", "bip01 spine1", "DEMO\\X", "USERDATA\\", 5},
        {"10000", "Y", "bip01 L Hand", "Y", "USERDATA\\", 3},
        {"1", "ABCDEFGHIJ\\KLMNOPQRSTUVWXYZ\\0123456789", "bip01 head",
         "ABCDEFGHIJ\\KLMNOPQRSTUVWXYZ\\0123", "ITEM\\ABCDEFGHIJ\\KLMNOPQRSTUVWXYZ\\", 1},
        {"2", "Q", "pelvis", "Q", "ITEM\\", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::string text = minimal(c.number, c.code, "");
        // This finds the bone's name, since neither the numbers nor the codes in the table contain
        // "none".
        const size_t at = text.find("none");
        text.replace(at, 4, c.bone);
        const ItemDef& r = parse(text);
        EXPECT_STREQ(r.head.name, c.name);
        EXPECT_STREQ(r.parts().model_folder, c.folder);
        EXPECT_EQ(+r.attach_bone, c.bone_code);
    }
}

TEST_F(ItemDefFileTest, ValuesOfSingleKeys)
{
    const struct
    {
        // In the effect cases the dropped character decides: LINEAR_ATTENUATION loses its N and
        // matches nothing, while random_attenuationX loses the X and is recognised, in lower case
        // too.
        std::string body;
        uint32_t lod;
        uint8_t attenuation;
        // A backslash followed by n becomes a line break, any other backslash ends a folder part
        // that is thrown away, and an empty line makes the next one the name. Null here means that
        // the name is not checked.
        const char* display;
        // When a key is given twice the later one counts, so "western" followed by "common" leaves
        // 0.
        uint8_t style;
    } cases[] = {
        {"LoadLod ALL\r\n", ItemDef::lod_all, 0, nullptr, 0},
        {"LoadLod none\r\n", 0, 0, nullptr, 0},
        {"LoadLod Default\r\n", 0, 0, nullptr, 0},
        {"LoadLod 3vV4x\r\n", 0x2 + 0x4 + 0x200, 0, nullptr, 0},
        // The last character of the effect's line is dropped.
        {std::string(light_block) + "ModifyEffect LINEAR_ATTENUATION\r\n", 0, 0, nullptr, 0},
        {std::string(light_block) + "ModifyEffect random_attenuationX\r\n", 0, 1, nullptr, 0},
        {std::string(light_block) + "ModifyEffect NONE.\r\n", 0, 0, nullptr, 0},
        {"DisplayName Two\\nlines\r\n", 0, 0, "Two\nlines", 0},
        {"DisplayName FOLDER\\Name\r\n", 0, 0, "Name", 0},
        {"DisplayName\r\nOn the next line\r\n", 0, 0, "On the next line", 0},
        {"Style ORIENTAL\r\n", 0, 0, nullptr, 4},
        {"Style western Style common\r\n", 0, 0, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const ItemDef& r = parse(minimal("3", "V", c.body));
        EXPECT_EQ(+r.lod_mask, c.lod);
        // Texts without a light have no attenuation to compare, and their column is not looked at.
        if (r.light()) {
            EXPECT_EQ(+r.light()->attenuation, c.attenuation);
        }
        if (c.display) {
            EXPECT_STREQ(r.parts().display_name, c.display);
        }
        EXPECT_EQ(+r.style, c.style);
    }
}

TEST_F(ItemDefFileTest, KeysCountedZeroReadNoEntriesAndALightAlwaysReadsItsBlock)
{
    const ItemDef& r =
        parse(minimal("3", "V",
                      "PickableItemCount 0 PickableGroupCount 0 InteractCount 0 "
                      "RestrictAreaCount 0 ModelLevel 0 BlurVertexCtr 0 HasEmitter 0 "
                      "RoadLaneEnabled 0 CollisionType None HasLight 0 light_type -1 Red 0 Green "
                      "0 Blue 0 Alpha 0 HD 0 VD 0 X 0 Y 0 Z 0 ATT0 0 ATT1 0 ATT2 0 Radius 9\r\n"
                      "ModifyEffect NONE \r\nItemUsage none NeedCollision 2 Tall 3\r\n"));
    EXPECT_EQ(+r.pickable_count, 0);
    EXPECT_EQ(r.parts().pickables, nullptr);
    EXPECT_EQ(r.parts().interacts, nullptr);
    // A restrict area count of 0 still leaves a block, with no areas in it, whereas a road count
    // of 0 leaves no block. Code that asks for areas must therefore go by the count.
    ASSERT_NE(r.restrict_areas().block, nullptr);
    EXPECT_EQ(r.restrict_areas().count(), 0);
    EXPECT_EQ(r.road().block, nullptr);
    ASSERT_NE(r.light(), nullptr);
    // HasLight 0 does not skip anything: the values after it are read and kept, here the type -1
    // and the radius 9. A text that left them out would fail.
    EXPECT_EQ(+r.light()->type, -1);
    EXPECT_FLOAT_EQ(+r.light()->radius, 9);
    // "none" as a usage means no restriction, so the item serves both kinds of user.
    EXPECT_EQ(+r.usage, ItemDef::usage_both);
    EXPECT_EQ(+r.flags, 0); // only bit 0 of a flag's value counts
    EXPECT_FLOAT_EQ(+r.tall, 3);
}

TEST_F(ItemDefFileDeathTest, EachMalformedTextIsRefusedWithItsMessage)
{
    const struct
    {
        // Counts are checked before any entry is read, so ModelLevel 5 or InteractCount 820 needs
        // no entries after it to be refused. The 100 characters of the cut text end inside the
        // word Remark, before the END that closes a definition.
        std::string text;
        // The messages are regular expressions, which is why their full stops are escaped.
        const char* message;
    } cases[] = {
        {"V 1 ItemClass A\r\nType B\r\n", "Cannot find string \"ItemType\"\\."},
        {"V 1 ItemKlass CHAIR", "Cannot find string \"ItemClass\"\\."},
        {minimal("1", "X", "Tall 1\r\n").substr(0, 100), "Invalid end of file\\."},
        {minimal("1", "X", "ModelLevel 5\r\n"), "Exceed 4 model levels\\."},
        {minimal("1", "X", "ModelLevel -1\r\n"), "-1 is not in range between 0 and 4\\."},
        {minimal("1", "X", "BlurVertexCtr 6\r\n"), "Exceed 5 blur vertices\\."},
        {minimal("1", "X", "BlurVertexCtr 1 BlurTextureName b\r\nX 1 Y 2\r\n"),
         "Invalid end of file\\."},
        {minimal("1", "X", "PickableItemCount 33\r\n"),
         "Pickable Item Count must be between 0 and 32\\."},
        {minimal("1", "X", "PickableGroupCount -1\r\n"),
         "Pickable Group Count must be between 0 and 32\\."},
        {minimal("1", "X", "PickableItemCount 1 PickableItemCode A PickableItemY 1\r\n"),
         "Cannot find PickableItemX\\."},
        {minimal("1", "X",
                 "InteractCount 1 InteractX1 0 InteractY1 0 InteractX2 0 InteractY2 0 "
                 "InteractDir 0 InteractGroup 0 InteractType A InteractScript B\r\n"),
         "0 is not in range between 1 and 32\\."},
        {minimal("1", "X",
                 "InteractCount 1 InteractX1 0 InteractY1 0 InteractX2 0 InteractY2 0 "
                 "InteractDir 0 InteractGroup 33 InteractType A InteractScript B\r\n"),
         "33 is not in range between 1 and 32\\."},
        {minimal("1", "X", "InteractCount 820\r\n"), "820 is not in range between 0 and 819\\."},
        {minimal("1", "X", "RestrictAreaCount 9000\r\n"),
         "9000 is not in range between 0 and 8191\\."},
        {minimal("1", "X", "HasSelfIllumination 200\r\n"),
         "200 is not in range between -128 and 127\\."},
        {minimal("1", "X", "AntiPortalPercentage 40000\r\n"),
         "40000 is not in range between -32768 and 32767\\."},
        {minimal("1", "X", "HasLight 1 light_type 1 Red 256\r\n"),
         "256 is not in range between 0 and 255\\."},
        {minimal("1", "X", "HasLight 1 light_type 1 Red 1 Blue 2\r\n"),
         "Cannot find string \"Green\"\\."},
        {minimal("1", "X", "CollisionType Sphere SphereCenterX 1 SphereRadius 2\r\n"),
         "Cannot find string \"SphereCenterY\"\\."},
        {minimal("1", "X", "HasEmitter 1 EmitterName a EmitterY 1\r\n"),
         "Cannot find string \"EmitterX\"\\."},
        {minimal("1", "X", "RoadLaneEnabled 1 RoadLanePointCount -2\r\n"),
         "-2 is not in range between 0 and 2047\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // EXPECT_EXIT runs the build in a child process and looks for the message in its error
        // output. The tables of this process are not touched, so the cases do not affect one
        // another.
        EXPECT_EXIT(build({c.text}), testing::ExitedWithCode(254), c.message);
    }
}

TEST_F(ItemDefFileDeathTest, TheReportNamesTheText)
{
    // "(.|\n)*" lets the match run over line ends: the archive's name comes first and the member's
    // name may follow on a later line.
    EXPECT_EXIT(build({minimal("1", "X", "ModelLevel 5\r\n")}), testing::ExitedWithCode(254),
                "ITEM.item\\.res(.|\n)*D0\\.PRO");
}

// The cache image of the definitions built from the texts.
class ItemCacheTest : public ItemDefFileTest
{
protected:
    // This clean image is kept unchanged; each test writes it back, altered or not, before
    // reading.
    std::string cache;
    void SetUp() override
    {
        ItemDefFileTest::SetUp();
        // The small definition stands before the full one, so a refusal that kept the rows read so
        // far would leave FIRST behind.
        build({minimal("7", "FIRST", ""), item_test::full_pro});
        cache = read_bytes("ITEM/item.bin");
        // The registry is made anew so that what a test finds in the table can only have come from
        // the bytes it wrote.
        ObjectRes::destroy_registry();
        ObjectRes::create_registry();
    }
    // The cache with the 32-bit value at offset of the full definition's record changed.
    std::string with(int offset, int32_t value) const
    {
        std::string c = cache;
        // The record starts two bytes before its name, and offsets count from that start.
        const size_t at = c.find("DEMO\\SUB\\CHAIR01") - 2 + size_t(offset);
        // memcpy, because the offsets need not be multiples of 4. The length of the file does not
        // change, so a refusal is due to the value alone.
        std::memcpy(&c[at], &value, 4);
        return c;
    }
    bool reads(const std::string& bytes)
    {
        dir.write("ITEM/item.bin", bytes);
        item_res.open();
        return item_res.load_bin();
    }
};

TEST_F(ItemCacheTest, ItsOwnCacheReadsBack)
{
    ASSERT_TRUE(reads(cache));
    EXPECT_EQ(item_res.count, 2);
    expect_full_definition(def("DEMO\\SUB\\CHAIR01"));
}

TEST_F(ItemCacheTest, CountsThatDisagreeWithTheirBlocksAreRefusedWhole)
{
    const struct
    {
        const char* what;
        // Offsets within the record: 554 is the interaction count, 562 the pickables, 570 the
        // groups, 111 the model levels and 193 the blur vertices.
        int offset;
        // The true counts are 2 interactions, 2 pickables, 1 group, 3 levels and 2 blur vertices.
        // A value may lie inside its limit and still be wrong: 1 interaction is allowed, but then
        // the blocks that follow no longer fit.
        int32_t value;
    } cases[] = {
        {"one interaction more", 554, 3}, {"one interaction less", 554, 1},
        {"no interactions", 554, 0},      {"pickables past 32", 562, 33},
        {"one pickable less", 562, 1},    {"one group more", 570, 2},
        {"five model levels", 111, 5},    {"a negative level count", 111, -1},
        {"six blur vertices", 193, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(reads(with(c.offset, c.value)));
        EXPECT_EQ(item_res.count, 0);
        // FIRST is undamaged in these bytes, yet it must not stay: a half-filled table is never
        // kept.
        EXPECT_EQ(item_res.find("FIRST"), 0);
        // The parts of the rows are kept beside the table and have to be emptied with it.
        EXPECT_EQ(item_res.parts(1).light, nullptr);
    }
    // After nine refusals the good image is accepted, so a refusal leaves nothing behind that
    // disturbs the next read.
    EXPECT_TRUE(reads(cache));
}

TEST_F(ItemCacheTest, ACutCacheIsRefusedWhereverItEnds)
{
    // The lengths 0, 5, 10 and so on include the empty file but never the whole one, since n stays
    // below the size.
    for (size_t n = 0; n < cache.size(); n += 5) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(reads(cache.substr(0, n)));
        EXPECT_EQ(item_res.count, 0);
    }
}

TEST_F(ItemCacheTest, SlotsAreWrittenAsZero)
{
    // Slots hold 0 in memory too, so write the cache from records whose slots
    // were set and compare with the clean image.
    ASSERT_TRUE(reads(cache));
    ItemDef& r = *item_res.row(item_res.find("DEMO\\SUB\\CHAIR01"));
    r.light_slot = 0xDEADBEEF;
    r.class_code_slot = 7;
    r.default_action_slot = 9;
    // Interactions have a slot of their own, in a block outside the record, and the writer must
    // clear it there too.
    item_res.parts_for(r.head.number).interacts[0].type_code = 5;
    ASSERT_TRUE(item_res.save_bin());
    // Equality over the whole file shows that the slots became 0 and that loading and saving
    // changed no other byte.
    EXPECT_EQ(read_bytes("ITEM/item.bin"), cache);
    // And a read clears them.
    EXPECT_TRUE(reads(with(456, 0x12345678)));
    EXPECT_EQ(+def("DEMO\\SUB\\CHAIR01").light_slot, 0u);
}

} // namespace
