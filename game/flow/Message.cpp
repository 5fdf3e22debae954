/*
 * Keeps a message's fields and optional text, and writes and reads them as a binary record. The
 * base class handles the field block and the text, then hands over to the virtual save and load,
 * through which a GameMessage adds its firm and delay. Binding a firm also stores its founding
 * day, so that a later firm under the same number can be told apart.
 */
#include "flow/Message.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/SavedImage.h"
#include "flow/FlowTables.h"

#include "en/GameClock.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <cstring>
#include <vector>

namespace {

#pragma pack(push, 1)
// Written to the file byte for byte, so the order, widths and packing of the fields are the save
// format.
struct MessageImage
{
    int16_t type;     // 0
    int32_t day;      // 2
    float minute;     // 6
    int32_t shown_at; // 10
    int32_t key1;     // 14
    int32_t key2;     // 18
    uint32_t text;    // 22: 1 when a text follows
};
struct GameMessageImage
{
    int16_t firm;     // 0
    int32_t firm_ref; // 2
    int16_t delay;    // 6
};
#pragma pack(pop)
static_assert(sizeof(MessageImage) == Message::record_size, "message records are 26 bytes");
static_assert(sizeof(GameMessageImage) == 8, "the game message's part is 8 bytes");

} // namespace

void Message::set_text(int32_t message_type, const char* text)
{
    if (!text)
        return;
    free_text();
    type = static_cast<int16_t>(message_type);
    text_ = text;
    has_text_ = true;
}

void Message::free_text()
{
    text_.clear();
    has_text_ = false;
    on_text_freed();
}

void Message::stamp_date()
{
    day = game_clock.day;
    minute = game_clock.minute;
}

void Message::stamp_time()
{
    shown_at = static_cast<int32_t>(Misc::get_ticks());
}

void Message::copy_to(Message& copy) const
{
    // Without a text set_text returns before it touches the type, which is why the type is
    // assigned again below. shown_at is not taken over.
    copy.set_text(type, text());
    copy.type = type;
    copy.day = day;
    copy.minute = minute;
    copy.key1 = key1;
    copy.key2 = key2;
}

bool Message::type_has_action(int32_t t)
{
    // Leaves 5, 6, 8 to 13, 17 and 18, the types MessageCenter::on_click has a case for; change
    // both together.
    return t >= 5 && t <= 18 && t != 7 && t != 14 && t != 15 && t != 16;
}

int Message::save_record(File& file) const
{
    const MessageImage image{type, day, minute, shown_at, key1, key2, has_text_ ? 1u : 0u};
    if (!file.write(&image, sizeof image))
        return 0;
    // The length counts the terminator, so an empty text is stored as 1 and a missing one as 0.
    // Loading tells the two apart by this length, not by the image's text flag.
    const auto length = has_text_ ? static_cast<int16_t>(text_.size() + 1) : int16_t{0};
    if (!file.write_short(length))
        return 0;
    if (length > 0 && !file.write(text_.c_str(), length))
        return 0;
    return save(file);
}

int Message::load_record(File& file)
{
    const char* what = "message";
    MessageImage image{};
    if (!saved_image::read(file, &image, sizeof image, what))
        return 0;
    const int16_t length = file.read_short();
    if (!saved_image::check(length, 0, 32767, what, "text length"))
        return 0;
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    if (length > 0 && !saved_image::read(file, text.data(), length, what))
        return 0;
    // The kind's part is read before the fields are assigned, so a failure here still leaves them
    // untouched.
    if (!load(file))
        return 0;
    type = image.type, day = image.day, minute = image.minute, shown_at = image.shown_at;
    key1 = image.key1, key2 = image.key2;
    // The text ends at its terminator, or at the end of the block read.
    text_.assign(text.data());
    has_text_ = length > 0;
    return 1;
}

int GameMessage::save(File& file) const
{
    const GameMessageImage image{firm, firm_ref, delay};
    return file.write(&image, sizeof image) ? 1 : 0;
}

int GameMessage::load(File& file)
{
    GameMessageImage image{};
    if (!saved_image::read(file, &image, sizeof image, "game message"))
        return 0;
    firm = image.firm, firm_ref = image.firm_ref, delay = image.delay;
    return 1;
}

void GameMessage::set_firm(int32_t firm_number)
{
    firm = static_cast<int16_t>(firm_number);
    if (firm_number != 0)
        firm_ref = firm_reference_value(firm_number);
    // The delay comes from the row of the current type, so set_text must run first. With type 0,
    // no row or another delay code the delay keeps its value.
    if (type != 0)
        if (const MessageRow* r = message_res.row(type)) {
            if (r->delay_code == MessageRow::delay_immediate)
                delay = 0;
            else if (r->delay_code == MessageRow::delay_week)
                delay = static_cast<int16_t>(misc.random(7));
            else if (r->delay_code == MessageRow::delay_month)
                delay = static_cast<int16_t>(misc.random(30));
        }
    stamp_date();
}

int32_t firm_reference_value(int32_t firm_number)
{
    // The firms keep no reference value of their own: the founding day
    // stands for it, which tells a firm from a later one of its number.
    const Firm* f = firm_list.get(firm_number);
    return f ? f->founding_day : 0;
}
