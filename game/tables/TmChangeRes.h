// The texture change table "tmchange": each definition, named by its code,
// holds up to 4 change numbers; each names one material slot of a model and
// up to 32 change codes, and a code is one bitmap or a timed sequence of
// bitmaps. An item puts a code's texture on its model by change number and
// code name (apply). The variable parts live in the table's pool; the
// record itself keeps only its counts.
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>
#include <vector>

class Plane;

struct TmChangeFrame
{
    const char* texture;
    int32_t end_time; // the running sum of the frame times up to this one
};

struct TmChangeAnime
{
    uint16_t timer; // 0 global, 1 local
    uint16_t frame_count;
    int32_t total_time;
    TmChangeFrame* frames;

    // The frame showing now for an animation started at local_start (game
    // time in ms); null when none. All times 0 shows the first frame.
    const char* frame_name(uint32_t local_start) const;
};

struct TmChangeCode
{
    enum : int32_t
    {
        bitmap = 1,
        bitmap_anime = 2,
    };

    const char* name;
    int32_t kind;
    const char* bitmap_name; // kind 1
    TmChangeAnime* anime;    // kind 2

    bool matches(const char* text) const;
    int32_t kind_of() const { return kind; }
    const char* texture_name(uint32_t local_start) const;
    // At most n - 1 characters and a NUL.
    void copy_texture_name(char* buffer, int n, uint32_t local_start) const;
    void copy_name(char* buffer, int n) const;
};

struct TmChangeEntry
{
    uint16_t change_number;
    uint16_t material_id; // 1-based material slot of the plane; 0 none
    TmChangeCode* codes;
    uint16_t count;

    uint16_t number() const { return change_number; }
    bool is_number(uint16_t n) const { return change_number == n; }
    uint16_t code_count() const { return count; }
    const TmChangeCode* code(int32_t i) const;
    // The first code of that name without regard to case.
    const TmChangeCode* find_code(const char* text) const;
};

#pragma pack(push, 1)
struct TmChangeRec
{
    RecordHeader head;
    uint32_t entries;      // 35: the entries are kept by the table; 0 in caches
    uint16_t entry_count;  // 39
    uint16_t entry_count2; // 41: the count the cache uses
};
static_assert(sizeof(TmChangeRec) == 43, "tmchange records are 43 bytes");
#pragma pack(pop)

class TmChangeRes final : public RecordTable<TmChangeRec, ObjectResText>
{
public:
    static constexpr int max_entries = 4;
    static constexpr int max_codes = 32;
    static constexpr int max_frames = 1000;

    const char* table_name() override { return "tmchange"; }
    const char* folder() override { return "RESOURCE\\"; }
    void before_load() override { lists_.clear(); }
    void unload() override;
    void parse_row(Filetxt& text, TmChangeRec& r) override;
    bool io_row(File& file, TmChangeRec& r, bool writing) override;

    uint16_t entry_count(const TmChangeRec& r) const { return r.entry_count2; }
    // Null when i is not in 0..count - 1.
    const TmChangeEntry* entry(const TmChangeRec& r, int32_t i) const;
    const TmChangeEntry* find_entry(const TmChangeRec& r, uint16_t number) const;
    uint16_t code_count_of(const TmChangeRec& r, int32_t i) const;
    const TmChangeCode* code_of(const TmChangeRec& r, int32_t i, int32_t j) const;
    const TmChangeCode* find_code(const TmChangeRec& r, uint16_t number, const char* name) const;

    // Puts the code's texture into texture slot 0 of the entry's material;
    // 1 when the entry and code exist and the plane has that material.
    int apply(const TmChangeRec& r, Plane* plane, uint16_t number, const char* code,
              uint32_t local_start) const;
    int apply_default(const TmChangeRec& r, Plane* plane, uint16_t number, const char* code) const
    {
        return apply(r, plane, number, code, 0);
    }

private:
    int32_t position(const TmChangeRec& r) const;
    TmChangeEntry*& entries_of(const TmChangeRec& r);
    TmChangeCode parse_code(Filetxt& text);
    template <class T> T* pooled(const std::vector<T>& items);
    bool io_code(File& file, TmChangeCode& c, bool writing);

    std::vector<TmChangeEntry*> lists_; // per record position
};

extern TmChangeRes tm_change_res;
