#include "ilib/Dynarr.h"

#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Blocks are sized in 32 bits; a larger one is as good as out of memory.
bool fits_block(int64_t elements, uint32_t element_size)
{
    return elements >= 0 && uint64_t(elements) * element_size <= UINT32_MAX &&
           elements <= INT32_MAX;
}

// A saved grow step is taken as at least one element and at most what keeps
// one step of growth near a megabyte: a damaged step must not make the next
// add or remove resize by hundreds of megabytes.
constexpr uint32_t max_step_bytes = 1u << 20;

int32_t clamp_grow_step(int32_t step, uint32_t element_size)
{
    int64_t most = element_size ? std::max<int64_t>(1, max_step_bytes / element_size) : 1;
    return int32_t(std::clamp<int64_t>(step, 1, most));
}

// Bytes the file still holds behind its present position; 0 when unknown.
int64_t bytes_left(File& file)
{
    int32_t pos = file.tell();
    int32_t size = file.size();
    return pos >= 0 && size >= pos ? int64_t(size) - pos : 0;
}

// A string field matches the key when it starts with it and the key is
// followed by the field's end or a blank. avail bounds the field.
bool string_matches(const char* field, size_t avail, const char* key)
{
    if (field == key)
        return true;
    size_t k = std::strlen(key);
    if (k > avail || std::strncmp(field, key, k) != 0)
        return false;
    char next = k < avail ? field[k] : '\0';
    return next == '\0' || next == ' ';
}
} // namespace

Dynarr::Dynarr(uint32_t element_size, int32_t grow_step, int32_t initial_capacity)
    : grow_step_(grow_step), element_size_(element_size)
{
    if (initial_capacity > 0)
        set_capacity(initial_capacity);
}

Dynarr::~Dynarr()
{
    if (data_)
        MEM_DEL(data_);
    data_ = nullptr;
}

const void* Dynarr::kept_apart(const void* element, std::vector<char>& keep) const
{
    // An element of our own block would move when the block grows.
    if (!data_ || element < data_ || element >= data_ + int64_t(capacity_) * element_size_)
        return element;
    keep.assign(static_cast<const char*>(element),
                static_cast<const char*>(element) + element_size_);
    return keep.data();
}

void* Dynarr::element(int32_t n) const
{
    if (n < 1 || n > count_)
        return nullptr;
    return at(n);
}

void Dynarr::set_capacity(int32_t n)
{
    if (n < 0)
        n = 0;
    if (!fits_block(n, element_size_))
        error_handler.out_of_memory();
    uint32_t bytes = uint32_t(n) * element_size_;
    if (n == 0) {
        // An empty block is no block, whatever the element size.
        if (data_)
            MEM_DEL(data_);
        data_ = nullptr;
    } else if (!data_) {
        data_ = static_cast<char*>(MEM_GET(bytes));
    } else {
        data_ = static_cast<char*>(MEM_RESIZE(data_, bytes));
    }
    capacity_ = n;
    if (count_ > n)
        count_ = n;
    if (current_ > count_)
        current_ = count_;
}

void Dynarr::reserve_more(int32_t extra)
{
    int64_t need = int64_t(count_) + extra;
    if (need <= capacity_)
        return;
    int64_t grown = extra == 1 ? int64_t(capacity_) + step() : need + step();
    if (grown > INT32_MAX)
        error_handler.out_of_memory();
    set_capacity(int32_t(grown));
}

void Dynarr::clear(int shrink)
{
    count_ = 0;
    current_ = 0;
    if (shrink && capacity_ != step())
        set_capacity(step());
}

int32_t Dynarr::add(const void* element)
{
    std::vector<char> keep;
    element = kept_apart(element, keep);
    reserve_more(1);
    ++count_;
    set(element, count_);
    current_ = count_;
    return count_;
}

int32_t Dynarr::add_unique(const void* element)
{
    std::vector<char> zeros;
    if (!element) {
        zeros.assign(element_size_, 0);
        element = zeros.data();
    }
    if (find_bytes(element))
        return 0;
    return add(element);
}

int32_t Dynarr::add_blank(int32_t n)
{
    if (n < 1)
        return 0;
    reserve_more(n);
    int32_t first = count_ + 1;
    std::memset(at(first), 0, size_t(n) * element_size_);
    count_ += n;
    current_ = first;
    return first;
}

int32_t Dynarr::insert_current(const void* element)
{
    return insert_at(current_, element);
}

int32_t Dynarr::insert_at(int32_t index, const void* element)
{
    if (count_ == 0 || index > count_)
        return add(element);
    if (index < 1)
        index = 1;
    std::vector<char> keep;
    element = kept_apart(element, keep);
    reserve_more(1);
    std::memmove(at(index + 1), at(index), size_t(count_ - index + 1) * element_size_);
    ++count_;
    set(element, index);
    current_ = index;
    return index;
}

int32_t Dynarr::insert_sorted(const void* element, Compare compare)
{
    if (count_ == 0)
        return add(element);

    current_ = 1;
    int c = compare(element, at(1));
    if (c == 0)
        return 0;
    if (c < 0)
        return insert_at(1, element);

    current_ = count_;
    c = compare(element, at(count_));
    if (c == 0)
        return 0;
    if (c > 0)
        return add(element);

    int32_t lo = 1;
    int32_t hi = count_;
    while (hi - lo > 1) {
        int32_t mid = (lo + hi) / 2;
        current_ = mid;
        c = compare(element, at(mid));
        if (c == 0)
            return 0;
        if (c < 0)
            hi = mid;
        else
            lo = mid;
    }
    return insert_at(hi, element);
}

void Dynarr::remove(int32_t index)
{
    if (index == -1)
        index = current_;
    if (index < 1 || index > count_)
        return;
    std::memmove(at(index), at(index + 1), size_t(count_ - index) * element_size_);
    --count_;
    if (current_ > count_)
        current_ = count_;
    if (count_ < capacity_ - 2 * int64_t(step()))
        set_capacity(capacity_ - step());
}

void Dynarr::set(const void* element, int32_t index)
{
    if (index == -1)
        index = current_;
    if (index < 1 || index > count_)
        return;
    if (element)
        std::memmove(at(index), element, element_size_);
    else
        std::memset(at(index), 0, element_size_);
}

void Dynarr::get_current(void* out) const
{
    if (!out || current_ < 1 || current_ > count_)
        return;
    std::memcpy(out, at(current_), element_size_);
}

int32_t Dynarr::find_bytes(const void* element)
{
    for (current_ = 1; current_ <= count_; ++current_)
        if (std::memcmp(at(current_), element, element_size_) == 0)
            return current_;
    return 0;
}

int32_t Dynarr::find_field(const void* key, int32_t offset, char type, int keep_current)
{
    size_t field_size = 0;
    switch (type) {
    case 'C':
        field_size = 1;
        break;
    case 'P':
        field_size = sizeof(const char*);
        break;
    case 'c':
        field_size = 1;
        break;
    case 'd':
        field_size = sizeof(double);
        break;
    case 'i':
        field_size = sizeof(int32_t);
        break;
    default:
        break;
    }
    // A field that does not lie inside the element never matches.
    bool usable = key && field_size && offset >= 0 && offset + field_size <= element_size_;

    int32_t kept = current_;
    int32_t found = 0;
    current_ = usable ? 1 : count_ + 1;
    for (; current_ <= count_; ++current_) {
        const char* field = at(current_) + offset;
        bool match = false;
        switch (type) {
        case 'C':
            match = string_matches(field, element_size_ - offset, static_cast<const char*>(key));
            break;
        case 'P': {
            const char* s;
            std::memcpy(&s, field, sizeof s);
            match = s && string_matches(s, SIZE_MAX, static_cast<const char*>(key));
            break;
        }
        case 'c':
            match = *field == *static_cast<const char*>(key);
            break;
        case 'd': {
            double a;
            double b;
            std::memcpy(&a, field, sizeof a);
            std::memcpy(&b, key, sizeof b);
            match = a == b;
            break;
        }
        case 'i':
            match = std::memcmp(field, key, sizeof(int32_t)) == 0;
            break;
        }
        if (match) {
            found = current_;
            break;
        }
    }
    if (keep_current)
        current_ = kept;
    return found;
}

void Dynarr::sort(Compare compare)
{
    if (count_ > 1)
        std::qsort(data_, size_t(count_), element_size_, compare);
}

void Dynarr::free_pointer_fields(const int32_t* offsets)
{
    int32_t n = offsets ? offsets[0] : 0;
    for (int32_t i = 1; i <= count_; ++i) {
        for (int32_t k = 1; k <= n; ++k) {
            int32_t off = offsets[k];
            if (off < 0 || uint64_t(off) + sizeof(void*) > element_size_)
                continue;
            void* p;
            std::memcpy(&p, at(i) + off, sizeof p);
            if (p)
                MEM_DEL(p);
        }
    }
    count_ = 0;
    current_ = 0;
    set_capacity(step());
}

void Dynarr::set_key(int32_t offset, int32_t type)
{
    key_offset_ = offset;
    key_type_ = type;
}

int Dynarr::save(File& file) const
{
    // The current index is written as a load sets it again (the first, or
    // none when empty): a loaded array saves to the bytes it was read from.
    const int32_t current = count_ > 0 ? 1 : 0;
    SavedHeader h{capacity_,   grow_step_, current, count_, int32_t(element_size_),
                  key_offset_, key_type_,  0};
    if (!file.write(&h, sizeof h))
        return 0;
    if (count_ > 0 && !file.write(data_, int32_t(uint32_t(count_) * element_size_)))
        return 0;
    return 1;
}

int Dynarr::load_array(File& file)
{
    SavedHeader h{};
    if (!file.read(&h, sizeof h))
        return 0;
    if (h.element_size != int32_t(element_size_) || h.count < 0 || h.capacity < h.count ||
        !fits_block(h.capacity, element_size_))
        return 0;
    // Nothing is allocated for what the file cannot hold: the elements must
    // be in it, and a capacity beyond them is taken only as far as the array
    // itself would have grown (two grow steps past its count) or as far as
    // the rest of the file could fill it. A larger one is cut to that, not
    // refused: an array saved last in its file may have had room to spare.
    int32_t grow = clamp_grow_step(h.grow_step, element_size_);
    int64_t left = bytes_left(file);
    int64_t spare_elements = left / std::max<uint32_t>(element_size_, 1);
    if (int64_t(h.count) * element_size_ > left)
        return 0;
    int64_t reach = std::max(int64_t(h.count) + 2 * int64_t(grow) + 1, spare_elements);
    int32_t capacity = int32_t(std::min<int64_t>(h.capacity, reach));

    grow_step_ = grow;
    key_offset_ = h.key_offset;
    key_type_ = h.key_type;
    // The header's count only counts once the elements are in.
    count_ = 0;
    current_ = 0;
    set_capacity(capacity);
    if (h.count > 0 && !file.read(data_, int32_t(uint32_t(h.count) * element_size_)))
        return 0;
    count_ = h.count;
    return 1;
}

int Dynarr::load(File& file)
{
    if (!load_array(file))
        return 0;
    current_ = count_ > 0 ? 1 : count_;
    return 1;
}
