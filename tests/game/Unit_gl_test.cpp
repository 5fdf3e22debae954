// A unit of a row with a static shared model (the pack's flat shadow, dark
// grey) standing on the Demo Inn's upper floor in the demo town, its model
// loaded at once, drawn through the world view on the gl device in a window
// of a private X server: the frame, kept as "unit_drawn.png" in the test
// output folder, shows the unit's model where it stands and the floor
// boards beside it; hovered, the unit is shaded apart from how it was.
// Guests of the pack's row, their skinned model on the bones of the
// standing motion, show their blue boxes where they stand, at the game
// clock's first value and while the clock stands still.
#include "InnGlScene.h"

#include "support/TestUnits.h"
#include "units/Unit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The floor with a unit in its middle, drawn.
class UnitScene : public inn_gl::InnGlScene
{
public:
    std::string open()
    {
        const std::string why = InnGlScene::open("unit");
        game_settings.cfg.value_161 = 3; // every unit drawn at any distance
        return why;
    }

    // Shows the inn's upper floor with the unit in its middle, draws it from
    // the front and a little above, and tells what the frame shows where.
    std::string run()
    {
        if (std::string why = show_floor(); !why.empty())
            return why;
        UnitRow& row = add_test_unit_row("POST", 10);
        row.unit_class = 3;
        std::snprintf(row.model, sizeof row.model, "false_shadow.SMO");
        unit_res.after_load_row(row);
        Unit* unit = unit_array.get(unit_array.add_unit(row.head.number, 0));
        if (!unit)
            return "no unit of the row";
        unit->set_position(floor->position.x, floor->position.y, floor->position.z);
        unit->set_floor_index(floor->number);
        if (!unit->load_model_now() || !unit->actor)
            return "the unit has no model";
        look_from_front();
        if (!shoot("unit_drawn.png"))
            return "no frame read back";
        // Where it stands: its model's dark grey, not the boards.
        const auto body = at(0.0f, 0.0f, 1.0f);
        const bool body_ok = body[0] < 60 && body[1] < 60 && body[2] < 60;
        // Beside it the boards: brown.
        const auto boards = at(0.0f, 4.0f * 32.0f, 0.0f);
        const bool boards_ok = boards[0] > boards[1] && boards[1] > boards[2];
        // Hovered: shaded apart.
        unit->set_alt_shading(true);
        draw_frames();
        if (!shoot("unit_drawn_hover.png"))
            return "no hover frame read back";
        const auto hovered = at(0.0f, 0.0f, 1.0f);
        const bool hover_ok = hovered != body;
        char line[128];
        std::snprintf(line, sizeof line, "body %d boards %d hover %d (%d %d %d / %d %d %d)",
                      body_ok, boards_ok, hover_ok, body[0], body[1], body[2], hovered[0],
                      hovered[1], hovered[2]);
        return line;
    }
};

// The game clock of the guests' frames and how many stand on the floor.
struct GuestCase
{
    uint32_t clock;
    int guests;
};
GuestCase guest_case{};

// The pack's guests side by side on the floor's middle, standing, drawn
// from the front.
class GuestScene : public inn_gl::InnGlScene
{
public:
    static constexpr float place[2] = {-96.0f, 96.0f};

    std::string open()
    {
        const std::string why = InnGlScene::open("guests");
        game_settings.cfg.value_161 = 3;
        return why;
    }

    std::string run()
    {
        if (std::string why = show_floor(); !why.empty())
            return why;
        game_sys.total_game_time = guest_case.clock;
        const int32_t row = unit_res.find("GUEST_M");
        for (int i = 0; i < guest_case.guests; ++i) {
            Unit* unit = row > 0 ? unit_array.get(unit_array.add_unit(row, 0)) : nullptr;
            if (!unit)
                return "no unit of the guest row";
            unit->set_position(floor->position.x + place[i], floor->position.y, floor->position.z);
            unit->set_floor_index(floor->number);
            if (!unit->load_model_now() || !unit->actor)
                return "a guest has no model";
            unit->actor->attach_anim(unit->actor->anim, "Stand", guest_case.clock, 1, 0, 0);
        }
        look_from_front();
        char name[48];
        std::snprintf(name, sizeof name, "unit_guests_%u_%d.png", guest_case.clock,
                      guest_case.guests);
        if (!shoot(name))
            return "no frame read back";
        // The guests' texture is blue from the floor to head height; the
        // boards between them brown.
        int shown = 0;
        std::string seen;
        for (int i = 0; i < guest_case.guests; ++i) {
            for (float z : {20.0f, 90.0f, 160.0f}) {
                const auto c = at(place[i], 0.0f, z);
                shown += c[2] > c[1] && c[1] > c[0];
                seen += " " + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," +
                        std::to_string(c[2]);
            }
        }
        const auto boards = at(0.0f, 0.0f, 0.0f);
        const bool boards_ok = boards[0] > boards[1] && boards[1] > boards[2];
        return "shown " + std::to_string(shown) + " boards " + std::to_string(boards_ok) + " (" +
               seen + " )";
    }
};

using UnitGlDeathTest = ::testing::Test;

TEST_F(UnitGlDeathTest, AUnitIsDrawnWhereItStandsAndShadedWhenHovered)
{
    inn_gl::expect_run_shows<UnitScene>("body 1 boards 1 hover 1");
}

TEST_F(UnitGlDeathTest, SkinnedGuestsAreDrawnWhereTheyStand)
{
    for (const GuestCase c : {GuestCase{0, 1}, GuestCase{5000, 2}}) {
        SCOPED_TRACE(testing::Message() << "clock " << c.clock << ", " << c.guests << " guests");
        guest_case = c;
        const std::string all = "shown " + std::to_string(3 * c.guests) + " boards 1";
        inn_gl::expect_run_shows<GuestScene>(all.c_str());
    }
}

} // namespace
