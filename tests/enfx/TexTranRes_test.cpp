/*
 * Checks the texture animation files: their curves, the rows that bind curves to a material and
 * stage, and the lookups by model and texture. Texts go in through add_file or, for whole folders,
 * through init, and come out as numbered records that own curves and list numbered entries. Errors
 * are seen through a message box hook that collects the texts. A last test reads the demo pack's
 * own scripts, with tables of its own or plain parse calls in place of the global ones.
 */
#include "enfx/EffectServicesFx.h"
#include "enfx/TexEffect.h"
#include "enfx/TexTranRes.h"
#include "enfx/TextCtrl.h"
#include "support/CrLf.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/Misc.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> boxes;

int record_box(const char* text, const char*, uint32_t style)
{
    boxes.emplace_back(text);
    return plat::default_answer(style);
}

// A version-1.0 file of one model with two animations.
const std::string door = crlf({
    "[HEADER]",
    "Version 1.0",
    "[MODEL]",
    "; the model this file animates",
    "Name DOOR",
    "Kind Static",
    "[CURVE]",
    "{ CONST 0.5 0.25 }",
    "{ LINEAR 0 0 1 1000 }",
    "{ SIN 0 1 2 1000 0 }",
    "{ COMPOSE 1 1 }",
    "{ LINEAR 1 0 3 0 }",
    "{ COMPOSE 0 9 7 -1 }",
    "[/CURVE]",
    "[ANIMUV]",
    "( Tex knob )",
    "{ 1 0 1 2 }",
    "{ 2 1 3 99 }",
    "{ 1 2 4 5 }",
    "[/ANIMUV]",
});

// Frees the global table before and after a test, so record and entry numbers start at 1 whatever
// ran earlier.
class TexTranResTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boxes.clear();
        plat::set_box_answer_hook(record_box);
        tex_tran_res.free();
    }
    void TearDown() override
    {
        plat::set_box_answer_hook(nullptr);
        tex_tran_res.free();
    }
    // False means the file was refused; where is the name an error box quotes.
    bool add(const std::string& text, const char* where = "test.tti")
    {
        return tex_tran_res.add_file(text.data(), static_cast<int32_t>(text.size()), where);
    }
};

TEST_F(TexTranResTest, CurvesAndBindingsOfAVersion10File)
{
    ASSERT_TRUE(add(door));
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(tex_tran_res.record_count(), 1);
    const TtiRecord& rec = *tex_tran_res.record(1);
    EXPECT_STREQ(rec.model, "DOOR");
    EXPECT_EQ(rec.kind, 0);
    ASSERT_EQ(rec.curves.size(), 6u);
    struct Case
    {
        size_t curve;
        uint32_t t;
        float want;
    };
    // A curve's first number is a base added to its value: CONST 0.5 0.25 is 0.75 at any time, and
    // LINEAR 1 0 3 ends at 1 + 3 = 4. A ramp holds its end value once its duration is over, so
    // curve 1 is still 1 at 4000. COMPOSE plays its members in turn: at 1500 ms curve 3 is 500 ms
    // into its second ramp, 0.5. Members 9, 7 and -1 name no earlier curve and are left out.
    const Case cases[] = {
        {0, 5000, 0.75f}, {1, 500, 0.5f},  {1, 4000, 1.0f},
        {2, 250, 2.0f},   {3, 1500, 0.5f}, {3, 2000, 1.0f}, // two ramps one after the other
        {4, 0, 4.0f},     {4, 900, 4.0f},                   // no duration: at its end at once
        {5, 0, 0.75f},                                      // only curve 0 is a valid member
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "curve " << c.curve << " t=" << c.t);
        EXPECT_NEAR(rec.curves[c.curve]->evaluate(c.t), c.want, 1e-4f);
    }
    EXPECT_EQ(rec.curves[3]->duration, 2000u);
    EXPECT_EQ(rec.curves[5]->duration, 0u);

    ASSERT_EQ(tex_tran_res.entry_count(), 1);
    const UvAnim& a = *tex_tran_res.entry(1);
    EXPECT_STREQ(a.texture, "knob");
    EXPECT_STREQ(a.model, "DOOR");
    EXPECT_EQ(a.kind, 0);
    // A row holds material, stage, U curve and V curve, with curves numbered from 0. The three
    // rows after the one Tex share an entry, and their channels point at the curves the record
    // owns, so they must not outlive it.
    ASSERT_EQ(a.binding_count(), 3);
    EXPECT_EQ(a.materials, (std::vector<int32_t>{1, 2, 1}));
    EXPECT_EQ(a.stages, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(a.channels[0]->u_curve, rec.curves[1].get());
    EXPECT_EQ(a.channels[0]->v_curve, rec.curves[2].get());
    EXPECT_EQ(a.channels[1]->v_curve, nullptr); // curve 99 does not exist
    // Version 1.0: looping on, wrap addressing.
    EXPECT_EQ(a.channels[1]->u_loop, 1);
    EXPECT_EQ(a.channels[1]->v_address, 1u);
}

TEST_F(TexTranResTest, Version11BindingsAndBareAnimations)
{
    // Version 1.1 rows add U loop, V loop, U address and V address, and the header may follow the
    // model. A row with no Tex before it opens an entry with an empty texture name. An unknown
    // address word such as bogus gives 1, wrap.
    const std::string text = crlf({
        "[MODEL]",
        "Name Fan",
        "Kind Morph",
        "[HEADER]",
        "Version 1.1",
        "[CURVE]",
        "{ CONST 0 1 }",
        "[/CURVE]",
        "[ANIMUV]",
        "{ 3 1 0 0 0 1 CLAMP mirroronce }",
        "( Tex blade ) { 1 0 0 0 1 0 BORDER bogus }",
        "( Tex empty )",
        "[/ANIMUV]",
    });
    ASSERT_TRUE(add(text));
    const TtiRecord& rec = *tex_tran_res.record(1);
    EXPECT_EQ(rec.kind, 1);
    ASSERT_EQ(tex_tran_res.entry_count(), 3);
    const UvAnim& bare = *tex_tran_res.entry(1);
    EXPECT_STREQ(bare.texture, "");
    EXPECT_EQ(bare.channels[0]->u_loop, 0);
    EXPECT_EQ(bare.channels[0]->v_loop, 1);
    EXPECT_EQ(bare.channels[0]->u_address, 3u);
    EXPECT_EQ(bare.channels[0]->v_address, 5u);
    const UvAnim& blade = *tex_tran_res.entry(2);
    EXPECT_EQ(blade.channels[0]->u_address, 4u);
    EXPECT_EQ(blade.channels[0]->v_address, 1u);
    // No binding: no model, never found by model.
    const UvAnim& empty = *tex_tran_res.entry(3);
    EXPECT_STREQ(empty.model, "");
    EXPECT_EQ(empty.kind, -1);

    // Both tables are complete before the indexes are built and searched. Model and texture names
    // match without regard to case, and a null texture finds the bare entry here.
    tex_tran_res.build_indexes();
    EXPECT_EQ(tex_tran_res.find("FAN", 0, nullptr), &bare);
    EXPECT_EQ(tex_tran_res.find("fan", 0, "BLADE"), &blade);
    EXPECT_EQ(tex_tran_res.find("fan", 0, "empty"), nullptr);
    EXPECT_EQ(tex_tran_res.find_in_record(&rec, 7, "Blade"), &blade);
    EXPECT_EQ(tex_tran_res.find_in_record(&rec, 0, "none"), nullptr);
}

TEST_F(TexTranResTest, SyntaxErrorsSkipTheWholeFile)
{
    // An open section must be closed before another starts, so the new section's own line, 6, is
    // the one reported. The remaining cases are a bad word, a bad number, a text that ends inside
    // a row and a negative duration.
    const std::pair<std::string, const char*> cases[] = {
        {crlf({"[MODEL]", "Name A", "Kind S", "[CURVE]", "{ SQUARE 1 }", "[/CURVE]"}),
         "unknown token in bad.tti, line 5"},
        {crlf({"[MODEL]", "Name A", "Kind S", "[CURVE]", "{ CONST 1 2 }", "[ANIMUV]"}),
         "syntax error in bad.tti, line 6"},
        {crlf({"[MODEL]", "Name A", "Kind S", "[ANIMUV]", "{ 1 0 0 0 }", "[CURVE]"}),
         "syntax error in bad.tti, line 6"},
        {crlf({"[MODEL]", "Name A", "Kind S", "[ANIMUV]", "{ 1 0 x 0 }"}), "bad number"},
        {crlf({"[MODEL]", "Name A", "Kind S", "[CURVE]", "{ LINEAR 1 2"}), "missing token"},
        {crlf({"[MODEL]", "Name A", "Kind S", "[CURVE]", "{ SIN 0 1 1 -5 0 }"}), "bad duration"},
    };
    ASSERT_TRUE(add(door));
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        boxes.clear();
        EXPECT_FALSE(add(text, "bad.tti"));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(message), std::string::npos) << boxes[0];
        EXPECT_EQ(tex_tran_res.record_count(), 1);
        EXPECT_EQ(tex_tran_res.entry_count(), 1);
    }
    // A later good file still gets the next numbers.
    ASSERT_TRUE(add(door));
    // Unlike a refused texture effect, a refused file uses up no number. Entry numbers run on
    // across records, so the second door's single entry is 2.
    EXPECT_EQ(tex_tran_res.record(2)->number, 2);
    EXPECT_EQ(tex_tran_res.record(2)->entry_list, (std::vector<int32_t>{2}));
}

TEST_F(TexTranResTest, InitReadsTheArchiveThenLooseFilesDepthFirst)
{
    TempDir dir;
    ScopedChdir cd(dir.path());
    auto model = [](const char* name) {
        return "[MODEL]\r\nName " + std::string(name) +
               "\r\nKind S\r\n[ANIMUV]\r\n{ 1 0 0 0 }\r\n[/ANIMUV]\r\n";
    };
    dir.write("RESOURCE/textran.res", archive_bytes::reslx({{"door.tti", model("DOOR")}}));
    dir.write("RESOURCE/b.TTI", model("Bravo"));
    dir.write("RESOURCE/A.tti", model("Alpha"));
    dir.write("RESOURCE/sub/deep/c.tti", model("Charlie"));
    dir.write("RESOURCE/sub/d.tti", model("Delta"));
    dir.write("RESOURCE/sub/door.tti", model("door"));
    dir.write("RESOURCE/sub/e.txt", model("Echo"));
    tex_tran_res.init();
    EXPECT_TRUE(boxes.empty());
    std::vector<std::string> order;
    for (int32_t n = 1; n <= tex_tran_res.record_count(); ++n)
        order.emplace_back(tex_tran_res.record(n)->model);
    // The archive comes first, then the loose files of a folder sorted by name without regard to
    // case, then its subfolders: d.tti and door.tti precede deep/c.tti. The extension b.TTI is
    // accepted, e.txt is passed over, and a repeated model name still makes a second record.
    EXPECT_EQ(order,
              (std::vector<std::string>{"DOOR", "Alpha", "Bravo", "Delta", "door", "Charlie"}));
    // Both records of the door model are found by name; one of them answers.
    const TtiRecord* door_rec = tex_tran_res.find_record("DOOR");
    ASSERT_NE(door_rec, nullptr);
    EXPECT_EQ(Misc::compare_nocase(door_rec->model, "door"), 0);
    EXPECT_EQ(tex_tran_res.find_record("echo"), nullptr);

    // Through the services: the record, its one entry for selector 0 or 1,
    // the rows, and the stage animation a row hands out.
    EffectServicesFx fx;
    const int32_t alpha = fx.textran_find_record("alpha");
    EXPECT_EQ(alpha, 2);
    EXPECT_EQ(fx.textran_find_animation(alpha, 1, "anything"), 2);
    EXPECT_EQ(fx.textran_find_animation(alpha, 2, "anything"), 0);
    EXPECT_EQ(fx.textran_find_animation(99, 0, "anything"), 0);
    const int entry = fx.uv_animation_find("Charlie", 0);
    EXPECT_EQ(entry, 6);
    EXPECT_EQ(fx.uv_animation_row_count(entry), 1);
    // Starting from -1 shows that the calls really write: a row past the end sets material to 0
    // and the animation to null.
    int material = -1, stage = -1;
    const TexTran* anim = nullptr;
    fx.uv_animation_row(entry, 0, material, stage, anim);
    EXPECT_EQ(material, 1);
    EXPECT_EQ(anim, tex_tran_res.entry(6)->channels[0].get());
    fx.uv_animation_row(entry, 1, material, stage, anim);
    EXPECT_EQ(anim, nullptr);
    EXPECT_EQ(material, 0);
    EXPECT_EQ(fx.uv_animation_find("none", 0), 0);
    EXPECT_EQ(fx.uv_animation_row_count(0), 0);

    fx.tex_effects_free();
    EXPECT_EQ(tex_tran_res.record_count(), 0);
    EXPECT_EQ(fx.uv_animation_find("Charlie", 0), 0);
}

} // namespace

namespace {

// A source file of the demo pack, with CR LF line ends as the pack installs it.
std::string demo_source(const std::string& rel)
{
    // getline drops the LF and the loop puts CR LF back, so the sources are expected with plain LF
    // ends. A file that cannot be opened gives an empty string.
    std::ifstream in(std::string(TAVRIN_DATA_DIR) + "/" + rel, std::ios::binary);
    std::string s, line;
    while (std::getline(in, line))
        s += line + "\r\n";
    return s;
}

// Runs without the fixture, so it clears the list and sets and removes the hook itself. The static
// parse calls fill records owned by the test, and the local TexTranRes keeps the global table out
// of it.
TEST(DemoTextureScripts, ReadWithoutAnError)
{
    boxes.clear();
    plat::set_box_answer_hook(record_box);
    const std::string effect = demo_source("resource/text/texteff/DEMOWATER.txt");
    const std::string control = demo_source("resource/text/textctrl/LAMP.txt");
    const std::string uv = demo_source("resource/text/textran/DEMOSIGN.txt");
    ASSERT_FALSE(effect.empty());
    TextureEffectRecord e;
    EXPECT_TRUE(TextureEffectRes::parse(effect.data(), int32_t(effect.size()), "DEMOWATER", e));
    EXPECT_STREQ(e.name, "DEMOWATER");
    EXPECT_EQ(e.u_wave[0][0], tex_wave_sin);
    EXPECT_STREQ(e.texture[0][0], "DEMOWATER");
    TextCtrlRecord c;
    EXPECT_TRUE(TextCtrlRes::parse(control.data(), int32_t(control.size()), "LAMP", c));
    EXPECT_EQ(c.cycle, 4000);
    TexTranRes res;
    EXPECT_TRUE(res.add_file(uv.data(), int32_t(uv.size()), "DEMOSIGN"));
    ASSERT_EQ(res.entry_count(), 1);
    EXPECT_STREQ(res.entry(1)->texture, "SIGNFACE");
    EXPECT_EQ(res.entry(1)->binding_count(), 1);
    EXPECT_TRUE(boxes.empty());
    plat::set_box_answer_hook(nullptr);
}

} // namespace
