/*
 * Stores in-game messages in two stages: a queue in arrival order, and a ring kept in plain slot
 * order, oldest at slot 1. A message either goes straight into the ring or waits until
 * deliver_next() moves the front of the queue over, and its time is stamped at that move. The ring
 * owns what it holds and tracks which message is current. Loading builds a complete second copy
 * before the live ring and queue are touched.
 */
#include "flow/MessageInbox.h"

#include "firms/FirmList.h"
#include "firms/SavedImage.h"

#include "en/GameClock.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>

namespace {

#pragma pack(push, 1)
// Both blocks go to the file byte for byte, and the save methods fill them by position, so the
// field order is part of the format.
struct RingHeader
{
    int16_t count, newest, current, capacity;
};
struct InboxImage
{
    int16_t active;
    int16_t firm;
    float last_minute;
};
#pragma pack(pop)
static_assert(sizeof(RingHeader) == 8 && sizeof(InboxImage) == 8, "the inbox's blocks are 8 bytes");

} // namespace

// A null text or a zero key matches anything; a message without text fails whenever a text is
// given. For example, type 5 with null, 0 and 12 accepts every type 5 message whose key2 is 12.
bool message_matches(const Message& m, int32_t type, const char* text, int32_t key1, int32_t key2)
{
    if (m.type != type)
        return false;
    if (text && (!m.text() || Misc::compare_nocase(m.text(), text) != 0))
        return false;
    // Keys are whole 32-bit values: a layout's reference value needs them all.
    return (key1 == 0 || m.key1 == key1) && (key2 == 0 || m.key2 == key2);
}

// ---- the ring

MessageRing::MessageRing(int16_t size) : capacity(size), slots_(static_cast<size_t>(size)) {}

Message* MessageRing::get(int32_t n) const
{
    return n >= 1 && n <= count ? slots_[static_cast<size_t>(n - 1)].get() : nullptr;
}

// With capacity 200, a full ring and current 5, newest becomes 201 and is pulled back to 200,
// slots 2 to 200 move down by one, current becomes 4 to stay on the same message, and the new one
// lands in slot 200. A current of 1 stays 1 and so passes to the next oldest message.
void MessageRing::push(std::unique_ptr<Message> message)
{
    if (capacity <= 0)
        return;
    count = static_cast<int16_t>(std::min<int32_t>(count + 1, capacity));
    newest = static_cast<int16_t>(newest + 1);
    if (newest > capacity) {
        // The oldest drops out and the others move down one slot.
        slots_[0].reset();
        newest = capacity;
        for (size_t i = 1; i < slots_.size(); ++i)
            slots_[i - 1] = std::move(slots_[i]);
        if (current > 1)
            --current;
    }
    // Zero means nothing is showing, for instance after advance() ran past the newest, so the new
    // arrival becomes current at once.
    if (current == 0)
        current = newest;
    slots_[static_cast<size_t>(newest - 1)] = std::move(message);
}

void MessageRing::clear()
{
    for (auto& s : slots_)
        (void)s.release();
    count = newest = current = 0;
}

// Only the slot is emptied: the counts stay and no message moves. Callers of get() must therefore
// expect null inside 1..count.
void MessageRing::delete_at(int32_t n)
{
    if (n >= 1 && n <= capacity)
        slots_[static_cast<size_t>(n - 1)].reset();
}

void MessageRing::advance()
{
    if (current == 0)
        return;
    current = static_cast<int16_t>(current + 1);
    if (current > newest)
        current = 0;
}

void MessageRing::delete_all()
{
    for (int32_t n = capacity; n >= 1; --n)
        delete_at(n);
    count = newest = current = 0;
}

int MessageRing::save(File& file) const
{
    const RingHeader h{count, newest, current, capacity};
    if (!file.write(&h, sizeof h))
        return 0;
    // An emptied slot is written as a blank message, so the number of records still equals the
    // count in the header.
    for (int32_t n = 1; n <= count; ++n) {
        const Message* m = get(n);
        if (m ? !m->save_record(file) : !Message().save_record(file))
            return 0;
    }
    return 1;
}

int MessageRing::load(File& file)
{
    const char* what = "message ring";
    RingHeader h{};
    if (!saved_image::read(file, &h, sizeof h, what) ||
        !saved_image::check(h.count, 0, capacity, what, "count") ||
        !saved_image::check(h.newest, h.count, h.count, what, "newest") ||
        !saved_image::check(h.current, 0, h.count, what, "current"))
        return 0;
    // The records are read into a separate list, so a failure halfway leaves the ring's own
    // messages in place.
    std::vector<std::unique_ptr<Message>> read(static_cast<size_t>(h.count));
    for (auto& m : read) {
        m = std::make_unique<Message>();
        if (!m->load_record(file))
            return 0;
    }
    delete_all();
    for (size_t i = 0; i < read.size(); ++i)
        slots_[i] = std::move(read[i]);
    count = h.count, newest = h.newest, current = h.current;
    return 1;
}

// ---- the inbox

MessageInbox::MessageInbox()
{
    queue_.reserve(queue_grow_step);
}

void MessageInbox::init(int32_t firm_number)
{
    // An active inbox is not bound again; free() has to run first.
    if (active || !firm_list.get(firm_number))
        return;
    firm = static_cast<int16_t>(firm_number);
    active = 1;
}

void MessageInbox::free()
{
    if (!active)
        return;
    ring.delete_all();
    queue_.clear();
    active = 0;
}

void MessageInbox::receive(std::unique_ptr<Message> message, bool queued)
{
    if (!message)
        return;
    if (queued) {
        queue_.push_back(std::move(message));
        return;
    }
    // A direct delivery leaves last_minute alone, so it does not delay the next queued message.
    message->stamp_time();
    ring.push(std::move(message));
    on_delivered();
}

void MessageInbox::deliver_next()
{
    if (!active || queue_.empty())
        return;
    // The clock restarts each day, so a negative difference means midnight has passed: from 1439
    // to 1 gives -1438, and adding 1440 makes it 2. A difference of zero means the clock has not
    // moved since the last release, and the message waits.
    float d = game_clock.minute - last_minute;
    if (d < 0.0f)
        d += 1440.0f;
    if (d <= 0.0f)
        return;
    last_minute = game_clock.minute;
    std::unique_ptr<Message> m = std::move(queue_.front());
    queue_.erase(queue_.begin());
    m->stamp_time();
    ring.push(std::move(m));
    on_delivered();
}

bool MessageInbox::contains(int32_t type, const char* text, int32_t key1, int32_t key2) const
{
    if (type == 0)
        return false;
    for (int32_t n = ring.count; n >= 1; --n)
        if (const Message* m = ring.get(n); m && message_matches(*m, type, text, key1, key2))
            return true;
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
        if (*it && message_matches(**it, type, text, key1, key2))
            return true;
    return false;
}

int MessageInbox::save(File& file) const
{
    const InboxImage image{active, firm, last_minute};
    if (!file.write(&image, sizeof image) || !ring.save(file))
        return 0;
    if (!file.write_short(static_cast<int16_t>(queued_count())))
        return 0;
    for (const auto& m : queue_)
        if (!m->save_record(file))
            return 0;
    return 1;
}

int MessageInbox::load(File& file)
{
    const char* what = "inbox";
    InboxImage image{};
    if (!saved_image::read(file, &image, sizeof image, what))
        return 0;
    MessageRing read_ring(ring_size);
    if (!read_ring.load(file))
        return 0;
    const int16_t q = file.read_short();
    if (!saved_image::check(q, 0, 32767, what, "queue length"))
        return 0;
    // Grown as the records come, as the message centre's.
    std::vector<std::unique_ptr<Message>> read_queue;
    for (int16_t i = 0; i < q; ++i) {
        auto m = std::make_unique<Message>();
        if (!m->load_record(file))
            return 0;
        read_queue.push_back(std::move(m));
    }
    ring.delete_all();
    for (int32_t n = 1; n <= read_ring.count; ++n) {
        // The ring takes the messages over one by one, in their order.
        ring.push(std::unique_ptr<Message>(read_ring.get(n)));
    }
    // Each push hands the live ring a pointer that read_ring also still holds. clear() gives those
    // up without deleting them; otherwise read_ring's destructor would delete messages now in use.
    // The saved current is taken before clear() zeroes it, and set after the pushes because they
    // choose their own.
    const int16_t current = read_ring.current;
    read_ring.clear();
    ring.current = current;
    queue_ = std::move(read_queue);
    active = image.active, firm = image.firm, last_minute = image.last_minute;
    return 1;
}
