// Menu 60, the gallery of the player's pictures and recordings, with three
// tabs, each a picture panel and a row of buttons: the snapshots (with a
// copy into the album), the album, and the recorded videos (played in
// place). Esc or Close closes it; it opens on the photo tab the first time
// and on the last tab afterwards.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"
#include "screens/i_gallerypanel.h"

#include <cstdint>
#include <memory>

class GallerySubMenu : public Menu
{
public:
    uint32_t prev_button = 0, next_button = 0, thumbnail_button = 0, delete_button = 0;
    uint32_t title_text = 0, counter_text = 0;
    std::unique_ptr<GalleryPanel> panel;
    uint8_t delete_pending = 0;
    PopupDialog popup;

    GallerySubMenu() = default;
    ~GallerySubMenu() override { GallerySubMenu::release(); }

    // The parent is the gallery's dialog.
    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;

    virtual std::unique_ptr<GalleryPanel> create_panel() const = 0;
    virtual const char* list_control() const = 0;
    virtual const char* title_control() const = 0;
    virtual const char* delete_text_key() const = 0;
    virtual const char* dialog_name() const = 0;
    virtual void update();
    virtual void frame_hook();
    virtual void request_refresh();
    virtual void show_tab();
    virtual void hide_tab();

    // The number of items of the tab's source; -1 for a tab that does not watch it.
    virtual int32_t source_count() const { return -1; }

protected:
    // The panel's list rebuilt at once.
    void rebuild_now();
    // Rebuilt when the source's count changed since the last build: a
    // picture that fails to load leaves the panel shorter than its source.
    void rebuild_if_changed();
    int32_t built_from = -1;
};

class GallerySubMenuPhoto : public GallerySubMenu
{
public:
    uint32_t add_button = 0;

    ~GallerySubMenuPhoto() override { GallerySubMenuPhoto::release(); }
    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    int32_t source_count() const override;
    std::unique_ptr<GalleryPanel> create_panel() const override;
    const char* list_control() const override { return "GalleryPanelListPhoto"; }
    const char* title_control() const override { return "GallerySubMenuTextTitlePhoto"; }
    const char* delete_text_key() const override { return "DelPhoto"; }
    const char* dialog_name() const override { return "GallerySubMenuPhoto"; }
};

class GallerySubMenuCollection : public GallerySubMenu
{
public:
    ~GallerySubMenuCollection() override { GallerySubMenu::release(); }
    std::unique_ptr<GalleryPanel> create_panel() const override;
    const char* list_control() const override { return "GalleryPanelListCollection"; }
    const char* title_control() const override { return "GallerySubMenuTextTitleCollection"; }
    const char* delete_text_key() const override { return "DelPhoto"; }
    const char* dialog_name() const override { return "GallerySubMenuCollection"; }
};

class GallerySubMenuVideo : public GallerySubMenu
{
public:
    uint32_t play_button = 0, stop_button = 0, add_button = 0;

    ~GallerySubMenuVideo() override { GallerySubMenuVideo::release(); }
    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    int32_t source_count() const override;
    std::unique_ptr<GalleryPanel> create_panel() const override;
    const char* list_control() const override { return "GalleryPanelListVideo"; }
    const char* title_control() const override { return "GallerySubMenuTextTitleVideo"; }
    const char* delete_text_key() const override { return "DelVideo"; }
    const char* dialog_name() const override { return "GallerySubMenuVideo"; }

    GalleryPanelVideo* video_panel() const { return static_cast<GalleryPanelVideo*>(panel.get()); }
};

class Gallery : public Menu
{
public:
    static constexpr int32_t tab_photo = 0, tab_collection = 1, tab_video = 2, tab_none = 3;

    int32_t current_tab = tab_none;
    std::unique_ptr<GallerySubMenu> tabs[3];
    uint32_t tab_groups[3] = {};
    uint32_t button_group = 0, photo_button = 0, collection_button = 0, video_button = 0;
    uint32_t close_button = 0;

    Gallery();
    ~Gallery() override { Gallery::release(); }

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
    void show() override;
    void hide() override;
    void update();
    // Once a frame from the application's menu hooks: the video tab plays there.
    void frame_hook();
    // The photo tab's list is rebuilt at its next tick (a photo was taken).
    void panel_call();
    // The video tab's list is rebuilt at its next tick (a recording ended).
    void refresh_videos();
    void select_tab(int32_t t);
};
