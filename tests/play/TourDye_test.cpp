// The screenshot tour's dyed sofa: two of the pack's sofas side by side in
// the lobby, one dyed blue from its item window's dye box. On the gl device
// the dyed sofa's pixels turn blue while the other keeps its colour;
// headless, the dyed sofa's dyeable materials hold the dye and the other's
// their own colour (TourLeg.h).
#include "PlayInput.h"
#include "Road.h"
#include "TourLeg.h"
#include "TourSteps.h"
#include "ViewPicture.h"

#include "interface/PackShots.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "tables/DyeTables.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace play;

constexpr const char* sofa_code = "DEMO\\SOFA01";
constexpr int32_t blue = 3; // "dyecolor" row: Blue, 40, 70, 190

std::vector<Item*> placed_sofas()
{
    std::vector<Item*> out;
    for (int32_t n = 1; n <= item_array.count(); ++n)
        if (Item* it = item_array.get(n); it && !it->ghost)
            if (const ItemDef* d = it->def(); d && std::strcmp(d->head.name, sofa_code) == 0)
                out.push_back(it);
    return out;
}

// The screen point of the middle of a sofa's seat.
bool seat_on_screen(const Item& it, int32_t& x, int32_t& y)
{
    const ItemDef* d = it.def();
    return screen_of({it.position.x, it.position.y, it.position.z + (d ? d->box[5] : 0.0f)}, x, y);
}

struct Rgb
{
    int r = 0, g = 0, b = 0;
};

// The mean colour of the 7 x 7 pixels about a point.
Rgb mean_about(const pack_shots::Bmp& shot, int32_t x, int32_t y)
{
    Rgb sum;
    int n = 0;
    for (int32_t j = y - 3; j <= y + 3; ++j)
        for (int32_t i = x - 3; i <= x + 3; ++i) {
            if (i < 0 || j < 0 || i >= shot.width || j >= shot.height)
                continue;
            const uint32_t c = shot.at(i, j);
            sum.r += int(c >> 16 & 0xff), sum.g += int(c >> 8 & 0xff), sum.b += int(c & 0xff);
            ++n;
        }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
}

std::string text(const Rgb& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

// The tint and diffuse colour words of the dyeable materials of an item's
// model: a dyeable material is drawn in its tint.
std::vector<uint32_t> dyeable_colours(const Item& it)
{
    std::vector<uint32_t> out;
    const Plane* mesh = it.actor ? it.actor->main_plane : nullptr;
    for (int32_t i = 0; mesh && i < mesh->material_count; ++i)
        if (const PlaneMaterial& m = mesh->materials[i]; m.material_flags & 0x04) {
            out.push_back(m.tint);
            out.push_back(m.diffuse);
        }
    return out;
}

struct Seats
{
    Rgb dyed, other;
};

// Both seats pictured as they stand, the picture kept under that name.
Script seats_pictured(Player& p, const Item& dyed, const Item& other, std::string kept_as,
                      Seats& seen)
{
    int32_t dx = 0, dy = 0, ox = 0, oy = 0;
    PLAY_REQUIRE(seat_on_screen(dyed, dx, dy) && seat_on_screen(other, ox, oy),
                 "both seats on the screen");
    PLAY_REQUIRE(!road::covered(dx, dy) && !road::covered(ox, oy), "no window over the seats");
    pack_shots::Bmp shot;
    PLAY(picture_view(p, shot, kept_as));
    seen.dyed = mean_about(shot, dx, dy);
    seen.other = mean_about(shot, ox, oy);
}

Script dyed_sofa(Player& p)
{
    PLAY(tour::an_inn_entered(p));
    PLAY(road::place_item(p, "SOFA", "SOFA", sofa_code, 6, 8));
    PLAY(road::place_item(p, "SOFA", "SOFA", sofa_code, 6, 12));
    const std::vector<Item*> sofas = placed_sofas();
    PLAY_REQUIRE(sofas.size() == 2, "two sofas placed, not " << sofas.size());
    Item& dyed = *sofas[0];
    Item& other = *sofas[1];
    PLAY_REQUIRE(!dyeable_colours(dyed).empty(), "the sofa's model has dyeable materials");
    const std::vector<uint32_t> own = dyeable_colours(other);
    Seats before;
    if (tour::pictures)
        PLAY(seats_pictured(p, dyed, other, "tour-dye-before.png", before));

    PLAY(tour::open_item_window(p, 6, 8));
    PLAY(p.wait_for([] { return shown("ItemDetailDyeTab"); }, 10, "the dye tab"));
    PLAY(p.click("Std_ComboBoxStyle01Button"));
    PLAY(p.wait_for([] { return shown_named("ItemDetailDyeComboBoxRecord").size() > blue; }, 10,
                    "the dye rows"));
    // Row 0 is no dye, row n the table's dye n.
    PLAY(p.click_nth("ItemDetailDyeComboBoxRecord", blue));
    PLAY(p.wait_for([&] { return dyed.itemdye_current() == blue; }, 10, "the sofa dyed blue"));
    PLAY(p.click("ItemDetailCloseButton"));
    PLAY(p.wait_for([] { return !shown("ItemDetail"); }, 10, "the item window closed"));
    PLAY_REQUIRE(other.itemdye_current() == 0, "the other sofa undyed");

    // What any device is handed: the dyed sofa's dyeable materials carry
    // the dye, the other's their own colour.
    const DyeColorRow* c = dye_color_res.row(blue);
    PLAY_REQUIRE(c, "the dye's row");
    const uint32_t word = 0xff000000u | uint32_t(c->red) << 16 | uint32_t(c->green) << 8 | c->blue;
    for (uint32_t d : dyeable_colours(dyed))
        PLAY_REQUIRE(d == word, "the dyed sofa's material holds " << std::hex << d);
    PLAY_REQUIRE(dyed.actor->main_plane->flags & Plane::flag_tint, "the sofa drawn tinted");
    PLAY_REQUIRE(dyeable_colours(other) == own, "the other sofa's materials kept their colour");

    if (!tour::pictures)
        co_return;
    Seats after;
    PLAY(seats_pictured(p, dyed, other, "tour-dye-after.png", after));
    p.note("dyed seat " + text(before.dyed) + " -> " + text(after.dyed) + ", other seat " +
           text(before.other) + " -> " + text(after.other));
    PLAY_REQUIRE(before.dyed.r > before.dyed.b,
                 "the seat found, in its pale cloth first, " << text(before.dyed));
    PLAY_REQUIRE(after.dyed.b > after.dyed.r + 20 && after.dyed.b > after.dyed.g,
                 "the dyed sofa drawn blue, not " << text(after.dyed));
    const auto near = [](int a, int b) { return a - b <= 6 && b - a <= 6; };
    PLAY_REQUIRE(near(after.other.r, before.other.r) && near(after.other.g, before.other.g) &&
                     near(after.other.b, before.other.b),
                 "the other sofa kept its colour: " << text(before.other) << " -> "
                                                    << text(after.other));
}

TOUR_LEG(DyedSofa, dyed_sofa, 2500)

} // namespace
