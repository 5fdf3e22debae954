/*
 * Shows a tab's pictures either singly, one per row, or as a grid with several cells per row,
 * using two scroll lists that share one window. The derived panels turn snapshots or videos into
 * entries, each keeping its number in the source; refresh() builds those entries, sizes the list
 * of the current view and ticks both lists with the panel as context, upon which the rows create
 * and fill their cells. Rows report clicks and hovering back to the panel, which holds the
 * selection as an item index or as row and column. The video panel also plays in the cell's own
 * area, drawn from frame_hook(). attach() must come before anything else, since it binds the lists
 * and sets the first view.
 */
#include "screens/i_gallerypanel.h"

#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "en2d/View2D.h"
#include "en3d/Color.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "ensound/CaptureVideo.h"
#include "ensound/Photos.h"
#include "ensound/VideoStream.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int video_layer = 1;
constexpr Color white{255, 255, 255, 255};

// Cuts after the last separator of either kind: "a\b/c.tga" gives "c.tga", and a path without one
// comes back whole.
std::string file_part(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The entry whose picture is "INTERFACE\" + folder + file, when that loads.
bool add_if_loads(std::vector<GalleryPanelEntry>& items, int32_t number, const std::string& folder,
                  const std::string& file)
{
    const std::string relative = folder + file;
    const std::string name = "INTERFACE\\" + relative;
    // The load is only a test, and the texture is given back at once. The entry keeps just the
    // name, which show_texture() loads again when a cell needs it.
    Texture* t = texture_mgr.load(name.c_str(), TextureMgr::load_plain, 0, 1);
    if (!t)
        return false;
    texture_mgr.release(t);
    GalleryPanelEntry e{};
    e.number = number;
    // The entry starts zeroed and one byte is left over, so the name is always terminated; a
    // longer one is cut. It is stored without the "INTERFACE\" prefix, which show_texture() adds
    // itself.
    std::strncpy(e.picture, relative.c_str(), sizeof e.picture - 1);
    items.push_back(e);
    return true;
}

} // namespace

void show_texture(DialogObject& o, const std::string& relative)
{
    // Loaded first, from its folder on the disk; the picture then takes the
    // loaded texture by its name.
    const std::string name = "INTERFACE\\" + relative;
    Texture* t = texture_mgr.load(name.c_str(), TextureMgr::load_plain, 0, 1);
    // A photo is a texture of its own, not a row of the bitmap table.
    o.clear_flags(DialogObject::flag_bitmap_res);
    o.set_picture_by_name(t ? relative.c_str() : nullptr);
    // Given back only after the picture was set by name, so that the texture is still loaded when
    // the name is looked up.
    if (t)
        texture_mgr.release(t);
}

namespace {

// Shrinks a control from its full-size description to one cell: with 3 columns, 300 x 240 at (30,
// 12) becomes 100 x 80 at (10, 4). Fractions are dropped, and columns must not be 0.
void scale_object(uint32_t control, int32_t columns, bool move)
{
    DialogObject* o = Menu::object_of(control);
    if (!o)
        return;
    int32_t w = 0, h = 0, x = 0, y = 0;
    o->get_size(w, h);
    o->set_size(w / columns, h / columns);
    if (move) {
        o->get_position(x, y);
        o->set_position(x / columns, y / columns);
    }
}

} // namespace

// ---- rows

bool GalleryPanelRecord::create(uint32_t parent)
{
    if (!create_row_dialog("GalleryPanelRecord", parent))
        return false;
    ListRecord::create(parent);
    highlight_column = -1;
    return true;
}

void GalleryPanelRecord::release()
{
    for (GalleryElement& e : elements)
        e = {};
    built = 0;
    ListRecord::release();
}

void GalleryPanelRecord::set_index(int32_t n)
{
    ListRecord::set_index(n);
    // The panel is known only from the first tick on; an index set before that is not reported.
    if (panel)
        panel->on_row_index(n);
}

// Makes the row's cells anew for the panel's present number of columns. Old controls are removed
// from the inside out, the content first and the group that holds the rest last.
void GalleryPanelRecord::build()
{
    for (GalleryElement& e : elements) {
        for (uint32_t o : {e.content, e.content_group, e.frame, e.group})
            if (object_of(o))
                dialog_manager.remove(o);
        e = {};
    }
    const int32_t n = std::clamp(panel->columns, 0, max_elements);
    const char* content = panel->content_name();
    for (int32_t i = 0; i < n; ++i) {
        GalleryElement& e = elements[i];
        e.group = dialog_manager.create_from_desc("GalleryPanelRecordElementGroup", dialog);
        e.frame = find_in(e.group, "GalleryPanelRecordElementFrame");
        e.content_group = find_in(e.group, "GalleryPanelRecordElementContentGroup");
        if (e.content_group && content)
            e.content = dialog_manager.create_from_desc(content, e.content_group);
        // In the single view the cells keep the size of their description. A cell with a part
        // missing is left unscaled and is passed over.
        if (panel->view_mode != 1 || !e.group || !e.frame || !e.content_group || !e.content)
            continue;
        const int32_t k = panel->columns;
        // The group is only resized here, as its place depends on the column and is set below; the
        // parts inside it are both resized and moved.
        scale_object(e.group, k, false);
        for (uint32_t o : {e.frame, e.content_group, e.content})
            scale_object(o, k, true);
        DialogObject* g = object_of(e.group);
        int32_t x = 0, y = 0, w = 0, h = 0;
        g->get_position(x, y);
        g->get_size(w, h);
        // The width is already the scaled one: for 3 columns and a 300 wide description w is 100,
        // which puts the cells at x, x + 100 and x + 200.
        g->set_position(x + i % k * w, y);
    }
    built = 1;
}

void GalleryPanelRecord::tick(void* context)
{
    if (!context)
        return;
    // The context must be the GalleryPanel itself, as refresh() passes it. Cells are built on the
    // first tick after the row was created or hidden, and the pictures are filled in on every
    // tick.
    panel = static_cast<GalleryPanel*>(context);
    if (built == 0)
        build();
    panel->fill_row(*this);
}

void GalleryPanelRecord::process()
{
    if (!panel || !is_visible())
        return;
    // Copied because toggle_view_mode() below rebuilds the lists while this row is still running.
    GalleryPanel* p = panel;
    const int32_t row = index;
    for (int32_t i = 0; i < p->columns && i < max_elements; ++i) {
        DialogObject* area = object_of(elements[i].content_group);
        if (!area)
            continue;
        // The double press is tested first: it picks the cell and switches the view, so a picture
        // in the grid opens singly. A plain release selects, and a resting pointer only hovers.
        if (area->left_double_press()) {
            p->select_cell(row, i);
            // The lists are rebuilt: this row may be hidden now.
            p->toggle_view_mode();
            return;
        }
        if (area->left_released())
            p->select_cell(row, i);
        else if (area->mouse_over())
            p->set_hover(row, i);
    }
}

void GalleryPanelRecord::show()
{
    for (const GalleryElement& e : elements)
        for (uint32_t o : {e.group, e.frame, e.content_group, e.content})
            show_control(o);
    ListRecord::show();
}

void GalleryPanelRecord::hide()
{
    // Forces the cells to be rebuilt at the next tick, since the number of columns may have
    // changed by the time the row is used again.
    built = 0;
    for (const GalleryElement& e : elements)
        for (uint32_t o : {e.group, e.frame, e.content_group, e.content})
            hide_control(o);
    ListRecord::hide();
}

// Texture set 1 of the frame marks the selected cell and set 0 a plain one. The column is
// remembered so that highlight_off() can find the frame again.
void GalleryPanelRecord::highlight(int32_t c)
{
    if (!panel || c < 0 || c >= panel->columns || c >= max_elements)
        return;
    DialogObject* f = object_of(elements[c].frame);
    if (!f)
        return;
    highlight_column = c;
    f->set_active_texture_set(1);
}

void GalleryPanelRecord::highlight_off()
{
    if (highlight_column < 0 || highlight_column >= max_elements)
        return;
    if (DialogObject* f = object_of(elements[highlight_column].frame))
        f->set_active_texture_set(0);
}

// ---- the panel

ListRecord* GalleryPanel::make_row(Menu&)
{
    return new GalleryPanelRecord();
}

GalleryPanel::GalleryPanel()
{
    GalleryPanel::release();
}

GalleryPanel::~GalleryPanel()
{
    GalleryPanel::release();
}

void GalleryPanel::release()
{
    single_list.release();
    grid_list.release();
    panel_group = 0;
    selected_row = selected_column = hover_row = hover_column = -1;
    // Neither view, so that set_view_mode(0) in attach() does not return early as if nothing had
    // changed.
    view_mode = -1;
    columns = 0;
    refresh_pending = 0;
    Menu::release();
}

bool GalleryPanel::attach(uint32_t list_control)
{
    release();
    dialog = list_control;
    flags |= flag_own_dialog;
    if (list_control == 0) {
        release();
        return false;
    }
    panel_group = find_in(dialog, "GalleryPanel");
    // The lists must be bound before the view is set, because setting it already refreshes them.
    bind_lists();
    set_view_mode(0);
    return true;
}

// Both lists use the same window, and refresh() gives rows to the one in view only. The single
// view's slider and buttons are dummies and stay hidden.
void GalleryPanel::bind_lists()
{
    const uint32_t window = find_in(panel_group, "GalleryPanelWindow");
    single_list.init(make_row, window, find_in(panel_group, "GalleryPanelSliderDummy"),
                     find_in(panel_group, "GalleryPanelLeftDummy"),
                     find_in(panel_group, "GalleryPanelRightDummy"));
    single_list.hide_slider();
    single_list.hide_up_button();
    single_list.hide_down_button();
    grid_list.init(make_row, window, find_in(panel_group, "GalleryPanelSlider"),
                   find_in(panel_group, "GalleryPanelUp"), find_in(panel_group, "GalleryPanelDown"),
                   0, 0, 0);
    grid_list.set_style(ScrollList::style_vertical_bar);
}

void GalleryPanel::tick(void*)
{
    // A hidden panel keeps its request. The flag is cleared only after the rebuild, which
    // GallerySubMenu::tick() relies on to notice it.
    if (!is_visible() || !refresh_pending)
        return;
    refresh();
    refresh_pending = 0;
}

void GalleryPanel::process()
{
    if (!is_visible())
        return;
    if (view_mode == 1)
        grid_list.process();
    else
        single_list.process();
}

// The position in the entries, counted from 0. In a grid of 3 columns, row 2 and column 1 give 2 *
// 3 + 1 = 7; without a selected cell the grid answers -1.
int32_t GalleryPanel::current_index() const
{
    if (view_mode != 1)
        return single_list.get_selected();
    if (selected_row < 0 || selected_column < 0)
        return -1;
    return selected_row * columns + selected_column;
}

void GalleryPanel::current_cell(int32_t& r, int32_t& c) const
{
    if (view_mode != 1) {
        r = single_list.get_selected();
        c = 0;
    } else {
        r = selected_row;
        c = selected_column;
    }
}

GalleryPanelRecord* GalleryPanel::row_at(int32_t r) const
{
    ListRecord* row = nullptr;
    const bool found = view_mode == 1 ? grid_list.get_row(r, row) : single_list.get_row(r, row);
    // Both lists create their rows with make_row(), so each row is a GalleryPanelRecord.
    return found ? static_cast<GalleryPanelRecord*>(row) : nullptr;
}

// The pointer leads into the row's own array and its handles change when the row is rebuilt, so it
// should not be kept. A column past those in use gives an element with zero handles.
const GalleryElement* GalleryPanel::element_at(int32_t r, int32_t c) const
{
    const GalleryPanelRecord* row = row_at(r);
    if (!row || c < 0 || c >= GalleryPanelRecord::max_elements)
        return nullptr;
    return &row->elements[c];
}

const GalleryElement* GalleryPanel::current_element() const
{
    const int32_t i = current_index();
    if (i < 0 || columns <= 0)
        return nullptr;
    // The reverse of current_index(): with 3 columns, item 7 lies in row 2, column 1. In the
    // single view columns is 1, so the row is the index.
    return element_at(i / columns, i % columns);
}

// Gives the item's number in its source, which need not match its place in the list; 0 stands for
// none, as the sources count from 1.
int32_t GalleryPanel::current_number() const
{
    const GalleryPanelEntry* e = entry(current_index());
    return e ? e->number : 0;
}

void GalleryPanel::clear_grid_selection()
{
    if (view_mode == 1 && selected_row >= 0)
        if (GalleryPanelRecord* row = row_at(selected_row))
            row->highlight_off();
    selected_row = selected_column = -1;
}

// The last row may be partly filled: 7 items in 3 columns make 3 rows, where (2, 0) is item 6 and
// valid, while (2, 1) would be item 7 and is refused.
bool GalleryPanel::cell_in_grid(int32_t r, int32_t c) const
{
    const int32_t n = r * columns + c;
    return r >= 0 && r < grid_list.row_count() && n >= 0 && n < item_count();
}

void GalleryPanel::set_view_mode(int32_t m)
{
    if (m == view_mode)
        return;
    // Read before the view and columns change, because the index is worked out from both.
    const int32_t i = current_index();
    view_mode = m;
    if (m == 1) {
        columns = grid_columns;
        grid_list.show_slider();
        grid_list.show_up_button();
        grid_list.show_down_button();
    } else {
        columns = 1;
        grid_list.hide_slider();
        grid_list.hide_up_button();
        grid_list.hide_down_button();
    }
    refresh();
    if (i >= 0) {
        // refresh() has read the old cell by the new view's rules: item 5 of the single view, held
        // as row 5 and column 0, becomes 15 in a grid of 3. So the saved item is selected again.
        // The cell is cleared in between, as select_cell() returns early for an unchanged cell and
        // would not light its frame.
        select_item(i);
        clear_grid_selection();
        select_index(i);
    }
}

void GalleryPanel::toggle_view_mode()
{
    set_view_mode(view_mode == 0 ? 1 : 0);
}

void GalleryPanel::refresh()
{
    // Both lists are emptied, and build_items() then sets the row count of the current view's list
    // alone.
    single_list.set_row_count(0);
    grid_list.set_row_count(0);
    // Has to be read before the next line clears the grid's cell.
    const int32_t i = current_index();
    clear_grid_selection();
    build_items();
    // Ticking hands the rows this panel, so they build their cells now. The selection follows,
    // since highlighting needs the frames to exist.
    single_list.tick(this);
    grid_list.tick(this);
    if (i < 0)
        select_item(0);
    else if (item_count() > 0)
        select_item(std::clamp(i, 0, item_count() - 1));
}

void GalleryPanel::set_rows_for(int32_t c)
{
    if (c <= 0 || columns <= 0)
        return;
    // Rounds up to whole rows: in 3 columns, 6 items need 2 rows and 7 need 3. A count of 0
    // returns above and leaves the list as refresh() emptied it.
    if (view_mode == 1)
        grid_list.set_row_count((c - 1) / columns + 1);
    else
        single_list.set_row_count(c);
}

void GalleryPanel::select_cell(int32_t r, int32_t c)
{
    if (r == selected_row && c == selected_column)
        return;
    // In the single view the scroll list holds the real selection, so the cell is only noted and
    // no frame is lit.
    if (view_mode != 1) {
        selected_row = r;
        selected_column = c;
        return;
    }
    // A press on an empty cell of the last row leaves the selection as it was.
    if (!cell_in_grid(r, c))
        return;
    clear_grid_selection();
    selected_row = r;
    selected_column = c;
    if (GalleryPanelRecord* row = row_at(r))
        row->highlight(c);
}

void GalleryPanel::select_index(int32_t n)
{
    if (n >= 0 && columns > 0)
        select_cell(n / columns, n % columns);
}

void GalleryPanel::select_item(int32_t n)
{
    if (columns <= 0)
        return;
    if (view_mode == 1) {
        select_index(n);
        // Scrolls by the stored row rather than by n, so a refused cell does not move the grid
        // beyond its items.
        grid_list.scroll_to_row(selected_row);
    } else {
        single_list.select(n / columns);
        select_cell(n / columns, 0);
    }
}

void GalleryPanel::select_next()
{
    const int32_t i = current_index();
    // Stops at the last item without wrapping round. For an empty list with index -1 the test is
    // -1 < -1, so nothing is selected.
    if (i < item_count() - 1)
        select_item(i < 0 ? 0 : i + 1);
}

void GalleryPanel::select_prev()
{
    const int32_t i = current_index();
    select_item(i > 0 ? i - 1 : 0);
}

void GalleryPanel::clear_hover()
{
    hover_row = hover_column = -1;
}

void GalleryPanel::set_hover(int32_t r, int32_t c)
{
    if (r == hover_row && c == hover_column)
        return;
    if (view_mode != 1) {
        hover_row = r;
        hover_column = c;
        return;
    }
    if (!cell_in_grid(r, c))
        return;
    // The old cell is cleared while hover_row and hover_column still name it; the video panel
    // needs that to know which video to stop.
    clear_hover();
    hover_row = r;
    hover_column = c;
}

// Rows only report a pointer that is over them, so its leaving is noticed here, by asking the
// hovered cell's area again.
void GalleryPanel::check_hover()
{
    if (!is_visible())
        return;
    const GalleryElement* e = element_at(hover_row, hover_column);
    DialogObject* area = e ? object_of(e->content_group) : nullptr;
    if (area && !area->mouse_over())
        clear_hover();
}

void GalleryPanel::show_pictures(GalleryPanelRecord& row) const
{
    for (int32_t i = 0; i < columns && i < GalleryPanelRecord::max_elements; ++i) {
        const uint32_t content = row.elements[i].content;
        // Cells after the last item have no entry and are hidden: with 7 items in 3 columns, row 2
        // shows item 6 and hides the places of 7 and 8.
        const GalleryPanelEntry* e = entry(row.index * columns + i);
        DialogObject* o = object_of(content);
        if (!o)
            continue;
        if (e && e->picture[0]) {
            show_texture(*o, e->picture);
            show_control(content);
        } else {
            hide_control(content);
        }
    }
}

// ---- photos

GalleryPanelPhoto::GalleryPanelPhoto(Photos* photos)
{
    GalleryPanelPhoto::release();
    // Set after release(), which leaves the source alone, so it also survives the release() at the
    // start of attach().
    source = photos;
}

GalleryPanelPhoto::~GalleryPanelPhoto()
{
    GalleryPanelPhoto::release();
}

void GalleryPanelPhoto::release()
{
    items.reset();
    GalleryPanel::release();
}

const GalleryPanelEntry* GalleryPanelPhoto::entry(int32_t n) const
{
    return items && n >= 0 && n < static_cast<int32_t>(items->size())
               ? &(*items)[static_cast<size_t>(n)]
               : nullptr;
}

int32_t GalleryPanelPhoto::item_count() const
{
    return items ? static_cast<int32_t>(items->size()) : 0;
}

void GalleryPanelPhoto::build_items()
{
    if (!source)
        return;
    const int32_t n = source->count();
    if (n <= 0) {
        if (items)
            items->clear();
        return;
    }
    if (!items)
        items = std::make_unique<std::vector<GalleryPanelEntry>>();
    items->clear();
    // The highest number comes first. Photos that fail to load are skipped but the others keep
    // their numbers: of 3 photos with the second unreadable, the entries are 3 and 1, so index 1
    // stands for photo 1.
    for (int32_t p = n; p >= 1; --p)
        if (const PhotoSheet* s = source->get(p))
            add_if_loads(*items, p, source->game_folder, file_part(s->thumb_path));
    set_rows_for(item_count());
}

void GalleryPanelPhoto::fill_row(GalleryPanelRecord& row)
{
    if (view_mode == 1 && columns > 0) {
        int32_t w = 0, h = 0;
        row.get_size(w, h);
        // A row is as many times lower as its cells are narrower: 240 high in 3 columns gives 80,
        // which places row 2 at y = 160.
        grid_list.row_height = h / columns;
        row.set_position(0, static_cast<int16_t>(row.index * grid_list.row_height));
        grid_list.relayout();
    }
    show_pictures(row);
}

// Deletes by source number, not by list index. The entries are not touched here;
// GallerySubMenu::process() rebuilds them afterwards.
void GalleryPanelPhoto::delete_current()
{
    const int32_t n = current_number();
    if (n > 0 && source)
        source->delete_photo(n);
}

// ---- videos

GalleryPanelVideo::GalleryPanelVideo()
{
    GalleryPanelVideo::release();
    // release() does not reset this, so the grid stays two videos wide after attach().
    grid_columns = 2;
}

GalleryPanelVideo::~GalleryPanelVideo()
{
    GalleryPanelVideo::release();
}

void GalleryPanelVideo::release()
{
    items.reset();
    playing_number = 0;
    playing_group = 0;
    GalleryPanel::release();
}

const GalleryPanelEntry* GalleryPanelVideo::entry(int32_t n) const
{
    return items && n >= 0 && n < static_cast<int32_t>(items->size())
               ? &(*items)[static_cast<size_t>(n)]
               : nullptr;
}

int32_t GalleryPanelVideo::item_count() const
{
    return items ? static_cast<int32_t>(items->size()) : 0;
}

void GalleryPanelVideo::build_items()
{
    const int32_t n = capture_video.count();
    if (n <= 0) {
        if (items)
            items->clear();
        return;
    }
    if (!items)
        items = std::make_unique<std::vector<GalleryPanelEntry>>();
    items->clear();
    // Unlike the photos, videos are listed in rising order of their numbers.
    for (int32_t v = 1; v <= n; ++v)
        if (const CaptureVideoEntry* e = capture_video.get(v))
            add_if_loads(*items, v, capture_video.game_folder, e->name);
    set_rows_for(item_count());
}

void GalleryPanelVideo::fill_row(GalleryPanelRecord& row)
{
    if (view_mode == 1 && columns > 0) {
        int32_t w = 0, h = 0;
        row.get_size(w, h);
        grid_list.row_height = h / columns;
        grid_list.relayout();
        row.set_position(0, static_cast<int16_t>(row.index * grid_list.row_height));
    }
    show_pictures(row);
}

void GalleryPanelVideo::delete_current()
{
    const int32_t n = current_number();
    if (n <= 0)
        return;
    // A video that is playing is stopped first, so its stream is closed before the entry goes.
    if (n == playing_number)
        stop();
    capture_video.delete_entry(static_cast<int16_t>(n));
}

void GalleryPanelVideo::play_cell(int32_t r, int32_t c)
{
    const int32_t n = r * columns + c;
    // Each step needs the one before it, so an empty cell, a row that is not there or a missing
    // recording all end in no video and change nothing.
    const GalleryPanelEntry* item = n >= 0 ? entry(n) : nullptr;
    const GalleryElement* el = item ? element_at(r, c) : nullptr;
    CaptureVideoEntry* video = el ? capture_video.get(item->number) : nullptr;
    if (!video)
        return;
    video->play();
    // Zero means the clock has not started; frame_hook() starts it on the first frame it handles.
    play_start = 0;
    playing_group = el->content_group;
    playing_number = item->number;
}

void GalleryPanelVideo::stop()
{
    video_stream.close();
    playing_group = 0;
    playing_number = 0;
}

void GalleryPanelVideo::play_current()
{
    int32_t r = 0, c = 0;
    current_cell(r, c);
    play_cell(r, c);
}

// In the single view a click on the playing picture stops it and any other click plays it, so
// clicks alternate. In the grid a click only selects, because hovering does the playing there.
void GalleryPanelVideo::select_cell(int32_t r, int32_t c)
{
    GalleryPanel::select_cell(r, c);
    if (view_mode == 1)
        return;
    const GalleryElement* e = current_element();
    if (e && e->content_group != 0 && e->content_group == playing_group)
        stop();
    else
        play_cell(r, c);
}

void GalleryPanelVideo::clear_hover()
{
    // Looked up before the base clears the cell. Only the video under the pointer is stopped, not
    // one started from elsewhere.
    const GalleryPanelEntry* hovered =
        hover_row >= 0 && hover_column >= 0 ? entry(hover_row * columns + hover_column) : nullptr;
    if (hovered && hovered->number == playing_number)
        stop();
    GalleryPanel::clear_hover();
}

void GalleryPanelVideo::set_hover(int32_t r, int32_t c)
{
    GalleryPanel::set_hover(r, c);
    // The base may have refused the cell, so the stored hover is used from here on and not r and
    // c.
    if (view_mode != 1 || hover_row < 0 || hover_column < 0)
        return;
    const GalleryPanelEntry* hovered = entry(hover_row * columns + hover_column);
    // A video already playing is not restarted while the pointer rests on it. When it ends,
    // playing_number returns to 0 and a pointer still there starts it again.
    if (hovered && hovered->number != playing_number)
        play_cell(hover_row, hover_column);
}

void GalleryPanelVideo::select_item(int32_t n)
{
    GalleryPanel::select_item(n);
    // Stopped last, because selecting can pass through select_cell(), which plays in the single
    // view. Stepping through the list thus leaves nothing running.
    stop();
}

void GalleryPanelVideo::toggle_view_mode()
{
    GalleryPanel::toggle_view_mode();
    // The rows were rebuilt, so playing_group may name a control that is gone.
    stop();
}

void GalleryPanelVideo::frame_hook()
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (video_stream.opened && screen_rect(playing_group, x1, y1, x2, y2)) {
        const uint32_t now = Misc::get_ticks();
        // The clock starts with the first frame shown, so the stream is first asked for time 0
        // however long opening it took.
        if (play_start == 0)
            play_start = now;
        const int32_t state = video_stream.update(now - play_start);
        // States 2 and 4 have a picture to draw, and 3 and 4 end the playback; state 4 therefore
        // draws once more and then closes.
        if ((state == 2 || state == 4) && video_stream.picture)
            view2d.draw_texture(static_cast<int16_t>(x1), static_cast<int16_t>(y1), video_layer,
                                video_stream.picture, white, 0, 0, 0, 0, 0,
                                static_cast<int16_t>(video_stream.width - 1),
                                static_cast<int16_t>(video_stream.height - 1), 0.0f,
                                static_cast<int16_t>(x2), static_cast<int16_t>(y2));
        if (state == 3 || state == 4) {
            video_stream.close();
            play_start = 0;
            stop();
        }
    }
    // Runs on every call, whether a video is playing or not.
    view2d.prepare();
}
