// The picture list inside a gallery tab: the photos of a photo collection or
// the recorded videos, one item per row in the single view or several
// scaled down per row in the thumbnail grid, with a current item that
// survives a switch of views. A double click on an item switches the view;
// the video panel plays the current video (single view) or the hovered one
// (grid) inside the item's picture.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DialogObject;
class Photos;
class GalleryPanel;

// The picture of the texture "INTERFACE\" + relative, a photo or a shot
// under the user folder; none when it does not load.
void show_texture(DialogObject& o, const std::string& relative);

#pragma pack(push, 1)
// One item of a panel: its number in the source and its picture's texture name.
struct GalleryPanelEntry
{
    int32_t number;   // 0: photo number or video entry number, 1-based
    char picture[33]; // 4: at most 32 characters
};
static_assert(sizeof(GalleryPanelEntry) == 37, "gallery items are 37 bytes");
static_assert(offsetof(GalleryPanelEntry, picture) == 4);
#pragma pack(pop)

// The four objects of one item in a row.
struct GalleryElement
{
    uint32_t group = 0, frame = 0, content_group = 0, content = 0;
};

class GalleryPanelRecord : public ListRecord
{
public:
    static constexpr int32_t max_elements = 8;

    int32_t highlight_column = -1;
    GalleryElement elements[max_elements];
    uint8_t built = 0;
    GalleryPanel* panel = nullptr;

    GalleryPanelRecord() { GalleryPanelRecord::release(); }
    ~GalleryPanelRecord() override { GalleryPanelRecord::release(); }

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the panel.
    void tick(void* context) override;
    void process() override;
    void show() override;
    void hide() override;
    void highlight_off() override;
    void set_index(int32_t n) override;

    // Column c's frame in texture set 1.
    void highlight(int32_t c);
    // The elements made anew for the panel's columns.
    void build();
};

class GalleryPanel : public Menu
{
public:
    int32_t view_mode = -1; // -1 none, 0 single view, 1 grid
    int32_t columns = 1;
    int32_t grid_columns = 4;
    uint8_t refresh_pending = 0;
    ScrollListB single_list;
    ScrollList grid_list;
    uint32_t panel_group = 0;
    int32_t selected_row = -1, selected_column = -1;
    int32_t hover_row = -1, hover_column = -1;

    GalleryPanel();
    ~GalleryPanel() override;

    void release() override;
    void tick(void* context) override;
    void process() override;

    virtual void bind_lists();
    virtual const char* content_name() const { return nullptr; }
    virtual void check_hover();
    virtual void frame_hook() {}
    virtual void fill_row(GalleryPanelRecord&) {}
    virtual void refresh();
    virtual void build_items() {}
    virtual int32_t item_count() const { return 0; }
    virtual void on_row_index(int32_t) {}
    virtual void select_cell(int32_t r, int32_t c);
    virtual void select_index(int32_t n);
    virtual void delete_current() {}
    virtual void clear_hover();
    virtual void set_hover(int32_t r, int32_t c);
    virtual void select_item(int32_t n);
    virtual void select_next();
    virtual void select_prev();
    virtual void set_view_mode(int32_t m);
    virtual void toggle_view_mode();
    // Item n (0-based); none past the list.
    virtual const GalleryPanelEntry* entry(int32_t) const { return nullptr; }

    // Takes the tab's list control as the panel's dialog and opens the
    // single view; false without a control.
    bool attach(uint32_t list_control);
    int32_t current_index() const;
    void current_cell(int32_t& r, int32_t& c) const;
    const GalleryElement* element_at(int32_t r, int32_t c) const;
    const GalleryElement* current_element() const;
    void clear_grid_selection();
    // The number of the current item in its source; 0 none.
    int32_t current_number() const;

    static ListRecord* make_row(Menu& list);

protected:
    // A cell the grid holds.
    bool cell_in_grid(int32_t r, int32_t c) const;
    // The row of that index in the current view's list.
    GalleryPanelRecord* row_at(int32_t r) const;
    // The entries' row counts set for c entries.
    void set_rows_for(int32_t c);
    // The pictures of a row's elements, or their contents hidden.
    void show_pictures(GalleryPanelRecord& row) const;
};

// The photos of a collection, newest first.
class GalleryPanelPhoto : public GalleryPanel
{
public:
    Photos* source = nullptr;
    std::unique_ptr<std::vector<GalleryPanelEntry>> items;

    explicit GalleryPanelPhoto(Photos* photos);
    ~GalleryPanelPhoto() override;

    void release() override;
    const char* content_name() const override { return "GalleryPanelRecordElementContentTexture"; }
    void fill_row(GalleryPanelRecord& row) override;
    void build_items() override;
    int32_t item_count() const override;
    void delete_current() override;
    const GalleryPanelEntry* entry(int32_t n) const override;
};

class GalleryPanelCollection : public GalleryPanelPhoto
{
public:
    using GalleryPanelPhoto::GalleryPanelPhoto;
};

// The recordings; one plays at a time, in the shared video stream.
class GalleryPanelVideo : public GalleryPanel
{
public:
    int32_t playing_number = 0;
    uint32_t playing_group = 0;
    std::unique_ptr<std::vector<GalleryPanelEntry>> items;
    // The tick the playback started at; 0 until its first drawn frame.
    static inline uint32_t play_start = 0;

    GalleryPanelVideo();
    ~GalleryPanelVideo() override;

    void release() override;
    const char* content_name() const override { return "GalleryPanelRecordElementContentVideo"; }
    void frame_hook() override;
    void fill_row(GalleryPanelRecord& row) override;
    void build_items() override;
    int32_t item_count() const override;
    void select_cell(int32_t r, int32_t c) override;
    void delete_current() override;
    void clear_hover() override;
    void set_hover(int32_t r, int32_t c) override;
    void select_item(int32_t n) override;
    void toggle_view_mode() override;
    const GalleryPanelEntry* entry(int32_t n) const override;

    void play_cell(int32_t r, int32_t c);
    void stop();
    void play_current();
};
