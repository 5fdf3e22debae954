// A unit's AI record: one 32-bit value per behaviour statement of a row of
// the "ai" table, two words and a near and a far range. The value buffer
// is the record's own.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct UnitAiRecord
{
    uint8_t spare0[2];
    int32_t row;     // 2: "ai" row
    uint32_t buffer; // 6: the value buffer's slot; kept beside the record
    int32_t word10;  // 10: cleared by setup
    int32_t word14;  // 14: cleared by the range defaults
    uint8_t spare18[8];
    float near_range; // 26
    float far_range;  // 30
    uint8_t spare34[2];
};
#pragma pack(pop)
static_assert(sizeof(UnitAiRecord) == 36, "AI records are 36 bytes");
static_assert(offsetof(UnitAiRecord, near_range) == 26, "ranges at 26");

class UnitAi
{
public:
    static constexpr float default_near = 500.0f;
    static constexpr float default_far = 1000.0f;

    UnitAiRecord rec{};
    int32_t* values = nullptr; // one per statement of the row

    UnitAi() = default;
    ~UnitAi() { destroy(); }
    UnitAi(const UnitAi&) = delete;
    UnitAi& operator=(const UnitAi&) = delete;

    // Every byte 0; the buffer is forgotten, not freed.
    void clear();
    void set_ranges();
    // Frees the old buffer and takes a zeroed one for the row's statements;
    // 0.
    int setup(int32_t row);
    void free_buffer();
    void destroy() { free_buffer(); }
    // The values the buffer holds.
    int32_t value_count() const { return count_; }

private:
    int32_t count_ = 0;
};
