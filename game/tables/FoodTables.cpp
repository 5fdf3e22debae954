/*
 * Loads cuisines, food types, foods, menus and menu fonts from fixed-column rows or from a binary
 * cache. A cuisine's record number doubles as a bit position: linking turns the cuisine letters of
 * foods, menus and fonts into masks, and the meal lookups test one bit of them. The cuisines must
 * therefore be loaded before the other tables link, and the food types and items before the foods
 * do. Texts live beside the rows, by record number and slot, and follow each row image in the
 * cache.
 */
#include "tables/FoodTables.h"

#include "items/ItemTables.h"
#include "tables/TextureRes.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cstring>

CuisineRes cuisine_res;
FoodTypeRes food_type_res;
FoodRes food_res;
FoodMenuRes food_menu_res;
FoodFontRes food_font_res;

namespace {

bool yes(char c)
{
    // Anything else, a blank included, counts as no.
    return c == 'Y' || c == 'y';
}

// A persistent text of a column, trimmed and optionally display-mapped.
const char* text_of(const char* row, int n, bool mapped)
{
    // Holds the widest text column, 64 characters, and its terminator; n must not exceed 64.
    char text[65];
    Misc::field_copy(text, row, n);
    if (mapped)
        map_high_chars(text, static_cast<int32_t>(std::strlen(text)));
    return ObjectRes::intern_name2(text);
}

// A record's image with its text slots cleared, then its texts.
template <class R, class T>
bool io_with_texts(File& file, R& r, bool writing, T& texts, int stored, void (*clear)(R&))
{
    // stored is how many text slots per record go to the cache. Slots past it hold codes needed
    // only for linking, such as a food's type code in slot 1, and a cached row already carries the
    // linked result instead.
    if (writing) {
        R image = r;
        clear(image);
        return SaveBlock::write(file, &image, sizeof image) &&
               texts.io(file, r.head.number, true, stored);
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    // Cleared after reading too, so the slots are 0 whatever the file held.
    clear(r);
    return texts.io(file, r.head.number, false, stored);
}

} // namespace

uint8_t tableware_of_word(const char* word)
{
    static const struct
    {
        const char* word;
        uint8_t flags;
    } words[] = {{"fork", FoodRow::fork},  {"kniffork", FoodRow::knife_fork},
                 {"soup", FoodRow::spoon}, {"spoon", FoodRow::spoon},
                 {"cup", FoodRow::cup},    {"glass", FoodRow::glass}};
    // Letter case is ignored, "soup" and "spoon" share one flag, and an unknown or blank word
    // gives 0.
    for (const auto& w : words)
        if (Misc::compare_nocase(word, w.word) == 0)
            return w.flags;
    return 0;
}

// ---- "cuisine"

void CuisineRes::unload()
{
    RecordTable::unload();
    texts.clear();
}

void CuisineRes::parse_row(const char* row, CuisineRow& r)
{
    // Record c is bit c of the masks: a 32nd cuisine has no bit.
    if (r.head.number > max_cuisines)
        report("Exceed %d cuisines in the cuisine table.", max_cuisines);
    // Cuisine codes are a single character, which is what lets mask_of look up a string one letter
    // at a time.
    Misc::field_copy(r.head.name, row, 1);
    r.text = r.text2 = 0;
    texts.at(r.head.number, 0) = text_of(row + 1, 32, true);
    texts.at(r.head.number, 1) = text_of(row + 33, 32, true);
}

bool CuisineRes::io_row(File& file, CuisineRow& r, bool writing)
{
    // The plus turns the lambda into a plain function pointer; without it the template could not
    // deduce R from this argument.
    return io_with_texts(
        file, r, writing, texts, 2, +[](CuisineRow& x) { x.text = x.text2 = 0; });
}

// Letters that find records 1 and 3 give binary 1010, or 10. An unknown letter is reported and
// skipped while the rest still count, and null letters give 0. The flag each also sets the
// message's form: with it, blanks are skipped and the message takes the letter and the whole
// string; without it, blanks are looked up like letters and the message takes only the string.
uint32_t CuisineRes::mask_of(const char* letters, bool each, const char* message) const
{
    uint32_t mask = 0;
    for (const char* p = letters; p && *p; ++p) {
        if (each && *p == ' ')
            continue;
        const char code[2] = {*p, 0};
        const int32_t c = find(code);
        // Record 0 means not found. The upper bound keeps the shift inside the 32-bit mask.
        if (c >= 1 && c <= max_cuisines)
            mask |= 1u << c;
        else if (each)
            error_handler.error_box(message, code, letters);
        else
            error_handler.error_box(message, letters);
    }
    return mask;
}

// ---- "foodtype"

void FoodTypeRes::unload()
{
    RecordTable::unload();
    texts.clear();
}

void FoodTypeRes::parse_row(const char* row, FoodTypeRow& r)
{
    Misc::field_copy(r.head.name, row, 2);
    r.text = 0;
    texts.at(r.head.number, 0) = text_of(row + 2, 32, true);
    r.value = misc.field_to_float(row + 34, 6);
}

bool FoodTypeRes::io_row(File& file, FoodTypeRow& r, bool writing)
{
    return io_with_texts(
        file, r, writing, texts, 1, +[](FoodTypeRow& x) { x.text = 0; });
}

// ---- "food"

void FoodRes::unload()
{
    RecordTable::unload();
    texts.clear();
}

void FoodRes::parse_row(const char* row, FoodRow& r)
{
    Misc::field_copy(r.head.name, row, 8);
    r.text = r.type_code = 0;
    texts.at(r.head.number, 0) = text_of(row + 8, 64, true);
    texts.at(r.head.number, 1) = row_word(row + 72, 2);
    // All four bytes are copied as they stand, blanks included and without a terminator; link_row2
    // adds one before using them.
    std::memcpy(r.cuisines, row + 74, 4);
    r.cuisine_mask = 0;
    r.base_price = misc.field_to_float(row + 78, 6);
    r.number = static_cast<uint32_t>(misc.field_to_int(row + 84, 3));
    r.flag = yes(row[87]) ? 1 : 0;
    char word[9];
    Misc::field_copy(word, row + 88, 8);
    r.tableware = tableware_of_word(word);
    r.number2 = static_cast<uint32_t>(misc.field_to_int(row + 96, 3));
    r.on_menu = yes(row[99]) ? 1 : 0;
}

void FoodRes::link_row2(FoodRow& r)
{
    const char* type = texts.get(r.head.number, 1);
    r.type = static_cast<uint16_t>(type ? food_type_res.find(type) : 0);
    // The food keeps type 0 and the linking goes on, so one bad code can be reported along with
    // others.
    if (r.type == 0)
        error_handler.error_box("Cannot find food_type_id, invalid food_type_code: %s",
                                type ? type : "");
    r.item = static_cast<uint16_t>(item_res.find(r.head.name));
    // The item is looked up by the food's own code, and a missing one is reported only for foods
    // marked as on the menu.
    if (r.item == 0 && r.on_menu)
        error_handler.error_box("Cannot find food item id, invalid food_code: %s", r.head.name);
    char letters[5];
    std::memcpy(letters, r.cuisines, 4);
    letters[4] = 0;
    r.cuisine_mask = cuisine_res.mask_of(letters, true,
                                         "Cannot find cuisine_id, invalid cuisine_type: %s in %s");
}

bool FoodRes::io_row(File& file, FoodRow& r, bool writing)
{
    return io_with_texts(
        file, r, writing, texts, 1, +[](FoodRow& x) { x.text = x.type_code = 0; });
}

// ---- "foodmenu"

void FoodMenuRes::unload()
{
    RecordTable::unload();
    texts.clear();
}

void FoodMenuRes::parse_row(const char* row, FoodMenuRow& r)
{
    Misc::field_copy(r.head.name, row, 8);
    r.text = r.text2 = r.letters = 0;
    // Menu names skip the high-character mapping that cuisine, food type and food texts get.
    texts.at(r.head.number, 0) = text_of(row + 8, 32, false);
    texts.at(r.head.number, 1) = text_of(row + 40, 32, false);
    // Slot 2 lies past the two stored slots: the letters serve link_row2 and are not cached.
    texts.at(r.head.number, 2) = row_word(row + 72, 8);
    r.cuisine_mask = 0;
    // Twenty numbers of three characters each, from column 80 to 139.
    for (int i = 0; i < 20; ++i)
        r.card[i] = static_cast<uint8_t>(misc.field_to_int(row + 80 + 3 * i, 3));
}

void FoodMenuRes::link_row2(FoodMenuRow& r)
{
    r.cuisine_mask = cuisine_res.mask_of(texts.get(r.head.number, 2), false,
                                         "Cannot find cuisine_id, invalid cuisine_type: %s");
}

bool FoodMenuRes::io_row(File& file, FoodMenuRow& r, bool writing)
{
    return io_with_texts(
        file, r, writing, texts, 2, +[](FoodMenuRow& x) { x.text = x.text2 = x.letters = 0; });
}

namespace {

bool in_range(int32_t n)
{
    // Guards each lookup below: n must name a loaded cuisine and be small enough to shift by.
    return n >= 1 && n <= cuisine_res.count && n <= CuisineRes::max_cuisines;
}

} // namespace

int32_t FoodMenuRes::first_for_meal(int32_t n) const
{
    if (!in_range(n))
        return 0;
    // The lowest-numbered menu wins; 0 means that no menu has this cuisine.
    for (int32_t i = 1; i <= count; ++i)
        if (row(i)->cuisine_mask & (1u << n))
            return i;
    return 0;
}

// Cycles through the menus of cuisine n. If menus 2 and 5 have it, 2 leads to 5 and 5 wraps round
// to 2; a lone match returns itself.
int32_t FoodMenuRes::next_for_meal(int32_t r, int32_t n) const
{
    if (!in_range(n))
        return 0;
    const FoodMenuRow* from = row(r);
    // When r is not a menu of this cuisine, the cycle starts again from the first match.
    if (from && (from->cuisine_mask & (1u << n)))
        for (int32_t i = r + 1; i <= count; ++i)
            if (row(i)->cuisine_mask & (1u << n))
                return i;
    return first_for_meal(n);
}

// ---- "foodfont"

void FoodFontRes::unload()
{
    RecordTable::unload();
    texts.clear();
}

void FoodFontRes::parse_row(const char* row, FoodFontRow& r)
{
    Misc::field_copy(r.head.name, row, 8);
    r.font = r.letters = 0;
    texts.at(r.head.number, 0) = text_of(row + 8, 32, false);
    r.title = yes(row[40]) ? 1 : 0;
    r.content = yes(row[41]) ? 1 : 0;
    texts.at(r.head.number, 1) = row_word(row + 42, 8);
    // Stays 0 until link_row2 resolves the letters held in slot 1.
    r.cuisine_mask = 0;
}

void FoodFontRes::link_row2(FoodFontRow& r)
{
    r.cuisine_mask = cuisine_res.mask_of(texts.get(r.head.number, 1), false,
                                         "Cannot find cuisine_id, invalid cuisine_type: %s");
}

bool FoodFontRes::io_row(File& file, FoodFontRow& r, bool writing)
{
    return io_with_texts(
        file, r, writing, texts, 1, +[](FoodFontRow& x) { x.font = x.letters = 0; });
}

bool FoodFontRes::serves(int32_t record, int title, int32_t n) const
{
    // Checks neither argument: record must be in the table and n a valid bit, which the callers
    // ensure through their loop bounds and in_range.
    const FoodFontRow& f = *row(record);
    return (f.cuisine_mask & (1u << n)) && (title ? f.title : f.content);
}

int32_t FoodFontRes::find_for_meal(int title, int content, int32_t n) const
{
    // Exactly one of the two must be set; both or neither is reported and gives 0. After this test
    // title alone tells which kind is wanted.
    if ((title != 0) == (content != 0)) {
        error_handler.error_box("Getting Title or Content font? Both value is %d", title);
        return 0;
    }
    if (!in_range(n))
        return 0;
    for (int32_t i = 1; i <= count; ++i)
        if (serves(i, title, n))
            return i;
    return 0;
}

int32_t FoodFontRes::next_for_meal(int title, int content, int32_t r, int32_t n) const
{
    if ((title != 0) == (content != 0)) {
        error_handler.error_box("Getting Title or Content font? Both value is %d", title);
        return 0;
    }
    if (!in_range(n))
        return 0;
    const FoodFontRow* from = row(r);
    // Only the cuisine of r is tested here, not its title or content flag, so the search can
    // continue from a font of the other kind. When nothing later fits, it wraps to the first
    // match.
    if (from && (from->cuisine_mask & (1u << n)))
        for (int32_t i = r + 1; i <= count; ++i)
            if (serves(i, title, n))
                return i;
    return find_for_meal(title, content, n);
}
