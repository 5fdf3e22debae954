/*
 * Keeps an advertising campaign's values within their limits and holds campaigns in a list
 * numbered from 1. The setters clamp what they are given, while loading refuses a duration or
 * budget out of range. The list stores heap copies as bare pointers in a Dynarr, so removing an
 * entry has to delete its campaign too. Saving writes the count and then the campaigns in list
 * order, and loading reads them back the same way.
 */
#include "firms/AdCampaign.h"

#include "firms/SavedImage.h"

#include "en/GameClock.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"

#include <algorithm>
#include <cstring>

void AdCampaign::init()
{
    static_cast<AdCampaignImage&>(*this) = AdCampaignImage{};
    duration = 1;
    budget = 50000;
}

// A refused call changes nothing, not even budget or duration. Medium 12 with package 0 is
// accepted.
void AdCampaign::set(int16_t firm_number, int16_t style_value, int16_t medium_value,
                     int32_t budget_value, int16_t months, int16_t package_number)
{
    if (medium_value != package_medium && package_number != 0)
        return;
    firm = firm_number;
    style = style_value;
    medium = medium_value;
    package = package_number;
    start_day = game_clock.day;
    set_budget(budget_value);
    set_duration(months);
}

// An amount outside the limits moves to the nearer one: 500 becomes 1000 and 250000 becomes
// 100000.
void AdCampaign::set_budget(int32_t amount)
{
    budget = std::clamp(amount, min_budget, max_budget);
}

void AdCampaign::set_duration(int16_t months)
{
    duration = std::clamp<int16_t>(months, 1, max_duration);
}

int AdCampaign::save(File& file) const
{
    const AdCampaignImage& image = *this;
    return file.write(&image, sizeof image) ? 1 : 0;
}

int AdCampaign::load(File& file)
{
    const char* what = "campaign";
    AdCampaignImage image{};
    if (!saved_image::read(file, &image, sizeof image, what) ||
        !saved_image::check(image.duration, 1, max_duration, what, "duration") ||
        !saved_image::check(image.budget, min_budget, max_budget, what, "budget"))
        return 0;
    static_cast<AdCampaignImage&>(*this) = image;
    return 1;
}

// ---- the list

AdCampaignList::AdCampaignList() : list_(std::make_unique<Dynarr>(sizeof(void*), grow_step)) {}

AdCampaignList::~AdCampaignList()
{
    clear();
}

int32_t AdCampaignList::count() const
{
    return list_->count();
}

AdCampaign* AdCampaignList::get(int32_t n) const
{
    if (n < 1 || n > count())
        return nullptr;
    AdCampaign* c = nullptr;
    // The element's bytes are themselves the pointer, so they are copied out.
    std::memcpy(&c, list_->element(n), sizeof c);
    return c;
}

int32_t AdCampaignList::add(const AdCampaign& c)
{
    auto* copy = new AdCampaign(c);
    const int32_t n = list_->add(&copy);
    // The number is known only after the insertion. Later removals do not rewrite it in the
    // campaigns that stay.
    copy->index = static_cast<int16_t>(n);
    return n;
}

void AdCampaignList::remove(int32_t n)
{
    AdCampaign* c = get(n);
    if (!c)
        return;
    delete c;
    list_->remove(n);
}

void AdCampaignList::clear()
{
    // Going from the last to the first keeps the numbers still to be visited valid.
    for (int32_t n = count(); n >= 1; --n)
        remove(n);
    list_->clear(1);
}

int AdCampaignList::save(File& file) const
{
    const int32_t n = count();
    if (!file.write(&n, sizeof n))
        return 0;
    for (int32_t i = 1; i <= n; ++i)
        if (!get(i)->save(file))
            return 0;
    return 1;
}

int AdCampaignList::load(File& file)
{
    // The campaigns are read into a list of their own; this one takes them
    // only when all came.
    int32_t n = 0;
    if (!saved_image::read(file, &n, sizeof n, "campaign list") ||
        !saved_image::check(n, 0, 32767, "campaign list", "count"))
        return 0;
    AdCampaignList read;
    for (int32_t i = 0; i < n; ++i) {
        AdCampaign c;
        if (!c.load(file))
            return 0;
        auto* copy = new AdCampaign(c);
        // Put in directly, because add() would overwrite the index read from the file.
        read.list_->add(&copy);
    }
    // The old campaigns pass to the local list, whose destructor deletes them. After a failed read
    // it deletes the partly read ones instead.
    std::swap(list_, read.list_);
    return 1;
}
