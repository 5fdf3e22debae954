// The awards the player earns in a game: one record per award, a won flag
// per award type (a row of the "award" table) and a rated-100 flag per
// room kind 1..14, and the daily check that finds today's award for the
// groups' daily close. An award type is given at most once per game.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class File;

#pragma pack(push, 1)
struct AwardRecord
{
    int16_t number; // 0: 1-based, its place in the list
    uint8_t type;   // 2: "award" row
    int32_t day;    // 3: the game day it was earned
};
#pragma pack(pop)
static_assert(sizeof(AwardRecord) == 7, "award records are 7 bytes");

class AwardList
{
public:
    static constexpr int32_t room_kinds = 14;
    static constexpr int32_t grow_step = 8;

    AwardList() = default;
    ~AwardList() { destroy(); }
    AwardList(const AwardList&) = delete;
    AwardList& operator=(const AwardList&) = delete;

    // The room-kind flags cleared and one won flag per award row, all clear.
    void init();
    // Every award removed, the flags cleared and the won flags released.
    void free();
    void destroy() { free(); }

    // An award of the type earned today; its number, 0 for a type that is
    // not an award row.
    int32_t add(int32_t type);
    void remove(int32_t n);
    // A random award type above 1 that was not won yet; 0 when none is left.
    int32_t pick_unwon();

    int32_t count() const { return static_cast<int32_t>(records_.size()); }
    const AwardRecord* get(int32_t n) const
    {
        return n >= 1 && n <= count() ? &records_[static_cast<size_t>(n - 1)] : nullptr;
    }
    int32_t type_count() const { return static_cast<int32_t>(won_.size()); }
    bool won(int32_t type) const
    {
        return type >= 1 && type <= type_count() && won_[static_cast<size_t>(type - 1)] != 0;
    }
    bool has_award_of_type(int32_t type) const;
    uint8_t rated100[room_kinds] = {};

    // The count, the room-kind flags, the won flags and the records. 1 on
    // success; a refused load leaves the list as it was.
    int save(File& file) const;
    int load(File& file);

private:
    std::vector<AwardRecord> records_;
    std::vector<uint8_t> won_; // by type - 1
};

extern AwardList award_list;

// The award type earned today; 0 when none (or one of that type exists).
int32_t award_check();
