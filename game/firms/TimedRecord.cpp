/*
 * Runs a pass against the game clock: start stamps its kind and first day, use counts it down,
 * is_expired judges it whenever asked, and save and load pass it through a packed image.
 */
#include "firms/TimedRecord.h"

#include "firms/FirmList.h"
#include "firms/SavedImage.h"

#include "en/GameClock.h"
#include "ilib/File.h"

void TimedRecord::start(uint8_t k)
{
    kind = k;
    start_day = game_clock.day;
}

bool TimedRecord::is_expired() const
{
    switch (kind) {
    case kind_unlimited:
        return false;
    case kind_days:
        // A pass of 7 days started on day 10 still holds on day 17 and has expired on day 18.
        return game_clock.day - start_day > days;
    case kind_uses:
        return uses <= 0;
    default:
        // A pass that was never started has kind 0 and counts as expired.
        return true;
    }
}

void TimedRecord::use()
{
    if (kind == kind_uses)
        --uses;
    touch();
}

void TimedRecord::touch()
{
    last_use_day = game_clock.day;
}

bool TimedRecord::is_kind7_firm() const
{
    const Firm* f = firm_list.get(owner);
    return f && f->type_id() == 7;
}

int TimedRecord::save(File& file) const
{
    const TimedRecordImage image{owner, kind, start_day, days, uses, last_use_day, price};
    return file.write(&image, sizeof image) ? 1 : 0;
}

int TimedRecord::load(File& file)
{
    TimedRecordImage image{};
    if (!saved_image::read(file, &image, sizeof image, "pass"))
        return 0;
    owner = image.owner, kind = image.kind, start_day = image.start_day;
    days = image.days, uses = image.uses, last_use_day = image.last_use_day;
    price = image.price;
    return 1;
}
