// A growable byte buffer filled at its end and consumed from its front,
// used as scratch space that grows in whole pages of 4096 bytes. RecordBuf
// lays records of varying length into one, each behind a 16-bit length
// (tagged form: then a 32-bit tag), little-endian and packed, and walks them.
#pragma once

#include <cstdint>

class Vqueue
{
public:
    static constexpr int32_t page = 4096;

    Vqueue() = default;
    // A block of n bytes (none for a negative n); nothing written, no read pointer.
    explicit Vqueue(int32_t n);
    Vqueue(const Vqueue& other);
    Vqueue& operator=(const Vqueue& other)
    {
        assign(other);
        return *this;
    }
    ~Vqueue() { free(); }

    // Gives the block back and empties the queue.
    void free();
    // Takes a copy of other's written bytes, its size and its read offset; false when no room.
    bool assign(const Vqueue& other);
    void rewind();
    // Room for n more bytes at the end; their address, or null when n is
    // negative or the queue would pass 2 GB (and for n = 0 while there is no
    // block). The bytes are not set.
    char* reserve(int32_t n);
    // Appends other's written bytes; their address, or null as for reserve.
    char* append(const Vqueue& other);
    // Drops the first n bytes (cut to the size); returns how many were dropped.
    int32_t consume(int32_t n);
    void swap(Vqueue& other);
    int32_t size() const { return size_; }
    // Makes the capacity at least n, in whole pages; false when that passes 2 GB.
    bool grow(int32_t n);

    char* begin() const { return begin_; }
    int32_t capacity() const { return capacity_; }
    char* read_ptr() const { return read_; }

    // Appends a plain record {uint16 L, L bytes}; returns L, or -1 when L
    // does not fit 16 bits, data is missing or there is no room.
    int32_t put_record(const void* data, int32_t length);
    // Appends a tagged record {uint16 L, int32 tag, L bytes}; as put_record.
    int32_t put_tagged_record(const void* data, int32_t length, int32_t tag);

private:
    char* begin_ = nullptr;
    int32_t capacity_ = 0;
    int32_t size_ = 0;
    char* read_ = nullptr; // moves with the block
};

// A cursor over the records of a Vqueue, by byte offset, so that it stays
// valid while the queue grows.
class RecordBuf
{
public:
    enum Form
    {
        plain,
        tagged
    };

    explicit RecordBuf(Form form = plain) : form_(form) {}

    void set(const Vqueue* queue, int32_t offset)
    {
        queue_ = queue;
        offset_ = offset;
    }
    void set_offset(int32_t offset) { offset_ = offset; }
    int32_t offset() const { return offset_; }
    bool at_end() const;
    // Steps past the current record; a record that overruns the queue ends the walk.
    void next();
    // The current record's bytes, with its length and tag when asked for; null
    // when at the end or the record does not lie wholly inside the written bytes.
    const char* current(int32_t* length = nullptr, int32_t* tag = nullptr) const;

private:
    int32_t header_size() const { return form_ == tagged ? 6 : 2; }

    const Vqueue* queue_ = nullptr;
    int32_t offset_ = 0;
    Form form_;
};
