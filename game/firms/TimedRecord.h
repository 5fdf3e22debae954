// A pass that a firm offers and a customer holds: valid without limit, for
// a number of days from its start day, or for a number of uses. The file
// holds it as TimedRecordImage, 25 bytes.
#pragma once

#include <cstdint>

class File;

#pragma pack(push, 1)
struct TimedRecordImage
{
    int32_t owner;        // 0: the firm that sells it
    uint8_t kind;         // 4: kind_unlimited, kind_days or kind_uses
    int32_t start_day;    // 5
    int32_t days;         // 9: validity of a kind_days pass
    int32_t uses;         // 13: uses left of a kind_uses pass
    int32_t last_use_day; // 17: 0 for never
    int32_t price;        // 21
};
#pragma pack(pop)
static_assert(sizeof(TimedRecordImage) == 25, "passes are 25 bytes");

class TimedRecord
{
public:
    static constexpr uint8_t kind_unlimited = 1;
    static constexpr uint8_t kind_days = 2;
    static constexpr uint8_t kind_uses = 3;

    int32_t owner = 0; // the firm that sells it
    uint8_t kind = 0;
    int32_t start_day = 0;
    int32_t days = 0;         // validity of a kind_days pass
    int32_t uses = 0;         // uses left of a kind_uses pass
    int32_t last_use_day = 0; // 0 for never
    int32_t price = 0;

    void clear() { *this = TimedRecord{}; }
    void destroy() {}
    // Kind and start day (today).
    void start(uint8_t k);
    bool is_expired() const;
    // A kind_uses pass loses one use; the last use day becomes today.
    void use();
    void touch();
    // True when the owner firm exists and is of firm type 7.
    bool is_kind7_firm() const;

    // 1 on success; a short read leaves the pass as it was.
    int save(File& file) const;
    int load(File& file);
};
