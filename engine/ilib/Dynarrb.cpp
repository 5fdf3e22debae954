/*
 * Removing an element here leaves the others at their indexes: its slot is zeroed and its index
 * queued with the clock's present value, and a later add fills a queued slot before it appends.
 * The queue is the window from free_first_ up to free_end_ in free_list_, taken from the front
 * when a reuse delay applies and from the back otherwise. Saving writes the elements, or the
 * objects that pointer elements lead to, and then that window. Loading has to restore the slots
 * first, because queued indexes are checked against count_.
 */
#include "ilib/Dynarrb.h"

#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Mem.h"

#include <cstring>
#include <vector>

namespace {
// The integer reads answer 0 on failure; a position that did not move on by
// the value's size tells a failure from a stored 0.
bool read_int(File& file, int32_t& out)
{
    int32_t pos = file.tell();
    out = file.read_int();
    return pos >= 0 && file.tell() == pos + 4;
}

bool read_short(File& file, int16_t& out)
{
    int32_t pos = file.tell();
    out = file.read_short();
    return pos >= 0 && file.tell() == pos + 2;
}

// Whether the file still holds n bytes: a count read from it cannot ask for
// more than that, however large it claims to be.
bool has_bytes(File& file, int64_t n)
{
    int32_t pos = file.tell();
    int32_t size = file.size();
    return pos >= 0 && size >= 0 && int64_t(size) - pos >= n;
}
} // namespace

Dynarrb::Dynarrb(uint32_t element_size, int32_t grow_step, uint32_t reuse_delay,
                 int32_t initial_capacity)
    : Dynarr(element_size, grow_step, initial_capacity), reuse_delay_(reuse_delay)
{}

Dynarrb::~Dynarrb()
{
    if (free_list_)
        MEM_DEL(free_list_);
    free_list_ = nullptr;
}

uint32_t Dynarrb::clock_now() const
{
    switch (clock_type_) {
    case clock_int:
        return uint32_t(*clock_int_);
    case clock_counter:
        return *clock_counter_;
    case clock_fn:
        return uint32_t(clock_fn_());
    case clock_fn_u:
        return clock_fn_u_();
    default:
        return 0;
    }
}

// Returns 0 when add must append. Under a delay only the oldest entry is tested, because entries
// are queued in time order and the later ones are younger still; without a delay or a clock the
// newest entry is popped.
int32_t Dynarrb::take_free_index()
{
    if (free_first_ >= free_end_)
        return 0;
    int32_t index = 0;
    if (reuse_delay_ != 0 && !reuse_at_once_ && clock_type_ != clock_none) {
        const FreeEntry& oldest = free_list_[free_first_];
        // Unsigned subtraction keeps the age right when the clock wraps: time 4294967290 and clock
        // 4 give 10. For the signed clocks an age below zero, from a clock set back, counts as too
        // young.
        uint32_t age = clock_now() - oldest.time;
        bool old_enough = false;
        switch (clock_type_) {
        case clock_int:
        case clock_fn:
            old_enough = int32_t(age) >= int32_t(reuse_delay_);
            break;
        case clock_counter:
        case clock_fn_u:
            old_enough = age >= reuse_delay_;
            break;
        default:
            break;
        }
        if (!old_enough)
            return 0;
        index = oldest.index;
        ++free_first_;
    } else {
        --free_end_;
        index = free_list_[free_end_].index;
    }
    // A queued index that no longer names a slot (the array shrank under
    // it) is dropped rather than written past the elements.
    return index >= 1 && index <= count_ ? index : 0;
}

int32_t Dynarrb::add(const void* element)
{
    std::vector<char> keep;
    element = kept_apart(element, keep);
    int32_t index = take_free_index();
    if (index == 0) {
        reserve_more(1);
        index = ++count_;
    }
    set(element, index);
    current_ = index;
    return index;
}

void Dynarrb::queue_free(int32_t index, uint32_t time)
{
    if (free_end_ >= free_capacity_) {
        // A full list grows only while fewer than one step of entries at its front are used up;
        // otherwise the live ones slide down over them. With step 10, capacity 20 and free_first_
        // 12, the 8 live entries move to the front and the new one goes in at 8; with free_first_
        // 3 the list grows to 30.
        if (free_first_ < step()) {
            int64_t grown = int64_t(free_capacity_) + step();
            if (grown * int64_t(sizeof(FreeEntry)) > UINT32_MAX)
                error_handler.out_of_memory();
            uint32_t bytes = uint32_t(grown) * uint32_t(sizeof(FreeEntry));
            free_list_ = static_cast<FreeEntry*>(free_list_ ? MEM_RESIZE(free_list_, bytes)
                                                            : MEM_GET(bytes));
            free_capacity_ = int32_t(grown);
        } else {
            std::memmove(free_list_, free_list_ + free_first_,
                         size_t(free_end_ - free_first_) * sizeof(FreeEntry));
            free_end_ -= free_first_;
            free_first_ = 0;
        }
    }
    free_list_[free_end_++] = FreeEntry{index, time};
}

// count_ and current_ stay as they are, so a walk over 1..count meets zeroed slots.
void Dynarrb::remove(int32_t index)
{
    if (index == -1)
        index = current_;
    if (index < 1 || index > count_)
        return;
    queue_free(index, clock_now());
    std::memset(at(index), 0, element_size_);
}

// Works only on the entry queued last, so it has to follow the removal of index directly. The
// entry moves behind the leading entries of time 0 and gets time 0 itself: times 0, 0, 50, 60
// become 0, 0, 0, 50.
bool Dynarrb::free_at_time_zero(int32_t index)
{
    if (free_end_ <= free_first_ || free_list_[free_end_ - 1].index != index)
        return false;
    int32_t to = free_first_;
    while (to < free_end_ - 1 && free_list_[to].time == 0)
        ++to;
    std::memmove(free_list_ + to + 1, free_list_ + to,
                 size_t(free_end_ - 1 - to) * sizeof(FreeEntry));
    free_list_[to] = FreeEntry{index, 0};
    return true;
}

void Dynarrb::clear(int shrink)
{
    Dynarr::clear(shrink);
    free_first_ = 0;
    free_end_ = 0;
}

// The pointer is kept and read at each removal or delayed reuse, so the counter must outlive its
// use here; null turns the clock, and with it the delay, off.
void Dynarrb::set_clock_int(const int32_t* counter)
{
    clock_int_ = counter;
    clock_type_ = counter ? clock_int : clock_none;
}

void Dynarrb::set_clock_counter(const uint32_t* counter)
{
    clock_counter_ = counter;
    clock_type_ = counter ? clock_counter : clock_none;
}

void Dynarrb::set_clock_fn(ClockFn fn)
{
    clock_fn_ = fn;
    clock_type_ = fn ? clock_fn : clock_none;
}

void Dynarrb::set_clock_fn_u(ClockFnU fn)
{
    clock_fn_u_ = fn;
    clock_type_ = fn ? clock_fn_u : clock_none;
}

// Returns index less the queued indexes below it, which is the slot's rank among those in use:
// with 2 and 5 queued, 6 gives 4.
int32_t Dynarrb::free_count_below(int32_t index) const
{
    int32_t below = 0;
    for (int32_t i = free_first_; i < free_end_; ++i)
        if (free_list_[i].index < index)
            ++below;
    return index - below;
}

int Dynarrb::save_free_list(File& file) const
{
    int32_t n = free_end_ - free_first_;
    if (!file.write_int(n))
        return 0;
    if (n > 0 && !file.write(free_list_ + free_first_, n * int32_t(sizeof(FreeEntry))))
        return 0;
    return 1;
}

int Dynarrb::load_free_list(File& file)
{
    int32_t n;
    if (!read_int(file, n) || n < 0 || !has_bytes(file, int64_t(n) * sizeof(FreeEntry)))
        return 0;
    if (n == 0) {
        if (free_list_)
            MEM_DEL(free_list_);
        free_list_ = nullptr;
        free_capacity_ = free_first_ = free_end_ = 0;
        return 1;
    }
    uint32_t bytes = uint32_t(n) * uint32_t(sizeof(FreeEntry));
    // The entries are read and checked in a block of their own, so a failure leaves the present
    // queue as it was.
    auto* entries = static_cast<FreeEntry*>(MEM_GET(bytes));
    bool ok = file.read(entries, int32_t(bytes)) != 0;
    for (int32_t i = 0; ok && i < n; ++i)
        ok = entries[i].index >= 1 && entries[i].index <= count_;
    if (!ok) {
        MEM_DEL(entries);
        return 0;
    }
    // A slot removed twice is queued twice; handed out twice, it would go to
    // two live objects. Its first place in the queue is kept.
    std::vector<bool> queued(size_t(count_) + 1);
    // Entries are compacted in place: indexes 3, 5, 3 become 3, 5, and n drops to 2.
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        const auto index = size_t(entries[i].index);
        if (!queued[index])
            entries[kept++] = entries[i];
        queued[index] = true;
    }
    n = kept;
    if (free_list_)
        MEM_DEL(free_list_);
    free_list_ = entries;
    free_capacity_ = n;
    free_first_ = 0;
    free_end_ = n;
    return 1;
}

int Dynarrb::save(File& file) const
{
    return Dynarr::save(file) && save_free_list(file);
}

int Dynarrb::load(File& file)
{
    if (!load_array(file))
        return 0;
    // The old queue means nothing for the new elements.
    free_first_ = 0;
    free_end_ = 0;
    if (!load_free_list(file))
        return 0;
    current_ = count_ > 0 ? 1 : count_;
    return 1;
}

// Writes the slot count, then a 2-byte flag per slot, followed by the object's bytes when the
// pointer is set. Two slots, one of them null, with 12-byte objects take 4 + 2 + 12 + 2 = 20 bytes
// before the free list.
int Dynarrb::save_pointers(File& file, int32_t object_size) const
{
    if (element_size_ != sizeof(void*) || object_size < 0)
        return 0;
    if (!file.write_int(count_))
        return 0;
    for (int32_t i = 1; i <= count_; ++i) {
        const void* object;
        std::memcpy(&object, at(i), sizeof object);
        if (!file.write_short(object ? 1 : 0))
            return 0;
        if (object && !file.write(object, object_size))
            return 0;
    }
    return save_free_list(file);
}

int Dynarrb::load_pointers(File& file, int32_t object_size, CreateFn create, void* user)
{
    if (element_size_ != sizeof(void*) || object_size < 0 || !create)
        return 0;
    int32_t n;
    // Every slot takes at least its 2-byte flag.
    if (!read_int(file, n) || n < 0 || !has_bytes(file, int64_t(n) * 2))
        return 0;
    for (int32_t i = 0; i < n; ++i) {
        int16_t flag;
        if (!read_short(file, flag))
            return 0;
        if (flag == 0) {
            add_blank(1);
            continue;
        }
        // The returned pointer is only used to read the object's bytes; this loop stores it in no
        // slot, so create has to do that through the array it is given.
        void* object = create(*this, user);
        if (!object || !file.read(object, object_size))
            return 0;
    }
    // The null slots are queued as free here, but a successful load_free_list puts the saved
    // queue, with its order and times, in place of this one.
    for (int32_t i = count_; i >= 1; --i) {
        void* object;
        std::memcpy(&object, at(i), sizeof object);
        if (!object)
            remove(i);
    }
    return load_free_list(file);
}
