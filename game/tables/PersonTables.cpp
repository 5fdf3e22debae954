/*
 * Turns fixed-width rows into the records of the name, job, hobby, group and souvenir tables, and
 * makes random draws over names, jobs and souvenirs. The row parsers run when a table is built
 * from its source; a cache load brings the finished records back, so whatever parsing gathers
 * beside them must be stored too or be no longer needed. The name tables store their gender runs
 * in the cache header, while hobbies keep code words only until link_row2 has turned them into
 * record numbers. A draw that finds nothing gives 0, null or an empty string, which callers must
 * handle.
 */
#include "tables/PersonTables.h"

#include "activities/ActivityTables.h"
#include "grounds/GroundTables.h"
#include "rooms/RoomTables.h"
#include "tables/SaveBlock.h"
#include "tables/TaskRes.h"
#include "tables/TextureRes.h"

#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cstdio>
#include <cstring>

NameRes first_name_res("firsname");
NameRes last_name_res("lastname");
Names names;
GroupRes group_res;
JobRes job_res;
HobbyRes hobby_res;
SouvenirRes souvenir_res;

namespace {

bool yes(char c)
{
    return c == 'Y' || c == 'y';
}

// A text column, trimmed and display-mapped.
template <size_t N> void mapped_copy(char (&dst)[N], const char* row, int n)
{
    Misc::field_copy(dst, row, n);
    map_high_chars(dst, static_cast<int32_t>(std::strlen(dst)));
}

} // namespace

// ---- names

bool NameRes::io_header(File& file, bool writing)
{
    // The runs are counted only in parse_row, which a cache load does not call, so they travel in
    // the header.
    return writing ? SaveBlock::write(file, &runs, sizeof runs) != 0
                   : SaveBlock::read_exact(file, &runs, sizeof runs) != 0;
}

void NameRes::parse_row(const char* row, PersonNameRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    r.gender = row[32];
    // Only the first number and the count are kept, so the rows of one gender must stand together.
    // With men in 1 to 40 and women in 41 to 100, the female run is 41 and 60, and random_name
    // draws from 41 to 100. A row of the other gender inside a run would be drawn with it.
    if (r.gender == 'M') {
        if (runs.first_male == 0)
            runs.first_male = r.head.number;
        runs.male_count++;
    } else if (r.gender == 'F') {
        if (runs.first_female == 0)
            runs.first_female = r.head.number;
        runs.female_count++;
    }
}

const char* NameRes::random_name(char gender) const
{
    uint32_t first = 0, n = 0;
    if (gender == 'M') {
        first = runs.first_male;
        n = runs.male_count;
    } else if (gender == 'F') {
        first = runs.first_female;
        n = runs.female_count;
    }
    if (n == 0)
        return nullptr;
    return record_name(static_cast<int32_t>(first) + misc.random(static_cast<int32_t>(n)));
}

void Names::init()
{
    ObjectRes::register_table(&first_name_res, 2);
    ObjectRes::register_table(&last_name_res, 2);
}

void Names::free()
{
    for (NameRes* t : {&first_name_res, &last_name_res}) {
        t->unload();
        // Taken off the level as well, so a later unload_level does not meet the table again.
        ObjectRes::level_remove(t, 2);
    }
}

void Names::make_full_name(char gender, char* destination, int size) const
{
    if (!destination || size <= 0)
        return;
    destination[0] = 0;
    const char* first = first_name_res.random_name(gender);
    const char* last = last_name_res.random_name(gender);
    // A last name equal to the first is drawn again; a bounded number of
    // times, since the table may hold no other.
    const uint32_t tries =
        2 * (gender == 'M' ? last_name_res.runs.male_count : last_name_res.runs.female_count) + 8;
    // With 3 last names of the gender the limit is 2 * 3 + 8 = 14 redraws. If the names are still
    // equal after that, last becomes null, which ends the loop and leaves the destination empty.
    for (uint32_t i = 0; first && last && Misc::compare_nocase(first, last) == 0; ++i)
        last = i < tries ? last_name_res.random_name(gender) : nullptr;
    if (!first || !last)
        return;
    std::snprintf(destination, static_cast<size_t>(size), "%s", format_customer_name(first, last));
}

// ---- jobs

void JobRes::parse_row(const char* row, JobRow& r)
{
    Misc::field_copy(r.head.name, row, 8);
    Misc::field_copy(r.text, row + 8, 32);
    r.gender = row[40];
    r.lowest = static_cast<int16_t>(misc.field_to_int(row + 41, 3));
    r.highest = static_cast<int16_t>(misc.field_to_int(row + 44, 3));
}

int32_t JobRes::random_for(char gender, int32_t age) const
{
    if (count < 1)
        return 0;
    // Starts at a random job and walks round the table once to the first that fits. With 5 jobs
    // and a start at 4 the order is 4, 5, 1, 2, 3. Fitting jobs are not equally likely: one that
    // follows a stretch of unfit jobs also gets the draws that start there.
    const int32_t s = misc.random(count) + 1;
    int32_t n = s;
    do {
        const JobRow& j = *row(n);
        if ((j.gender == 'A' || j.gender == gender) && j.lowest <= age && age <= j.highest)
            return n;
        n = n == count ? 1 : n + 1;
    } while (n != s);
    return 0;
}

// ---- hobbies

bool HobbyRes::cache_usable()
{
    // The hobby cache holds record numbers of rooms and activities. They are trusted only when
    // both of those tables came from their caches, since a rebuild can renumber records.
    return room_res.cache_loaded && activity_res.cache_loaded && is_bin_fresh();
}

void HobbyRes::unload()
{
    RecordTable::unload();
    words_.clear();
}

void HobbyRes::parse_row(const char* row, HobbyRow& r)
{
    // The name is the row's first 32 characters: the code and the start
    // of the text, as the stored rows have it.
    Misc::field_copy(r.head.name, row, 32);
    // The text begins at column 16, so its first 16 characters also end the name.
    mapped_copy(r.text, row + 16, 32);
    Codes& c = words_of(words_, r.head.number);
    c.room = row_word(row + 48, 8);
    c.activity = row_word(row + 56, 32);
    c.room2 = row_word(row + 88, 8);
}

void HobbyRes::link_row2(HobbyRow& r)
{
    const Codes& c = words_of(words_, r.head.number);
    r.room = c.room ? static_cast<uint32_t>(room_res.find(c.room)) : 0;
    r.room2 = c.room2 ? static_cast<uint32_t>(room_res.find(c.room2)) : 0;
    r.activity = c.activity ? static_cast<uint32_t>(activity_res.find(c.activity)) : 0;
    r.activity_code = 0;
}

bool HobbyRes::io_row(File& file, HobbyRow& r, bool writing)
{
    if (!writing)
        return SaveBlock::read_exact(file, &r, sizeof r) != 0;
    // Written from a copy, so the cache gets 0 while the record in memory keeps its activity_code.
    HobbyRow image = r;
    image.activity_code = 0;
    return SaveBlock::write(file, &image, sizeof image) != 0;
}

// ---- hotel groups

void GroupRes::parse_row(const char* row, GroupNameRow& r)
{
    mapped_copy(r.long_text, row, 40);
    // The name is taken from the text after mapping, not from the raw row. A 40-character text
    // keeps its first 31 characters here.
    std::memcpy(r.head.name, r.long_text, 32);
    r.head.name[31] = 0;
    r.reserved = 0;
    mapped_copy(r.short_text, row + 40, 16);
}

// ---- souvenirs

void SouvenirRes::parse_row(const char* row, SouvenirRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    Misc::field_copy(r.text, row + 32, 32);
    char kind[17];
    Misc::field_copy(kind, row + 64, 16);
    r.guest_kind = Misc::compare_nocase(kind, "BUSINESS") == 0  ? SouvenirRow::business
                   : Misc::compare_nocase(kind, "LEISURE") == 0 ? SouvenirRow::leisure
                                                                : SouvenirRow::any;
    for (int t = 0; t < SouvenirRow::towns; ++t)
        r.in_town[t] = yes(row[80 + t]) ? 1 : 0;
}

int SouvenirRes::town_column(const char* town_name)
{
    // The order must match the flag columns that parse_row reads from 80 on. Column 0 is Paris and
    // also the answer for an unknown or null name.
    static const char* const towns[SouvenirRow::towns] = {"Paris",      "Munich", "Rome",
                                                          "LosAngeles", "Phuket", "Inagua"};
    for (int t = 0; town_name && t < SouvenirRow::towns; ++t)
        if (Misc::compare_nocase(town_name, towns[t]) == 0)
            return t;
    return 0;
}

int32_t SouvenirRes::random_for_town(int32_t town, uint8_t guest_kind) const
{
    const int t = town_column(town_res.record_name(town));
    auto on_sale = [&](const SouvenirRow& s) {
        // Asking for kind "any" matches only souvenirs marked so, not those for business or
        // leisure guests.
        return (s.guest_kind == guest_kind || s.guest_kind == SouvenirRow::any) && s.in_town[t];
    };
    int32_t n = 0;
    for (int32_t i = 1; i <= count; ++i)
        n += on_sale(*row(i));
    if (n == 0)
        return 0;
    // Counting first makes every fitting souvenir equally likely. If records 2, 5 and 9 fit and k
    // is 1, record 2 lowers k to 0 and record 5 is returned; records that do not fit leave k
    // alone.
    int32_t k = misc.random(n);
    for (int32_t i = 1; i <= count; ++i)
        if (on_sale(*row(i)) && k-- == 0)
            return i;
    return 0;
}
