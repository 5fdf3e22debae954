// The unit model tables from texts written here, through their caches:
// bone entries and material texture lists come back whole; user texts add
// textures to a known model's materials or add a model; attachment bones
// by name; more than four materials are refused.
#include "TableBuild.h"

#include "tables/UnitModelTables.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/Filetxt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for the model tables. A test packs its texts into an archive in the install folder,
// builds the tables from it, and then asks the reloaded tables for rows, entries and names.
class UnitModelTest : public test_tables::InstallFolderTest
{
protected:
    // The members are named by position, T0.TXT, T1.TXT and so on, and the archive takes the
    // table's name: "bonescale" goes to UNIT/bonescale.res.
    void write_texts(const char* table, const std::vector<std::string>& texts)
    {
        archive_bytes::Entries members;
        for (size_t i = 0; i < texts.size(); ++i)
            members.push_back({"T" + std::to_string(i) + ".TXT", texts[i]});
        dir.write(std::string("UNIT/") + table + ".res", archive_bytes::reslx(members));
    }
    // Collects the texture names of material m of row n. m is the material's position in the row,
    // not its MaterialIndex. The row must exist, since it is dereferenced at once. A null list
    // ends the loop before materials[m] is read and gives an empty vector; a null name becomes "".
    static std::vector<std::string> names(int32_t n, int m)
    {
        const ModelTextureRow& r = *model_texture_res.row(n);
        const char* const* list = model_texture_res.texture_names(n, m);
        std::vector<std::string> out;
        for (int32_t i = 0; list && i < r.materials[m].texture_count; ++i)
            out.push_back(list[i] ? list[i] : "");
        return out;
    }
};

using UnitModelDeathTest = UnitModelTest;

// The two bones differ in scale, translation and rotation, so a value read from the wrong entry or
// the wrong group shows up.
const std::string tall = "BONESCALEVERSION 1\r\nCode TALL\r\nBoneCount 2\r\n"
                         "BoneId 3 BoneScale 1 1.2 1 BoneTranslate 0 0 4 BoneRotate 0 0 0\r\n"
                         "BoneId 7 BoneScale 0.9 1 1 BoneTranslate 0 0 0 BoneRotate 0.5 0 0\r\n";

// The material indices 2 and 5 differ from the positions 0 and 1, so a lookup that mixes the two
// fails.
const std::string guest = "MODELTEXTUREVERSION 1\r\nCode GUEST_M.SMO\r\nMaterialCount 2\r\n"
                          "MaterialIndex 2 TextureCount 2 shirt_a shirt_b\r\n"
                          "MaterialIndex 5 TextureCount 1 trousers_a\r\n";

TEST_F(UnitModelTest, BonesAndTextureListsComeBackWholeFromTheirCaches)
{
    // NONE has no bones, so asking it for entry 0 below must give null.
    write_texts("bonescale", {tall, "BONESCALEVERSION 1 Code NONE BoneCount 0"});
    write_texts("modeltexture", {guest});
    build_and_reload({&bone_scale_res, &model_texture_res});
    const int32_t n = bone_scale_res.find("tall");
    // The unary plus passes a copy of the field: EXPECT_EQ takes its arguments by reference, and a
    // packed field cannot be bound to one.
    EXPECT_EQ(+bone_scale_res.row(n)->bone_count, 2u);
    BoneScaleEntry e{};
    // On success bone_entry fills the caller's entry and returns its address.
    ASSERT_EQ(bone_scale_res.bone_entry(n, 1, &e), &e);
    EXPECT_EQ(e.bone_id, 7);
    EXPECT_FLOAT_EQ(e.scale[0], 0.9f);
    EXPECT_FLOAT_EQ(e.rotate[0], 0.5f);
    ASSERT_NE(bone_scale_res.bone_entry(n, 0, &e), nullptr);
    EXPECT_FLOAT_EQ(e.translate[2], 4.0f);
    // Entries count from 0, so with two bones 2 is the first position past the end.
    EXPECT_EQ(bone_scale_res.bone_entry(n, 2, &e), nullptr);
    EXPECT_EQ(bone_scale_res.bone_entry(n, -1, &e), nullptr);
    EXPECT_EQ(bone_scale_res.bone_entry(bone_scale_res.find("NONE"), 0, &e), nullptr);

    const int32_t m = model_texture_res.find("guest_m.smo");
    EXPECT_EQ(+model_texture_res.row(m)->material_count, 2);
    EXPECT_EQ(+model_texture_res.row(m)->materials[1].index, 5);
    EXPECT_EQ(names(m, 0), (std::vector<std::string>{"shirt_a", "shirt_b"}));
    EXPECT_EQ(names(m, 1), (std::vector<std::string>{"trousers_a"}));
    EXPECT_EQ(model_texture_res.texture_names(m, 2), nullptr);
}

TEST_F(UnitModelTest, AUserTextAddsTexturesToAKnownModelOrAddsTheModel)
{
    write_texts("modeltexture", {guest});
    build_and_reload({&model_texture_res});
    Filetxt more;
    // The code differs from the stored one in case alone and must find the same row. Material 2
    // has two textures and gets three more, five in all; material 5 is not named and keeps its
    // one.
    const std::string add = "MODELTEXTUREVERSION 1 Code Guest_M.smo MaterialCount 2 "
                            "MaterialIndex 2 TextureCount 3 c d e "
                            "MaterialIndex 9 TextureCount 2 x y";
    more.open_memory(add.data(), static_cast<int32_t>(add.size()));
    model_texture_res.add_user_rows(more);
    EXPECT_EQ(model_texture_res.count, 1);
    EXPECT_EQ(names(1, 0), (std::vector<std::string>{"shirt_a", "shirt_b", "c", "d", "e"}));
    EXPECT_EQ(names(1, 1), (std::vector<std::string>{"trousers_a"}));
    EXPECT_EQ(+model_texture_res.row(1)->material_count, 2); // material 9 is not added

    Filetxt other;
    const std::string lady = "MODELTEXTUREVERSION 1 Code GUEST_F.SMO MaterialCount 1 "
                             "MaterialIndex 0 TextureCount 1 dress";
    other.open_memory(lady.data(), static_cast<int32_t>(lady.size()));
    model_texture_res.add_user_rows(other);
    // Stops the test here if no row was added, because names(2, 0) would dereference a missing
    // row. Rows count from 1, so the new model is row 2.
    ASSERT_EQ(model_texture_res.count, 2);
    EXPECT_EQ(model_texture_res.find("guest_f.smo"), 2);
    EXPECT_EQ(names(2, 0), (std::vector<std::string>{"dress"}));
}

TEST(AttachBones, NamesGiveTheirCodesWithoutRegardToCase)
{
    // Code 0 means no known bone. The whole name must match: "bip01 spine" gives 0 although "bip01
    // spine1" gives 5, and "bip01" alone has a code of its own.
    const struct
    {
        const char* name;
        uint32_t code;
    } cases[] = {{"BIP01 HEAD", 1},   {"bip01 R Hand", 2}, {"bip01 l hand", 3}, {"bip01 Pelvis", 4},
                 {"bip01 spine1", 5}, {"bip01 spine", 0},  {"bip01", 6},        {"", 0},
                 {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(attach_bone_code(c.name), c.code) << (c.name ? c.name : "null");
}

TEST_F(UnitModelDeathTest, TooManyMaterialsOrAMalformedTextAreRefused)
{
    // The text ends right after the count, so the count must be refused before a material is read.
    const std::string five = "MODELTEXTUREVERSION 1 Code M MaterialCount 5";
    const struct
    {
        const char* table;
        std::string text;
        const char* message;
    } cases[] = {
        {"modeltexture", five, "Exceed 4 materials in a model texture\\."},
        {"modeltexture", "MODELTEXTUREVERSION 1 Code M MaterialCount -1", "Exceed 4 materials"},
        {"modeltexture",
         "MODELTEXTUREVERSION 1 Code M MaterialCount 1 MaterialIndex 0 TextureCount 1 " +
             std::string(128, 'x'),
         "exceeds 127 characters"},
        {"bonescale", "BONESCALEVERSION 1 Code B BoneCount -2",
         "-2 is not in range between 0 and 819"},
        {"bonescale", "BONESCALEVERSION 1 Code B BoneCount 1 BoneId 1 BoneScale 1 1 1 BoneRotate",
         "Cannot find string \"BoneTranslate\"\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The archives stay in the folder between cases: the last bad modeltexture text is still
        // there when the bonescale cases run, and the bone table's message is expected all the
        // same.
        write_texts(c.table, {c.text});
        // The build runs in a child process that must exit with code 254, so the tables of this
        // process are untouched by a failed case. The message is a regular expression, hence the
        // escaped dots.
        EXPECT_EXIT(build_and_reload({&bone_scale_res, &model_texture_res}),
                    testing::ExitedWithCode(254), c.message);
    }
}

} // namespace
