// An owned byte buffer from the memory manager, with its size.
#pragma once

#include <cstdint>

class Blob
{
public:
    // n bytes, filled with 0xEE.
    explicit Blob(uint32_t n);
    Blob(const Blob& other) { copy(other); }
    Blob& operator=(const Blob& other)
    {
        assign(other);
        return *this;
    }
    ~Blob();

    // Drops what is held and takes a fresh copy of other's bytes.
    void copy(const Blob& other);
    // Resizes to n bytes, keeping the contents up to the smaller size.
    void resize(uint32_t n);
    // Resizes to other's size and copies its bytes.
    void assign(const Blob& other);

    void* data() const { return data_; }
    uint32_t size() const { return size_; }

private:
    void* data_ = nullptr;
    uint32_t size_ = 0;
};
