/*
 * Exercises dialog objects from their defaults through layout, flags, images, frames, help texts
 * and pictures. The plain tests drive a DialogObject directly. The fixture tests also register
 * textures and table entries, draw into a recording view and read back which texture each quad
 * used. Objects built from descriptions go through the shared dialog_manager, and their names
 * resolve in the shared dialog_res_sets, so table entries and interned names must exist before an
 * object is created. Reference counts on entries and textures are checked as well, because several
 * objects can share one entry.
 */
#include "support/DialogStore.h"

#include "en2d/DialogObject.h"
#include "en2d/Layer2D.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Packs a point into one word, x in the low half and y in the high half: pt(100, 50) is
// 0x00320064. The mask on x matters for negative values, whose sign bits would otherwise overwrite
// y; pt(-1, 0) is 0x0000FFFF.
uint32_t pt(int32_t x, int32_t y)
{
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}

// init_defaults runs first so that fields not set here hold their defaults; called after the
// assignments it could overwrite them.
DialogDesc plain_desc(uint32_t align, int32_t x, int32_t y, int32_t w, int32_t h)
{
    DialogDesc d;
    d.init_defaults();
    d.kind = 1;
    d.align = align;
    d.offset = {x, y};
    d.size = {w, h};
    return d;
}

// Records what the table's notifications were told.
class Counting : public DialogObject
{
public:
    std::vector<uint32_t> flag_changes;
    std::vector<uint32_t> option_changes;
    void on_flags_changed(uint32_t changed) override { flag_changes.push_back(changed); }
    void on_options_changed(uint32_t changed) override { option_changes.push_back(changed); }
};

} // namespace

// The group from the description is kept only when the flag 0x2000000 is set and a group is given.
// With either one absent, create falls back to DEFAULT_SOUND_GROUP.
TEST(DialogObject, AFreshObjectHasTheDefaultsAndCreateGivesTheSoundGroup)
{
    DialogObject o;
    EXPECT_EQ(o.get_kind(), 1);
    EXPECT_EQ(o.get_flags(), 0x062002F6u);
    EXPECT_EQ(o.get_align(), 0x55u);
    EXPECT_EQ(o.rect.x1, 0);
    EXPECT_EQ(o.rect.x2, 0);
    EXPECT_EQ(o.sound_group, nullptr);
    for (int s = 0; s < 4; ++s)
        for (int set = 0; set < 2; ++set) {
            EXPECT_EQ(o.images[s][set], nullptr);
            EXPECT_EQ(o.frames[s][set], nullptr);
        }
    for (char* t : o.help_texts)
        EXPECT_EQ(t, nullptr);

    DialogStore store;
    // The name is interned because the description holds a bare pointer to it.
    const char* group = dialog_res_sets.intern("CLICKS");
    struct Case
    {
        uint32_t flags;
        const char* group;
        const char* expected;
    } cases[] = {
        {0x062002F6, group, group},                               // sound flag and a group
        {0x062002F6 & ~0x2000000u, group, "DEFAULT_SOUND_GROUP"}, // no sound flag
        {0x062002F6, nullptr, "DEFAULT_SOUND_GROUP"},             // no group
    };
    for (const Case& c : cases) {
        DialogDesc d = plain_desc(0x55, 0, 0, 10, 10);
        d.flags = c.flags;
        d.soundGroup = c.group;
        DialogObject x;
        x.create(d, pt(0, 0), pt(100, 100));
        EXPECT_STREQ(x.sound_group, c.expected);
    }
}

// The align byte holds four two-bit fields, from the low end: extent in x, extent in y, attachment
// in x, attachment in y. Attachment 1 is left or top, 2 right or bottom, 0 the centre and 3 a
// stretch. Extent 1 grows right or down, 2 left or up, and 0 spreads around the anchor. So 0x31 is
// stretch in x growing right, with y centred.
TEST(DialogObject, RelayoutPlacesTheRectangleByAttachAndAlignBits)
{
    struct Case
    {
        uint32_t align;
        int32_t w;
        int16_t x1, y1, x2, y2;
    } cases[] = {
        {0x55, 40, 110, 70, 150, 100},  // top-left attach, extend right and down
        {0x00, 40, 190, 155, 230, 185}, // centre both ways
        {0x31, 40, 110, 155, 350, 185}, // stretch x, extend right: the size is an extra
        {0x00, 41, 190, 155, 231, 185}, // odd width centred: the extra pixel on the right
        {0xAA, 40, 270, 240, 310, 270}, // bottom-right attach, extend left and up
        {0xF0, 40, 90, 55, 330, 285},   // stretch both, centred extent
    };
    for (const Case& c : cases) {
        DialogObject o;
        // The parent spans 100 to 300 by 50 to 250 and the offset is 10, 20. For align 0x00 the x
        // anchor is 200 + 10 = 210, and width 40 gives 190 to 230. For 0xF0 the width is 200 + 40
        // = 240 around the same anchor, which gives 90 to 330.
        o.set_geometry(c.align, pt(100, 50), pt(300, 250), 10, 20, c.w, 30, 0, 0);
        EXPECT_EQ(o.rect.x1, c.x1) << std::hex << c.align;
        EXPECT_EQ(o.rect.y1, c.y1) << std::hex << c.align;
        EXPECT_EQ(o.rect.x2, c.x2) << std::hex << c.align;
        EXPECT_EQ(o.rect.y2, c.y2) << std::hex << c.align;
    }
    // Description numbers of any size only wrap to 16 bits.
    for (int32_t big : {INT32_MAX, INT32_MIN}) {
        // No coordinates are compared in this loop. It takes the layout, resize and move
        // arithmetic through the extreme inputs for four align patterns, and the calls have to get
        // through them.
        for (uint32_t align : {0x55u, 0x00u, 0xAAu, 0xFFu}) {
            DialogObject o;
            o.set_geometry(align, pt(-32768, -32768), pt(32767, 32767), big, big, big, big,
                           pt(32767, 32767), pt(32767, 32767));
            o.resize_by(pt(-32768, -32768), pt(32767, 32767));
            o.move_by(big, big);
        }
    }
    DialogObject o;
    // With no offset the anchor is the parent's centre, 200 by 150. Half of 41 rounds down to 20,
    // so x runs from 180 to 221, and get_screen_rect must return the same corners in packed form.
    o.set_geometry(0x00, pt(100, 50), pt(300, 250), 0, 0, 41, 30, 0, 0);
    EXPECT_EQ(o.rect.x1, 180);
    EXPECT_EQ(o.rect.x2, 221);
    uint32_t a, b;
    o.get_screen_rect(a, b);
    EXPECT_EQ(a, pt(180, 135));
    EXPECT_EQ(b, pt(221, 165));
}

// A notification gets the whole mask that was passed in, not just the bits that flipped. Bit 0x2
// is already on when 0x2 | 0x8 is set, yet the record is 0xA; 0x4000 is already off when 0x8 |
// 0x4000 is cleared, yet the record is 0x4008. A call that flips nothing records nothing.
TEST(DialogObject, FlagAndOptionSettersNotifyOnlyOnAChange)
{
    Counting o;
    o.set_flags_on(0x2); // already set
    o.clear_flags(0x8);  // already clear
    EXPECT_TRUE(o.flag_changes.empty());
    o.set_flags_on(0x2 | 0x8);
    o.clear_flags(0x8 | 0x4000);
    // hide clears two bits in one step, so it gives one record, 0x6.
    o.hide();
    EXPECT_EQ(o.flag_changes, (std::vector<uint32_t>{0xA, 0x4008, 0x6}));
    EXPECT_FALSE(o.is_shown());
    o.set_option_flag1(false);
    EXPECT_TRUE(o.option_changes.empty());
    o.set_option_flag1(true);
    EXPECT_TRUE(o.state_bit());
    EXPECT_EQ(o.option_changes, (std::vector<uint32_t>{0x1}));
}

// An object's own bit is not enough: show leaves it hidden under a hidden parent, and input
// blocking set under a disabled parent takes effect only once the parent is enabled again. The
// order of the calls lets each expectation depend on the one bit changed just before it.
TEST(DialogObject, TheDerivedTestsNeedTheParentBits)
{
    DialogObject o;
    o.set_parent_shown(false);
    o.show();
    EXPECT_FALSE(o.is_shown());
    EXPECT_TRUE(o.is_enabled());
    o.set_parent_enabled(false);
    EXPECT_FALSE(o.is_enabled());
    o.set_block_input(true);
    EXPECT_FALSE(o.blocks_input());
    o.set_parent_enabled(true);
    EXPECT_TRUE(o.blocks_input());
    EXPECT_FALSE(o.is_mouse_sensitive());
    o.set_keyboard_flag();
    EXPECT_TRUE(o.is_mouse_sensitive()) << "the keyboard flag makes an object take the mouse";
    EXPECT_TRUE(o.wants_keyboard());
}

// Provides four 64 by 64 textures with one table entry each, in the order normal, over, hold,
// disable. That is also the state index used for images and frames.
class DialogObjectImages : public ::testing::Test
{
protected:
    Recording2D rec{0};
    DialogStore store;
    Texture* textures[4] = {};

    void SetUp() override
    {
        ASSERT_TRUE(rec.started);
        // The textures are registered with the INTERFACE folder in their names while the table
        // entries give only the file name. The entry lookup has to bring the two together, and a
        // later test checks this by comparing an acquired entry's texture with the one registered
        // here.
        const char* names[4] = {"INTERFACE\\n.tga", "INTERFACE\\o.tga", "INTERFACE\\h.tga",
                                "INTERFACE\\d.tga"};
        const char* files[4] = {"n.tga", "o.tga", "h.tga", "d.tga"};
        const char* entries[4] = {"img_n", "img_o", "img_h", "img_d"};
        for (int i = 0; i < 4; ++i) {
            textures[i] = rec.texture(names[i], 64, 64);
            dialog_res_sets.bitmaps.add_entry(entries[i], files[i], int16_t(i * 8), 0, 32, 16);
        }
        // A frame called fr is assembled from the entries fr_1 to fr_9. They all cut from n.tga,
        // so the pieces of a drawn frame show up as textures[0].
        for (int n = 1; n <= 9; ++n)
            dialog_res_sets.bitmaps.add_entry(("fr_" + std::to_string(n)).c_str(), "n.tga", 0, 0, 4,
                                              4);
    }
    void TearDown() override
    {
        // Objects go before the textures, since their images can still hold entries that use them.
        // The loop then gives back the references the fixture itself took in SetUp.
        dialog_manager.clear();
        for (Texture* t : textures)
            texture_mgr.release(t);
    }
    // The texture of each quad drawn, in order.
    std::vector<Texture*> drawn()
    {
        std::vector<Texture*> out;
        const Plane* p = rec.plane(Layer2D::top_layer);
        for (const Recording2D::Primitive& q : rec.primitives(Layer2D::top_layer))
            if (q.kind == 3)
                out.push_back(p->materials[q.material].textures[0]);
        // Two triangles a quad.
        std::vector<Texture*> quads;
        for (size_t i = 0; i < out.size(); i += 2)
            quads.push_back(out[i]);
        return quads;
    }
    std::vector<Texture*> draw(DialogObject& o)
    {
        // Clearing the layers first keeps quads of an earlier draw out of the result, and
        // selecting the top layer sends the new ones to the layer that drawn reads.
        rec.view.clear_layers();
        Layer2D::set_top();
        o.draw();
        return drawn();
    }
};

// Walks one object through its states in sequence, so each step starts from what the previous one
// left. No disable image is given on purpose, to reach the fallback.
TEST_F(DialogObjectImages, DrawPicksTheStateImageAndFallsBackToTheNormalOne)
{
    DialogDesc& d = store.add(1, "Button", 10, 20, 40, 30);
    d.textures[0][0] = dialog_res_sets.intern("img_n");
    d.textures[1][0] = dialog_res_sets.intern("img_o");
    d.textures[2][0] = dialog_res_sets.intern("img_h");
    const uint32_t id = dialog_manager.create_desc_in_root(d);
    DialogObject* o = store.object(id);
    ASSERT_NE(o, nullptr);
    Texture* const n = textures[0];
    Texture* const over = textures[1];
    Texture* const hold = textures[2];

    EXPECT_EQ(draw(*o), (std::vector<Texture*>{n}));
    o->on_mouse_move(move_to(20, 30, 1000));
    EXPECT_EQ(draw(*o), (std::vector<Texture*>{over}));
    o->on_mouse_down(press(0, 20, 30, 1000));
    EXPECT_EQ(draw(*o), (std::vector<Texture*>{hold}));
    // Releasing the button and clearing the zones takes the pointer away, so the hold image drawn
    // next can come only from the option flag.
    o->on_mouse_up(release(0, 20, 30, 1100));
    o->clear_zones();
    o->set_option_flag1(true);
    EXPECT_EQ(draw(*o), (std::vector<Texture*>{hold})) << "the pressed look without the pointer";
    o->set_option_flag1(false);
    o->disable();
    EXPECT_EQ(draw(*o), (std::vector<Texture*>{n})) << "no disable image: the normal one";
    o->enable();
    o->set_parent_shown(false);
    EXPECT_TRUE(draw(*o).empty());

    // The quad covers the rectangle, right and bottom edges exclusive.
    o->set_parent_shown(true);
    draw(*o);
    const auto v = rec.vertices(Layer2D::top_layer);
    // The two triangles share corners, hence four vertices. The object starts at x 10 and is 40
    // wide, so the quad should reach from 10 to 50, within a pixel.
    ASSERT_EQ(v.size(), 4u);
    float min_x = 1e9f, max_x = -1e9f;
    for (const auto& p : v) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
    }
    EXPECT_NEAR(min_x, 10.0f, 1.0f);
    EXPECT_NEAR(max_x, 50.0f, 1.0f);
}

// Set 1 has just a normal image, while set 0 has a normal frame and a disable image whose name is
// not in the table. Switching the active set therefore changes both what is drawn and what falls
// back.
TEST_F(DialogObjectImages, NamesRoundTripAndMissingNamesDrawPlainQuads)
{
    DialogDesc& d = store.add(1, "Panel", 0, 0, 100, 80);
    d.textures[0][1] = dialog_res_sets.intern("img_d");
    d.textures[3][0] = dialog_res_sets.intern("no_such_bitmap");
    d.frames[0][0] = dialog_res_sets.intern("fr");
    d.activeTextureSet = 7; // above 1 is 1
    d.flags |= 0x40;        // table entries only: the missing name makes nothing
    d.border = {4, 4, 4, 4};
    DialogObject* o = store.object(dialog_manager.create_desc_in_root(d));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->get_active_texture_set(), 1u);

    DialogDesc out;
    out.init_defaults();
    o->get_desc(out);
    EXPECT_STREQ(out.textures[0][1], "img_d");
    EXPECT_EQ(out.textures[3][0], nullptr) << "an image without an entry has no name";
    EXPECT_STREQ(out.frames[0][0], "fr");
    EXPECT_EQ(out.activeTextureSet, 1u);

    // Set 0's frame is not drawn while set 1 is active; its image is.
    EXPECT_EQ(draw(*o), (std::vector<Texture*>{textures[3]}));
    o->set_active_texture_set(0);
    o->disable();
    const auto quads = draw(*o);
    // State 3 has no frame of its own, so the normal frame supplies nine quads. The disable image
    // does exist, though without an entry, so it does not fall back to a normal image: it adds a
    // tenth quad, drawn last and without a texture.
    ASSERT_EQ(quads.size(), 10u) << "nine frame pieces and the missing disable image";
    EXPECT_EQ(quads.back(), nullptr);
}

TEST_F(DialogObjectImages, AFrameLaysNinePiecesInKeypadOrder)
{
    DialogObject o;
    // The last two arguments are the borders, left 8 and top 6, then right 10 and bottom 4. The
    // rectangle is 100 to 160 by 50 to 90, so the inner column runs from 108 to 150 and the inner
    // row from 56 to 86.
    o.set_geometry(0x55, pt(0, 0), pt(640, 480), 100, 50, 60, 40, pt(8, 6), pt(10, 4));
    o.set_frame("fr");
    DialogFrameImage* f = o.frames[0][0];
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->name(), "fr");
    struct Piece
    {
        int16_t x1, y1, x2, y2;
    } expected[9] = {
        {100, 86, 108, 90}, {108, 86, 150, 90}, {150, 86, 160, 90}, // 1 2 3 bottom
        {100, 56, 108, 86}, {108, 56, 150, 86}, {150, 56, 160, 86}, // 4 5 6
        {100, 50, 108, 56}, {108, 50, 150, 56}, {150, 50, 160, 56}, // 7 8 9 top
    };
    for (int i = 0; i < 9; ++i) {
        const DialogImage& p = f->pieces[i];
        EXPECT_STREQ(p.entry_name(), ("fr_" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(p.x1, expected[i].x1) << "piece " << i + 1;
        EXPECT_EQ(p.y1, expected[i].y1) << "piece " << i + 1;
        EXPECT_EQ(p.x2, expected[i].x2) << "piece " << i + 1;
        EXPECT_EQ(p.y2, expected[i].y2) << "piece " << i + 1;
    }
    o.set_frame(nullptr);
    EXPECT_EQ(o.frames[0][0], nullptr);
}

// Two images of one object use the same entry, and each counts as a user. The entry holds its
// texture while at least one user remains and lets it go with the last.
TEST_F(DialogObjectImages, ImagesHoldTheirEntriesUntilTheObjectGoes)
{
    BitmapInfo2* entry = nullptr;
    ASSERT_TRUE(dialog_res_sets.find_bitmap("img_o", 1, entry));
    {
        DialogObject o;
        o.set_texture("img_o");
        o.set_disable_texture("img_o");
        EXPECT_EQ(entry->users, 2);
        EXPECT_EQ(entry->texture, textures[1]);
        o.set_texture(""); // an empty name deletes the image
        EXPECT_EQ(o.images[0][0], nullptr);
        EXPECT_EQ(entry->users, 1);
    }
    EXPECT_EQ(entry->users, 0) << "the destructor released the last image";
    EXPECT_EQ(entry->texture, nullptr);
}

// An object stores both the entry found and its own copy of the text. The four slots are title,
// description, disabled title and disabled description. An absent entry leaves both pointers null,
// while an empty text keeps the entry and only the copy is null.
TEST(DialogObjectHelp, HelpTextsAreCopiedAndWrittenBackByKey)
{
    DialogStore store;
    dialog_res_sets.texts.collection.add("HELP", "Title", "Build", 5);
    dialog_res_sets.texts.collection.add("HELP", "Desc", "Places a room.", 14);
    dialog_res_sets.texts.collection.add("HELP", "Empty", "", 0);
    DialogDesc& d = store.add(1, "Helped", 0, 0, 10, 10, 0x062002F6 | 0x1000000);
    d.helptextGroup = dialog_res_sets.intern("HELP");
    // The labels are given in lower case and the table has them capitalised. The lookup ignores
    // case, and get_desc returns the table's spelling, so the name that comes back is Title and
    // not title.
    d.helpTextTitleLabel = dialog_res_sets.intern("title");
    d.helpTextDescLabel = dialog_res_sets.intern("desc");
    d.helpDisabledTextTitleLabel = dialog_res_sets.intern("missing");
    d.helpDisabledTextDescLabel = dialog_res_sets.intern("empty");
    DialogObject* o = store.object(dialog_manager.create_desc_in_root(d));
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->help_texts[0], "Build");
    EXPECT_STREQ(o->help_texts[1], "Places a room.");
    EXPECT_EQ(o->help_texts[2], nullptr);
    EXPECT_EQ(o->help_entries[2], nullptr);
    EXPECT_EQ(o->help_texts[3], nullptr) << "an empty text keeps no copy";
    EXPECT_NE(o->help_entries[3], nullptr);

    DialogDesc out;
    out.init_defaults();
    o->get_desc(out);
    EXPECT_STREQ(out.helptextGroup, "HELP");
    EXPECT_STREQ(out.helpTextTitleLabel, "Title");
    EXPECT_STREQ(out.helpTextDescLabel, "Desc");
    EXPECT_EQ(out.helpDisabledTextTitleLabel, nullptr);
    EXPECT_STREQ(out.helpDisabledTextDescLabel, "Empty");

    // A text set again replaces the copy; one not found frees it.
    o->set_text_res("HELP", "Desc");
    EXPECT_STREQ(o->help_texts[0], "Places a room.");
    o->set_text_res("HELP", "nothing");
    EXPECT_EQ(o->help_texts[0], nullptr);
}

TEST_F(DialogObjectImages, PicturesByNumberAndNameAndTheOverImagesOfASet)
{
    DialogObject o;
    o.set_geometry(0x55, pt(0, 0), pt(640, 480), 10, 10, 20, 20, pt(2, 2), pt(2, 2));
    o.set_picture_by_name("img_n");
    const char* names[4] = {};
    o.get_state_images(0, names);
    EXPECT_STREQ(names[0], "img_n");
    o.set_picture_by_name("");
    EXPECT_EQ(o.images[0][0], nullptr) << "an empty name removes the picture";

    // Picture 1 is the normal image of set 1; it holds the texture itself
    // and lets the entry go, which keeps its own texture for the objects
    // that share it.
    BitmapInfo2* entry = nullptr;
    ASSERT_TRUE(dialog_res_sets.find_bitmap("img_o", 1, entry));
    o.set_state_textures(1, "img_o", nullptr, nullptr, nullptr);
    EXPECT_EQ(entry->users, 1);
    // Read before the picture is set, so that the later checks measure only the reference the
    // object takes. Nothing uses the img_h entry here, so it does not affect the count.
    const int32_t refs = textures[2]->refs;
    o.set_picture(1, textures[2]);
    ASSERT_NE(o.images[0][1], nullptr);
    EXPECT_EQ(o.images[0][1]->texture, textures[2]);
    EXPECT_EQ(o.images[0][1]->entry, nullptr);
    EXPECT_EQ(entry->users, 0);
    EXPECT_EQ(textures[2]->refs, refs + 1);
    o.set_picture(1, textures[2]);
    EXPECT_EQ(textures[2]->refs, refs + 1) << "the same texture again takes no second reference";
    o.set_picture(1, nullptr);
    EXPECT_EQ(o.images[0][1], nullptr);
    EXPECT_EQ(textures[2]->refs, refs);

    o.set_state_frames(1, "fr", nullptr, "fr", nullptr);
    // Filled with a dummy name so that a null afterwards proves the call wrote the slot, including
    // the slots of a set that has no frames.
    const char* frames[4] = {"x", "x", "x", "x"};
    o.get_over_images(1, frames);
    EXPECT_STREQ(frames[0], "fr");
    EXPECT_EQ(frames[1], nullptr);
    EXPECT_STREQ(frames[2], "fr");
    o.get_over_images(0, frames);
    EXPECT_EQ(frames[0], nullptr) << "set 0 has none";
}

// A preview's square target shown in a wide object: the whole texture, in
// its own proportions, in the middle; the atlas entry the object had before
// still shows its own piece in every other object that uses it.
TEST_F(DialogObjectImages, APictureOfItsOwnDrawsTheWholeTextureCentredInItsProportions)
{
    DialogDesc& d = store.add(1, "ModelShow", 100, 50, 300, 200);
    d.textures[0][0] = dialog_res_sets.intern("img_n");
    DialogDesc& e = store.add(2, "OtherShow", 0, 0, 40, 20);
    e.textures[0][0] = dialog_res_sets.intern("img_n");
    DialogObject* show = store.object(dialog_manager.create_desc_in_root(d));
    DialogObject* other = store.object(dialog_manager.create_desc_in_root(e));
    ASSERT_NE(show, nullptr);
    ASSERT_NE(other, nullptr);
    // This texture is outside the fixture's array, so TearDown does not release it and the test
    // has to do so itself.
    Texture* preview = rec.texture("preview", 256, 256);
    show->set_picture(0, preview);

    struct Box
    {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    // Draws the object again and reduces its vertices to the smallest and largest position and
    // texture coordinate. The starting values lie far outside the real ones, so the first vertex
    // replaces them.
    auto box = [&](DialogObject& o) {
        draw(o);
        Box b{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& v : rec.vertices(Layer2D::top_layer)) {
            b = {std::min(b.x0, v.x), std::min(b.y0, v.y), std::max(b.x1, v.x),
                 std::max(b.y1, v.y), std::min(b.u0, v.u), std::min(b.v0, v.v),
                 std::max(b.u1, v.u), std::max(b.v1, v.v)};
        }
        return b;
    };
    EXPECT_EQ(draw(*show), (std::vector<Texture*>{preview}));
    const Box b = box(*show);
    // 300 x 200 at (100, 50): a 200 x 200 square from x 150.
    EXPECT_NEAR(b.x0, 150.0f, 1.0f);
    EXPECT_NEAR(b.x1, 350.0f, 1.0f);
    EXPECT_NEAR(b.y0, 50.0f, 1.0f);
    EXPECT_NEAR(b.y1, 250.0f, 1.0f);
    EXPECT_FLOAT_EQ(b.u0, 0.0f);
    EXPECT_FLOAT_EQ(b.v0, 0.0f);
    EXPECT_FLOAT_EQ(b.u1, 1.0f);
    EXPECT_FLOAT_EQ(b.v1, 1.0f);

    // The other object still draws the atlas piece of img_n: 32 x 16 texels
    // of a 64 x 64 texture.
    EXPECT_EQ(draw(*other), (std::vector<Texture*>{textures[0]}));
    const Box o = box(*other);
    EXPECT_FLOAT_EQ(o.u1, 0.5f);
    EXPECT_FLOAT_EQ(o.v1, 0.25f);

    // A name again gives the picture back to the shared entry.
    show->set_picture_by_name("img_n");
    EXPECT_EQ(draw(*show), (std::vector<Texture*>{textures[0]}));
    texture_mgr.release(preview);
}
