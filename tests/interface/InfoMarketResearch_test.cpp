// The information menu's market research on a dialog store, towns, firms and
// customers made in the test: the shares, the town box's order, the party
// filters, the figures of a row, what a clicked customer chose and the
// details and reasons it shows.
#include "MenuFixture.h"

#include "detail/i_infosubmenumarketresearch.h"
#include "dialog/DialogTextScroll.h"
#include "en2d/DialogText.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "ilib/FormatText.h"
#include "support/TestFirm.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// Checks the market research page from two sides: the fields it keeps, such as the chosen town,
// party filter and customer, and the texts, figures and buttons it shows for them. SetUp describes
// the controls in a dialog store and names the player's group; a test then makes towns, firms and
// customer parties and calls open(). The page works its lists and shares out again in each frame,
// so tests may change customers or fields after open() and need only run another frame. Town, firm
// and customer numbers tie the data together, and TearDown clears the global lists that hold it.
constexpr const char* M = "InfoSubMenuMR_";
// Group numbers for add_firm(). SetUp makes the first one the player's, so a firm of the second
// counts as a competitor.
constexpr int32_t player = 1, rival = 2;

// The string is a temporary, so a c_str() taken from it is good only to the end of the full
// expression; names needed for longer are kept in a local, as in SetUp.
std::string mr(const char* suffix)
{
    return std::string(M) + suffix;
}

// The order matters: figures() reads indexes 0 to 3 as men at places A to D and 4 to 7 as women at
// the same places.
constexpr const char* figure_names[8] = {
    "PositionA_Male01",  "PositionB_Male02",  "PositionC_Male03",  "PositionD_Male04",
    "PositionA_Women01", "PositionB_Women02", "PositionC_Women03", "PositionD_Women04",
};

// Fixture that builds one page, its town box and its customer rows anew for each test, with
// helpers that read the controls back as short strings.
class InfoMarketResearchTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("InfoSubMenuMarketResearch", {"InfoSubMenuMarketResearchGroup"}, 0, 60, 1024, 700);
        group("InfoSubMenuMarketResearchGroup",
              {"InfoSubMenuMarketResearchGraphGroup", "InfoSubMenuMarketResearchTextGroup"}, 0, 0,
              1024, 700);
        group("InfoSubMenuMarketResearchGraphGroup",
              {mr("SingleB").c_str(), mr("DoubleB").c_str(), mr("GroupB").c_str(),
               mr("CustomerListPanelGroup").c_str()},
              0, 0, 520, 700);
        add(3, mr("SingleB").c_str(), 20, 10, 100, 30);
        add(3, mr("DoubleB").c_str(), 130, 10, 100, 30);
        add(3, mr("GroupB").c_str(), 240, 10, 100, 30);
        const std::string g = mr("CustomerListPanelGroup");
        group(g.c_str(),
              {(g + "Window").c_str(), (g + "Slider").c_str(), (g + "Up").c_str(),
               (g + "Down").c_str()},
              20, 60, 480, 600);
        group((g + "Window").c_str(), {"STD_Scroll_Space"}, 0, 0, 450, 600);
        group("STD_Scroll_Space", {}, 0, 0, 450, 0);
        add(7, (g + "Slider").c_str(), 455, 20, 15, 560);
        add(1, (g + "Up").c_str(), 455, 0, 15, 20);
        add(1, (g + "Down").c_str(), 455, 580, 15, 20);

        DialogDesc& texts = group("InfoSubMenuMarketResearchTextGroup", {}, 520, 0, 504, 700);
        // These names are linked into the text group here and described in the next loop or
        // further down; a name added to just one of the two places would be either a member
        // without a description or a control outside the group.
        for (const char* t : {"YourMarketShareTValue", "CompMarketShareTValue", "NotChosenT",
                              "HelpStaticT", "ChosenYourDuzavT", "ChosenYourDuzavNameT",
                              "ChosenNoneDuzavT", "CityComboBox", "CustomerDetailGroup"})
            texts.add_child(dialog_res_sets.intern(mr(t).c_str()));
        for (const char* t :
             {"YourMarketShareTValue", "CompMarketShareTValue", "NotChosenT", "HelpStaticT",
              "ChosenYourDuzavT", "ChosenYourDuzavNameT", "ChosenNoneDuzavT"})
            add(3, mr(t).c_str(), 0, 60, 400, 20);
        DialogDesc& detail = group(mr("CustomerDetailGroup").c_str(), {}, 0, 200, 500, 480);
        for (const char* t : {"PreferredRoomValueT", "StayPeriodValueT", "TripPurposeValueT01",
                              "TripPurposeValueT02", "TripPurposeValueT03", "FavouriteActValueT01",
                              "FavouriteActValueT02", "FavouriteActValueT03",
                              "FavouriteActValueT04", "ReasonT", "ReasonValueT"}) {
            detail.add_child(dialog_res_sets.intern(mr(t).c_str()));
            // The reasons can run over several lines, so their control is the scrolling kind 4,
            // which text_of() reads through another class than the plain kind 3.
            add(std::string(t) == "ReasonValueT" ? 4 : 3, mr(t).c_str(), 0, 0, 400, 20);
        }
        describe_drop_down(mr("CityComboBox").c_str(), "Std_ComboBoxStyle01Size07", 0, 0, 160);
        group(mr("CityComboBoxRecord").c_str(),
              {mr("CityComboBoxRecordTexture").c_str(), mr("CityComboBoxRecordText").c_str()}, 0, 0,
              200, 20);
        add(1, mr("CityComboBoxRecordTexture").c_str(), 0, 0, 200, 20);
        // The text gets the flags that keep it from taking the pointer, so that a click on an item
        // reaches the picture under it, where pick_city() aims.
        store.add(3, mr("CityComboBoxRecordText").c_str(), 0, 0, 200, 20, 0x062002F6);

        const std::string r = mr("CustomerListPanelRecord");
        group(r.c_str(), {(r + "_BG").c_str()}, 0, 0, 450, 40);
        DialogDesc& bg = add(2, (r + "_BG").c_str(), 0, 0, 450, 40);
        for (const char* f : figure_names) {
            const std::string n = r + "_" + f;
            // The eight figures belong to the row's background and all lie at the same spot; the
            // tests look at which ones are shown, not at where they stand.
            bg.add_child(dialog_res_sets.intern(n.c_str()));
            store.add(1, n.c_str(), 0, 0, 20, 30, 0x062002F6);
        }

        text("ISM_06_01", "MarketShare", "%1f");
        text("ISM_06_01", "ChosenYour", "yours %1d");
        text("ISM_06_01", "DuzavName", "at %1s");
        text("ISM_06_01", "ChosenOther", "other %1d");
        text("ISM_06_01", "ChosenNone", "none %1d");
        // The digit after the percent sign is the argument's number, not a width: class 4 and type
        // 7 give "room 4 type 7", where a printf width of 2 would put an extra blank before the 7.
        text("ISM_06_01", "Room", "room %1d type %2d");
        text("ISM_06_01", "StayPeriodValue", "from %1s to %2s");
        text("ISM_06_01", "TripPurposeValue", "purpose %1d");
        text("ISM_06_01", "FavouriteActValue", "likes %1s");
        text("ISM_06_01", "ReasonValue", "reason %1d");
        // Without this the page could not tell the player's firms from the rivals'. It is a
        // global, so TearDown sets it back to 0.
        group_list.player_group_number = player;
    }
    void TearDown() override
    {
        // The menus are released while the towns and firms they show still exist, and the firm
        // rows are cleared after the firms that refer to them.
        menu_manager.release();
        firm_list.clear();
        town_array.clear();
        group_list.player_group_number = 0;
        clear_test_firm_rows();
        MenuTest::TearDown();
    }
    static InfoSubMenuMarketResearch& page() { return set().info_sub_menu_market_research; }
    void open()
    {
        menu_manager.init();
        page().show();
        frames.frame();
    }
    static int32_t add_firm(int32_t group, const char* name)
    {
        Firm* f = new Firm();
        // append() gives the number, which is written back into the firm because customers refer
        // to firms by number in booked_firm and lodging_firm.
        f->number = firm_list.append(f);
        f->firm_row = add_test_firm_row(3);
        f->group = group;
        f->town = 1;
        std::snprintf(f->name, sizeof f->name, "%s", name);
        return f->number;
    }
    // A lead customer of town t with the members given by their sexes.
    static Customer& add_party(int32_t t, char sex, const std::string& members = "")
    {
        ::Town& town = *town_array.get(t);
        // The reference stays in use while more customers are added below and in the tests, so
        // this relies on customers keeping their address as the list grows.
        Customer& lead = *town.customers.get(town.customers.add());
        lead.town = t;
        lead.sex = sex;
        // A customer travelling alone has no party object at all, rather than one with a count of
        // 0.
        if (members.empty())
            return lead;
        lead.party = std::make_unique<CustomerParty>();
        for (char s : members) {
            Customer& m = *town.customers.get(town.customers.add());
            m.town = t;
            m.sex = s;
            m.leader = lead.number;
            // The link goes both ways: the member holds its leader's number and the party holds
            // the member's. Numbers follow the order of creation, so a lead 4 with "FF" gets
            // members 5 and 6.
            lead.party->members[lead.party->count++] = {0, m.number};
        }
        return lead;
    }
    static std::string text_of(const char* t)
    {
        DialogObject* o = named(mr(t).c_str());
        // Returns "?" for a missing control or one that holds no text, so that it cannot be
        // mistaken for an empty text.
        if (!o)
            return "?";
        if (o->kind == 4)
            return static_cast<DialogTextScroll*>(o)->text.get_text();
        return o->kind == 3 ? static_cast<DialogText*>(o)->get_text() : "?";
    }
    // Needs a control that exists, as the lookup's result is used unchecked.
    static bool shown(const char* t) { return named(mr(t).c_str())->is_shown(); }
    // The figures shown in row n, as "A" .. "D" for men and "a" .. "d" for women.
    static std::string figures(int n)
    {
        std::string out;
        ListRecord* row = nullptr;
        // "-" stands for a row that is missing or hidden, while an empty string would be a visible
        // row with no figure in it.
        if (!page().list.get_row(n, row) || !row->is_visible())
            return "-";
        for (int k = 0; k < 8; ++k) {
            std::vector<DialogObject*> found;
            // The search starts at this row's own dialog because the rows share their figure
            // names; from the root it would find the first row's figures each time.
            collect(Menu::object_of(row->dialog),
                    (mr("CustomerListPanelRecord_") + figure_names[k]).c_str(), found);
            // Index 3 gives 'D' and index 4 gives 'a'. Men come before women whatever the order in
            // the party, so a woman at A with a man at D reads "Da".
            if (!found.empty() && found[0]->is_shown())
                out += static_cast<char>((k < 4 ? 'A' : 'a') + k % 4);
        }
        return out;
    }
    // Visits an object before its members, so rows that share a name are found from first to last.
    static void collect(DialogObject* o, const char* n, std::vector<DialogObject*>& out)
    {
        if (o->name && std::strcmp(o->name, n) == 0)
            out.push_back(o);
        if (o->kind != DialogGroup::kind_group)
            return;
        auto* g = static_cast<DialogGroup*>(o);
        for (uint32_t i = 0; i < g->member_count(); ++i)
            if (DialogObject* m = g->member_at(i))
                collect(m, n, out);
    }
    // Opens the town box and clicks its item n (1-based).
    void pick_city(int n)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(frames.click("Std_ComboBoxStyle01Size07Button"));
        frames.frame(2);
        std::vector<DialogObject*> rows;
        // Collected after the box has opened and two frames have run. The items share one control
        // name, so the wanted one is reached through the middle of its rectangle.
        collect(&dialog_manager.root, mr("CityComboBoxRecordTexture").c_str(), rows);
        ASSERT_LE(static_cast<size_t>(n), rows.size());
        const DialogObject* r = rows[static_cast<size_t>(n - 1)];
        frames.move((r->rect.x1 + r->rect.x2) / 2, (r->rect.y1 + r->rect.y2) / 2);
        frames.press();
        frames.release();
        frames.frame(2);
    }
    // Uses the same pattern as the MarketShare text, so expected and shown values are rounded
    // alike.
    static std::string share(double s) { return format_text("%1f", s); }
};

TEST_F(InfoMarketResearchTest, ATownWithoutCustomersGivesTheRivalsAHundredAndAnEmptyList)
{
    add_towns(1);
    open();
    // With no customers there is nothing to divide by; the player's share must come out as 0 and
    // the rivals' as the remaining 100.
    EXPECT_EQ(text_of("YourMarketShareTValue"), share(0.0));
    EXPECT_EQ(text_of("CompMarketShareTValue"), share(100.0));
    EXPECT_TRUE(page().customer_list.empty());
    EXPECT_TRUE(shown("NotChosenT"));
    EXPECT_TRUE(shown("HelpStaticT"));
    EXPECT_FALSE(shown("CustomerDetailGroup"));
}

TEST_F(InfoMarketResearchTest, TheSharesFollowTheBookingsLiveEveryFrame)
{
    add_towns(1);
    const int32_t ours = add_firm(player, "Moss Inn");
    const int32_t theirs = add_firm(rival, "Rival Arms");
    add_party(1, 'M').booked_firm = ours;
    add_party(1, 'F').lodging_firm = theirs;
    add_party(1, 'M', "F"); // a party member is not counted on its own
    add_party(1, 'F');
    open();
    // Four leads count and the one member does not. One of the four is booked with the player, 1 /
    // 4 = 25, and the rivals get the rest, including the two leads who have chosen nothing.
    EXPECT_EQ(text_of("YourMarketShareTValue"), share(25.0));
    EXPECT_EQ(text_of("CompMarketShareTValue"), share(75.0));
    // Customer 5 is the fourth party's lead, since the third party took numbers 3 and 4. Two of
    // four leads now make 50.
    town_array.get(1)->customers.get(5)->booked_firm = ours;
    frames.frame();
    EXPECT_EQ(text_of("YourMarketShareTValue"), share(50.0));
}

TEST_F(InfoMarketResearchTest, TheTownBoxListsTheTownsFromTheHighestNumberAndAChoiceResets)
{
    add_towns(3);
    town_array.set_current(2);
    open();
    EXPECT_EQ(page().city_list, (std::vector<int32_t>{3, 2, 1}));
    ASSERT_EQ(page().city_combo.item_count, 3);
    EXPECT_STREQ(combo_box_texts[0], "Town 3");
    EXPECT_STREQ(combo_box_texts[2], "Town 1");
    // Selections count from 1: town 2 is at index 1 of the city list, so it is item 2.
    EXPECT_EQ(page().city_combo.selection, 2) << "the current town is chosen";
    EXPECT_EQ(page().selected_town, 2);

    struct Case
    {
        int32_t item;
        int32_t town;
        int32_t filter_after;
    } cases[] = {{2, 2, 1}, {3, 1, 0}};
    for (const Case& c : cases) {
        page().party_filter = 1;
        page().selected_customer = 4;
        pick_city(c.item);
        EXPECT_EQ(page().selected_town, c.town) << c.item;
        EXPECT_EQ(page().party_filter, c.filter_after) << "the same town changes nothing";
    }
    // Only three towns are listed, and an item past the end gives 0, the value for no town.
    EXPECT_EQ(page().city_at(4), 0);
    page().selected_town = 0;
    frames.frame();
    EXPECT_TRUE(page().customer_list.empty()) << "no town, no customers";
    EXPECT_EQ(text_of("YourMarketShareTValue"), share(0.0)) << "the shares keep their last values";
}

TEST_F(InfoMarketResearchTest, TheFilterButtonsPickThePartySizeAndMarkTheirButton)
{
    add_towns(1);
    add_party(1, 'M');        // 1
    add_party(1, 'F', "M");   // 2, member 3
    add_party(1, 'M', "FF");  // 4, members 5 6
    add_party(1, 'F', "MMF"); // 7, members 8 9 10
    add_party(1, 'M');        // 11
    open();
    struct Case
    {
        const char* button;
        int32_t filter;
        std::vector<int32_t> customers;
    } cases[] = {{"DoubleB", 1, {2}}, {"GroupB", 2, {4, 7}}, {"SingleB", 0, {1, 11}}};
    for (const Case& c : cases) {
        // Set to a customer beforehand, so that the 0 checked below can come only from the filter
        // click.
        page().selected_customer = 1;
        ASSERT_TRUE(frames.click(mr(c.button).c_str()));
        frames.frame(2);
        EXPECT_EQ(page().party_filter, c.filter) << c.button;
        EXPECT_EQ(page().selected_customer, 0) << c.button;
        EXPECT_EQ(page().customer_list, c.customers) << c.button;
        // Exactly the pressed button carries the mark; the other two must have lost theirs.
        for (const char* b : {"SingleB", "DoubleB", "GroupB"})
            EXPECT_EQ(named(mr(b).c_str())->state_bit(), std::string(b) == c.button) << b;
    }
}

TEST_F(InfoMarketResearchTest, AFigureStandsWhereTheCustomerAndTheRowPutIt)
{
    add_towns(1);
    add_party(1, 'M'); // 1: row 0 at (1 + 0) mod 4 = B
    add_party(1, 'F'); // 2: row 1 at (2 + 1) mod 4 = D
    add_party(1, 'M'); // 3: row 2 at (3 + 2) mod 4 = B
    open();
    // A customer on his own stands at (number + row) mod 4, counting rows from 0 and places from
    // A. The row is part of the sum, so the same customer moves when the list above him changes.
    EXPECT_EQ(figures(0), "B");
    EXPECT_EQ(figures(1), "d");
    EXPECT_EQ(figures(2), "B");

    page().party_filter = 1;
    add_party(1, 'F', "M"); // 4 with 5: (4 + 0) mod 2 = A, 2 + (5 + 0) mod 2 = D
    frames.frame();
    // A pair shares the four places by halves: the lead takes A or B, the member C or D. Lead 4 is
    // a woman at A and member 5 a man at D, and men are read first.
    EXPECT_EQ(figures(0), "Da");

    page().party_filter = 2;
    add_party(1, 'M', "FM");  // 6 with 7, 8; row 0: gap (6 + 0) mod 4 = C
    add_party(1, 'F', "MMF"); // 9 with 10, 11, 12: A, B, C, D
    frames.frame();
    // Three people fill the places in order and skip the gap C: man 6 at A, woman 7 at B, man 8 at
    // D.
    EXPECT_EQ(figures(0), "ADb");
    // Four people leave no gap: woman 9 at A, men 10 and 11 at B and C, woman 12 at D.
    EXPECT_EQ(figures(1), "BCad");
}

TEST_F(InfoMarketResearchTest, WhatAClickedCustomerChoseDecidesTheTextsAndTheReasons)
{
    add_towns(1);
    const int32_t ours = add_firm(player, "Moss Inn");
    const int32_t theirs = add_firm(rival, "Rival Arms");
    Customer& at_ours = add_party(1, 'M', "F");
    at_ours.booked_firm = ours;
    Customer& at_rival = add_party(1, 'M', "F");
    at_rival.lodging_firm = theirs;
    // A refusal is set although this customer lodges with the rival, to show that a customer who
    // has a hotel there gets no reasons listed.
    at_rival.refusals[0] = 1;
    Customer& nothing = add_party(1, 'F', "M");
    Customer& turned_away = add_party(1, 'F', "M");
    for (int8_t& r : turned_away.refusals)
        r = 1;
    open();
    // All four parties are pairs, so this filter is the one that lists them.
    page().party_filter = 1;

    struct Case
    {
        int32_t customer;
        const char* text_shown; // none: no choice text
        const char* text;
        int reasons;
    } cases[] = {
        {at_ours.number, "ChosenYourDuzavT", "yours 2", 0},
        {at_rival.number, nullptr, nullptr, 0},
        {nothing.number, "ChosenNoneDuzavT", "none 2", 0},
        {turned_away.number, "ChosenNoneDuzavT", "other 2", 5},
    };
    for (const Case& c : cases) {
        page().selected_customer = c.customer;
        frames.frame();
        for (const char* t : {"ChosenYourDuzavT", "ChosenYourDuzavNameT", "ChosenNoneDuzavT"}) {
            // The hotel's name line goes together with the "yours" line, so both are expected for
            // the player's guest. The null test comes first because a string cannot be made from a
            // null pointer.
            const bool wanted = c.text_shown && (std::string(t) == c.text_shown ||
                                                 (std::string(c.text_shown) == "ChosenYourDuzavT" &&
                                                  std::string(t) == "ChosenYourDuzavNameT"));
            EXPECT_EQ(shown(t), wanted) << c.customer << " " << t;
        }
        if (c.text_shown)
            EXPECT_EQ(text_of(c.text_shown), c.text) << c.customer;
        EXPECT_FALSE(shown("NotChosenT"));
        EXPECT_EQ(shown("ReasonValueT"), c.reasons > 0) << c.customer;
        EXPECT_EQ(shown("ReasonT"), c.reasons > 0) << c.customer;
        std::string expected;
        for (int k = 1; k <= c.reasons; ++k)
            expected += "reason " + std::to_string(k) + "\n";
        // Each reason ends with a line break, the last one too. For customers without reasons the
        // text must be empty as well as hidden, so nothing is left over from the one before.
        EXPECT_EQ(text_of("ReasonValueT"), expected) << c.customer;
    }
    page().selected_customer = at_ours.number;
    frames.frame();
    EXPECT_EQ(text_of("ChosenYourDuzavNameT"), "at Moss Inn");
}

TEST_F(InfoMarketResearchTest, TheDetailsShowTheWishesThePlansAndTheHobbies)
{
    add_towns(1);
    Customer& c = add_party(1, 'M');
    c.room_class = 4;
    c.party_type = 7;
    c.reasons[0] = 3;
    c.reasons[1] = 8;
    c.reason_count = 2;
    c.hobby_count = 99; // a saved count past the slots reads the slots only
    open();
    page().selected_customer = c.number;
    frames.frame();
    EXPECT_TRUE(shown("CustomerDetailGroup"));
    EXPECT_EQ(text_of("PreferredRoomValueT"), "room 4 type 7");
    // The control stays visible with an empty text until an arrival day is set.
    EXPECT_TRUE(shown("StayPeriodValueT"));
    EXPECT_EQ(text_of("StayPeriodValueT"), "") << "no arrival day, no stay";
    EXPECT_EQ(text_of("TripPurposeValueT01"), "purpose 3");
    // Two reasons fill the first two lines in their stored order; the third line is hidden, not
    // just emptied.
    EXPECT_EQ(text_of("TripPurposeValueT02"), "purpose 8");
    EXPECT_FALSE(shown("TripPurposeValueT03"));
    EXPECT_FALSE(shown("FavouriteActValueT01")) << "no hobby table rows: nothing to name";

    c.first_day = 2460000;
    c.nights = 3;
    c.reason_count = -4;
    frames.frame();
    // Only tests that something is written, which leaves the form of the dates open.
    EXPECT_NE(text_of("StayPeriodValueT"), "");
    EXPECT_FALSE(shown("TripPurposeValueT01")) << "a negative saved count shows none";
}

TEST_F(InfoMarketResearchTest, ASelectionWhoseSlotWasFreedFallsBackToNone)
{
    add_towns(1);
    Customer& c = add_party(1, 'M');
    // Copied before the customer is removed, as the reference must not be used after that.
    const int32_t n = c.number;
    open();
    page().selected_customer = n;
    frames.frame();
    ASSERT_TRUE(shown("CustomerDetailGroup"));
    // The page keeps a number, not a pointer, so the next frame can look it up, find an empty slot
    // and drop the selection.
    town_array.get(1)->customers.remove(n);
    frames.frame();
    EXPECT_EQ(page().selected_customer, 0);
    EXPECT_FALSE(shown("CustomerDetailGroup"));
    EXPECT_TRUE(shown("NotChosenT"));
}

TEST_F(InfoMarketResearchTest, ARowClickSelectsItsCustomerAndOnlyThatRowStaysHighlighted)
{
    add_towns(1);
    add_party(1, 'M');
    add_party(1, 'F');
    open();
    std::vector<DialogObject*> rows;
    collect(&dialog_manager.root, mr("CustomerListPanelRecord_BG").c_str(), rows);
    // There may be more row objects than customers, so the test asks for at least the two it uses.
    ASSERT_GE(rows.size(), 2u);
    const int32_t x = (rows[1]->rect.x1 + rows[1]->rect.x2) / 2;
    const int32_t y = (rows[1]->rect.y1 + rows[1]->rect.y2) / 2;
    frames.move(x, y);
    frames.press();
    frames.release();
    frames.frame(2);
    // Row 1 belongs to customer 2, because the list starts with customer 1 at row 0.
    EXPECT_EQ(page().selected_customer, 2);
    EXPECT_TRUE(rows[1]->state_bit());
    frames.move((rows[0]->rect.x1 + rows[0]->rect.x2) / 2,
                (rows[0]->rect.y1 + rows[0]->rect.y2) / 2);
    frames.frame(2);
    EXPECT_FALSE(rows[0]->state_bit()) << "hovering another row leaves it plain";
    EXPECT_TRUE(rows[1]->state_bit());
}

TEST_F(InfoMarketResearchTest, TheAnchorHoldsTheSingleButtonAndTheCustomerPanel)
{
    add_towns(1);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_FALSE(page().get_anchor_rect(x1, y1, x2, y2)) << "before its dialog exists";
    open();
    ASSERT_TRUE(page().get_anchor_rect(x1, y1, x2, y2));
    // The rectangle encloses both controls in screen coordinates. The page lies at y 60, so the
    // button at 20, 10 gives the corner 20, 70; the panel at 20, 60 with size 480 by 600 gives 20
    // + 480 = 500 and 60 + 60 + 600 = 720.
    EXPECT_EQ(x1, 20);
    EXPECT_EQ(y1, 70);
    EXPECT_EQ(x2, 500);
    EXPECT_EQ(y2, 720);
}

TEST_F(InfoMarketResearchTest, EscapeHidesThePageAndAReopenStartsFromTheCurrentTown)
{
    add_towns(2);
    open();
    // Both values differ from what a reopen must give, so a page that kept its old state would
    // fail below.
    page().selected_town = 1;
    page().party_filter = 2;
    frames.key(0x01);
    frames.frame();
    EXPECT_FALSE(page().is_visible());
    // Changed while the page is hidden; show() has to read the current town afresh and, with no
    // frame run in between, set the fields itself.
    town_array.set_current(2);
    page().show();
    EXPECT_EQ(page().selected_town, 2);
    EXPECT_EQ(page().party_filter, 0);
    EXPECT_EQ(page().current_page, 0);
}

} // namespace
