// The one container of every screen, held by value for the whole run, each
// under its menu number, and the fixed orders in which the menus are
// created, released, refreshed, ticked and processed: the create order is
// the order in which the dialogs enter the dialog system and gives each its
// parent; the process order decides which screen sees the frame's key
// first; the shared popup (64) is refreshed and processed after every other
// screen. Menu 66 ("MainDummy") and the container "ResortMenu" are plain
// menus; the photo album has no number.
#pragma once

#include "detail/i_firmdetail.h"
#include "detail/i_fooddetail.h"
#include "detail/i_foodmenu.h"
#include "detail/i_infomenu.h"
#include "detail/i_infosubmenucompanyinfo.h"
#include "detail/i_infosubmenuduzavcomparison.h"
#include "detail/i_infosubmenuduzavdetails.h"
#include "detail/i_infosubmenuduzavlist.h"
#include "detail/i_infosubmenumarketresearch.h"
#include "detail/i_infosubmenuscoreandgoal.h"
#include "detail/i_infosubmenusecretitem.h"
#include "detail/i_itemdetail.h"
#include "detail/i_roomdetail.h"
#include "detail/i_unitdetail.h"
#include "menu/i_awardbox.h"
#include "menu/i_bottommenu.h"
#include "menu/i_buyland.h"
#include "menu/i_changefloormenu.h"
#include "menu/i_demointerface.h"
#include "menu/i_firmname.h"
#include "menu/i_helpmessagemenu.h"
#include "menu/i_itemclasslist.h"
#include "menu/i_itemlistex.h"
#include "menu/i_itemmenu.h"
#include "menu/i_landmode.h"
#include "menu/i_mainmenu.h"
#include "menu/i_popup.h"
#include "menu/i_roomtypelist.h"
#include "menu/i_satisfaction100dialog.h"
#include "menu/i_texturelistpanel.h"
#include "menu/i_timeadvanceddialog.h"
#include "menu/i_topmenu.h"
#include "minimap/i_minimap.h"
#include "screens/i_allcustomerlist.h"
#include "screens/i_allroomlist.h"
#include "screens/i_allstafflist.h"
#include "screens/i_campaignmenu.h"
#include "screens/i_capturevideomenu.h"
#include "screens/i_creditmenu.h"
#include "screens/i_duzavcampaignmenu.h"
#include "screens/i_endgamemenu.h"
#include "screens/i_finalscoremenu.h"
#include "screens/i_gallery.h"
#include "screens/i_gamemenu.h"
#include "screens/i_halloffamemenu.h"
#include "screens/i_helpboxdialog.h"
#include "screens/i_intromenu.h"
#include "screens/i_loadfirmmenu.h"
#include "screens/i_loadgamemenu.h"
#include "screens/i_loadlayoutmenu.h"
#include "screens/i_messagelogmenu.h"
#include "screens/i_messagenewsbox.h"
#include "screens/i_optionmenu.h"
#include "screens/i_performancelistmenu.h"
#include "screens/i_photoalbum.h"
#include "screens/i_randomcampaignmenu.h"
#include "screens/i_randomcampaignsettingmenu.h"
#include "screens/i_randomgamemenu.h"
#include "screens/i_sandboxmenu.h"
#include "screens/i_savefirmmenu.h"
#include "screens/i_savegamemenu.h"
#include "screens/i_savelayoutmenu.h"
#include "screens/i_tipsbox.h"
#include "screens/i_tutorialinterface.h"

#include <cstdint>
#include <vector>

// The menus are members, not pointers, so a pointer to one stays good until the set itself is
// destroyed. C++ destroys members in reverse order of declaration: resort, declared after the
// windows it holds, would go before them, and the minimap after the bottom bar. Parents need the
// opposite, so releasing goes by release_order and not by the order below.
class MenuSet
{
public:
    // The number the container "ResortMenu" goes by in the orders; no look-up finds it.
    static constexpr int resort_member = 67;

    // The number behind a member must match its case in visit and its places in the orders. The
    // sequence of the declarations means nothing to the passes; 38 and 39, for instance, stand
    // before 34. A new menu needs a member, a case, and an entry in each order it takes part in.
    DemoInterface demo_interface;                           // 1
    MinimapInterface minimap;                               // 2
    TutorialInterface tutorial_interface;                   // 3
    MainMenu main_menu;                                     // 4
    RandomGameMenu random_game_menu;                        // 5
    CampaignMenu campaign_menu;                             // 6
    DuzavCampaignMenu duzav_campaign_menu;                  // 7
    RandomCampaignMenu random_campaign_menu;                // 8
    RandomCampaignSettingMenu random_campaign_setting_menu; // 9
    SandBoxMenu sand_box_menu;                              // 10
    OptionMenu option_menu;                                 // 11
    CreditMenu credit_menu;                                 // 12
    HallofFameMenu hall_of_fame_menu;                       // 13
    GameMenu game_menu;                                     // 14
    ChangeFloorMenu change_floor_menu;                      // 15
    TopMenu top_menu;                                       // 16
    BottomMenu bottom_menu;                                 // 18
    ItemMenu item_menu;                                     // 19
    HelpMessageMenu help_message_menu;                      // 20
    Satisfaction100Dialog satisfaction100_dialog;           // 21
    AwardBox award_box;                                     // 22
    RoomTypeList room_type_list;                            // 23
    ItemClassList item_class_list;                          // 24
    ItemListEx item_list_ex;                                // 25
    TextureListPanel texture_list;                          // 26
    ItemDetail item_detail;                                 // 27
    UnitDetail unit_detail;                                 // 28
    RoomDetail room_detail;                                 // 29
    FirmDetail firm_detail;                                 // 30
    FoodDetail food_detail;                                 // 38
    FoodMenu food_menu;                                     // 39
    PerformanceListMenu performance_list_menu;              // 34
    AllRoomList all_room_list;                              // 35
    AllStaffList all_staff_list;                            // 36
    AllCustomerList all_customer_list;                      // 37
    SaveLayoutMenu save_layout_menu;                        // 40
    LoadLayoutMenu load_layout_menu;                        // 41
    SaveFirmMenu save_firm_menu;                            // 42
    LoadFirmMenu load_firm_menu;                            // 43
    SaveGameMenu save_game_menu;                            // 44
    LoadGameMenu load_game_menu;                            // 45
    BuyLandMenu buy_land_menu;                              // 31
    BuyLandList buy_land_list;                              // 32
    LandModeMenu land_mode_menu;                            // 33
    // Stands in none of the three orders and in no case of visit, so a pass driven by them goes by
    // it; code that wants the album has to name this member.
    PhotoAlbum photo_album;
    MessageNewsBox message_news_box;                           // 46
    MessageLogMenu message_log_menu;                           // 47
    FirmNameMenu firm_name_menu;                               // 48
    TipsBox tips_box;                                          // 49
    // 50 is free between the tips box and this menu: no member bears it, no order lists it and
    // visit answers false for it. A loop from 1 to 66 must allow for one number that finds
    // nothing.
    InfoMenu info_menu;                                        // 51
    InfoSubMenuDuzavList info_sub_menu_duzav_list;             // 52
    InfoSubMenuDuzavComparison info_sub_menu_duzav_comparison; // 53
    InfoSubMenuDuzavDetails info_sub_menu_duzav_details;       // 54
    InfoSubMenuCompanyInfo info_sub_menu_company_info;         // 55
    InfoSubMenuScoreAndGoal info_sub_menu_score_and_goal;      // 56
    InfoSubMenuMarketResearch info_sub_menu_market_research;   // 57
    InfoSubMenuSecretItem info_sub_menu_secret_item;           // 58
    CaptureVideoMenu capture_video_menu;                       // 59
    Gallery gallery;                                           // 60
    IntroMenu intro_menu;                                      // 61
    EndGameMenu end_game_menu;                                 // 62
    FinalScoreMenu final_score_menu;                           // 63
    PopupDialog popup;                                         // 64
    // 17 is declared here and not between the top and bottom menus. It also comes late in the
    // update and process orders, with just 65 and 64 behind it.
    TimeAdvancedDialog time_advanced_dialog;                   // 17
    HelpBoxDialog help_box_dialog;                             // 65
    // Has no class of its own. It is listed for release but in neither the update nor the process
    // order.
    Menu main_dummy; // 66, "MainDummy": the backdrop that takes the world's clicks
    // Appears in release_order alone, after the lists and detail windows 23 to 39 and ahead of the
    // bottom bar and the top menu.
    Menu resort;     // "ResortMenu": holds the detail windows and lists

    // The orders of the passes. Windows inside the container and the minimap
    // inside the bottom bar are released before their parents; the file
    // screens take the keys before the windows; the popup comes last.
    static constexpr int release_order[] = {
        1,  65, 17, 63, 62, 61, 58, 57, 56, 55, 54, 53, 52, 51, 49, 46, 47, 48, 41,
        40, 43, 42, 45, 44, 13, 12, 11, 5,  9,  8,  10, 7,  6,  3,  4,  15, 14, 21,
        22, 23, 24, 25, 26, 31, 32, 33, 34, 38, 37, 36, 35, 28, 27, 29, 30, 39, resort_member,
        20, 2,  19, 18, 16, 59, 60, 66, 64,
    };
    // 62 entries: those of release_order without 1, 3, 66 and the container. The file screens 40
    // to 45 come after the detail windows and lists here but before them in process_order, so one
    // table cannot serve for both passes. A menu left out is skipped by a pass over the table, and
    // nothing reports the gap.
    static constexpr int update_order[] = {
        16, 18, 19, 2,  20, 29, 27, 28, 30, 35, 36, 37, 38, 39, 34, 23, 24, 25, 26, 31, 32,
        33, 4,  6,  7,  10, 8,  9,  5,  11, 12, 13, 14, 15, 21, 22, 46, 47, 48, 49, 44, 45,
        42, 43, 40, 41, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 17, 65, 64,
    };
    // 63 entries: those of update_order plus 1, which leads. Example: the save game screen (44) is
    // seventh and the room detail (29) thirteenth, so a key that both would take reaches the file
    // screen first. Moving an entry changes which screen answers a key, even though everything
    // still compiles.
    static constexpr int process_order[] = {
        1,  16, 18, 19, 2,  20, 44, 45, 42, 43, 40, 41, 29, 27, 28, 30, 35, 36, 37, 38, 39,
        34, 23, 24, 25, 26, 31, 32, 33, 4,  6,  7,  10, 8,  9,  5,  11, 12, 13, 14, 15, 21,
        22, 46, 47, 48, 49, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 17, 65, 64,
    };

    // Every member starts released (no dialog, flags 1); the popup and the
    // photo album as they are made.
    MenuSet();
    ~MenuSet();
    // tick_members_ and process_members_ hold addresses of members of this very object, so a
    // copied set would run its passes on the menus of the set it came from. Deleting the copies
    // also keeps the compiler from supplying moves, so moving the set does not compile either.
    MenuSet(const MenuSet&) = delete;
    MenuSet& operator=(const MenuSet&) = delete;

    // Every dialog in the create order; true whatever the results.
    bool create_all();
    void release_all();
    void update_all();
    void tick_all(void* context);
    void process_all();
    // Menus 1 to 66 but 50; the members without a number are not found.
    bool get(int n, Menu*& out);

    // Runs f on the member of number n (the container under resort_member);
    // false for any other number.
    template <class F> bool visit(int n, F&& f);

private:
    // The members of the tick and process orders whose class has a tick or
    // a process of its own, looked up once: the passes run every frame, and
    // the base's steps do nothing.
    std::vector<Menu*> tick_members_;
    // Owns nothing, as the menus are members of the same object. The sequence of the entries
    // matters as much as the choice of them: it is the turn in which the screens get the frame's
    // input.
    std::vector<Menu*> process_members_;
};

// Turns a run-time number into a call on the member under its own class, where get gives no more
// than a Menu pointer. Each case instantiates the call for that member's type, so f has to be
// generic and must compile for all of them, plain Menu included. What f returns is dropped. The
// call is over before visit returns, so f may capture locals by reference.
template <class F> bool MenuSet::visit(int n, F&& f)
{
    // The cases follow the declarations, not the numbers, which makes no difference to a switch.
    // Example: visit(38, f) runs f(food_detail) once and gives true.
    switch (n) {
    case 1:
        f(demo_interface);
        return true;
    case 2:
        f(minimap);
        return true;
    case 3:
        f(tutorial_interface);
        return true;
    case 4:
        f(main_menu);
        return true;
    case 5:
        f(random_game_menu);
        return true;
    case 6:
        f(campaign_menu);
        return true;
    case 7:
        f(duzav_campaign_menu);
        return true;
    case 8:
        f(random_campaign_menu);
        return true;
    case 9:
        f(random_campaign_setting_menu);
        return true;
    case 10:
        f(sand_box_menu);
        return true;
    case 11:
        f(option_menu);
        return true;
    case 12:
        f(credit_menu);
        return true;
    case 13:
        f(hall_of_fame_menu);
        return true;
    case 14:
        f(game_menu);
        return true;
    case 15:
        f(change_floor_menu);
        return true;
    case 16:
        f(top_menu);
        return true;
    case 18:
        f(bottom_menu);
        return true;
    case 19:
        f(item_menu);
        return true;
    case 20:
        f(help_message_menu);
        return true;
    case 21:
        f(satisfaction100_dialog);
        return true;
    case 22:
        f(award_box);
        return true;
    case 23:
        f(room_type_list);
        return true;
    case 24:
        f(item_class_list);
        return true;
    case 25:
        f(item_list_ex);
        return true;
    case 26:
        f(texture_list);
        return true;
    case 27:
        f(item_detail);
        return true;
    case 28:
        f(unit_detail);
        return true;
    case 29:
        f(room_detail);
        return true;
    case 30:
        f(firm_detail);
        return true;
    case 38:
        f(food_detail);
        return true;
    case 39:
        f(food_menu);
        return true;
    case 34:
        f(performance_list_menu);
        return true;
    case 35:
        f(all_room_list);
        return true;
    case 36:
        f(all_staff_list);
        return true;
    case 37:
        f(all_customer_list);
        return true;
    case 40:
        f(save_layout_menu);
        return true;
    case 41:
        f(load_layout_menu);
        return true;
    case 42:
        f(save_firm_menu);
        return true;
    case 43:
        f(load_firm_menu);
        return true;
    case 44:
        f(save_game_menu);
        return true;
    case 45:
        f(load_game_menu);
        return true;
    case 31:
        f(buy_land_menu);
        return true;
    case 32:
        f(buy_land_list);
        return true;
    case 33:
        f(land_mode_menu);
        return true;
    case 46:
        f(message_news_box);
        return true;
    case 47:
        f(message_log_menu);
        return true;
    case 48:
        f(firm_name_menu);
        return true;
    case 49:
        f(tips_box);
        return true;
    case 51:
        f(info_menu);
        return true;
    case 52:
        f(info_sub_menu_duzav_list);
        return true;
    case 53:
        f(info_sub_menu_duzav_comparison);
        return true;
    case 54:
        f(info_sub_menu_duzav_details);
        return true;
    case 55:
        f(info_sub_menu_company_info);
        return true;
    case 56:
        f(info_sub_menu_score_and_goal);
        return true;
    case 57:
        f(info_sub_menu_market_research);
        return true;
    case 58:
        f(info_sub_menu_secret_item);
        return true;
    case 59:
        f(capture_video_menu);
        return true;
    case 60:
        f(gallery);
        return true;
    case 61:
        f(intro_menu);
        return true;
    case 62:
        f(end_game_menu);
        return true;
    case 63:
        f(final_score_menu);
        return true;
    case 64:
        f(popup);
        return true;
    case 17:
        f(time_advanced_dialog);
        return true;
    case 65:
        f(help_box_dialog);
        return true;
    // Here and in the next case f gets a plain Menu, so a compile-time check for a method finds
    // just what the base class has.
    case 66:
        f(main_dummy);
        return true;
    // The constant is 67, one past the last numbered menu. If a menu were ever given 67 as well,
    // the two equal labels would not compile, so the clash cannot go unnoticed.
    case resort_member:
        f(resort);
        return true;
    // 0, 50, negative numbers and those from 68 up land here. f has not run, and the false is the
    // caller's one sign of it.
    default:
        return false;
    }
}
