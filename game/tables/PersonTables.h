// The definition tables of this folder: "firsname", "group", "job", "hobby", "souveuir".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

using NameRecord = PlainRecord<36>;
class NameRes : public RecordTable<NameRecord, ObjectResSet>
{
public:
    explicit NameRes(const char* name) : name_(name) {}
    const char* table_name() override { return name_; }
    void parse_row(const char*, NameRecord&) override {}

private:
    const char* name_ = "";
};

using GroupRecord = PlainRecord<97>;
class GroupRes final : public RecordTable<GroupRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "group"; }
    void parse_row(const char*, GroupRecord&) override {}
};

using JobRecord = PlainRecord<73>;
class JobRes final : public RecordTable<JobRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "job"; }
    void parse_row(const char*, JobRecord&) override {}
};

using HobbyRecord = PlainRecord<84>;
class HobbyRes final : public RecordTable<HobbyRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "hobby"; }
    void parse_row(const char*, HobbyRecord&) override {}
};

using SouvenirRecord = PlainRecord<75>;
class SouvenirRes final : public RecordTable<SouvenirRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "souveuir"; }
    void parse_row(const char*, SouvenirRecord&) override {}
};

// The main tables.
extern NameRes first_name_res; // "firsname"
extern NameRes last_name_res;  // "lastname"
extern GroupRes group_res;
extern JobRes job_res;
extern HobbyRes hobby_res;
extern SouvenirRes souvenir_res;
