// The gallery's tabs and panels on a dialog store with photos and
// recordings made in the test: the first opening, the grid's rows and the
// current item across views, deleting with the question, copying into the
// album, Esc, the video previews and the lists' rebuilds.
#include "GalleryFixture.h"

#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "ensound/VideoStream.h"

#include <filesystem>

namespace {

using namespace gallery_test;

constexpr int photo_tab = 0, album_tab = 1, video_tab = 2;

class GalleryPanels : public GalleryTest
{
protected:
    void point_at(uint32_t handle)
    {
        const DialogObject* o = Menu::object_of(handle);
        ASSERT_NE(o, nullptr);
        frames.move((o->rect.x1 + o->rect.x2) / 2, (o->rect.y1 + o->rect.y2) / 2);
        frames.frame(2);
    }
    static bool shown(uint32_t handle)
    {
        const DialogObject* o = Menu::object_of(handle);
        return o && o->is_active();
    }
    GalleryPanelRecord& grid_row(GalleryPanel& p, int r)
    {
        ListRecord* row = nullptr;
        EXPECT_TRUE(p.grid_list.get_row(r, row));
        return *static_cast<GalleryPanelRecord*>(row);
    }
};

TEST_F(GalleryPanels, TheFirstOpeningShowsTheNewestPhotoInTheSingleView)
{
    take_photos(9);
    open();
    EXPECT_EQ(gallery().current_tab, photo_tab);
    GalleryPanel& p = panel_of(photo_tab);
    EXPECT_EQ(p.view_mode, 0);
    ASSERT_EQ(p.item_count(), 9);
    EXPECT_EQ(p.current_index(), 0);
    EXPECT_EQ(p.current_number(), 9);
    EXPECT_EQ(std::string(p.entry(0)->picture), "S1\\NEWGAME\\XHOTO009");
    EXPECT_EQ(counter(photo_tab), "1/9");
    click_handle(tab_of(photo_tab).next_button);
    EXPECT_EQ(counter(photo_tab), "2/9");
    EXPECT_EQ(p.current_number(), 8);
}

TEST_F(GalleryPanels, NinePhotosFillTheGridInRowsOfFourFourAndOne)
{
    take_photos(9);
    open();
    GalleryPanel& p = panel_of(photo_tab);
    p.toggle_view_mode();
    ASSERT_EQ(p.view_mode, 1);
    ASSERT_EQ(p.grid_list.row_count(), 3);
    const int shown_per_row[] = {4, 4, 1};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        int n = 0;
        for (int c = 0; c < 4; ++c)
            n += shown(grid_row(p, r).elements[c].content);
        EXPECT_EQ(n, shown_per_row[r]);
    }
    // Four items side by side in the row's width.
    const DialogObject* first = Menu::object_of(grid_row(p, 0).elements[0].group);
    const DialogObject* second = Menu::object_of(grid_row(p, 0).elements[1].group);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->rect.x2 - first->rect.x1, 100);
    EXPECT_EQ(second->rect.x1 - first->rect.x1, 100);
}

TEST_F(GalleryPanels, TheCurrentItemSurvivesBothWaysBetweenTheViews)
{
    take_photos(9);
    open();
    GalleryPanel& p = panel_of(photo_tab);
    p.select_item(6);
    ASSERT_EQ(p.current_index(), 6);
    p.toggle_view_mode();
    EXPECT_EQ(p.selected_row, 1);
    EXPECT_EQ(p.selected_column, 2);
    EXPECT_EQ(Menu::object_of(grid_row(p, 1).elements[2].frame)->get_active_texture_set(), 1u);
    p.toggle_view_mode();
    EXPECT_EQ(p.view_mode, 0);
    EXPECT_EQ(p.single_list.get_selected(), 6);

    // A double click on the picture does the same.
    const GalleryElement* e = p.current_element();
    ASSERT_NE(e, nullptr);
    click_handle(e->content_group);
    click_handle(e->content_group);
    EXPECT_EQ(p.view_mode, 1);
    EXPECT_EQ(p.current_index(), 6);
    EXPECT_EQ(counter(photo_tab), "7/9");
}

TEST_F(GalleryPanels, DeletingTheLastPhotoAsksAndLeavesNothing)
{
    take_photos(1);
    open();
    GallerySubMenu& t = tab_of(photo_tab);
    click_handle(t.delete_button);
    ASSERT_TRUE(t.popup.is_visible());
    DialogText* q = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(t.popup.description_text, q));
    EXPECT_EQ(std::string(q->get_text()), "Delete this photo?");
    click_handle(t.popup.yes_button);
    EXPECT_EQ(snapshots.count(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "PHOTO/INTERFACE/S1/NEWGAME/XHOTO001.JPG"));
    EXPECT_EQ(panel_of(photo_tab).item_count(), 0);
    EXPECT_EQ(counter(photo_tab), "0/0");
    // With nothing left Delete asks nothing.
    click_handle(t.delete_button);
    EXPECT_FALSE(t.popup.is_visible());
}

TEST_F(GalleryPanels, EscapeAnswersTheQuestionFirstThenClosesTheGallery)
{
    take_photos(2);
    open();
    GallerySubMenu& t = tab_of(photo_tab);
    click_handle(t.delete_button);
    ASSERT_TRUE(t.popup.is_visible());
    frames.key(1);
    frames.frame();
    EXPECT_FALSE(t.popup.is_visible());
    EXPECT_TRUE(gallery().is_visible());
    EXPECT_EQ(snapshots.count(), 2);
    for (int tab : {album_tab, video_tab}) {
        gallery().select_tab(tab);
        frames.key(1);
        frames.frame();
        EXPECT_FALSE(gallery().is_visible()) << tab;
        EXPECT_EQ(input.ev_char, 0u);
        menu_manager.show_menu(60);
        EXPECT_EQ(gallery().current_tab, tab); // the last tab again
    }
}

TEST_F(GalleryPanels, AddingAPhotoTwiceMakesTwoAlbumEntries)
{
    take_photos(1);
    open();
    click_handle(static_cast<GallerySubMenuPhoto&>(tab_of(photo_tab)).add_button);
    click_handle(static_cast<GallerySubMenuPhoto&>(tab_of(photo_tab)).add_button);
    EXPECT_EQ(album.count(), 2);
    click_handle(gallery().collection_button);
    EXPECT_EQ(panel_of(album_tab).item_count(), 2);
    EXPECT_EQ(counter(album_tab), "1/2");
}

TEST_F(GalleryPanels, APhotoTakenWhileOpenIsListedInTheNextFrame)
{
    take_photos(1);
    open();
    take_photos(1);
    menu_services().set_refresh(60); // what the capture key does
    frames.frame();
    EXPECT_EQ(panel_of(photo_tab).item_count(), 2);
    EXPECT_EQ(panel_of(photo_tab).current_number(), 2);
    EXPECT_EQ(counter(photo_tab), "1/2");
}

TEST_F(GalleryPanels, APictureThatFailsIsLeftOutWithoutRebuildingEveryFrame)
{
    take_photos(3);
    std::filesystem::remove(dir / "PHOTO/INTERFACE/S1/NEWGAME/XHOTO002.JPG");
    open();
    GalleryPanel& p = panel_of(photo_tab);
    ASSERT_EQ(p.item_count(), 2);
    const int32_t older = p.entry(1)->number;
    EXPECT_EQ(older, 1);
    const GalleryElement* e = p.current_element();
    ASSERT_NE(e, nullptr);
    const uint32_t content = e->content;
    frames.frame(3);
    ASSERT_NE(p.current_element(), nullptr);
    EXPECT_EQ(p.current_element()->content, content);
}

TEST_F(GalleryPanels, HoveringGridVideosPlaysTheOneUnderThePointer)
{
    add_recording("V000");
    add_recording("V001");
    add_recording("V002");
    // A recording whose picture fails is left out; the preview keeps playing.
    std::filesystem::remove(dir / "VIDEO/INTERFACE/NEWGAME/V002.JPG");
    open();
    click_handle(gallery().video_button);
    auto& v = static_cast<GalleryPanelVideo&>(panel_of(video_tab));
    ASSERT_EQ(v.item_count(), 2);
    v.toggle_view_mode();
    ASSERT_EQ(v.columns, 2);
    point_at(grid_row(v, 0).elements[0].content_group);
    EXPECT_EQ(v.playing_number, int32_t{v.entry(0)->number});
    point_at(grid_row(v, 0).elements[1].content_group);
    EXPECT_EQ(v.playing_number, int32_t{v.entry(1)->number});
    EXPECT_EQ(v.playing_group, grid_row(v, 0).elements[1].content_group);
    frames.frame(3);
    EXPECT_EQ(v.playing_number, int32_t{v.entry(1)->number});
    frames.move(1000, 700);
    frames.frame(2);
    EXPECT_EQ(v.playing_number, 0);
}

TEST_F(GalleryPanels, ClosingTheGalleryStopsThePlayback)
{
    add_recording("V000");
    open();
    gallery().select_tab(video_tab);
    auto& t = static_cast<GallerySubMenuVideo&>(tab_of(video_tab));
    click_handle(t.play_button);
    EXPECT_EQ(t.video_panel()->playing_number, 1);
    click_handle(gallery().close_button);
    EXPECT_FALSE(gallery().is_visible());
    EXPECT_EQ(t.video_panel()->playing_number, 0);
    EXPECT_EQ(video_stream.opened, 0);
}

} // namespace

namespace {

TEST_F(GalleryPanels, TheBarsCameraAtAHundredPhotosAddsNoneAndStillMarksTheListForARebuild)
{
    group("BottomMenu", {"MinButton", "MaxButton", "BottomGroup"}, 0, 600, 1024, 168);
    add(1, "MinButton", 0, 0, 24, 24);
    add(1, "MaxButton", 0, 0, 24, 24);
    group("BottomGroup", {"PhotoButton"}, 30, 0, 990, 168);
    add(1, "PhotoButton", 10, 10, 50, 50);
    take_photos(1);
    // A full collection: the one photo listed a hundred times.
    snapshots.list.resize(Photos::max_photos, snapshots.list.front());
    menu_manager.init();
    menu_manager.show_menu(18);
    GalleryPanel& p = panel_of(photo_tab);
    p.refresh_pending = 0;
    ASSERT_TRUE(frames.click("PhotoButton"));
    frames.frame();
    EXPECT_EQ(snapshots.count(), Photos::max_photos);
    EXPECT_FALSE(std::filesystem::exists(dir / "PHOTO/INTERFACE/S1/NEWGAME/PHOTO002.JPG"));
    EXPECT_EQ(p.refresh_pending, 1) << "the gallery's photos are listed again all the same";
}

} // namespace
