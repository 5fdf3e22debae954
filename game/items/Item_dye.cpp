// An item's dye: a colour of "dyecolor" that the dyeable materials of its
// model take, kept in a record that exists once the item was first dyed.
#include "items/Item.h"

#include "tables/DyeTables.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"

#include <algorithm>

namespace {

constexpr uint8_t dyeable = 0x04;

uint16_t clamp_component(int32_t v)
{
    return static_cast<uint16_t>(std::clamp(v, 0, 255));
}

} // namespace

int Item::apply_settings(uint32_t flags)
{
    if (flags & settings_dye)
        itemdye_apply(itemdye_current());
    return 1;
}

int Item::copy_settings_from(Item* item, uint32_t flags)
{
    if (!item)
        return 0;
    if (flags & settings_dye)
        itemdye_apply(item->itemdye_current());
    return 1;
}

void Item::itemdye_apply(int32_t n)
{
    if (n == itemdye_current() || n < 0 || n > dye_color_res.count)
        return;
    if (n > 0) {
        itemdye_create();
        const DyeColorRow* c = dye_color_res.row(n);
        itemdye_set_colour(c->red, c->green, c->blue);
    } else {
        itemdye_set_colour(255, 255, 255);
    }
    dye->number = static_cast<uint16_t>(n);
}

bool Item::itemdye_set_colour(int32_t r, int32_t g, int32_t b)
{
    if (!dye)
        return false;
    dye->red = clamp_component(r);
    dye->green = clamp_component(g);
    dye->blue = clamp_component(b);
    itemdye_apply_colours();
    return true;
}

bool Item::itemdye_get_colour(int32_t& r, int32_t& g, int32_t& b) const
{
    if (!dye)
        return false;
    r = dye->red;
    g = dye->green;
    b = dye->blue;
    return true;
}

void Item::itemdye_create()
{
    if (dye)
        return;
    dye = std::make_unique<ItemDyeRecord>();
    dye->green = 255;
    itemdye_apply_colours();
}

void Item::itemdye_release()
{
    dye.reset();
}

void Item::itemdye_apply_colours()
{
    Plane* mesh = actor ? actor->main_plane : nullptr;
    if (!dye || !mesh || !mesh->materials)
        return;
    // Device colour words: alpha, red, green, blue from the top byte down.
    const uint32_t colour =
        0xff000000u | uint32_t(dye->red) << 16 | uint32_t(dye->green) << 8 | uint32_t(dye->blue);
    // A dyeable material is drawn tinted (texture times the draw colour, or
    // the dye shader's colour), and its vertices carry their own colour, which
    // the lighting takes in place of the diffuse: the tint is what shows.
    for (int32_t i = 0; i < mesh->material_count; ++i) {
        PlaneMaterial& m = mesh->materials[i];
        if (m.material_flags & dyeable) {
            m.diffuse = colour;
            m.set_color(colour);
        }
    }
    mesh->changed |= Plane::changed_materials;
}
