/*
 * Keeps bytes in one block that grows at its end and is closed up at its front, and walks the
 * length-prefixed records laid into it. append and the two put functions get their room from
 * reserve, which calls grow; that may move the block, so addresses handed out earlier go stale
 * while offsets hold. read_ points into the same block and is adjusted whenever the block moves or
 * loses bytes. RecordBuf looks up the queue's start and size afresh at each call and changes
 * nothing in it.
 */
#include "ilib/Vqueue.h"

#include "ilib/Mem.h"

#include <cstring>
#include <utility>

Vqueue::Vqueue(int32_t n)
{
    if (n < 0)
        return;
    begin_ = static_cast<char*>(MEM_GET(uint32_t(n)));
    capacity_ = n;
}

Vqueue::Vqueue(const Vqueue& other)
{
    if (!other.begin_)
        return;
    begin_ = static_cast<char*>(MEM_GET(uint32_t(other.capacity_)));
    capacity_ = other.capacity_;
    size_ = other.size_;
    if (size_ > 0)
        std::memcpy(begin_, other.begin_, size_t(size_));
    // Carried over as an offset, since the copy has its own block.
    if (other.read_)
        read_ = begin_ + (other.read_ - other.begin_);
}

void Vqueue::free()
{
    // The fields are cleared too: a block kept after it was given back would
    // be freed again by the destructor.
    if (begin_)
        MEM_DEL(begin_);
    begin_ = nullptr;
    read_ = nullptr;
    capacity_ = 0;
    size_ = 0;
}

bool Vqueue::assign(const Vqueue& other)
{
    if (&other == this)
        return true;
    // On failure nothing has been changed yet, so the queue keeps its old contents.
    if (!grow(other.size_))
        return false;
    if (other.size_ > 0)
        std::memcpy(begin_, other.begin_, size_t(other.size_));
    size_ = other.size_;
    read_ = nullptr;
    if (other.read_) {
        std::ptrdiff_t at = other.read_ - other.begin_;
        if (at < 0)
            at = 0;
        if (at > size_)
            at = size_;
        read_ = begin_ + at;
    }
    return true;
}

// Keeps the block and its capacity for reuse.
void Vqueue::rewind()
{
    size_ = 0;
    read_ = begin_;
}

bool Vqueue::grow(int32_t n)
{
    if (n < 0)
        return false;
    if (capacity_ >= n)
        return true;
    // Rounds to the page above n, even from an exact multiple: 4095 gives 4096, 4096 gives 8192.
    // Done in 64 bits so that an n near the limit is refused instead of wrapping.
    int64_t grown = int64_t(n) / page * page + page;
    if (grown > INT32_MAX)
        return false;
    char* moved = static_cast<char*>(MEM_RESIZE(begin_, uint32_t(grown)));
    // Must come before begin_ is replaced, as the offset is measured from the old block.
    if (read_)
        read_ = moved + (read_ - begin_);
    begin_ = moved;
    capacity_ = int32_t(grown);
    return true;
}

char* Vqueue::reserve(int32_t n)
{
    if (n < 0 || int64_t(size_) + n > INT32_MAX || !grow(size_ + n))
        return nullptr;
    char* at = begin_ ? begin_ + size_ : nullptr;
    size_ += n;
    return at;
}

char* Vqueue::append(const Vqueue& other)
{
    // Appending a queue to itself: reserve may move the source.
    int32_t n = other.size_;
    // n is read first because reserve raises size_, which is also the source's size when a queue
    // is appended to itself: "abc" becomes "abcabc".
    char* at = reserve(n);
    if (!at)
        return nullptr;
    if (n > 0)
        std::memcpy(at, &other == this ? begin_ : other.begin_, size_t(n));
    return at;
}

// Moves the remaining bytes to the front, so the cost grows with what is left. With 10 bytes and n
// = 4, a read pointer at 6 goes to 2 and one at 3 goes to the start. A RecordBuf's offset is not
// adjusted; its owner has to set it again.
int32_t Vqueue::consume(int32_t n)
{
    if (n > size_)
        n = size_;
    if (n <= 0)
        return 0;
    std::memmove(begin_, begin_ + n, size_t(size_ - n));
    size_ -= n;
    // The read pointer never leaves the block.
    if (read_)
        read_ = read_ - begin_ >= n ? read_ - n : begin_;
    return n;
}

void Vqueue::swap(Vqueue& other)
{
    std::swap(begin_, other.begin_);
    std::swap(capacity_, other.capacity_);
    std::swap(size_, other.size_);
    std::swap(read_, other.read_);
}

namespace {
void put_u16(char* p, uint32_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}

void put_i32(char* p, int32_t value)
{
    uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

uint32_t get_u16(const char* p)
{
    // The casts through uint8_t stop bytes of 0x80 and above from being sign-extended where char
    // is signed.
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8;
}

int32_t get_i32(const char* p)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(p[i])) << (8 * i);
    return int32_t(v);
}
} // namespace

// Arguments are checked before reserve, so a refused record leaves the queue as it was. data must
// not point into this queue, whose block may move.
int32_t Vqueue::put_record(const void* data, int32_t length)
{
    if (length < 0 || length > 0xFFFF || (!data && length > 0))
        return -1;
    char* p = reserve(length + 2);
    if (!p)
        return -1;
    put_u16(p, uint32_t(length));
    if (length > 0)
        std::memcpy(p + 2, data, size_t(length));
    return length;
}

int32_t Vqueue::put_tagged_record(const void* data, int32_t length, int32_t tag)
{
    if (length < 0 || length > 0xFFFF || (!data && length > 0))
        return -1;
    char* p = reserve(length + 6);
    if (!p)
        return -1;
    put_u16(p, uint32_t(length));
    put_i32(p + 2, tag);
    if (length > 0)
        std::memcpy(p + 6, data, size_t(length));
    return length;
}

bool RecordBuf::at_end() const
{
    return !queue_ || offset_ < 0 || offset_ >= queue_->size();
}

const char* RecordBuf::current(int32_t* length, int32_t* tag) const
{
    if (at_end())
        return nullptr;
    int64_t left = int64_t(queue_->size()) - offset_;
    if (left < header_size())
        return nullptr;
    const char* p = queue_->begin() + offset_;
    int32_t n = int32_t(get_u16(p));
    // In plain form with 6 bytes left, a stored length of 4 just fits behind its 2-byte header,
    // and 5 gives null.
    if (left < int64_t(header_size()) + n)
        return nullptr;
    if (length)
        *length = n;
    if (tag)
        *tag = form_ == tagged ? get_i32(p + 2) : 0;
    return p + header_size();
}

void RecordBuf::next()
{
    int32_t n = 0;
    if (!current(&n)) {
        // Parks the cursor at the written end, so a record appended later is found there.
        if (!at_end())
            offset_ = queue_->size();
        return;
    }
    offset_ += header_size() + n;
}
