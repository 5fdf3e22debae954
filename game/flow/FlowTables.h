// The definition tables of this folder: "EndCon", "message", "goal", "award", "SCENARIO_SCR",
// "sandbox". Records are read in place. A parser that reads nothing yet leaves its records blank:
// their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>
#include <string>
#include <vector>

class Filetxt;

using EndConRecord = PlainRecord<243>;
class EndConRes final : public RecordTable<EndConRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "EndCon"; }
    void parse_row(const char*, EndConRecord&) override {}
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

using GoalRecord = PlainRecord<35>;
class GoalRes final : public RecordTable<GoalRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "goal"; }
    void parse_row(const char*, GoalRecord&) override {}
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

using ScenarioRecord = PlainRecord<330>;
class ScenarioRes final : public RecordTable<ScenarioRecord, ObjectResText>
{
public:
    const char* table_name() override { return "SCENARIO_SCR"; }
    const char* folder() override { return "RESOURCE\\"; }
    void parse_row(Filetxt&, ScenarioRecord&) override {}
    // Whether the scenario of that number allows the room type; false for
    // a number that names no record.
    bool allows_room_type(int32_t scenario, int32_t room_type) const;
};

using SandboxRecord = PlainRecord<238>;
class SandboxRes final : public RecordTable<SandboxRecord, ObjectResText>
{
public:
    const char* table_name() override { return "sandbox"; }
    const char* folder() override { return "RESOURCE\\"; }
    void parse_row(Filetxt&, SandboxRecord&) override {}
};

// The main tables.
extern EndConRes end_con_res;
extern MessageRes message_res;
extern GoalRes goal_res;
extern AwardRes award_res;
extern ScenarioRes scenario_res;
extern SandboxRes sandbox_res;

// The weighted average of 18 rating values (values of -5000 left out) with
// the weights of the firm kind of that "firm" row; category 0 takes every
// value. The scenario tables give it its weights; until then it answers 0.
inline float firm_kind_weighted_average(const float* values, int32_t firm_type, int32_t category)
{
    (void)values, (void)firm_type, (void)category;
    return 0.0f;
}
