// The food and advertising tables from rows written here, through their
// caches: cuisine letters become masks, unresolved codes show a box and
// leave 0, menu styles and fonts are stepped through by cuisine; a 32nd
// cuisine is refused; advertising types find their class.
#include "TableBuild.h"

#include "items/ItemTables.h"
#include "tables/AdTables.h"
#include "tables/FoodTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_tables::pad;

class FoodTablesTest : public test_tables::BoxRecordingTest
{
protected:
    // Writes the given tables and an empty one for each of the eight names left out, so a test
    // spells out only the rows it is about, then reloads the six tables under test.
    void build(std::vector<SetTable> tables)
    {
        for (const char* t : {"ITEMITYP", "ITEMCLAS", "ITEMTYPE", "CUISINE", "FOODTYPE", "FOOD",
                              "FOODMENU", "FOODFONT"}) {
            bool given = false;
            for (const SetTable& g : tables)
                given |= g.name == t;
            if (!given)
                tables.push_back({t, 32, {}});
        }
        write_standard_set(tables);
        build_and_reload(
            {&item_res, &cuisine_res, &food_type_res, &food_res, &food_menu_res, &food_font_res});
    }
};

using FoodTablesDeathTest = FoodTablesTest;

std::string cuisine(char letter, const std::string& text)
{
    // 1 + 32 + 32 makes the 65 bytes given as the row size; the row builders here must match those
    // sizes exactly, as fields are found by position.
    return std::string(1, letter) + pad(text, 32) + pad(text + " 2", 32);
}

std::string food(const std::string& code, const std::string& type, const std::string& cuisines,
                 const std::string& tableware, char on_menu)
{
    // The fields add up to 100: 8 + 64 + 2 + 4 for the texts, 6 for the price, 3 for the number, 1
    // for the flag, 8 for the tableware, 3 for the second number and 1 for the menu letter.
    return pad(code, 8) + pad(code + " dish", 64) + pad(type, 2) + pad(cuisines, 4) + "  30.5" +
           " 12" + "y" + pad(tableware, 8) + "  7" + on_menu;
}

std::string menu(const std::string& code, const std::string& letters)
{
    // Twenty card numbers of three characters take 60 of the menu row's 140 bytes.
    std::string card;
    for (int i = 0; i < 20; ++i)
        card += pad(std::to_string(i + 1), 3);
    return pad(code, 8) + pad(code + " menu", 32) + pad("second", 32) + pad(letters, 8) + card;
}

std::string font(const std::string& code, char title, char content, const std::string& letters)
{
    return pad(code, 8) + pad("font_" + code, 32) + title + content + pad(letters, 8);
}

// The order is deliberately not alphabetical: A is cuisine 1, X is 2 and B is 3, so masks must
// come from the row number and not from the letter.
const std::vector<std::string> cuisines = {cuisine('A', "Alpine"), cuisine('X', "Extra"),
                                           cuisine('B', "Baltic")};

TEST_F(FoodTablesTest, CuisineLettersBecomeMasksAndCodesNotFoundAreShown)
{
    build({{"CUISINE", 65, cuisines},
           {"FOODTYPE", 40, {pad("ST", 2) + pad("Starter", 32) + "   1.5"}},
           {"FOOD",
            100,
            {food("SOUP", "ST", "AB", "soup", 'n'), food("CAKE", "ZZ", "AQ", "Glass", 'Y'),
             food("TEA", "ST", "", "mug", 'n')}},
           {"FOODMENU", 140, {menu("M1", "AB")}},
           {"FOODFONT", 50, {font("F1", 'Y', 'n', "BQ")}}});
    EXPECT_STREQ(cuisine_res.texts.get(3, 0), "Baltic");
    EXPECT_STREQ(cuisine_res.texts.get(3, 1), "Baltic 2");
    EXPECT_FLOAT_EQ(food_type_res.row(1)->value, 1.5f);
    EXPECT_STREQ(food_type_res.texts.get(1, 0), "Starter");

    const FoodRow& soup = *food_res.row(1);
    // Cuisine n sets bit n: A gives 1 << 1 = 2 and B gives 1 << 3 = 8.
    EXPECT_EQ(+soup.cuisine_mask, 0x2u | 0x8u);
    EXPECT_EQ(+soup.type, 1);
    EXPECT_EQ(+soup.item, 0); // off the menu: no item needed, no message
    EXPECT_EQ(soup.tableware, FoodRow::spoon);
    EXPECT_FLOAT_EQ(soup.base_price, 30.5f);
    EXPECT_EQ(+soup.number, 12u);
    EXPECT_EQ(soup.flag, 1);
    EXPECT_EQ(+soup.number2, 7u);
    EXPECT_EQ(+soup.text, 0u);
    EXPECT_STREQ(food_res.texts.get(1, 0), "SOUP dish");
    const FoodRow& cake = *food_res.row(2);
    // The tableware word matches in either case. This dish is on the menu, so its missing item is
    // reported, unlike the soup's.
    EXPECT_EQ(cake.tableware, FoodRow::glass);
    EXPECT_EQ(cake.on_menu, 1);
    // The unknown Q adds no bit, but the A beside it still counts.
    EXPECT_EQ(+cake.cuisine_mask, 0x2u);
    // An empty cuisine text gives an empty mask, and the unknown word "mug" gives 0; neither shows
    // a box.
    EXPECT_EQ(+food_res.row(3)->cuisine_mask, 0u);
    EXPECT_EQ(food_res.row(3)->tableware, 0);

    const FoodMenuRow& m = *food_menu_res.row(1);
    EXPECT_EQ(+m.cuisine_mask, 0xAu);
    EXPECT_EQ(m.card[0], 1);
    EXPECT_EQ(m.card[19], 20);
    EXPECT_STREQ(food_menu_res.texts.get(1, 1), "second");
    EXPECT_EQ(+food_font_res.row(1)->cuisine_mask, 0x8u);
    EXPECT_STREQ(food_font_res.texts.get(1, 0), "font_F1");

    // The order is part of the check: within the CAKE row the type is looked up first, then the
    // item, then the cuisines. The food message quotes the field with its padding, the font
    // message without.
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Cannot find food_type_id, invalid food_type_code: ZZ",
                         "Cannot find food item id, invalid food_code: CAKE",
                         "Cannot find cuisine_id, invalid cuisine_type: Q in AQ  ",
                         "Cannot find cuisine_id, invalid cuisine_type: BQ",
                     }));
}

TEST_F(FoodTablesTest, MenuStylesAndFontsAreSteppedThroughByCuisine)
{
    build({{"CUISINE", 65, cuisines},
           {"FOODMENU", 140, {menu("M1", "A"), menu("M2", "X"), menu("M3", "AX"), menu("M4", "B")}},
           {"FOODFONT",
            50,
            {font("F1", 'Y', 'N', "A"), font("F2", 'N', 'Y', "A"), font("F3", 'y', 'y', "AB"),
             font("F4", 'Y', 'N', "B")}}});
    const struct
    {
        int32_t from, cuisine, menu;
    } menus[] = {
        {0, 1, 1}, {1, 1, 3}, {3, 1, 1}, // from the last: the first
        {2, 1, 1},                       // from a style without the cuisine: the first
        {1, 2, 2}, {2, 2, 3}, {3, 3, 4}, {4, 3, 4}, {1, 0, 0}, {1, 4, 0}, // no such cuisine
    };
    for (const auto& c : menus) {
        // The trace packs both inputs into one number: 31 means from style 3 with cuisine 1.
        SCOPED_TRACE(c.from * 10 + c.cuisine);
        // A start of 0 stands for no current style and asks for the first. From 1 with cuisine 1
        // the search skips M2, which lacks A, and stops at M3; M4, the only style with B, is
        // followed by itself.
        EXPECT_EQ(c.from ? food_menu_res.next_for_meal(c.from, c.cuisine)
                         : food_menu_res.first_for_meal(c.cuisine),
                  c.menu);
    }
    // The first two arguments ask for a title or a content font, and the last is the cuisine. F1
    // is title only, F2 content only and F3 both.
    EXPECT_EQ(food_font_res.find_for_meal(1, 0, 1), 1);
    EXPECT_EQ(food_font_res.find_for_meal(0, 1, 1), 2);
    EXPECT_EQ(food_font_res.next_for_meal(1, 0, 1, 1), 3);
    // After F3 comes F4, which lacks cuisine 1, so the search wraps round to F1.
    EXPECT_EQ(food_font_res.next_for_meal(1, 0, 3, 1), 1);
    EXPECT_EQ(food_font_res.next_for_meal(0, 1, 2, 3), 3); // F2 lacks cuisine 3
    EXPECT_EQ(food_font_res.find_for_meal(1, 0, 3), 3);
    EXPECT_EQ(food_font_res.next_for_meal(1, 0, 3, 3), 4);
    EXPECT_EQ(food_font_res.find_for_meal(1, 0, 9), 0);
    // A cuisine without a font gives 0 silently; boxes are kept for a wrong pair of flags.
    EXPECT_TRUE(boxes.empty());
    // Exactly one of the two flags must be set. Both or neither shows a box and returns 0.
    EXPECT_EQ(food_font_res.find_for_meal(1, 1, 1), 0);
    EXPECT_EQ(food_font_res.next_for_meal(0, 0, 1, 1), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Getting Title or Content font? Both value is 1",
                                               "Getting Title or Content font? Both value is 0"}));
}

TEST_F(FoodTablesDeathTest, AThirtySecondCuisineIsRefused)
{
    // Thirty-one cuisines fill bits 1 to 31 of a 32-bit mask; one more would need bit 32, which
    // does not exist.
    std::vector<std::string> rows;
    for (int i = 0; i < 31; ++i)
        rows.push_back(cuisine(static_cast<char>('A' + i), "C"));
    build({{"CUISINE", 65, rows}});
    EXPECT_EQ(cuisine_res.count, 31);
    rows.push_back(cuisine('z', "C"));
    // The build runs in a child process, so its exit with code 254 does not end the test program.
    EXPECT_EXIT(build({{"CUISINE", 65, rows}}), testing::ExitedWithCode(254),
                "Exceed 31 cuisines in the cuisine table\\.");
}

TEST_F(FoodTablesTest, AdvertisingTypesFindTheirClassAndMediaTheirSlots)
{
    // The set is written directly, since build() neither fills in nor reloads the advertising
    // tables.
    write_standard_set(
        {{"ADMEDIA", 32, {pad("Newspaper", 32)}},
         {"ADCLASS", 40, {pad("PRINT", 8) + pad("Printed", 32)}},
         {"ADTYPE",
          40,
          {pad("PRINT", 8) + pad("Poster", 32), pad("RADIO", 8) + pad("Jingle", 32)}}});
    // Only the media table is reloaded by name; it brings the class and type tables with it, and
    // the pointer is checked before use.
    build_and_reload({&ad_media_res});
    EXPECT_STREQ(ad_media_res.record_name(1), "Newspaper");
    ASSERT_NE(ad_media_res.ad_type, nullptr);
    EXPECT_STREQ(ad_media_res.ad_class->row(1)->text, "Printed");
    EXPECT_STREQ(ad_media_res.ad_type->record_name(1), "Poster");
    EXPECT_EQ(+ad_media_res.ad_type->row(1)->ad_class, 1);
    // No class has the code RADIO, so the type keeps class 0.
    EXPECT_EQ(+ad_media_res.ad_type->row(2)->ad_class, 0);
    // Media 2 to 11 get slots 1 to 10 in order, except that 4 and 5 are swapped. Only the low 16
    // bits count: 0x10004 acts as 4, while 0x8004 stays an unknown medium and gives 0.
    const uint32_t codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x8004, 0x10004};
    const uint16_t slots[] = {0, 0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 0, 0, 4};
    for (size_t i = 0; i < std::size(codes); ++i)
        EXPECT_EQ(AdMediaRes::slot_for_medium(codes[i]), slots[i]) << codes[i];
}

} // namespace
