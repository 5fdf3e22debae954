/*
 * Parses a text resource into records sorted by group and number, and answers look-ups from them.
 * TxtRes::load copies the texts into one pool, sorts the records and has build_groups cut them
 * into runs, which find_group searches for get_raw and get_a. The pool is shared by the loaded
 * resources and counts them, so its blocks are given back when the last one is freed. BasicTexts
 * turns dates and spans into a group, a number and arguments for get. Before load, or after free,
 * look-ups give the empty text.
 */
#include "ilib/TxtRes.h"

#include "ilib/Date.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filetxt.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

BasicTexts basic_texts;

namespace {
constexpr char cr = 13;
constexpr char lf = 10;
// Wide enough for the longest 32-bit value, "-2147483648"; characters of a field past that are cut
// off before the conversion.
constexpr int32_t number_field_max = 11;

// The texts of every text resource: blocks of 4096 bytes, filled in turn.
// The blocks go only when no loaded text resource refers to them any more.
struct TextPool
{
    static constexpr int32_t block_size = 4096;
    static constexpr int32_t list_grow = 48;

    char** blocks = nullptr;
    int32_t block_count = 0;
    int32_t list_capacity = 0;
    int32_t current = -1;
    // At most 4095, as store opens a new block before passing that, so 16 bits are enough.
    uint16_t used = 0;
    int32_t users = 0; // loaded text resources

    void ensure_block()
    {
        if (current < 0)
            next_block();
    }

    void next_block()
    {
        // Only the list of block pointers is resized. The blocks themselves stay where they are,
        // so the text pointers held by records remain valid while the pool grows.
        if (block_count == list_capacity) {
            list_capacity += list_grow;
            size_t bytes = sizeof(char*) * static_cast<size_t>(list_capacity);
            blocks = static_cast<char**>(blocks ? MEM_RESIZE(blocks, uint32_t(bytes))
                                                : MEM_GET(uint32_t(bytes)));
        }
        blocks[block_count] = static_cast<char*>(MEM_GET(block_size));
        current = block_count++;
        used = 0;
    }

    // A copy of n bytes and a NUL.
    const char* store(const char* text, int32_t n)
    {
        ensure_block();
        // With 3584 bytes used, 510 characters still fit (3584 + 511 = 4095), while 511 open a new
        // block and leave the tail unused. A text must fit an empty block, which load's limit of
        // 511 characters a line ensures.
        if (used + n + 1 > block_size - 1)
            next_block();
        char* out = blocks[current] + used;
        std::memcpy(out, text, static_cast<size_t>(n));
        out[n] = 0;
        used = static_cast<uint16_t>(used + n + 1);
        return out;
    }

    void free_all()
    {
        for (int32_t i = 0; i < block_count; ++i)
            MEM_DEL(blocks[i]);
        if (blocks)
            MEM_DEL(blocks);
        blocks = nullptr;
        block_count = 0;
        list_capacity = 0;
        current = -1;
        used = 0;
    }
};

// Constant-initialised and without a destructor, so it is still usable when the destructor of
// basic_texts calls free at exit.
TextPool pool;

// One line of the text: [begin, begin + length). The cursor moves past its
// CR and one LF. False at the end of the text (or its 0x1A end mark).
bool next_line(const char** cursor, const char* end, const char** begin, int32_t* length)
{
    const char* p = *cursor;
    if (p >= end || *p == Filetxt::end_mark)
        return false;
    const char* q = p;
    // A lone LF does not end a line but stays part of it. The last line may lack its CR.
    while (q < end && *q != cr && *q != Filetxt::end_mark)
        ++q;
    *begin = p;
    *length = static_cast<int32_t>(q - p);
    if (q < end && *q == cr) {
        ++q;
        if (q < end && *q == lf)
            ++q;
    }
    *cursor = q;
    return true;
}

// max must stay below 16 to leave room for the NUL. The field is copied because atoi needs a
// terminated string; an empty field gives 0.
int32_t number_of(const char* p, int32_t n, int32_t max)
{
    char buf[16];
    n = std::min(n, max);
    std::memcpy(buf, p, static_cast<size_t>(n));
    buf[n] = 0;
    return std::atoi(buf);
}

const char* empty_text = "";

// Bytes of n records; an array that 32 bits cannot size is as good as out
// of memory.
uint32_t record_bytes(int64_t n)
{
    uint64_t bytes = uint64_t(n) * sizeof(TxtRes::Record);
    if (n < 0 || n > INT32_MAX || bytes > UINT32_MAX)
        error_handler.out_of_memory();
    return uint32_t(bytes);
}
} // namespace

int32_t TxtRes::pool_blocks()
{
    return pool.block_count;
}

void TxtRes::load(const char* name)
{
    // A second load replaces this resource's records.
    drop_records();

    Filetxt f;
    f.open(name);
    const char* p = f.text;
    const char* end = f.text + f.length;
    const char* line = nullptr;
    int32_t n = 0;

    next_line(&p, end, &line, &n);
    int32_t stated = next_line(&p, end, &line, &n) ? number_of(line, n, 10) : 0;
    // The "#" line is consumed too, so p then stands at the first text line. Without such a line
    // the whole text is skipped and no records are made.
    while (next_line(&p, end, &line, &n) && line[0] != '#') {
    }

    // The stated count only sizes the array, and only as far as the text
    // lines that follow could fill it: a larger one is not believed.
    int64_t lines = 0;
    for (const char *q = p, *b = nullptr; next_line(&q, end, &b, &n) && n > 0;)
        ++lines;
    // A stated 1000 over 3 lines gives room for 3. A stated 2 over 5 lines gives room for 2, and
    // the loop below grows it by 16 to 18 when a third record comes.
    int64_t capacity = std::clamp<int64_t>(stated, 0, lines);
    if (capacity > 0)
        records = static_cast<Record*>(MEM_GET_CLEAR(record_bytes(capacity)));
    pool.ensure_block();

    while (next_line(&p, end, &line, &n)) {
        if (n > line_max) {
            char msg[ErrorHandler::text_size + line_max];
            std::snprintf(msg, sizeof msg,
                          "Text too long!\nText Resource File name : %s\nText : %.*s", name,
                          line_max, line);
            error_handler.fatal("%s", msg);
        }
        if (n == 0)
            break;
        const char* bars[3];
        int32_t found = 0;
        // Stops at the third bar, so the text itself may contain more: "7|DATE|2|a|b" gives id 7,
        // group DATE, number 2 and text "a|b".
        for (const char* q = line; q < line + n && found < 3; ++q) {
            if (*q == '|')
                bars[found++] = q;
        }
        if (found < 3)
            continue;
        int32_t name_length = static_cast<int32_t>(bars[1] - bars[0] - 1);
        if (name_length < 1 || name_length > group_name_size - 1)
            continue;
        if (record_count == capacity) {
            int64_t grown = capacity + std::max<int64_t>(capacity, 16);
            uint32_t bytes = record_bytes(grown);
            records = static_cast<Record*>(records ? MEM_RESIZE(records, bytes) : MEM_GET(bytes));
            capacity = grown;
        }
        Record& r = records[record_count++];
        // Zeroing also ends the group name with a NUL, as at most 8 of its 9 bytes are copied
        // below.
        std::memset(&r, 0, sizeof r);
        r.id = number_of(line, static_cast<int32_t>(bars[0] - line), number_field_max);
        std::memcpy(r.group, bars[0] + 1, static_cast<size_t>(name_length));
        r.number =
            number_of(bars[1] + 1, static_cast<int32_t>(bars[2] - bars[1] - 1), number_field_max);
        const char* text = bars[2] + 1;
        r.text = pool.store(text, static_cast<int32_t>(line + n - text));
    }

    // find_group and build_groups depend on this order and use the same comparison: equal names
    // must be adjacent and names ascending. Records with the same group and number come in no
    // fixed order.
    std::sort(records, records + record_count, [](const Record& a, const Record& b) {
        int c = Misc::compare_nocase(a.group, b.group);
        return c != 0 ? c < 0 : a.number < b.number;
    });
    build_groups();
    // A reload finds loaded still set, so a resource counts as one user however often it is
    // loaded. Texts of the earlier load stay in the pool until that is emptied.
    if (!loaded)
        ++pool.users;
    loaded = 1;
    // Nothing kept points into the file's text by now: names were copied into the records and
    // texts into the pool.
    f.free();
}

// One pass is enough because the records are sorted. Groups A, A, B give A with first 0 and count
// 2, then B with first 2 and count 1.
void TxtRes::build_groups()
{
    for (int32_t i = 0; i < record_count; ++i) {
        if (group_count > 0 &&
            Misc::compare_nocase(groups[group_count - 1].name, records[i].group) == 0) {
            ++groups[group_count - 1].count;
            continue;
        }
        if (group_count == group_capacity) {
            group_capacity += group_grow;
            uint32_t bytes = uint32_t(sizeof(Group) * size_t(group_capacity));
            groups = static_cast<Group*>(groups ? MEM_RESIZE(groups, bytes) : MEM_GET(bytes));
        }
        Group& g = groups[group_count++];
        std::memset(&g, 0, sizeof g);
        std::memcpy(g.name, records[i].group, sizeof g.name);
        g.first = i;
        g.count = 1;
    }
}

const TxtRes::Group* TxtRes::find_group(const char* name) const
{
    if (!name || !groups)
        return nullptr;
    int32_t lo = 0;
    int32_t hi = group_count - 1;
    while (lo <= hi) {
        int32_t mid = (lo + hi) / 2;
        int c = Misc::compare_nocase(name, groups[mid].name);
        if (c == 0)
            return &groups[mid];
        if (c > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

// number is a 1-based position in the sorted group, not the number in the file: with texts
// numbered 1, 2 and 5, asking for 3 gives the one marked 5. The pointer is good until the pool is
// emptied.
const char* TxtRes::get_raw(const char* group, int32_t number) const
{
    const Group* g = find_group(group);
    if (!g || number < 1 || number > g->count)
        return empty_text;
    const char* t = records[g->first + number - 1].text;
    return t ? t : empty_text;
}

const char* TxtRes::get_a(const char* group, int32_t number, FmtArgs args) const
{
    // Checked here as well as in get_raw, so that a missing text returns without a call to the
    // formatter.
    const Group* g = find_group(group);
    if (!g || number < 1 || number > g->count)
        return empty_text;
    return format_text_a(get_raw(group, number), args);
}

// This resource's records and groups; the pool's texts stay.
void TxtRes::drop_records()
{
    if (records)
        MEM_DEL(records);
    if (groups)
        MEM_DEL(groups);
    records = nullptr;
    groups = nullptr;
    record_count = group_count = group_capacity = 0;
}

void TxtRes::free()
{
    drop_records();
    // Only a loaded resource gives up its place, so the destructor after an explicit free does not
    // count down twice.
    if (loaded && pool.users > 0)
        --pool.users;
    loaded = 0;
    if (pool.users == 0)
        pool.free_all();
}

const char* BasicTexts::date_text_alt(int32_t day, int32_t month, int32_t year) const
{
    return get("DATE", 1, day, month, year);
}

const char* BasicTexts::date_text(int32_t day, int32_t month, int32_t year) const
{
    return get("DATE", 2, day, month, year);
}

const char* BasicTexts::date_word(int32_t n, int32_t flag) const
{
    return get("DATE", flag ? 3 : 4, n);
}

const char* BasicTexts::day_word(int32_t n, int32_t flag) const
{
    return get("DATE", flag ? 5 : 6, n);
}

const char* BasicTexts::am() const
{
    return get("AMPM", 1);
}

const char* BasicTexts::pm() const
{
    return get("AMPM", 2);
}

const char* BasicTexts::year_word() const
{
    return get("YEAR", 1);
}

const char* BasicTexts::name_word(int32_t n) const
{
    return get("NAME", n);
}

const char* BasicTexts::popup_word(int32_t n) const
{
    return get("POPUP", n);
}

namespace {
// 1 when the two larger parts are 0 or less, 2 when the largest is, else 3.
int32_t parts_number(int32_t largest, int32_t middle)
{
    if (largest <= 0 && middle <= 0)
        return 1;
    return largest <= 0 ? 2 : 3;
}
} // namespace

// With parts, 0 hours, 5 minutes and 30 seconds pick text 2, and 1 hour picks text 3. All three
// values are passed in each case, so the text decides which of them it shows.
const char* BasicTexts::time_span_words(int32_t hours, int32_t minutes, int32_t seconds,
                                        int32_t with_parts, int32_t short_form) const
{
    if (with_parts)
        return get(short_form ? "TS" : "TSA", parts_number(hours, minutes), hours, minutes,
                   seconds);
    return get(short_form ? "T" : "T-A", 1, hours, minutes, seconds);
}

// Takes days first but passes years first, so the largest part is argument one, as in
// time_span_words.
const char* BasicTexts::span_text(int32_t days, int32_t months, int32_t years, int32_t with_parts,
                                  int32_t short_form) const
{
    if (with_parts)
        return get(short_form ? "DS" : "DSA", parts_number(years, months), years, months, days);
    return get(short_form ? "D" : "D-A", 1, years, months, days);
}

// Lays the gap on the calendar from 1 January 2000 and reads the date it reaches, less the
// starting year, month and day. A gap of 31 days reaches 1 February, giving 0 years, 1 month, 0
// days; 2000 is a leap year, so a full year takes 366 days. The order of the two days does not
// matter.
const char* BasicTexts::duration_text(int32_t day_a, int32_t day_b, int32_t with_parts,
                                      int32_t short_form) const
{
    // Subtracted in 64 bits, as the difference of two 32-bit days can overflow 32; the sum is then
    // cut to the last day the calendar handles.
    int64_t gap = std::llabs(int64_t(day_a) - int64_t(day_b));
    int64_t d = gap + date.to_day(2000, 1, 1);
    int32_t day = static_cast<int32_t>(std::min<int64_t>(d, Date::last_day));
    int32_t years = date.part(day, 'Y') - 2000;
    int32_t months = date.part(day, 'M') - 1;
    int32_t days = date.part(day, 'D') - 1;
    return span_text(days, months, years, with_parts, short_form);
}

const char* BasicTexts::time_span_text(double minutes_a, double minutes_b, int32_t with_parts,
                                       int32_t short_form) const
{
    // Kept within the range of the whole numbers it is cut into.
    double e = std::min(std::fabs(minutes_a - minutes_b), 2147483647.0);
    // 90.5 minutes give whole 90, hours 1, minutes 30, and the remaining 0.5 gives 30 seconds.
    // Fractions of a second are dropped, not rounded.
    int32_t whole = static_cast<int32_t>(std::trunc(e));
    int32_t hours = whole / 60;
    int32_t minutes = whole - hours * 60;
    int32_t seconds = static_cast<int32_t>(std::trunc((e - hours * 60.0 - minutes) * 60.0));
    return time_span_words(hours, minutes, seconds, with_parts, short_form);
}
