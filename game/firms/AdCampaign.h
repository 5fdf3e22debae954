// An advertising campaign that the player sets up for a firm: its style,
// medium, advertised package, duration in months, budget and start day;
// the firm books the budget at once and lets the campaign raise its
// awareness (Firm_awareness.cpp). Each firm owns one AdCampaignList. The
// saved image is the 20 bytes of the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class Dynarr;
class File;

// Laid out without gaps as the file holds it.
struct AdCampaignImage
{
    int16_t style;     // 0: 1..6
    int16_t medium;    // 2: 2..11 one slot each, 12 the packages, else general
    int16_t index;     // 4: the position it was added at
    int16_t firm;      // 6
    int16_t package;   // 8: only with medium 12; 0 none
    int16_t duration;  // 10: months, 1..12
    int32_t budget;    // 12: 1000..100000
    int32_t start_day; // 16
};
static_assert(sizeof(AdCampaignImage) == 20, "campaigns are 20 bytes");
static_assert(offsetof(AdCampaignImage, budget) == 12, "budget at 12");

class AdCampaign : public AdCampaignImage
{
public:
    static constexpr int16_t package_medium = 12;
    static constexpr int32_t min_budget = 1000;
    static constexpr int32_t max_budget = 100000;
    static constexpr int16_t max_duration = 12;

    // Duration 1, budget 50000, the rest 0.
    AdCampaign() : AdCampaignImage{} { init(); }
    void init();
    // Unchanged for a package with any medium but 12.
    void set(int16_t firm_number, int16_t style_value, int16_t medium_value, int32_t budget_value,
             int16_t months, int16_t package_number);
    void set_budget(int32_t amount);
    void set_duration(int16_t months);

    int save(File& file) const;
    // A refused read (a duration or budget out of range) leaves the
    // campaign as it was.
    int load(File& file);
};

class AdCampaignList
{
public:
    static constexpr int32_t grow_step = 100;

    AdCampaignList();
    ~AdCampaignList();
    AdCampaignList(const AdCampaignList&) = delete;
    AdCampaignList& operator=(const AdCampaignList&) = delete;

    void init() {}
    int32_t count() const;
    // Campaign n (1-based); none outside.
    AdCampaign* get(int32_t n) const;
    int32_t add(const AdCampaign& c);
    void remove(int32_t n);
    void clear();

    // The count, then each campaign's image.
    int save(File& file) const;
    int load(File& file);

private:
    std::unique_ptr<Dynarr> list_; // owned AdCampaign pointers
};
