// The definition tables of this folder: "EndCon", "message", "goal", "award", "SCENARIO_SCR",
// "sandbox". Records are read in place. A parser that reads nothing yet leaves its records blank:
// their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Filetxt;

// Row n is goal type n: its texts, each with the goal's value at %1s, and
// the value's own format.
#pragma pack(push, 1)
struct EndConRow
{
    static constexpr int32_t short_size = 64, long_size = 128, format_size = 16;

    RecordHeader head;              // 0: name
    char short_text[short_size];    // 35: the goal's title
    char long_text[long_size];      // 99: the goal's description
    char value_format[format_size]; // 227: e.g. "%1d", "%1,2d"
};
#pragma pack(pop)
static_assert(sizeof(EndConRow) == 243, "end-condition records are 243 bytes");
static_assert(offsetof(EndConRow, long_text) == 99 && offsetof(EndConRow, value_format) == 227);

class EndConRes final : public RecordTable<EndConRow, ObjectResSet>
{
public:
    const char* table_name() override { return "EndCon"; }
    // The name in characters 0-31, the short text in 32-95, the long text
    // in 96-223 and the format in 224-239; texts without trailing blanks.
    void parse_row(const char* row, EndConRow& r) override;
};

// Row n is message type n: its kind, scope, timing and two values.
#pragma pack(push, 1)
struct MessageRow
{
    static constexpr int16_t kind_news = 1, kind_advice = 2;
    static constexpr int16_t scope_all = 1, scope_firm = 2;
    static constexpr int16_t delay_immediate = 1, delay_week = 2, delay_month = 3;
    static constexpr int16_t period_immediate = 1, period_week = 2, period_biweek = 3,
                             period_month = 4;

    RecordHeader head;    // 0: the name is not used (zero)
    uint8_t code_tail[2]; // 35
    int16_t kind;         // 37: 0 = other
    int16_t scope;        // 39
    int16_t delay_code;   // 41
    int16_t period_code;  // 43
    int16_t period;       // 45: days between scans; 0 = every day
    int16_t value1;       // 47
    int16_t value2;       // 49
    uint32_t title;       // 51: kept by the table; 0 in caches
};
#pragma pack(pop)
static_assert(sizeof(MessageRow) == 55, "message records are 55 bytes");

class MessageRes final : public RecordTable<MessageRow, ObjectResSet>
{
public:
    const char* table_name() override { return "message"; }
    void before_load() override { titles_.clear(); }
    void unload() override;
    // Kind in characters 0-7, scope 12-19, delay 20-27, period 28-35, the
    // values in 36-39 and 40-43; words without regard to case.
    void parse_row(const char* row, MessageRow& r) override;
    bool io_row(File& file, MessageRow& r, bool writing) override;

    static int16_t parse_kind(const char* word);
    static int16_t parse_scope(const char* word);
    static int16_t parse_delay(const char* word);
    static int16_t parse_period(const char* word, int16_t& period);

    // The row's text of section "MESSAGE" under its number; looked up once.
    // Null for a row or key that is not there.
    const char* title(int32_t n);

private:
    std::vector<std::string> titles_; // by record number
    std::vector<uint8_t> looked_up_;  // 0 not yet, 1 no text, 2 found
};

// A customer's goal in life: a name only.
using GoalRecord = PlainRecord<35>;
class GoalRes final : public RecordTable<GoalRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "goal"; }
    // The name in characters 0-31.
    void parse_row(const char* row, GoalRecord& r) override;
};

// Row n is award type n: its name and three texts.
#pragma pack(push, 1)
struct AwardRow
{
    static constexpr int32_t text_size = 64;
    RecordHeader head;     // 0: name
    char text1[text_size]; // 35
    char text2[text_size]; // 99
    char text3[text_size]; // 163
};
#pragma pack(pop)
static_assert(sizeof(AwardRow) == 227, "award records are 227 bytes");

class AwardRes final : public RecordTable<AwardRow, ObjectResSet>
{
public:
    const char* table_name() override { return "award"; }
    // The name in characters 0-31, the texts in 32-95, 96-159 and 160-223,
    // each without trailing blanks.
    void parse_row(const char* row, AwardRow& r) override;
};

// A scenario: what a game starts with and what it allows. The lists are
// kept by the table; the record's slots for them are 0 in caches.
#pragma pack(push, 1)
struct ScenarioRow
{
    static constexpr int32_t text_size = 65; // 64 characters and a NUL
    static constexpr int32_t limit_count = 15;
    static constexpr int32_t category_count = 18;
    static constexpr int32_t max_goals = 8;
    static constexpr int16_t every = -1; // a list count: every row
    static constexpr int16_t default_limit = 100;

    RecordHeader head;          // 0: name = the first 32 characters of the member's name
    int16_t number;             // 35: the name's number; 0 without digits
    char title[text_size];      // 37: from the description archive
    uint32_t description;       // 102: kept by the table; 0 in caches
    char picture[text_size];    // 106: "" for NONE
    char start_save[text_size]; // 171: "" for NONE
    uint32_t firm_types;        // 236: kept by the table
    int16_t firm_type_count;    // 240: every = all "firmtype" rows
    uint32_t room_kinds;        // 242: kept by the table
    int16_t room_kind_count;    // 246: every = all room kinds
    uint32_t unlocks;           // 248: kept by the table
    int16_t unlock_count;       // 252: every = all room kinds
    uint32_t limits;            // 254: kept by the table; 15 entries
    uint32_t towns;             // 258: kept by the table
    int16_t town_count;         // 262: 0 random towns, -n n towns of any kind
    uint8_t permissions;        // 264: can_build_hotel ... can_buy_land
    uint8_t permissions2;       // 265: can_add_exterior_item, can_load_layout, can_save_layout
    int8_t categories[category_count]; // 266: rating categories 1..10 switched on
    int8_t init_firm_count;            // 284
    int8_t ai_group_count;             // 285
    float init_player_cash;            // 286
    int16_t difficulty;                // 290
    int32_t start_date[3];             // 292: year, month, day
    int32_t time_limit;                // 304: months
    uint32_t goal_types;               // 308: kept by the table
    uint32_t goal_kinds;               // 312: kept by the table
    uint32_t goal_targets;             // 316: kept by the table
    uint32_t goal_points;              // 320: kept by the table
    uint32_t goal_params;              // 324: kept by the table
    int16_t goal_count;                // 328: at most 8
};
#pragma pack(pop)
static_assert(sizeof(ScenarioRow) == 330, "scenario records are 330 bytes");
static_assert(offsetof(ScenarioRow, number) == 35 && offsetof(ScenarioRow, title) == 37 &&
              offsetof(ScenarioRow, description) == 102 && offsetof(ScenarioRow, picture) == 106);
static_assert(offsetof(ScenarioRow, start_save) == 171 &&
              offsetof(ScenarioRow, firm_types) == 236 && offsetof(ScenarioRow, unlocks) == 248);
static_assert(offsetof(ScenarioRow, limits) == 254 && offsetof(ScenarioRow, town_count) == 262 &&
              offsetof(ScenarioRow, categories) == 266 &&
              offsetof(ScenarioRow, init_player_cash) == 286);
static_assert(offsetof(ScenarioRow, difficulty) == 290 &&
              offsetof(ScenarioRow, start_date) == 292 && offsetof(ScenarioRow, time_limit) == 304);
static_assert(offsetof(ScenarioRow, goal_types) == 308 &&
              offsetof(ScenarioRow, goal_params) == 324 &&
              offsetof(ScenarioRow, goal_count) == 328);

// The lists of one scenario.
struct ScenarioLists
{
    std::string description;         // lines, each followed by a line feed
    std::vector<int16_t> firm_types; // "firmtype" records; 0 for an unknown code
    std::vector<int16_t> room_kinds; // "room" records
    std::vector<int16_t> unlocks;
    int16_t limits[ScenarioRow::limit_count] = {}; // 0 "FLOOR", k room kind k
    std::vector<int16_t> towns;                    // "town" records
    std::vector<int16_t> goal_types;               // "EndCon" records
    std::vector<int8_t> goal_kinds;                // 0 main, 1 side
    std::vector<int32_t> goal_targets;
    std::vector<int32_t> goal_points; // below 0: the computed points stay
    std::vector<int32_t> goal_params; // the text gives none: 0
};

class ScenarioRes final : public RecordTable<ScenarioRow, ObjectResText>
{
public:
    static constexpr int32_t max_line = 1999;
    static constexpr const char* description_archive = "RESOURCE\\SCENARIO_DES.RES";

    const char* table_name() override { return "SCENARIO_SCR"; }
    const char* folder() override { return "RESOURCE\\"; }
    void before_load() override;
    void unload() override;
    // The member's lines as the scenario text lays them out; codes are
    // looked up when the tables link.
    void parse_row(Filetxt& text, ScenarioRow& r) override;
    void link_row2(ScenarioRow& r) override;
    bool io_row(File& file, ScenarioRow& r, bool writing) override;

    // The record of that scenario number: the one found last, else the
    // first in table order; null when none has it.
    const ScenarioRow* find(int32_t number) const;
    // Lists of a record of this table; null for any other.
    const ScenarioLists* lists(const ScenarioRow& r) const;
    static bool allows_room_type(const ScenarioRow& r, const ScenarioLists* l, int32_t room_kind);
    bool allows_room_type(const ScenarioRow& r, int32_t room_kind) const
    {
        return allows_room_type(r, lists(r), room_kind);
    }
    // Whether the scenario of that number allows the room kind; false for
    // a number that names no record.
    bool allows_room_type(int32_t scenario, int32_t room_kind) const;
    // The record's lists emptied and their counts 0.
    void free_record(ScenarioRow& r);
    // The record's permission bit, 0 can_build_hotel .. 10 can_save_layout.
    static bool can(const ScenarioRow& r, int32_t permission);

private:
    // What the text named, until the links ran.
    struct Codes
    {
        std::vector<std::string> firm_types, room_kinds, unlocks, towns, goal_types;
        std::vector<uint8_t> room_auto, unlock_auto; // the code came after "AUTO"
        std::vector<std::pair<std::string, int16_t>> limits;
    };
    int32_t position(const ScenarioRow& r) const;
    ScenarioLists& lists_of(const ScenarioRow& r);
    void read_description(ScenarioRow& r);

    std::vector<ScenarioLists> lists_; // by record position
    std::vector<Codes> codes_;         // by record position
    mutable int32_t last_found_ = 0;
};

// A sandbox game: a save file with its name, picture and description.
#pragma pack(push, 1)
struct SandboxRow
{
    static constexpr int32_t text_size = 65;
    static constexpr int32_t max_line = 999;

    RecordHeader head;     // 0: name = the "Id"
    int32_t number;        // 35: the id read as a whole number
    char name[text_size];  // 39: "Name"
    char save[text_size];  // 104: "Save", the save file's name
    char image[text_size]; // 169: "Image"
    uint32_t description;  // 234: kept by the table; 0 in caches
};
#pragma pack(pop)
static_assert(sizeof(SandboxRow) == 238, "sandbox records are 238 bytes");
static_assert(offsetof(SandboxRow, name) == 39 && offsetof(SandboxRow, save) == 104 &&
              offsetof(SandboxRow, image) == 169 && offsetof(SandboxRow, description) == 234);

class SandboxRes final : public RecordTable<SandboxRow, ObjectResText>
{
public:
    const char* table_name() override { return "sandbox"; }
    const char* folder() override { return "RESOURCE\\"; }
    void before_load() override { descriptions_.clear(); }
    void unload() override;
    // "Id", "Save", "Image" and "Name" in this order (a missing key ends
    // the read), the line after the name, then the description up to "<end>".
    void parse_row(Filetxt& text, SandboxRow& r) override;
    bool io_row(File& file, SandboxRow& r, bool writing) override;

    // The record of that number, searched from the last; null for none.
    const SandboxRow* find(int32_t number) const;
    // The record's description; "" for a record of another table.
    const char* description(const SandboxRow& r) const;

private:
    int32_t position(const SandboxRow& r) const;
    std::vector<std::string> descriptions_; // by record position
};

// The main tables.
extern EndConRes end_con_res;
extern MessageRes message_res;
extern GoalRes goal_res;
extern AwardRes award_res;
extern ScenarioRes scenario_res;
extern SandboxRes sandbox_res;

// The weighted average of 18 rating values (values of -5000 left out) with
// the weights of the firm type of that "firm" row; category 0 takes every
// value, a category k of 1..14 only k with 15 and 18. 0 when the type's
// weights sum to 0 or the row has no type.
float firm_kind_weighted_average(const float* values, int32_t firm_row, int32_t category);
