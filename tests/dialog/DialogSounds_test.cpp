// Dialog sounds: an object's left button word picks its group's sound from
// the store's sound table, once for each event query asked of it.
#include "DbWriter.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogResSets.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sounds = std::vector<std::string>;

// The fixture loads a small sound table into the shared dialog store and gives the object the
// mouse flag and the CLICK group. The object's queries then play through the recorder, and
// played() lists the recorded names in order.
class DialogSoundsTest : public ::testing::Test
{
protected:
    RecordingServices services;
    DialogObject object;

    void SetUp() override
    {
        dialog_res_sets.init();
        // Two rows share CLICK and MOUSE_DOWN. The tests expect the first, click_down, so a later
        // duplicate row must not replace it.
        const std::string table = mkpack::table_from_text(
            "GROUP C 48\nEVENT C 32\nSOUND C 48\n-\n"
            "CLICK|MOUSE_DOWN|click_down\nCLICK|MOUSE_UP|click_up\nCLICK|MOUSE_DOWN|lost\n"
            "EVERY|ANY|every_sound\n");
        dialog_res_sets.sounds.load_table_memory(table.data(), int32_t(table.size()));
        object.flags = DialogObject::default_flags | DialogObject::flag_mouse;
        // Lower case on purpose: the group must still match the table's upper-case CLICK rows.
        object.sound_group = dialog_res_sets.intern("click");
    }
    void TearDown() override { dialog_res_sets.free(); }
    Sounds played() const { return services.log.texts_of("sound.sound_play"); }
};

TEST_F(DialogSoundsTest, TheLeftWordChoosesThePressOrReleaseSound)
{
    const struct
    {
        const char* what;
        const char* group;
        uint32_t left, right;
        Sounds sounds; // after asking left_pressed, then right_released
    } cases[] = {
        {"a press frame", "CLICK", 0x1, 0, {"click_down", "click_down"}},
        {"a release frame", "click", 0x10, 0, {"click_up", "click_up"}},
        {"held only", "CLICK", 0x100, 0, {}},
        {"a right click alone", "CLICK", 0, 0x11, {}},
        {"a group of one entry for every event", "EVERY", 0x100, 0, {"every_sound", "every_sound"}},
        {"a group no row names", "NONE", 0x1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Object and log are shared by the cases, so the names played by the case before are
        // dropped first.
        services.log.clear();
        object.sound_group = dialog_res_sets.intern(c.group);
        object.buttons[0] = c.left;
        object.buttons[1] = c.right;
        // The results are ignored, because asking is what plays. With 0x1 in the left word both
        // calls give click_down, even the one about the right button; a right word of 0x11 alone
        // gives nothing.
        object.left_pressed();
        object.right_released();
        EXPECT_EQ(played(), c.sounds);
    }
}

TEST_F(DialogSoundsTest, NoSoundWithoutTheFlagAGroupOrBeingEnabled)
{
    // The left word stays at a press throughout, so a silent query can only come from the one
    // condition taken away before it. That condition is put back before the next is removed.
    object.buttons[0] = 0x1;
    object.flags &= ~DialogObject::flag_sound;
    object.left_pressed();
    object.flags |= DialogObject::flag_sound;
    object.sound_group = nullptr;
    object.left_released();
    object.sound_group = dialog_res_sets.intern("CLICK");
    object.flags &= ~DialogObject::flag_enabled;
    object.left_pressed();
    EXPECT_EQ(played(), Sounds{});
    // The held query is not one of the four that sound.
    object.flags |= DialogObject::flag_enabled;
    object.left_held();
    EXPECT_EQ(played(), Sounds{});
    object.left_pressed();
    // With everything restored the same query sounds, which shows the silence above was not a
    // broken setup.
    EXPECT_EQ(played(), Sounds{"click_down"});
}

} // namespace
