// The definition tables of this folder: "EndCon", "message", "goal", "award", "SCENARIO_SCR",
// "sandbox". Records are read in place. A parser that reads nothing yet leaves its records blank:
// their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

class Filetxt;

using EndConRecord = PlainRecord<243>;
class EndConRes final : public RecordTable<EndConRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "EndCon"; }
    void parse_row(const char*, EndConRecord&) override {}
};

using MessageRecord = PlainRecord<55>;
class MessageRes final : public RecordTable<MessageRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "message"; }
    void parse_row(const char*, MessageRecord&) override {}
};

using GoalRecord = PlainRecord<35>;
class GoalRes final : public RecordTable<GoalRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "goal"; }
    void parse_row(const char*, GoalRecord&) override {}
};

using AwardRecord = PlainRecord<227>;
class AwardRes final : public RecordTable<AwardRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "award"; }
    void parse_row(const char*, AwardRecord&) override {}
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
