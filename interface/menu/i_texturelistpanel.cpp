/*
 * Shows textures or texture sets in four tabbed scroll lists and applies the clicked one to what
 * the floor editor has selected. A tab or filter click calls fill, which collects the matching
 * table ids, sets the row count and ticks the list with the panel as context. The rows then read
 * their ids back through texture_at or set_at, and on a click call the static apply. The three
 * single-surface tabs share one id vector, so a tab switch has to refill it. update controls which
 * group and which filter button show.
 */
#include "menu/i_texturelistpanel.h"

#include "build/FloorEdit.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "menu/i_buildmenus.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "tables/TextureRes.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cstdio>

namespace {

constexpr int32_t key_escape = 27;
// The texture table's surface codes of floor, wall and ceiling.
constexpr int32_t surface_codes[3] = {0, 1, 4};
// Indexed by the Surface enum, like tab_names, row_words and factories; a change to the enum's
// order has to be made in all four.
constexpr const char* group_names[TextureListPanel::surface_count] = {
    "TextureListPanelFloorTextureGroup", "TextureListPanelWallTextureGroup",
    "TextureListPanelCeilingTextureGroup", "TextureListPanelSetTextureGroup"};
constexpr const char* tab_names[TextureListPanel::surface_count] = {
    "TextureListPanelFloorTextureButton", "TextureListPanelWallTextureButton",
    "TextureListPanelCeilingTextureButton", "TextureListPanelSetTextureButton"};
constexpr const char* row_words[TextureListPanel::surface_count] = {"Floor", "Wall", "Ceiling",
                                                                    "Set"};

FloorEdit* editor()
{
    return view_input.floor_edit;
}

// Table ids start at 1, so 0 means no texture and is refused here.
bool texture_listed(int32_t t)
{
    return t >= 1 && t <= texture_res.count;
}

// Never returns null: an id without a row gives an empty name.
const char* picture_of(int32_t texture)
{
    const TextureRow* r = texture_res.row(texture);
    return r ? r->code : "";
}

// The factories give the scroll list a way to make rows without knowing their class; each returns
// a new object made with plain new.
ListRecord* make_floor(Menu&)
{
    return new TextureListPanelFloorRecord();
}
ListRecord* make_wall(Menu&)
{
    return new TextureListPanelWallRecord();
}
ListRecord* make_ceiling(Menu&)
{
    return new TextureListPanelCeilingRecord();
}
ListRecord* make_set(Menu&)
{
    return new TextureListPanelSetRecord();
}

constexpr RowFactory factories[TextureListPanel::surface_count] = {make_floor, make_wall,
                                                                   make_ceiling, make_set};

} // namespace

TextureListPanel::TextureListPanel()
{
    // The qualified name makes plain that this class's own release runs; a virtual call from a
    // constructor or destructor would not reach a derived override.
    TextureListPanel::release();
}

TextureListPanel::~TextureListPanel()
{
    TextureListPanel::release();
}

bool TextureListPanel::create(uint32_t parent)
{
    // Releasing first lets create be called again on a panel that already holds handles.
    release();
    if (!create_dialog("TextureList", parent)) {
        release();
        return false;
    }
    for (int s = 0; s < surface_count; ++s) {
        groups[s] = find_in(dialog, group_names[s]);
        tabs[s] = find_in(dialog, tab_names[s]);
        // Each list is bound to the group of its own tab, so the groups must be looked up before
        // this call.
        build_menus::bind_scroll_list(lists[s], factories[s], groups[s], "TextureListPanelGroup");
    }
    filter_on_button = find_in(dialog, "TextureListPanelFilterOnOffButton");
    filter_off_button = find_in(dialog, "TextureListPanelFilterOnOffButton_02");
    textures.clear();
    sets.clear();
    return true;
}

void TextureListPanel::release()
{
    for (int s = 0; s < surface_count; ++s) {
        groups[s] = tabs[s] = 0;
        lists[s].clear();
    }
    filter_on_button = filter_off_button = 0;
    // The filter goes back to on with each release, while the chosen tab in surface is left as it
    // was.
    filter = 1;
    Menu::release();
    textures.clear();
    sets.clear();
}

// Tries three sources in order: the focused floor, then the selected layout, then the layout that
// owns the selected area. The first one that exists decides, even if its firm is not found. The
// result is 0 without an editor or a firm, and update hides the panel on that value.
int32_t TextureListPanel::firm_type()
{
    const FloorEdit* fe = editor();
    if (!fe)
        return 0;
    int32_t firm = 0;
    if (const Floor* f = floor_list.get(world_view.focus_floor))
        firm = f->firm;
    else if (const Layout* l = layout_list.get(fe->selected_layout))
        firm = l->firm;
    else if (const LayoutArea* a = layout_area_list.get(fe->selected_layout_area))
        if (const Layout* al = layout_list.get(a->layout))
            firm = al->firm;
    const Firm* f = firm_list.get(firm);
    return f ? f->type_id() : 0;
}

void TextureListPanel::update()
{
    if (!is_visible())
        return;
    if (firm_type() == 0) {
        hide();
        return;
    }
    for (int s = 0; s < surface_count; ++s)
        build_menus::show_if(groups[s], s == surface);
    // The two filter buttons stand for the two states, so one of them is shown at a time.
    build_menus::show_if(filter_on_button, filter != 0);
    build_menus::show_if(filter_off_button, filter == 0);
}

// Positions outside the list give 0 instead of failing, because the last row usually asks for more
// entries than are left. With 7 textures, positions 8 and 9 return 0.
int32_t TextureListPanel::texture_at(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(textures.size())
               ? textures[static_cast<size_t>(n - 1)]
               : 0;
}

int32_t TextureListPanel::set_at(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(sets.size()) ? sets[static_cast<size_t>(n - 1)] : 0;
}

void TextureListPanel::fill()
{
    // The set tab has to branch off here: surface_codes has three entries, and index 3 would read
    // past its end.
    if (surface == surface_set) {
        fill_sets();
        return;
    }
    textures.clear();
    const int32_t code = surface_codes[surface];
    const int32_t type = firm_type();
    for (int32_t t = 1; t <= texture_res.count; ++t) {
        const TextureRow* r = texture_res.row(t);
        if (!r || r->surface != code)
            continue;
        // With the filter on, an entry must pass both tests, the firm type against its style and
        // its own selection code. With it off, the surface code alone decides.
        if (filter && (!firm_allows_texture_class(type, r->style) || !r->allows(selection_code)))
            continue;
        // The table id is stored, not the position, so a gap left by a filtered row does not
        // disturb later lookups.
        textures.push_back(t);
    }
    ScrollList& l = lists[surface];
    // Rounds up to whole rows of three: 7 textures give (7 + 2) / 3 = 3 rows, and none give 0.
    l.set_row_count((static_cast<int32_t>(textures.size()) + 2) / 3);
    // The vector must be complete before the tick, since the rows read it through texture_at.
    l.tick(this);
}

// Works like fill but on the set table, which has no surface code to match, and keeps its ids in a
// vector of its own.
void TextureListPanel::fill_sets()
{
    sets.clear();
    const int32_t type = firm_type();
    for (int32_t s = 1; s <= set_t_res.count; ++s) {
        const SetTRow* r = set_t_res.row(s);
        if (!r)
            continue;
        if (filter && (!firm_allows_texture_class(type, r->style) || !r->allows(selection_code)))
            continue;
        sets.push_back(s);
    }
    ScrollList& l = lists[surface_set];
    l.set_row_count((static_cast<int32_t>(sets.size()) + 2) / 3);
    l.tick(this);
}

// The three targets are tested independently, so one call can change all of them or none. Any
// surface other than floor and wall counts as ceiling, which is why set rows split a set into
// single textures before they call this.
void TextureListPanel::apply(uint8_t s, int32_t texture)
{
    FloorEdit* fe = editor();
    if (!fe || !texture_listed(texture))
        return;
    if (Floor* f = floor_list.get(world_view.focus_floor)) {
        if (s == surface_floor)
            f->set_floor_texture(texture);
        else if (s == surface_wall)
            f->set_inner_wall_texture(texture);
        else
            f->set_ceiling_texture(texture);
    }
    if (Layout* l = layout_list.get(fe->selected_layout)) {
        if (s == surface_floor)
            l->set_floor_texture(texture);
        else if (s == surface_wall)
            l->set_wall_texture(texture);
        else
            l->set_ceiling_texture(texture);
    }
    if (LayoutArea* a = layout_area_list.get(fe->selected_layout_area)) {
        if (s == surface_floor)
            a->set_floor_texture(texture);
        else if (s == surface_wall)
            a->set_wall_texture(texture);
        else
            a->set_ceiling_texture(texture);
    }
}

void TextureListPanel::process()
{
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == key_escape) {
        // The character is cleared together with the hide, so code that reads ev_char afterwards
        // does not find the escape again.
        input.ev_char = 0;
        hide();
        return;
    }
    const FloorEdit* fe = editor();
    // A quick right click closes the panel only while the editor is in its select mode; in other
    // modes the panel stays open.
    if (dialog_manager.root_right_quick_click() && fe && fe->mode == FloorEdit::mode_select) {
        hide();
        return;
    }
    for (ScrollList& l : lists)
        l.process();
    for (uint8_t s = 0; s < surface_count; ++s)
        if (clicked(tabs[s])) {
            // The surface must be set before fill, which uses it to choose both the table and the
            // list.
            surface = s;
            fill();
            return;
        }
    // Either button flips the flag, so it does not matter here which of the two is showing.
    if (clicked(filter_on_button) || clicked(filter_off_button)) {
        filter = filter ? 0 : 1;
        fill();
    }
}

// ---- rows

bool TextureListPanelRecord::create(uint32_t parent)
{
    char name[64];
    std::snprintf(name, sizeof name, "TextureListPanel%sRecord", row_words[surface]);
    release();
    if (!create_row_dialog(name, parent))
        return false;
    for (int c = 0; c < 3; ++c) {
        char n[96];
        // Control names count from 1 with two digits, so column 0 of a wall row is
        // TextureListPanelWallTexture01.
        std::snprintf(n, sizeof n, "TextureListPanel%sTexture%02d", row_words[surface], c + 1);
        columns[c] = find_in(dialog, n);
        std::snprintf(n, sizeof n, "TextureListPanel%sTextureSelected%02d", row_words[surface],
                      c + 1);
        marks[c] = find_in(dialog, n);
    }
    return ListRecord::create(parent);
}

void TextureListPanelRecord::release()
{
    for (int c = 0; c < 3; ++c) {
        columns[c] = marks[c] = 0;
        values[c] = 0;
    }
    ListRecord::release();
}

void TextureListPanelRecord::tick(void* context)
{
    // A null context keeps the owner from an earlier tick; a row that never had one does nothing.
    if (context)
        owner = static_cast<TextureListPanel*>(context);
    if (!owner)
        return;
    for (int c = 0; c < 3; ++c) {
        // Turns row and column into a 1-based position: row index 2, column 0 asks for 2 * 3 + 0 +
        // 1 = 7.
        values[c] = owner->texture_at(index * 3 + c + 1);
        // Marks start hidden after each tick; process shows one again while the mouse is over its
        // column.
        hide_control(marks[c]);
        DialogObject* b = object_of(columns[c]);
        if (!b)
            continue;
        // Unused columns of a partly filled last row are hidden, and their value of 0 makes
        // process skip them.
        if (values[c] == 0) {
            b->hide();
            continue;
        }
        b->show();
        b->set_picture_by_name(picture_of(values[c]));
    }
}

void TextureListPanelRecord::process()
{
    DialogObject* o = object_of(dialog);
    // Clicks count only on a shown row that has an owner, so a row that was never ticked cannot
    // apply anything.
    if (!o || !o->is_shown() || !owner)
        return;
    for (int c = 0; c < 3; ++c) {
        if (values[c] == 0)
            continue;
        DialogObject* b = object_of(columns[c]);
        if (!b)
            continue;
        if (b->left_released())
            TextureListPanel::apply(surface, values[c]);
        build_menus::show_if(marks[c], b->mouse_over());
    }
}

bool TextureListPanelSetRecord::create(uint32_t parent)
{
    release();
    if (!create_row_dialog("TextureListPanelSetRecord", parent))
        return false;
    // The order ceiling, wall, floor has to match the texture array built in tick, as both use the
    // same index.
    static constexpr const char* parts[3] = {"TextureListPanelSetTextureC",
                                             "TextureListPanelSetTextureW",
                                             "TextureListPanelSetTextureF"};
    for (int c = 0; c < 3; ++c) {
        char n[64];
        std::snprintf(n, sizeof n, "TextureListPanelSetCWF%02d", c + 1);
        columns[c] = find_in(dialog, n);
        std::snprintf(n, sizeof n, "TextureListPanelSetCWFSelected%02d", c + 1);
        marks[c] = find_in(dialog, n);
        // The part names are the same in all three columns, so each search is limited to its own
        // column control.
        for (int p = 0; p < 3; ++p)
            pictures[c][p] = find_in(columns[c], parts[p]);
    }
    // Goes straight to ListRecord, because the create of the class between would load the row
    // dialog of a single-surface tab.
    return ListRecord::create(parent);
}

void TextureListPanelSetRecord::release()
{
    for (auto& column : pictures)
        for (uint32_t& p : column)
            p = 0;
    // The base release clears the columns, marks and values that this class shares with it.
    TextureListPanelRecord::release();
}

void TextureListPanelSetRecord::tick(void* context)
{
    if (context)
        owner = static_cast<TextureListPanel*>(context);
    if (!owner)
        return;
    for (int c = 0; c < 3; ++c) {
        values[c] = owner->set_at(index * 3 + c + 1);
        hide_control(marks[c]);
        if (values[c] == 0) {
            hide_control(columns[c]);
            continue;
        }
        show_control(columns[c]);
        const SetTRow* r = set_t_res.row(values[c]);
        // A set whose row is gone yields three zeros, which texture_listed refuses, so no picture
        // is set from them.
        const int32_t t[3] = {r ? r->ceiling_texture : 0, r ? r->wall_texture : 0,
                              r ? r->floor_texture : 0};
        for (int p = 0; p < 3; ++p)
            if (texture_listed(t[p]))
                if (DialogObject* o = object_of(pictures[c][p])) {
                    o->show();
                    o->set_picture_by_name(picture_of(t[p]));
                }
    }
}

void TextureListPanelSetRecord::process()
{
    DialogObject* o = object_of(dialog);
    if (!o || !o->is_shown() || !owner)
        return;
    for (int c = 0; c < 3; ++c) {
        if (values[c] == 0)
            continue;
        DialogObject* b = object_of(columns[c]);
        if (!b)
            continue;
        if (b->left_released())
            if (const SetTRow* r = set_t_res.row(values[c])) {
                // The ids are copied out before the first apply, so the later calls do not depend
                // on the row pointer. A set part with an id outside the texture table is skipped
                // by apply, and the other parts still take effect.
                const int32_t ceiling = r->ceiling_texture, wall = r->wall_texture,
                              floor = r->floor_texture;
                TextureListPanel::apply(TextureListPanel::surface_ceiling, ceiling);
                TextureListPanel::apply(TextureListPanel::surface_wall, wall);
                TextureListPanel::apply(TextureListPanel::surface_floor, floor);
            }
        build_menus::show_if(marks[c], b->mouse_over());
    }
}
