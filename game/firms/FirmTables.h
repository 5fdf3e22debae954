// The definition tables of this folder: "packclas", "country", "firmname", "service", "opinion",
// "opinionN", "Sopinion", "packitem" ("perfG" and its sub-tables: Performance.h). Records are read
// in place. A parser that reads nothing yet leaves its records blank: their fields come with the
// code that uses them.
#pragma once

#include "firms/Performance.h"
#include "tables/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class File;

#pragma pack(push, 1)
// A class of package items, as the package screens group them.
struct PackClassRecord
{
    RecordHeader head; // 0: the code item rows name
    char name[33];     // 35: in the display code page
};
#pragma pack(pop)
static_assert(sizeof(PackClassRecord) == 68, "package class records are 68 bytes");

// Rows: 0 the code, 8 the name.
class PackClassRes final : public RecordTable<PackClassRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "packclas"; }
    void parse_row(const char* row, PackClassRecord& r) override;
};

#pragma pack(push, 1)
// A country customers come from: its people's numbers and the shares of the
// five customer classes.
struct CountryRecord
{
    RecordHeader head;      // 0: the code, the key of find_code
    char name[21];          // 35
    char second_name[21];   // 56: in the display code page
    float population;       // 77
    float share;            // 81: the travellers among the population
    int16_t value_a;        // 85
    int16_t value_b;        // 87
    int32_t income;         // 89
    int8_t class_shares[5]; // 93: percent of the classes 1..5
};
#pragma pack(pop)
static_assert(sizeof(CountryRecord) == 98, "country records are 98 bytes");
static_assert(offsetof(CountryRecord, population) == 77);
static_assert(offsetof(CountryRecord, income) == 89);
static_assert(offsetof(CountryRecord, class_shares) == 93);

// Rows: 0 name, 20 second name, 40 population (millions), 47 percent of
// travellers, 51 and 55 two kept values, 59 income, 64 five class shares of
// three columns. The cache's header block holds the total of the shares.
class CountryRes final : public RecordTable<CountryRecord, ObjectResSet>
{
public:
    float total_share = 0.0f;

    const char* table_name() override { return "country"; }
    void before_load() override { reset_total(); }
    void parse_row(const char* row, CountryRecord& r) override;
    bool io_header(File& file, bool writing) override { return io_total(file, writing); }
    void reset_total() { total_share = 0.0f; }
    bool io_total(File& file, bool writing);
    // The record of the code; 0 when none.
    int32_t find_code(const char* code) const { return code && code[0] ? find(code) : 0; }
};

#pragma pack(push, 1)
// A name a new firm of the firm type may bear.
struct FirmNameRow
{
    RecordHeader head;  // 0: the name, high characters in the game's code page
    char type_code[33]; // 35: the "firmtype" code
    uint16_t firm_type; // 68: its record; 0 when the code names none
};
static_assert(sizeof(FirmNameRow) == 70, "firm name records are 70 bytes");

// A service a firm may offer; amounts are whole money units, -1 for none.
struct ServiceRow
{
    RecordHeader head;    // 0: name
    int32_t setup_cost;   // 35: paid once per firm
    int32_t running_cost; // 39: a month in mode 1, a use in mode 2
    int32_t price;        // 43
    uint8_t cost_mode;    // 47: 1 per day, 2 per use, else neither
    uint8_t price_mode;   // 48
    int32_t unread;       // 49
    char text[129];       // 53: in the display code page
};
static_assert(sizeof(ServiceRow) == 182, "service records are 182 bytes");
#pragma pack(pop)

class FirmNameRes final : public RecordTable<FirmNameRow, ObjectResSet>
{
public:
    const char* table_name() override { return "firmname"; }
    // Columns 0-31 the name, 32-63 the firm type code.
    void parse_row(const char* row, FirmNameRow& r) override;
    void link_row2(FirmNameRow& r) override;
};

class ServiceRes final : public RecordTable<ServiceRow, ObjectResSet>
{
public:
    const char* table_name() override { return "service"; }
    // Columns 0-31 name, 32-36 setup cost, 37-41 running cost, 42 cost mode,
    // 43-47 price, 48 price mode, 49-51 an unread number, 52-179 the text.
    void parse_row(const char* row, ServiceRow& r) override;
};

#pragma pack(push, 1)
// An opinion type: the rating category its mood changes go to (1: the
// place's), its class letter ('C' complaint, 'N' need) and its numbers.
struct OpinionRecord
{
    RecordHeader head; // 0: name
    char text[65];     // 35: default text, in the display code page
    int16_t category;  // 100
    uint8_t letter;    // 102
    float gain;        // 103
    float tolerance;   // 107
    float divisor;     // 111
    float weight;      // 115: the mood a guest loses by it
    float unread[2];   // 119
};
static_assert(sizeof(OpinionRecord) == 127, "opinion records are 127 bytes");
static_assert(offsetof(OpinionRecord, category) == 100 && offsetof(OpinionRecord, gain) == 103,
              "opinion numbers at 103");
#pragma pack(pop)

class OpinionRes final : public RecordTable<OpinionRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "opinion"; }
    // Columns 0-31 name, 32-95 text, 96-97 category, 98 letter, then six
    // numbers of five columns.
    void parse_row(const char* row, OpinionRecord& r) override;
};

#pragma pack(push, 1)
// A specific opinion text and its keys. The place is a "room" record or one
// of the place words (any, floor, ground, exterior).
struct OpinionNRecord
{
    static constexpr int32_t place_any = -1;
    static constexpr int32_t place_floor = -2;
    static constexpr int32_t place_ground = -3;
    static constexpr int32_t place_exterior = -4;

    RecordHeader head;  // 0: no name
    char text[65];      // 35: in the display code page
    int32_t type;       // 100: "opinion" record
    int32_t item_class; // 104: "itemclas" record, 0 none
    int32_t item_type;  // 108: "itemtype" record, 0 none
    int32_t place;      // 112
    int32_t room_type;  // 116: "room" record, 0 none
};
static_assert(sizeof(OpinionNRecord) == 120, "opinion text records are 120 bytes");
static_assert(offsetof(OpinionNRecord, type) == 100 && offsetof(OpinionNRecord, place) == 112);

// A wish a guest may have: the room kind it wants, how a granted wish
// prices it, and its two texts.
struct SOpinionRecord
{
    static constexpr int32_t mode_hour = 1;
    static constexpr int32_t mode_pass = 2;
    static constexpr int32_t mode_discount = 3;

    RecordHeader head;  // 0: name
    char text[65];      // 35: names the wish, in the display code page
    char text2[65];     // 100: the detail window's wish sentence
    int32_t room_type;  // 165: "room" record, 0 none
    int32_t price_mode; // 169
    int32_t figure;     // 173
};
static_assert(sizeof(SOpinionRecord) == 177, "wish records are 177 bytes");
static_assert(offsetof(SOpinionRecord, room_type) == 165 &&
              offsetof(SOpinionRecord, figure) == 173);
#pragma pack(pop)

// 240-column rows: 0 the text (the record keeps 64 characters), 128 the
// opinion type, 160 the item class, 192 the item type, 224 the place, 232
// the room type, each by record name. The links turn the names into
// record numbers; an unknown name gives 0.
class OpinionNRes final : public RecordTable<OpinionNRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "opinionN"; }
    bool cache_usable() override;
    void before_load() override { words_.clear(); }
    void unload() override;
    void parse_row(const char* row, OpinionNRecord& r) override;
    void link_row2(OpinionNRecord& r) override;
    // The text of the last row with these keys; an item class or item type
    // of 0 accepts any. Null when none.
    const char* find_text(int32_t type, int32_t item_class, int32_t item_type, int32_t place,
                          int32_t room_type) const;
    // The place words in upper case, or a "room" record name.
    static int32_t place_of(const char* word);

private:
    struct Words
    {
        const char* type = nullptr;
        const char* item_class = nullptr;
        const char* item_type = nullptr;
        const char* place = nullptr;
        const char* room_type = nullptr;
    };
    std::vector<Words> words_; // by record number, while parsed
};

// 179-column rows: 0 name, 32 text, 96 second text, 160 room type code,
// 168 price mode ("HOUR", "PASS", "DISCOUNT" in any case), 176 figure.
class SOpinionRes final : public RecordTable<SOpinionRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "Sopinion"; }
    bool cache_usable() override;
    void before_load() override { words_.clear(); }
    void unload() override;
    void parse_row(const char* row, SOpinionRecord& r) override;
    void link_row2(SOpinionRecord& r) override;
    static int32_t price_mode_of(const char* word);
    // The share of the price a granted wish leaves: mode 1 one less the
    // figure's share of the amount (full price for no amount), 2 none, 3
    // the figure in percent, others the full price.
    static float price_factor(const SOpinionRecord& r, float amount);

private:
    std::vector<const char*> words_; // room type codes by record number
};

#pragma pack(push, 1)
// A package item: the bounds and steps of an entry's two values, whether an
// entry names a layout and the room kind it concerns. Record n is package
// item n of the packages.
struct PackItemRecord
{
    RecordHeader head;    // 0: the name shown, in the display code page
    int16_t item_class;   // 35: its "packclas" record; 0 none
    uint32_t class_slot;  // 37: the class code while parsed; 0 in caches
    int8_t min1;          // 41
    int8_t max1;          // 42: 0 for no first value
    int8_t step1;         // 43
    int8_t min2;          // 44
    int8_t max2;          // 45: 0 for no second value
    int8_t step2;         // 46
    uint8_t needs_layout; // 47
    int8_t room_kind;     // 48: its "room" record; 0 none

    void clear_slots() { class_slot = 0; }
};
#pragma pack(pop)
static_assert(sizeof(PackItemRecord) == 49, "package item records are 49 bytes");
static_assert(offsetof(PackItemRecord, class_slot) == 37);
static_assert(offsetof(PackItemRecord, room_kind) == 48);

// 67-column rows: 0 the class code, 8 the name, 40..57 min, max and step of
// the two values (three columns each, signed bytes: above 127 or below
// -128 is a row error), 58 the layout flag ('0' none), 59 the room code.
// Owns the class table.
class PackItemRes : public RecordTable<PackItemRecord, ObjectResSet>
{
public:
    PackClassRes* pack_class = nullptr;
    const char* table_name() override { return "packitem"; }
    void open() override;
    void unload() override;
    ~PackItemRes() override;
    void before_load() override { words_.clear(); }
    // Only with the room table read from its cache: rows name its kinds.
    bool cache_usable() override;
    void parse_row(const char* row, PackItemRecord& r) override;
    void link_row2(PackItemRecord& r) override;
    bool io_row(File& file, PackItemRecord& r, bool writing) override;

private:
    struct Words
    {
        const char* class_code = nullptr;
        const char* room_code = nullptr;
    };
    std::vector<Words> words_; // by record number, while parsed
};

// The main tables.
extern CountryRes country_res;
extern FirmNameRes firm_name_res;
extern ServiceRes service_res;
extern OpinionRes opinion_res;
extern OpinionNRes opinion_n_res;
extern SOpinionRes s_opinion_res;
extern PackItemRes pack_item_res;
