/*
 * Sprite definitions written as text go through SpriteDef::read_sprite from memory, and the tests
 * check what comes out: animations, parts, lookup of a frame by time and direction, and the quads
 * built from the parts. The quads go either into a plain SpriteMesh, when the plane argument is
 * null, or into a Plane, whose materials then hold references to the textures. Most tests need
 * only a hook that collects message boxes in a shared list. The texture test also sets up a
 * folder, the texture directory and the texture manager, and there a textured part appears in a
 * build only after the pending loads have been waited for.
 */
#include "en3d/SpriteDef.h"

#include "NullSys3DFixture.h"
#include "en3d/Plane.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "ilib/Filetxt.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by the hook and the tests, since the hook is a plain function with no object to write to.
// SetUp empties it, so a test sees only its own messages.
std::vector<std::string> boxes;

int record_box(const char* text, const char*, uint32_t style)
{
    boxes.emplace_back(text ? text : "");
    // Answering with the default for the style lets the reader carry on without anyone to press a
    // button.
    return plat::default_answer(style);
}

// Lines joined as the data files have them.
std::string lines(std::initializer_list<const char*> ls)
{
    // The last line gets its line end too, so {"a", "b"} gives "a\r\nb\r\n" and more frame lines
    // can be appended directly.
    std::string out;
    for (const char* l : ls)
        out += std::string(l) + "\r\n";
    return out;
}

std::unique_ptr<SpriteDef> read(const std::string& text)
{
    // The file object lives only for this call. The caller owns the result, which is null when the
    // reader refuses the text.
    Filetxt t;
    t.open_memory(text.data(), static_cast<int32_t>(text.size()));
    return std::unique_ptr<SpriteDef>(SpriteDef::read_sprite(t));
}

D3DMATRIX identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

class SpriteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        boxes.clear();
        // The hook is global state, so TearDown has to remove it or it would stay in force for
        // tests of other fixtures.
        plat::set_box_answer_hook(record_box);
    }
    void TearDown() override { plat::set_box_answer_hook(nullptr); }
};

TEST_F(SpriteTest, HeaderKeysAndAnimationLines)
{
    auto s = read(lines({
        "Sprite chair {",
        "  # a comment with animation words in it",
        "  sprite_dir 8 bitmap_dir 5",
        "  pixel_length 0.25",
        "  animation walk, 1200 loop",
        "  animation sit loop",
        "  animation",
        "}",
    }));
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "chair");
    EXPECT_EQ(s->view_directions, 8);
    EXPECT_EQ(s->picture_directions, 5);
    EXPECT_FLOAT_EQ(s->pixel_length, 0.25f);
    EXPECT_EQ(s->animated, 0);
    // Not animated: a default animation before each line; sorted by number.
    ASSERT_EQ(s->animations.size(), 6u);
    // Sorting makes positions unreliable, so entries are looked up by name, and "WALK" finding
    // "walk" shows that case is ignored. Numbers follow the order of the named lines: walk is 1,
    // sit is 2.
    const SpriteAnimation* walk = &s->animations[s->find_animation("WALK")];
    EXPECT_EQ(walk->number, 1);
    EXPECT_EQ(walk->duration, 1200u);
    EXPECT_EQ(walk->loop, 1);
    const SpriteAnimation* sit = &s->animations[s->find_animation("sit")];
    EXPECT_EQ(sit->number, 2);
    EXPECT_EQ(sit->duration, 0u);
    EXPECT_EQ(sit->loop, 1);
    // Defaults and the nameless line both have number 0, so duration and loop tell them apart. The
    // six entries are three defaults, one nameless, walk and sit; the words in the # line add
    // none.
    int defaults = 0, empties = 0;
    for (const SpriteAnimation& a : s->animations) {
        if (a.number == 0 && a.duration == 1000 && a.loop)
            ++defaults;
        if (a.number == 0 && a.duration == 0 && !a.loop)
            ++empties;
    }
    EXPECT_EQ(defaults, 3);
    EXPECT_EQ(empties, 1); // the line without a name
    EXPECT_EQ(s->animation_number("sit"), 2);
    EXPECT_EQ(s->animation_duration("walk"), 1200u);
    // An unknown name gives 0, the same as "sit", which has no duration, so 0 alone does not show
    // that an animation is missing.
    EXPECT_EQ(s->animation_duration("run"), 0u);

    EXPECT_EQ(read("sprit x { }"), nullptr);
    auto bare = read(lines({"sprite bare {", "}"}));
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(bare->animations.size(), 1u); // one default animation
    EXPECT_EQ(bare->animations[0].duration, 1000u);
}

TEST_F(SpriteTest, PartsCopyThePreviousAndNumberSubFrames)
{
    // Each frame starts as a copy of the one before, so only the first spells out texture,
    // rectangle and hotspot. The later ones name just what changes.
    auto s = read(lines({
        "sprite man {",
        "  animated yes bitmap_dir 4",
        "  animation wave 1000 loop",
        "}",
        "frame { animation wave anim_time 0 texture SHEET rect 0 0 16 32 hotspot 8 32 }",
        "frame { rect_nextx 0 }",
        "frame { rect_nextx 0 color 10 20 30 }",
        "frame { anim_time 500 rect_xy 0 32 }",
        "frame { animation nosuch }",
        "frame { direction 2 texture other }",
    }));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "sprite man animation nosuch not found");
    ASSERT_EQ(s->parts.size(), 5u); // the unknown animation's part is dropped
    const std::vector<SpritePart>& p = s->parts;
    // Three at time 0 as sub-frames 0, 1, 2 with rectangles side by side.
    for (int i = 0; i < 3; ++i) {
        // rect_nextx steps by the width of the previous rectangle, 16, giving x = 0, 16, 32. The
        // hotspot (8, 32) is stored negated as the offset (-8, -32).
        EXPECT_EQ(p[i].time, 0);
        EXPECT_EQ(p[i].sub_frame, i);
        EXPECT_EQ(p[i].x, 16 * i);
        EXPECT_EQ(p[i].offset_x, -8);
        EXPECT_EQ(p[i].offset_y, -32);
    }
    EXPECT_EQ(p[2].red, 10);
    EXPECT_EQ(p[2].blue, 30);
    EXPECT_EQ(p[3].time, 500);
    EXPECT_EQ(p[3].sub_frame, 2); // a new time keeps the number
    EXPECT_EQ(p[3].y, 32);
    EXPECT_EQ(p[4].direction, 2);
    // Textures are numbered by first use, and a copied name takes no new entry: SHEET is 0 for the
    // first four parts, "other" is 1.
    EXPECT_EQ(p[4].texture, 1);
    ASSERT_EQ(s->textures.size(), 2u);
    EXPECT_STREQ(s->textures[0].name, "SHEET");
    // Left, top, right, bottom around the hotspot: the 16 by 32 rectangle at (-8, -32) ends at (8,
    // 0).
    EXPECT_EQ(s->bounds[0], -8);
    EXPECT_EQ(s->bounds[1], -32);
    EXPECT_EQ(s->bounds[2], 8);
    EXPECT_EQ(s->bounds[3], 0);

    int wave = s->find_animation("wave");
    uint8_t mirrored = 9;
    int16_t count = 0;
    // The result is the index of the first part with the latest time not after the one asked for,
    // and count says how many parts from there belong together. Time 100 lies between 0 and 500,
    // so it gives part 0. mirrored starts at 9 so that a missing write would show.
    EXPECT_EQ(s->get_frame(wave, 0, 100, &mirrored, &count), 0);
    EXPECT_EQ(count, 3); // the three parts of time 0 together
    EXPECT_EQ(mirrored, 0);
    EXPECT_EQ(s->get_frame(wave, 0, 700, &mirrored, &count), 3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(s->get_frame(wave, 0, 1500, &mirrored, &count), 3); // 1500 loops to 500
    // The animation loops at 1000, so 2100 becomes 100 and lands on the first group again.
    EXPECT_EQ(s->get_frame_by_name("WAVE", 0, 2100, &mirrored, &count), 0);
    EXPECT_EQ(s->get_frame_by_name("none", 0, 0, &mirrored, &count), -1);
}

TEST_F(SpriteTest, LinearFramesTakeEvenShares)
{
    // The frames come in the order 2, 0, 3, 1 and none gives a time. The reader has to sort them
    // and derive the times itself.
    auto s = read(lines({
        "sprite clock { bitmap_dir 1 animated yes animation tick 1000",
        "}",
        "frame { animation tick linear_frame 2 }",
        "frame { linear_frame 0 }",
        "frame { linear_frame 3 }",
        "frame { linear_frame 1 }",
    }));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->parts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->parts[i].linear_frame, i);
        // Four parts share the duration of 1000, so each lasts 250 and they start at 0, 250, 500
        // and 750.
        EXPECT_EQ(s->parts[i].time, 250 * i);
    }
    const int tick = s->find_animation("tick");
    const SpriteRun& run = s->animations[tick].runs[0];
    EXPECT_EQ(run.first, 0);
    EXPECT_EQ(run.count, 4);
    EXPECT_EQ(run.highest_linear, 3);
    // Not looping: clamped to the duration, the last frame from 750 on.
    int16_t count = 0;
    uint8_t mirrored = 0;
    // 600 lies between 500 and 750, so the third part is shown.
    EXPECT_EQ(s->get_frame(tick, 0, 600, &mirrored, &count), 2);
    EXPECT_EQ(s->get_frame(tick, 0, 1000, &mirrored, &count), 3);
    EXPECT_EQ(s->get_frame(tick, 0, 90000, &mirrored, &count), 3);
}

TEST_F(SpriteTest, LoopingAnimationAndManyPartsFindTheRightFrame)
{
    // 40 frames of 25 ms: the guess and the search agree with a plain scan.
    std::string text =
        lines({"sprite spin { bitmap_dir 1 animated yes animation spin 1000 loop", "}"});
    for (int i = 0; i < 40; ++i)
        text += "frame { animation spin anim_time " + std::to_string(i * 25) + " }\r\n";
    auto s = read(text);
    ASSERT_NE(s, nullptr);
    const int a = s->find_animation("spin");
    // The times sit on and beside frame borders: 24 still gives frame 0 and 25 gives 1, while 975
    // and 999 both give 39. Beyond one round the time wraps, so 2500 becomes 500 and gives frame
    // 20.
    for (uint32_t t : {0u, 24u, 25u, 26u, 499u, 500u, 975u, 999u, 2500u, 3999u}) {
        SCOPED_TRACE(t);
        int16_t count = 0;
        uint8_t mirrored = 0;
        EXPECT_EQ(s->get_frame(a, 0, t, &mirrored, &count), static_cast<int>((t % 1000) / 25));
        EXPECT_EQ(count, 1);
    }
}

TEST_F(SpriteTest, MirroredDirections)
{
    std::string text = lines({"sprite guard {", "bitmap_dir 5", "}"});
    for (int d = 0; d < 5; ++d)
        text += "frame { direction " + std::to_string(d) + " anim_time 0 }\r\n";
    auto s = read(text);
    ASSERT_NE(s, nullptr);
    // Five pictures cover directions 0 to 4, and higher ones reuse picture 8 - direction flipped:
    // 6 uses 2, 8 uses 0. Direction 9 would need picture -1, so nothing is found, yet mirrored is
    // still written as 1.
    struct Case
    {
        int direction, part;
        uint8_t mirrored;
    } cases[] = {{0, 0, 0}, {4, 4, 0}, {6, 2, 1}, {8, 0, 1}, {9, -1, 1}, {-1, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        uint8_t mirrored = 7;
        int16_t count = 0;
        EXPECT_EQ(s->get_frame(0, c.direction, 0, &mirrored, &count), c.part);
        EXPECT_EQ(mirrored, c.mirrored);
    }
    int16_t count = 5;
    // A null mirrored pointer is accepted, and count is reset to 0 on failure, so a caller looping
    // over count draws nothing.
    EXPECT_EQ(s->get_frame(3, 0, 0, nullptr, &count), -1); // no such animation
    EXPECT_EQ(count, 0);
}

TEST_F(SpriteTest, TablesThatWouldOverflowAreRefused)
{
    // Just outside each limit: directions run from 0 to 15, bitmap_dir goes up to 16 and alpha_op
    // up to 4. One bad value refuses the whole sprite, not just the frame. The largest accepted
    // values are checked after the loop.
    const char* refused[] = {
        "sprite a { }\r\nframe { direction 16 }\r\n",
        "sprite a { }\r\nframe { direction -1 }\r\n",
        "sprite a { bitmap_dir 17 }\r\n",
        "sprite a { }\r\nframe { alpha_op 5 }\r\n",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(read(text), nullptr);
    }
    EXPECT_NE(read("sprite a { bitmap_dir 16 }\r\nframe { direction 15 alpha_op 4 }\r\n"), nullptr);

    // One part more than a 16-bit count holds.
    std::string text = "sprite big { }\r\n";
    std::string many;
    for (int i = 0; i < SpriteDef::max_count; ++i)
        many += "frame { }\r\n";
    // Exactly max_count parts must still be read, so that the refusal below is down to the one
    // extra frame.
    auto full = read(text + many);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->parts.size(), static_cast<size_t>(SpriteDef::max_count));
    EXPECT_EQ(read(text + many + "frame { }\r\n"), nullptr);
}

TEST_F(SpriteTest, QuadsOfAnUntexturedFrame)
{
    auto s = read(lines({
        "sprite sign { pixel_length 2 }",
        "frame { anim_time 0 rect 0 0 10 20 hotspot 16 32 alpha 128 }",
        "frame { anim_time 0 offset 1 2 alpha_op 2 }",
        "frame { anim_time 0 alpha_op 2 }",
    }));
    ASSERT_NE(s, nullptr);
    const D3DMATRIX m = identity();
    SpriteMesh mesh;
    // Each entry is a part position followed by red, green and blue. Both name position 1, to show
    // which one counts.
    const SpriteColorOverride overrides[] = {{1, 1, 2, 3}, {1, 4, 5, 6}};
    s->build_plane(nullptr, 0, 3, &m, 0, 1.5f, overrides, 2, &mesh);
    // Each part gives four vertices and two triangles, so three parts make 12 and 6.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    ASSERT_EQ(mesh.triangles.size(), 6u);
    // The last two parts share a material; the first differs in its alpha combine.
    ASSERT_EQ(mesh.materials.size(), 2u);
    EXPECT_EQ(mesh.materials[0].shading_mode, 0x10020u);
    EXPECT_EQ(mesh.materials[1].shading_mode, 0x10000u);
    EXPECT_EQ(mesh.materials[0].option_flags, 0x1002u);
    EXPECT_EQ(mesh.materials[0].blend_mode, 49u);
    EXPECT_EQ(mesh.materials[0].filter_group, 2);
    EXPECT_EQ(mesh.materials[0].pass, 2);
    EXPECT_EQ(mesh.materials[0].texture, nullptr);

    // Scale 1.5 x pixel length 2: the hotspot corner (-16, -32) lands at (-48, -96).
    const SpriteVertex& v0 = mesh.vertices[0];
    EXPECT_FLOAT_EQ(v0.x, -48.0f);
    EXPECT_FLOAT_EQ(v0.y, -96.0f);
    // Vertex 1 lies one rectangle height below vertex 0 and vertex 2 one width to its right, which
    // gives y = -36 and x = -18 at the combined scale of 3.
    EXPECT_FLOAT_EQ(mesh.vertices[1].y, (-32.0f + 20.0f) * 3.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].x, (-16.0f + 10.0f) * 3.0f);
    EXPECT_FLOAT_EQ(v0.nz, 1.0f);
    // With no texture there is no size to divide the rectangle by, so the coordinates stay 0.
    for (const SpriteVertex& v : mesh.vertices) {
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
    }
    EXPECT_EQ(v0.diffuse, 0x80FFFFFFu); // white, alpha 128
    // The last override of position 1 wins; alpha stays.
    EXPECT_EQ(mesh.vertices[4].diffuse, 0x80040506u);
    EXPECT_EQ(mesh.triangles[0].a, 0);
    EXPECT_EQ(mesh.triangles[1].a, 2);
    EXPECT_EQ(mesh.triangles[1].c, 3);
    // Triangles 4 and 5 belong to the third part, which uses the second material along with the
    // part before it.
    EXPECT_EQ(mesh.triangles[5].material, 1);

    // Mirrored: x changes sign.
    s->build_plane_plain(nullptr, 0, 1, &m, 1, 1.0f, &mesh);
    // At scale 1 only the pixel length applies: -16 x 2 = -32, negated to 32. Vertex 0 no longer
    // holds -48, so a build replaces what the mesh held.
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, 32.0f);
}

TEST_F(SpriteTest, BuildsIntoAPlaneWhoseMaterialTableMustGrow)
{
    auto s = read(lines({
        "sprite sign { }",
        "frame { anim_time 0 rect 0 0 10 20 alpha 128 }",
        "frame { anim_time 0 offset 1 2 alpha_op 2 }",
        "frame { anim_time 0 alpha_op 4 }",
    }));
    ASSERT_NE(s, nullptr);
    const D3DMATRIX m = identity();
    SpriteMesh mesh;
    // The mesh build supplies the expected materials for the plane builds below.
    s->build_plane_plain(nullptr, 0, 3, &m, 0, 1.0f, &mesh);
    ASSERT_GE(mesh.materials.size(), 2u);
    // A new plane has no material table; one with room for one must move it.
    for (int room : {0, 1}) {
        SCOPED_TRACE(room);
        Plane plane;
        if (room)
            plane.add_materials(room);
        s->build_plane_plain(&plane, 0, 3, &m, 0, 1.0f);
        // With room for one, the count still equals the mesh's, so the entry added beforehand is
        // not counted on top.
        ASSERT_EQ(plane.material_count, int32_t(mesh.materials.size()));
        for (size_t i = 0; i < mesh.materials.size(); ++i)
            EXPECT_EQ(plane.materials[i].blend_mode, int32_t(mesh.materials[i].blend_mode));
    }
}

class SpriteTextureTest : public NullSys3DTest
{
protected:
    TempDir tmp;
    std::unique_ptr<ScopedChdir> here;
    void SetUp() override
    {
        NullSys3DTest::SetUp();
        // The folder is added below by the relative name "TEX", so the working directory must
        // change first. The image also has to be written before the rescan that looks for it.
        here = std::make_unique<ScopedChdir>(tmp.path());
        tmp.write("TEX/sheet.tga", image_files::tga(64, 32));
        tex_dir.init();
        for (const char* ext : {".DDS", ".TGA", ".BMP", ".JPG"})
            tex_dir.add_extension(ext);
        tex_dir.add_folder("TEX", true, nullptr, false);
        tex_dir.rescan(true);
        texture_mgr.free();
        texture_mgr.keep = 0;
        texture_mgr.initial_age = 1;
    }
    void TearDown() override
    {
        // Textures go first, while the base fixture's system is still up, and the working
        // directory is left before tmp is destroyed.
        texture_mgr.free();
        tex_dir.free();
        here.reset();
        NullSys3DTest::TearDown();
    }
};

TEST_F(SpriteTextureTest, TexturesLoadOnFirstUseAndGoWithTheLast)
{
    auto s = read(lines({
        "sprite s { }",
        "frame { texture sheet rect 16 8 32 16 }",
        "frame { texture missing }",
    }));
    ASSERT_NE(s, nullptr);
    s->load_textures(1);
    s->load_textures(0);
    // Loads are counted per user, so two calls need two releases before the textures go.
    EXPECT_EQ(s->use_count, 2);
    Texture* sheet = s->texture_at(0);
    ASSERT_NE(sheet, nullptr);
    // Index 1 is a valid entry whose texture was not found, while 2 and -1 are outside the table.
    // All three answer null.
    EXPECT_EQ(s->texture_at(1), nullptr); // not found by the directory
    EXPECT_EQ(s->texture_at(2), nullptr);
    EXPECT_EQ(s->texture_at(-1), nullptr);

    // Still loading: the part is left out of the build.
    const D3DMATRIX m = identity();
    SpriteMesh mesh;
    s->build_plane_plain(nullptr, 0, 2, &m, 0, 1.0f, &mesh);
    EXPECT_EQ(mesh.vertices.size(), 4u); // only the untextured part
    texture_mgr.wait_loads();
    s->build_plane_plain(nullptr, 0, 2, &m, 0, 1.0f, &mesh);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.materials[0].texture, sheet);
    // The image is 64 by 32, so the rectangle's corner (16, 8) gives 16/64 and 8/32, both 0.25.
    // The opposite corner (48, 24) gives 0.75 twice.
    EXPECT_FLOAT_EQ(mesh.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].v, 0.25f);
    EXPECT_FLOAT_EQ(mesh.vertices[3].u, 0.75f);
    EXPECT_FLOAT_EQ(mesh.vertices[3].v, 0.75f);

    // Into a plane that held other geometry in another format: cleared,
    // format 1, one counted reference per material, sorted by material.
    {
        Plane plane(2, 1);
        plane.add_materials(3);
        plane.add_vertices(10, 0);
        plane.add_triangles(5, 0);
        // Comparing with a count taken beforehand leaves out the references held elsewhere and
        // measures only what the plane adds.
        const int32_t refs = sheet->refs;
        s->build_plane_plain(&plane, 0, 2, &m, 0, 1.0f);
        EXPECT_EQ(plane.vertex_format, 1);
        ASSERT_EQ(plane.vertex_count, 8);
        ASSERT_EQ(plane.primitive_count, 4);
        ASSERT_EQ(plane.material_count, 2);
        EXPECT_EQ(plane.materials[0].textures[0], sheet);
        EXPECT_EQ(plane.materials[1].textures[0], nullptr);
        EXPECT_EQ(plane.materials[0].blend_mode, 49);
        EXPECT_EQ(plane.materials[0].options, 0x1002);
        EXPECT_EQ(sheet->refs, refs + 1);
        const auto* v = static_cast<const PlaneVertex1*>(plane.vertex_array(1));
        EXPECT_FLOAT_EQ(v[3].u, 0.75f);
        EXPECT_EQ(plane.indices[1].a, 2);
        // Triangle 3 is the second half of the second quad, whose vertices are 4 to 7.
        EXPECT_EQ(plane.indices[3].c, 7);
        EXPECT_EQ(plane.primitive_materials[2], 1);
        ASSERT_NE(plane.material_ends, nullptr);
        // Each entry is the index just past the material's last triangle: material 0 has triangles
        // 0 and 1, material 1 has 2 and 3.
        EXPECT_EQ(plane.material_ends[0], 2);
        EXPECT_EQ(plane.material_ends[1], 4);
        // A second build replaces the first instead of adding to it.
        s->build_plane_plain(&plane, 0, 2, &m, 0, 1.0f);
        EXPECT_EQ(plane.vertex_count, 8);
        EXPECT_EQ(plane.material_count, 2);
        // Still one more, not two: the rebuild gave back the reference of the first build before
        // or while taking its own.
        EXPECT_EQ(sheet->refs, refs + 1);
        plane.clear();
        EXPECT_EQ(sheet->refs, refs);
    }

    // Into a fresh plane: its material array is made by the build itself.
    {
        // No clear() here: the plane goes out of scope with its reference. The check for an empty
        // named list further down relies on that reference having been given back.
        Plane plane(1, 1);
        const int32_t refs = sheet->refs;
        s->build_plane_plain(&plane, 0, 2, &m, 0, 1.0f);
        ASSERT_EQ(plane.material_count, 2);
        EXPECT_EQ(plane.materials[0].textures[0], sheet);
        EXPECT_EQ(plane.materials[0].blend_mode, 49);
        EXPECT_EQ(plane.materials[0].options, 0x1002);
        EXPECT_EQ(plane.materials[1].textures[0], nullptr);
        EXPECT_EQ(sheet->refs, refs + 1);
    }

    s->release_textures();
    EXPECT_EQ(s->texture_at(0), sheet);
    s->release_textures();
    // The texture is deleted at this point, so the local pointer sheet dangles and must not be
    // used from here on.
    EXPECT_EQ(s->texture_at(0), nullptr);
    EXPECT_TRUE(texture_mgr.named.empty()); // keep off: deleted at once
    s->release_textures();                  // not in use: nothing happens
    EXPECT_EQ(s->use_count, 0);

    // Loading works again after the count has dropped to 0, and this leaves one user open for
    // free() to deal with.
    s->load_textures(0);
    s->free(); // gives them back however many users there were
    EXPECT_TRUE(texture_mgr.named.empty());
}

} // namespace
