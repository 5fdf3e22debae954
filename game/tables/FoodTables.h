// The food tables: cuisines (a one-letter code and two texts), food types
// (menu categories with a value), foods (category, cuisines, item, price,
// tableware), menu styles and menu fonts for the cuisines they serve.
// Foods and menus name cuisines by letter; the links turn the letters into
// a mask with bit c for cuisine record c, so at most 31 cuisines exist.
#pragma once

#include "tables/RecordTable.h"
#include "tables/SaveBlock.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct CuisineRow
{
    RecordHeader head; // 0: name = the cuisine letter
    uint32_t text;     // 35: kept by the table; 0 in caches
    uint32_t text2;    // 39: likewise
};
static_assert(sizeof(CuisineRow) == 43, "cuisine records are 43 bytes");

struct FoodTypeRow
{
    RecordHeader head; // 0: name = the two-letter code
    uint32_t text;     // 35: kept by the table; 0 in caches
    float value;       // 39
};
static_assert(sizeof(FoodTypeRow) == 43, "food type records are 43 bytes");

struct FoodRow
{
    enum : uint8_t
    {
        fork = 0x1,
        knife_fork = 0x3,
        spoon = 0x4,
        cup = 0x8,
        glass = 0x10,
    };

    RecordHeader head;     // 0: name = the food code
    uint32_t text;         // 35: kept by the table; 0 in caches
    uint32_t type_code;    // 39: likewise
    uint16_t type;         // 43: "foodtype" record
    uint16_t item;         // 45: "item" record of the food's code
    char cuisines[4];      // 47: letters, blank for none
    uint32_t cuisine_mask; // 51
    float base_price;      // 55
    uint32_t number;       // 59
    uint8_t flag;          // 63
    uint8_t tableware;     // 64
    uint32_t number2;      // 65
    uint8_t on_menu;       // 69: only these go on menus and need an item
};
static_assert(sizeof(FoodRow) == 70, "food records are 70 bytes");

struct FoodMenuRow
{
    RecordHeader head;     // 0: name = the menu style code
    uint32_t text;         // 35: kept by the table; 0 in caches
    uint32_t text2;        // 39: likewise
    uint32_t letters;      // 43: likewise
    uint32_t cuisine_mask; // 47
    uint8_t card[20];      // 51: five groups of four
};
static_assert(sizeof(FoodMenuRow) == 71, "menu style records are 71 bytes");

struct FoodFontRow
{
    RecordHeader head;     // 0: name = the font code
    uint32_t font;         // 35: kept by the table; 0 in caches
    uint8_t title;         // 39
    uint8_t content;       // 40
    uint32_t letters;      // 41: kept by the table; 0 in caches
    uint32_t cuisine_mask; // 45
};
static_assert(sizeof(FoodFontRow) == 49, "menu font records are 49 bytes");
#pragma pack(pop)

// The tableware flags of a word without regard to case; 0 for others.
uint8_t tableware_of_word(const char* word);

// The persistent texts of a table's records, by record number; each
// record's cache image is followed by its texts as strings.
template <int N> class RecordTexts
{
public:
    const char* get(int32_t n, int i) const
    {
        return n >= 1 && static_cast<size_t>(n) < texts_.size() ? texts_[n][i] : nullptr;
    }
    const char*& at(int32_t n, int i) { return words_of(texts_, n)[i]; }
    void clear() { texts_.clear(); }
    // The first `stored` texts as strings.
    bool io(File& file, int32_t n, bool writing, int stored);

private:
    struct Texts
    {
        const char* t[N];
        const char*& operator[](int i) { return t[i]; }
        const char* operator[](int i) const { return t[i]; }
    };
    template <class W> static W& words_of(std::vector<W>& words, int32_t number)
    {
        const size_t k = number > 0 ? static_cast<size_t>(number) : 0;
        if (words.size() <= k)
            words.resize(k + 1, W{});
        return words[k];
    }
    std::vector<Texts> texts_;
};

template <int N> bool RecordTexts<N>::io(File& file, int32_t n, bool writing, int stored)
{
    for (int i = 0; i < stored; ++i) {
        const bool ok = writing ? SaveBlock::write_string(file, get(n, i))
                                : SaveBlock::read_string(file, &at(n, i));
        if (!ok)
            return false;
    }
    return true;
}

class CuisineRes final : public RecordTable<CuisineRow, ObjectResSet>
{
public:
    // Cuisine c is bit c of a 32-bit mask.
    static constexpr int32_t max_cuisines = 31;

    RecordTexts<2> texts;

    const char* table_name() override { return "cuisine"; }
    void before_load() override { texts.clear(); }
    void unload() override;
    void parse_row(const char* row, CuisineRow& r) override;
    bool io_row(File& file, CuisineRow& r, bool writing) override;

    // The mask of a string's letters; letters not found are shown with the
    // message, the format getting the letter and the whole string.
    uint32_t mask_of(const char* letters, bool each, const char* message) const;
};

class FoodTypeRes final : public RecordTable<FoodTypeRow, ObjectResSet>
{
public:
    RecordTexts<1> texts;

    const char* table_name() override { return "foodtype"; }
    void before_load() override { texts.clear(); }
    void unload() override;
    void parse_row(const char* row, FoodTypeRow& r) override;
    bool io_row(File& file, FoodTypeRow& r, bool writing) override;
};

class FoodRes final : public RecordTable<FoodRow, ObjectResSet>
{
public:
    RecordTexts<2> texts; // the text; the food type code until the links ran

    const char* table_name() override { return "food"; }
    void before_load() override { texts.clear(); }
    void unload() override;
    void parse_row(const char* row, FoodRow& r) override;
    void link_row2(FoodRow& r) override;
    bool io_row(File& file, FoodRow& r, bool writing) override;
};

class FoodMenuRes final : public RecordTable<FoodMenuRow, ObjectResSet>
{
public:
    RecordTexts<3> texts; // two texts; the letters until the links ran

    const char* table_name() override { return "foodmenu"; }
    void before_load() override { texts.clear(); }
    void unload() override;
    void parse_row(const char* row, FoodMenuRow& r) override;
    void link_row2(FoodMenuRow& r) override;
    bool io_row(File& file, FoodMenuRow& r, bool writing) override;

    // The first menu style for cuisine n; 0 when n is no cuisine or none has it.
    int32_t first_for_meal(int32_t n) const;
    // The next style after r for cuisine n, wrapping to the first.
    int32_t next_for_meal(int32_t r, int32_t n) const;
};

class FoodFontRes final : public RecordTable<FoodFontRow, ObjectResSet>
{
public:
    RecordTexts<2> texts; // the font name; the letters until the links ran

    const char* table_name() override { return "foodfont"; }
    void before_load() override { texts.clear(); }
    void unload() override;
    void parse_row(const char* row, FoodFontRow& r) override;
    void link_row2(FoodFontRow& r) override;
    bool io_row(File& file, FoodFontRow& r, bool writing) override;

    // The first title or content font (exactly one asked) for cuisine n; 0
    // otherwise, with a message when both or neither is asked.
    int32_t find_for_meal(int title, int content, int32_t n) const;
    int32_t next_for_meal(int title, int content, int32_t r, int32_t n) const;

private:
    bool serves(int32_t record, int title, int32_t n) const;
};

// The main tables.
extern CuisineRes cuisine_res;
extern FoodTypeRes food_type_res;
extern FoodRes food_res;
extern FoodMenuRes food_menu_res;
extern FoodFontRes food_font_res;
