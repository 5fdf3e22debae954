/*
 * Runs the gallery as three tabs that share one base, GallerySubMenu, each with its own picture
 * panel and source. Gallery passes tick, process, update and the frame hook only to the current
 * tab, and the tab passes them on to its panel. A panel's list is rebuilt on request or, for
 * snapshots and videos, when the source's count differs from the one noted in built_from. A
 * deletion waits in delete_pending until the question popup is answered. Gallery::create() must
 * come first, since it makes the tabs and finds their controls; a tab that fails there stays null,
 * and its users check for that.
 */
#include "screens/i_gallery.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "ensound/CaptureVideo.h"
#include "ensound/Photos.h"
#include "ilib/Text400.h"

namespace {

constexpr int32_t key_escape = 27;

// Indexed by tab_photo, tab_collection and tab_video, so the order here must match those
// constants.
const char* const tab_names[3] = {"GallerySubMenuPhoto", "GallerySubMenuCollection",
                                  "GallerySubMenuVideo"};

} // namespace

// ---- tabs

bool GallerySubMenu::create(uint32_t parent)
{
    dialog = find_in(parent, dialog_name());
    flags |= flag_own_dialog;
    popup.hide();
    if (!dialog) {
        release();
        return false;
    }
    prev_button = find_in(dialog, "GallerySubMenuButtonPrev");
    next_button = find_in(dialog, "GallerySubMenuButtonNext");
    thumbnail_button = find_in(dialog, "GallerySubMenuButtonThumbnail");
    delete_button = find_in(dialog, "GallerySubMenuButtonDelete");
    title_text = find_in(dialog, title_control());
    counter_text = find_in(dialog, "GallerySubMenuTextElementCounter");
    if (const uint32_t list = find_in(dialog, list_control())) {
        panel = create_panel();
        panel->attach(list);
        // attach() has already built the list through set_view_mode(), so the count it was built
        // from is noted here; otherwise the first rebuild_if_changed() would build it again.
        built_from = source_count();
    }
    return true;
}

void GallerySubMenu::release()
{
    prev_button = next_button = thumbnail_button = delete_button = title_text = counter_text = 0;
    panel.reset();
    popup.release();
    delete_pending = 0;
    built_from = -1;
    Menu::release();
}

void GallerySubMenu::tick(void* context)
{
    if (!panel)
        return;
    // The panel clears its request only when it has really rebuilt, which it does not do while
    // hidden. The change from set to clear therefore marks the moment at which built_from becomes
    // valid.
    const bool pending = panel->refresh_pending != 0;
    panel->tick(context);
    if (pending && panel->refresh_pending == 0)
        built_from = source_count();
}

// Goes through tick() so that built_from is updated as well. If the panel is hidden the request
// simply stays set for a later tick.
void GallerySubMenu::rebuild_now()
{
    if (!panel)
        return;
    panel->refresh_pending = 1;
    tick(this);
}

void GallerySubMenu::rebuild_if_changed()
{
    // The source's count is compared with the count at the last build, not with the panel's items.
    // With 5 snapshots of which one fails to load, the panel holds 4 items but built_from is 5, so
    // the list is not rebuilt on every pass.
    if (panel && source_count() != built_from)
        rebuild_now();
}

void GallerySubMenu::process()
{
    if (!panel)
        return;
    panel->process();
    if (clicked(prev_button)) {
        panel->select_prev();
    } else if (clicked(next_button)) {
        panel->select_next();
    } else if (clicked(thumbnail_button)) {
        panel->toggle_view_mode();
    } else if (clicked(delete_button) && panel->current_element()) {
        // Only marks the wish to delete; the answer is polled below, on this pass or a later one.
        // Without a current element there is nothing to ask about.
        delete_pending = 1;
        if (popup.create(0)) {
            popup.mode = PopupDialog::mode_question;
            const char* question = section_text("GALLERY", delete_text_key());
            popup.set_text(question ? question : "");
        }
    }
    // The list is rebuilt straight after the deletion because its entries carry source numbers
    // that no longer fit the source.
    if (popup.poll_result() == PopupDialog::result_yes && delete_pending == 1) {
        delete_pending = 0;
        panel->delete_current();
        rebuild_now();
    }
    // A popup closed in any other way drops the request, so a later answer cannot delete a
    // picture.
    if (!popup.is_visible())
        delete_pending = 0;
}

void GallerySubMenu::update()
{
    if (panel) {
        panel->check_hover();
        Text400 counter;
        counter.clear();
        // The index counts from 0: the third of 12 items shows as 3/12, and an index of -1,
        // nothing selected, shows as 0.
        counter.append_int(panel->current_index() + 1);
        counter.append("/");
        counter.append_int(panel->item_count());
        set_control_text(counter_text, counter.text);
    }
    if (popup.is_visible())
        popup.update();
}

void GallerySubMenu::frame_hook()
{
    if (panel)
        panel->frame_hook();
}

void GallerySubMenu::request_refresh()
{
    if (panel)
        panel->refresh_pending = 1;
}

void GallerySubMenu::show_tab()
{
    if (panel) {
        // Called directly rather than requested, because the panel's tick does nothing while it is
        // hidden and the list should be current when the tab appears.
        panel->refresh();
        built_from = source_count();
    }
    show();
}

void GallerySubMenu::hide_tab()
{
    hide();
}

// ---- the photo tab

std::unique_ptr<GalleryPanel> GallerySubMenuPhoto::create_panel() const
{
    return std::make_unique<GalleryPanelPhoto>(&snapshots);
}

int32_t GallerySubMenuPhoto::source_count() const
{
    return snapshots.count();
}

bool GallerySubMenuPhoto::create(uint32_t parent)
{
    release();
    if (!GallerySubMenu::create(parent)) {
        release();
        return false;
    }
    // Looked up only after the base has set dialog, which release() above cleared.
    add_button = find_in(dialog, "GallerySubMenuPhotoButtonAddToCollection");
    return true;
}

void GallerySubMenuPhoto::release()
{
    add_button = 0;
    GallerySubMenu::release();
}

void GallerySubMenuPhoto::process()
{
    GallerySubMenu::process();
    if (!panel)
        return;
    // The number is that of the snapshot in its source, counted from 1; 0 means nothing is
    // selected and nothing is copied.
    if (clicked(add_button))
        if (const int32_t n = panel->current_number(); n > 0)
            snapshots.copy_photo_to(n, album);
    rebuild_if_changed();
}

// ---- the album tab

std::unique_ptr<GalleryPanel> GallerySubMenuCollection::create_panel() const
{
    return std::make_unique<GalleryPanelCollection>(&album);
}

// ---- the video tab

std::unique_ptr<GalleryPanel> GallerySubMenuVideo::create_panel() const
{
    return std::make_unique<GalleryPanelVideo>();
}

int32_t GallerySubMenuVideo::source_count() const
{
    return capture_video.count();
}

bool GallerySubMenuVideo::create(uint32_t parent)
{
    release();
    if (!GallerySubMenu::create(parent)) {
        release();
        return false;
    }
    play_button = find_in(dialog, "GallerySubMenuVideoButtonPlay");
    stop_button = find_in(dialog, "GallerySubMenuVideoButtonStop");
    add_button = find_in(dialog, "GallerySubMenuVideoButtonAddToCollection");
    return true;
}

void GallerySubMenuVideo::release()
{
    play_button = stop_button = add_button = 0;
    GallerySubMenu::release();
}

void GallerySubMenuVideo::process()
{
    GallerySubMenu::process();
    // Null when the tab's list control was not found, since then no panel was made.
    GalleryPanelVideo* v = video_panel();
    if (!v)
        return;
    if (clicked(play_button))
        v->play_current();
    else if (clicked(stop_button))
        v->stop();
    rebuild_if_changed();
}

// ---- the gallery

Gallery::Gallery()
{
    Gallery::release();
}

bool Gallery::create(uint32_t parent)
{
    release();
    if (!create_dialog("Gallery", parent))
        return false;
    for (int32_t t = 0; t < 3; ++t) {
        tab_groups[t] = find_in(dialog, tab_names[t]);
        if (t == tab_photo)
            tabs[t] = std::make_unique<GallerySubMenuPhoto>();
        else if (t == tab_collection)
            tabs[t] = std::make_unique<GallerySubMenuCollection>();
        else
            tabs[t] = std::make_unique<GallerySubMenuVideo>();
        // A tab that cannot be built is dropped and the others go on working.
        if (!tabs[t]->create(dialog))
            tabs[t].reset();
    }
    button_group = find_in(dialog, "GalleryGroupButton");
    photo_button = find_in(button_group, "GalleryButtonPhoto");
    collection_button = find_in(button_group, "GalleryButtonCollection");
    video_button = find_in(button_group, "GalleryButtonVideo");
    close_button = find_in(dialog, "GalleryButtonClose");
    // With no current tab, the first show() selects the photo tab; until then all tabs and their
    // groups are hidden.
    current_tab = tab_none;
    for (int32_t t = 0; t < 3; ++t) {
        if (tabs[t])
            tabs[t]->hide_tab();
        hide_control(tab_groups[t]);
    }
    return true;
}

void Gallery::release()
{
    for (uint32_t& g : tab_groups)
        g = 0;
    button_group = photo_button = collection_button = video_button = close_button = 0;
    // The tabs go before Menu::release(), as their controls were found inside the gallery's
    // dialog.
    for (auto& t : tabs)
        t.reset();
    current_tab = tab_none;
    Menu::release();
}

void Gallery::select_tab(int32_t t)
{
    if (t == current_tab)
        return;
    // tab_none is 3, outside the arrays, so the range is tested before the old tab is hidden.
    if (current_tab >= 0 && current_tab < 3 && tabs[current_tab] &&
        object_of(tab_groups[current_tab])) {
        tabs[current_tab]->hide_tab();
        hide_control(tab_groups[current_tab]);
    }
    current_tab = t;
    // Any number outside 0 .. 2 becomes tab_none: select_tab(-1) leaves 3. current_tab thus stays
    // within 0 .. 3, which is why the other methods test only for < 3.
    if (t < 0 || t > 2) {
        current_tab = tab_none;
        return;
    }
    if (tabs[t] && object_of(tab_groups[t])) {
        tabs[t]->show_tab();
        show_control(tab_groups[t]);
    }
}

void Gallery::tick(void* context)
{
    if (is_visible() && current_tab < 3 && tabs[current_tab])
        tabs[current_tab]->tick(context);
}

void Gallery::process()
{
    if (!is_visible())
        return;
    // The tab runs before the tab buttons are read, so a newly chosen tab gets its first process()
    // on the next pass.
    if (current_tab < 3 && tabs[current_tab])
        tabs[current_tab]->process();
    if (clicked(photo_button))
        select_tab(tab_photo);
    else if (clicked(collection_button))
        select_tab(tab_collection);
    else if (clicked(video_button))
        select_tab(tab_video);
    else if (clicked(close_button))
        hide();
    if (GameSys::current_key(input) == key_escape) {
        hide();
        // The key is used up here, so that code reading ev_char afterwards does not take the same
        // Esc again.
        input.ev_char = 0;
    }
}

void Gallery::show()
{
    Menu::show();
    if (current_tab == tab_none)
        select_tab(tab_photo);
}

void Gallery::hide()
{
    // The frame hook below does not ask whether the gallery is visible, so a playing video has to
    // be stopped here. The cast holds because create() puts nothing but a GallerySubMenuVideo in
    // this slot.
    if (current_tab == tab_video && tabs[tab_video])
        if (GalleryPanelVideo* v =
                static_cast<GallerySubMenuVideo&>(*tabs[tab_video]).video_panel())
            v->stop();
    Menu::hide();
}

void Gallery::update()
{
    if (is_visible() && current_tab < 3 && tabs[current_tab])
        tabs[current_tab]->update();
}

void Gallery::frame_hook()
{
    if (current_tab < 3 && tabs[current_tab])
        tabs[current_tab]->frame_hook();
}

// Only sets a flag: the current tab alone is ticked, so the request waits until the photo tab is
// selected and visible.
void Gallery::panel_call()
{
    if (tabs[tab_photo])
        tabs[tab_photo]->request_refresh();
}

void Gallery::refresh_videos()
{
    if (tabs[tab_video])
        tabs[tab_video]->request_refresh();
}
