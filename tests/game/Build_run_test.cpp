// Building on the demo pack in a running game, driven through the land and
// floor editors as the build menus drive them: a plot of the demo land
// bought, the demo inn placed on it and entered, a guest room drawn on its
// lobby, and a front desk, a door and a bed placed and paid for.
#include "Entry.h"
#include "Services.h"
#include "build/CObjectAddFirm.h"
#include "build/CObjectAddPlace.h"
#include "build/CObjectItem.h"
#include "build/CObjectNewLayout.h"
#include "build/FloorEdit.h"
#include "build/LandEdit.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "ensound/Sound3d.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "items/ItemTables.h"
#include "r3u/R3u.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "support/DemoInn.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "tables/FirmDefTables.h"
#include "win32/Clock.h"
#include "win32/Module.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;

void post_close_request();

namespace {

constexpr float quarter = 1.5707964f;
constexpr int32_t guest_room = 1;

// What the drive left behind, read in the frame it ended.
struct Built
{
    bool editors = false;
    int32_t place = 0;
    bool plot_offered = false;
    bool plot_bought = false;
    float plot_price = 0.0f;
    int32_t firm = 0;
    int32_t firm_row_wanted = 0;
    int32_t firm_row = 0;
    float firm_price = 0.0f;
    int32_t lobby = 0;
    bool entered = false;
    int32_t room = 0;
    int32_t room_layout_kind = 0;
    bool desk = false, door = false, bed = false;
    int32_t room_items = 0;
    float furnishing_price = 0.0f;
    int32_t items_cost = 0;
    std::string refusal;
    std::string firm_help;
};

using demo_inn::place_firm;
using demo_inn::place_of_land;
using demo_inn::player;

// The drawing cursor's rectangle as a drag leaves it, tried across the
// floor until the floor takes a room of that size; the room, 0 when none.
int32_t draw_room(CObjectNewLayout& c, const Floor& f, int32_t w, int32_t h)
{
    for (int32_t y = 0; y + h <= f.height; ++y)
        for (int32_t x = 0; x + w <= f.width; ++x) {
            c.set_rect(x, y, x + w - 1, y + h - 1);
            if (const int32_t v = c.can_place())
                return c.place(v);
        }
    return 0;
}

// The item cursor over each cell of the rectangle until its placement is
// allowed, then placed as a click places it.
bool place_item(CObjectItem& c, const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                float dir)
{
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            float wx = 0.0f, wy = 0.0f;
            f.grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
            c.set_angles(dir, 0.0f, 0.0f);
            c.move_to(wx, wy, f.position.z, 0);
            c.validate();
            if (const int32_t v = c.can_place())
                return c.place(v) != 0;
        }
    return false;
}

class BuildRun : public testing::Test
{
protected:
    void SetUp() override
    {
        dir.write("SKIPAVI.SYS");
        for (const char* m : {"R3U_87.DLL", "R3U_SSE.DLL", "R3U_K3D.DLL", "R3U_X87.DLL"}) {
            const std::string file = plat::module_file_name(m);
            dir.remove(file);
            fs::copy_file(std::string(TAVRIN_TEST_MODULE_DIR) + "/" + file, dir / file);
        }
        plat::set_module_folder(dir.path().c_str());
        ::setenv("TAVRIN_USER_DIR", (dir / "user").c_str(), 1);
        game_sys.quit = 0;
        game_sys.close_requested = 0;
        no_sound = 0;
        install_services();
        services.emplace();
        services->log.on_call = [this](const std::string& call) { on_call(call); };
    }
    void TearDown() override
    {
        services.reset();
        r3u_unload();
        plat::set_module_folder("");
        ::unsetenv("TAVRIN_USER_DIR");
    }

    // The main menu's start, then the drive in the frames after it.
    void on_call(const std::string& call)
    {
        ServiceLog& log = services->log;
        if (call == "menu.show" && !log.texts.empty() && log.texts.back().second == "4")
            start_asked = true;
        if (call != "game_flow.game_step")
            return;
        if (start_asked && !started) {
            started = true;
            game.free_systems();
            game.init_systems();
            game_sys.set_screen(GameSys::screen_game);
            game.new_game_in_town(town_res.find("Lakeport"));
            return;
        }
        if (!started || driven)
            return;
        driven = true;
        drive();
        if (after)
            after();
        post_close_request();
    }

    void drive()
    {
        Group* g = player();
        if (!g)
            return;
        g->cash = 1.0e6f;
        view_input.set_mode(ViewInput::mode_overview_map);
        built.editors = view_input.land_edit && view_input.floor_edit;
        if (!built.editors)
            return;
        LandEdit& le = *view_input.land_edit;
        FloorEdit& fe = *view_input.floor_edit;

        // The buy-land menu: tool 1 on the place, the plot offered, bought.
        built.place = place_of_land("DEMOLAND1");
        Place* p = place_list.get(built.place);
        Land* land = p ? p->get_land() : nullptr;
        if (!land)
            return;
        le.select_place(built.place);
        le.set_tool(LandEdit::tool_add_place);
        auto* plot = dynamic_cast<CObjectAddPlace*>(le.cursor);
        if (!plot)
            return;
        plot->setup(built.place, 1);
        plot->height = p->box_min.z;
        plot->validate();
        built.plot_offered = plot->can_place() != 0;
        float cash = g->cash;
        if (built.plot_offered)
            plot->place(0);
        built.plot_bought = land->get_plot(1) && land->get_plot(1)->bought;
        built.plot_price = cash - g->cash;

        // The build menu's inn: tool 2 with its row, placed on the plot.
        built.firm_row_wanted = firm_res.find("DEMOINN");
        le.set_tool(LandEdit::tool_add_firm);
        auto* fc = dynamic_cast<CObjectAddFirm*>(le.cursor);
        if (!fc)
            return;
        fc->setup(built.place, built.firm_row_wanted, world_array.current);
        fc->height = p->box_min.z;
        cash = g->cash;
        built.firm = place_firm(*fc, *land, built.firm_help);
        built.firm_price = cash - g->cash;
        le.set_tool(LandEdit::tool_none);
        Firm* inn = firm_list.get(built.firm);
        if (!inn)
            return;
        built.firm_row = inn->firm_row;

        // Into the inn: its lobby shown in the floor editor.
        Floor* lobby = inn->get_floor(1);
        if (!lobby)
            return;
        built.lobby = lobby->number;
        world_view.set_focus_floor(lobby->number);
        built.entered = world_view.focus_floor == lobby->number;
        fe.highlight_floor(lobby->number);

        // The room type list: a guest room drawn on the lobby.
        fe.set_mode(FloorEdit::mode_new_layout);
        auto* nl = dynamic_cast<CObjectNewLayout*>(fe.cursor);
        if (!nl)
            return;
        nl->room_type = guest_room;
        nl->set_floor(lobby->number);
        nl->height = lobby->position.z;
        built.room = draw_room(*nl, *lobby, room_w, room_h);
        fe.set_mode(FloorEdit::mode_select);
        Room* r = room_list.get(built.room);
        if (!r) {
            built.refusal = game.help_text;
            return;
        }
        if (const Layout* l = layout_list.get(r->layout))
            built.room_layout_kind = l->kind;

        // The item menu: each item's cursor as the menu sets it up.
        cash = g->cash;
        auto cursor_for = [&](const char* code, int32_t layout, int32_t room) -> CObjectItem* {
            fe.set_mode(FloorEdit::mode_select);
            fe.set_mode(FloorEdit::mode_place_item);
            auto* c = dynamic_cast<CObjectItem*>(fe.cursor);
            if (!c)
                return nullptr;
            c->set_by_code(world_array.current, code);
            c->height = lobby->position.z;
            c->layout = layout;
            c->set_area(0);
            c->set_floor(lobby->number);
            c->set_tag(room);
            return c;
        };
        const int32_t costs[3] = {item_res.row(item_res.find("DEMO\\FDESK01"))->cost,
                                  item_res.row(item_res.find("DEMO\\DOOR01"))->cost,
                                  item_res.row(item_res.find("DEMO\\BED01"))->cost};
        built.items_cost = costs[0] + costs[1] + costs[2];
        // The desk on the lobby's open floor, clear of the room.
        if (CObjectItem* c = cursor_for("DEMO\\FDESK01", 0, 0)) {
            const int32_t below = r->y + r->height + 1;
            built.desk =
                place_item(*c, *lobby, 2, below, lobby->width - 4, lobby->height - 3, 0.0f) ||
                place_item(*c, *lobby, 2, 2, lobby->width - 4, r->y - 3, 0.0f);
            if (!built.desk)
                built.refusal = game.help_text;
        }
        // The door on the room's top wall, the bed inside.
        if (CObjectItem* c = cursor_for("DEMO\\DOOR01", r->layout, r->number)) {
            built.door = place_item(*c, *lobby, r->x + 1, r->y, r->x + r->width - 2, r->y, quarter);
            if (!built.door && built.refusal.empty())
                built.refusal = game.help_text;
        }
        built.bed = true;
        for (const char* bed : beds)
            if (CObjectItem* c = cursor_for(bed, r->layout, r->number)) {
                const bool placed = place_item(*c, *lobby, r->x + 1, r->y + 1, r->x + r->width - 2,
                                               r->y + r->height - 2, 0.0f);
                built.bed = built.bed && placed;
                if (!placed && built.refusal.empty())
                    built.refusal = game.help_text;
            }
        fe.set_mode(FloorEdit::mode_select);
        built.room_items = r->item_count();
        built.furnishing_price = cash - g->cash;
    }

    TestInstall dir{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_dir{dir.path()};
    std::optional<RecordingServices> services;
    bool start_asked = false;
    bool started = false;
    bool driven = false;
    Built built;
    // The beds the guest room gets, in order.
    std::vector<const char*> beds = {"DEMO\\BED01"};
    // The guest room's size in cells.
    int32_t room_w = 6, room_h = 5;
    // Runs in the frame of the drive, after it.
    std::function<void()> after;
};

TEST_F(BuildRun, APlotIsBoughtTheInnBuiltEnteredAndItsGuestRoomFurnished)
{
    std::vector<const char*> args = {"tavrin", "-sound", "0"};
    EXPECT_EQ(tavrin_entry(static_cast<int>(args.size()), args.data()), 0);
    ASSERT_TRUE(driven);
    ASSERT_TRUE(built.editors);
    ASSERT_NE(built.place, 0) << "the demo land has a place in the town";
    EXPECT_TRUE(built.plot_offered);
    EXPECT_TRUE(built.plot_bought);
    EXPECT_GT(built.plot_price, 0.0f);
    ASSERT_NE(built.firm, 0) << "the inn fits on the bought plot";
    EXPECT_EQ(built.firm_row, built.firm_row_wanted);
    EXPECT_GT(built.firm_price, 0.0f);
    EXPECT_EQ(built.firm_help, "Click to build the inn here; drag to turn it.\nThe inn fits here.")
        << "the pack's sentences, the firm kind named";
    ASSERT_NE(built.lobby, 0);
    EXPECT_TRUE(built.entered);
    ASSERT_NE(built.room, 0) << built.refusal;
    EXPECT_EQ(built.room_layout_kind, guest_room);
    EXPECT_TRUE(built.desk) << built.refusal;
    EXPECT_TRUE(built.door) << built.refusal;
    EXPECT_TRUE(built.bed) << built.refusal;
    EXPECT_EQ(built.room_items, 2) << "the door and the bed";
    EXPECT_FLOAT_EQ(built.furnishing_price, static_cast<float>(built.items_cost));
}

} // namespace

namespace {

// Why the town's customers book the inn or stay at home: each lead
// customer's choice of a stay, made once, its refusal reasons counted.
struct Choices
{
    int32_t stays = 0, booked = 0;
    int32_t refusals[8] = {};
};

Choices choose_stays(Town& town, const Firm& inn)
{
    Choices seen;
    for (int32_t n = 1; n <= town.customers.count(); ++n) {
        Customer* c = town.customers.get(n);
        if (!c || c->leader != 0)
            continue;
        c->visiting = 0;
        ++seen.stays;
        seen.booked += c->choose_destination() == inn.number;
        for (int k = 0; k < 8; ++k)
            seen.refusals[k] += c->refusals[k] != 0;
        c->reset_stay();
    }
    return seen;
}

std::string told(const char* what, const Choices& c)
{
    std::string s = std::string(what) + ": " + std::to_string(c.booked) + " of " +
                    std::to_string(c.stays) + " stays booked; refusals";
    for (int k = 0; k < 8; ++k)
        s += " " + std::to_string(k + 1) + ":" + std::to_string(c.refusals[k]);
    return s;
}

uint64_t new_year_2026()
{
    return 134117280000000000ull; // 2026-01-01, the calendar that seeds the game
}

// The inn a player builds on the demo pack, with a guest room of 9 x 9
// cells furnished with a double and a single bed, a door and the lobby's
// desk, opened; the town's customers then choose, and each refusal the
// choice gives is the one a change of the inn asks for.
TEST_F(BuildRun, ThePacksCustomersBookThePlainInnAndSayWhyTheyDoNot)
{
    beds = {"DEMO\\DBLBED01", "DEMO\\BED01"};
    room_w = room_h = 9;
    struct Step
    {
        const char* what;
        Choices seen;
    };
    std::vector<Step> steps;
    int32_t layout_price = 0, price_level = 0, max_price = 0, quality = 0;
    plat::set_file_time_override(new_year_2026);
    after = [&] {
        Firm* inn = firm_list.get(built.firm);
        Town* town = town_array.current_town();
        const Room* r = room_list.get(built.room);
        Layout* l = r ? layout_list.get(r->layout) : nullptr;
        const RoomRow* kind = l ? room_res.row(l->kind) : nullptr;
        if (!inn || !town || !l || !kind || !built.bed)
            return;
        steps.push_back({"closed", choose_stays(*town, *inn)});
        inn->activate();
        layout_price = l->price;
        price_level = static_cast<int32_t>(l->average_price_ratio());
        max_price = kind->max_price;
        quality = l->quality_rating();
        steps.push_back({"open", choose_stays(*town, *inn)});
        // The rate at the kind's highest price.
        l->set_price(kind->max_price);
        steps.push_back({"dear", choose_stays(*town, *inn)});
        l->set_price(layout_price);
        // Every room reserved for the next hundred days.
        for (int32_t d = 0; d <= 100; ++d)
            l->book(d, 1);
        steps.push_back({"full", choose_stays(*town, *inn)});
        for (int32_t d = 0; d <= 100; ++d)
            l->cancel_booking(d, 1);
        // Guests who left it unhappy.
        l->impression = -100.0f;
        steps.push_back({"disliked", choose_stays(*town, *inn)});
        l->impression = 0.0f;
    };
    std::vector<const char*> args = {"tavrin", "-sound", "0"};
    EXPECT_EQ(tavrin_entry(static_cast<int>(args.size()), args.data()), 0);
    plat::set_file_time_override(nullptr);
    ASSERT_TRUE(built.bed) << built.refusal;
    ASSERT_EQ(steps.size(), 5u);
    for (const Step& s : steps)
        std::printf("%s\n", told(s.what, s.seen).c_str());
    std::printf("rate %d of %d (level %d), quality %d\n", layout_price, max_price, price_level,
                quality);

    const Choices& closed = steps[0].seen;
    const Choices& open = steps[1].seen;
    const Choices& dear = steps[2].seen;
    const Choices& full = steps[3].seen;
    const Choices& disliked = steps[4].seen;
    ASSERT_GE(open.stays, 400) << "the town's customers";
    EXPECT_EQ(closed.booked, 0) << "a closed inn is no candidate";
    // The inn as built gets a good share of the town's stays; those that
    // stay at home found no bed for their party (3), a poor impression (5)
    // or lost the draw of a weak layout (6), never the price (1) or a lack
    // of layouts (2) or of free rooms (4).
    EXPECT_GE(open.booked * 4, open.stays) << told("open", open);
    EXPECT_EQ(open.refusals[0], 0) << told("open", open);
    EXPECT_EQ(open.refusals[1], 0) << told("open", open);
    EXPECT_EQ(open.refusals[3], 0) << told("open", open);
    EXPECT_GT(open.refusals[2], 0) << "some parties need more beds";
    // At the highest rate nobody can pay; with every room taken nobody
    // finds a bed; after unhappy guests nobody trusts it.
    EXPECT_EQ(dear.booked, 0) << told("dear", dear);
    EXPECT_EQ(dear.refusals[0], dear.stays - dear.refusals[2]) << told("dear", dear);
    EXPECT_EQ(full.booked, 0) << told("full", full);
    EXPECT_EQ(full.refusals[3], full.stays - full.refusals[2]) << told("full", full);
    EXPECT_EQ(disliked.booked, 0) << told("disliked", disliked);
    EXPECT_GT(disliked.refusals[4], disliked.stays / 2) << told("disliked", disliked);
}

} // namespace
