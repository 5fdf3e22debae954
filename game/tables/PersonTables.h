// The person and guest profile tables: first and last names by gender
// ("firsname", "lastname", held by the person-name source Names), jobs
// with their gender and ages, hobbies with their rooms and favourite
// activity, hotel-group names and souvenirs on sale by town and kind of
// guest; and the random draws made over them.
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct PersonNameRow
{
    RecordHeader head; // 0: the name
    char gender;       // 35: 'M' or 'F'
};
static_assert(sizeof(PersonNameRow) == 36, "name records are 36 bytes");

struct JobRow
{
    RecordHeader head; // 0: name = the job code
    char text[33];     // 35
    char gender;       // 68: 'M', 'F' or 'A' for any
    int16_t lowest;    // 69: age
    int16_t highest;   // 71
};
static_assert(sizeof(JobRow) == 73, "job records are 73 bytes");

struct HobbyRow
{
    RecordHeader head;      // 0: the row's first 32 characters
    char text[33];          // 35
    uint32_t room;          // 68: "room" record
    uint32_t room2;         // 72
    uint32_t activity_code; // 76: kept by the table; 0 in caches
    uint32_t activity;      // 80: "activity" record
};
static_assert(sizeof(HobbyRow) == 84, "hobby records are 84 bytes");

struct GroupNameRow
{
    RecordHeader head;   // 0: name = the first 31 characters of the long text
    uint32_t reserved;   // 35
    char long_text[41];  // 39
    char short_text[17]; // 80
};
static_assert(sizeof(GroupNameRow) == 97, "group records are 97 bytes");

struct SouvenirRow
{
    enum : uint8_t
    {
        any = 0,
        business = 1,
        leisure = 2,
    };
    static constexpr int towns = 6;

    RecordHeader head;      // 0: name = the souvenir code
    char text[33];          // 35
    uint8_t guest_kind;     // 68
    uint8_t in_town[towns]; // 69: 1 when on sale in town column t
};
static_assert(sizeof(SouvenirRow) == 75, "souvenir records are 75 bytes");
#pragma pack(pop)

// The runs of each gender: the header block of the cache.
struct NameRuns
{
    uint32_t first_male;
    uint32_t male_count;
    uint32_t first_female;
    uint32_t female_count;
};
static_assert(sizeof(NameRuns) == 16, "the name header block is 16 bytes");

class NameRes final : public RecordTable<PersonNameRow, ObjectResSet>
{
public:
    NameRuns runs{};

    explicit NameRes(const char* name) : name_(name) {}
    const char* table_name() override { return name_; }
    void before_load() override { runs = {}; }
    bool io_header(File& file, bool writing) override;
    void parse_row(const char* row, PersonNameRow& r) override;

    // A random name of the gender ('M' or 'F') from its run; null for any
    // other letter or a gender without rows.
    const char* random_name(char gender) const;

private:
    const char* name_ = "";
};

// The person-name source: the first-name and the last-name tables.
class Names
{
public:
    // Registers both tables at load level 2, first names first.
    void init();
    void free();
    // A full name for the gender by the text "CUSTOMER" 1, at most size - 1
    // characters; empty when a name is missing.
    void make_full_name(char gender, char* destination, int size = 65) const;
};

class JobRes final : public RecordTable<JobRow, ObjectResSet>
{
public:
    const char* table_name() override { return "job"; }
    void parse_row(const char* row, JobRow& r) override;

    // A random job that fits the gender and age; 0 when none does.
    int32_t random_for(char gender, int32_t age) const;
};

class HobbyRes final : public RecordTable<HobbyRow, ObjectResSet>
{
public:
    const char* table_name() override { return "hobby"; }
    bool cache_usable() override;
    void before_load() override { words_.clear(); }
    void unload() override;
    void parse_row(const char* row, HobbyRow& r) override;
    void link_row2(HobbyRow& r) override;
    bool io_row(File& file, HobbyRow& r, bool writing) override;

private:
    struct Codes
    {
        const char* room;
        const char* room2;
        const char* activity;
    };
    std::vector<Codes> words_; // by record number, until the links ran
};

class GroupRes final : public RecordTable<GroupNameRow, ObjectResSet>
{
public:
    const char* table_name() override { return "group"; }
    void parse_row(const char* row, GroupNameRow& r) override;
};

class SouvenirRes final : public RecordTable<SouvenirRow, ObjectResSet>
{
public:
    const char* table_name() override { return "souveuir"; }
    void parse_row(const char* row, SouvenirRow& r) override;

    // The souvenir column of a town by its record name; 0 for other towns.
    static int town_column(const char* town_name);
    // A random souvenir on sale in the town ("town" record) for that kind
    // of guest; 0 when none is.
    int32_t random_for_town(int32_t town, uint8_t guest_kind) const;
};

// The main tables.
extern NameRes first_name_res; // "firsname"
extern NameRes last_name_res;  // "lastname"
extern Names names;
extern GroupRes group_res;
extern JobRes job_res;
extern HobbyRes hobby_res;
extern SouvenirRes souvenir_res;
