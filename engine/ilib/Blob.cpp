/*
 * Holds one memory-manager block and its size; copy replaces the block, while assign goes through
 * resize, and both leave a blob given itself untouched.
 */
#include "ilib/Blob.h"

#include "ilib/Mem.h"

#include <cstring>

Blob::Blob(uint32_t n) : data_(MEM_GET(n)), size_(n) {}

Blob::~Blob()
{
    if (data_)
        MEM_DEL(data_);
}

void Blob::copy(const Blob& other)
{
    if (&other == this)
        return;
    if (data_)
        MEM_DEL(data_);
    data_ = MEM_GET(other.size_);
    size_ = other.size_;
    if (other.data_ && size_ > 0)
        std::memcpy(data_, other.data_, size_);
}

void Blob::resize(uint32_t n)
{
    // A size of 0 gives the block back.
    data_ = MEM_RESIZE(data_, n);
    // A null block is recorded with size 0, so assign copies nothing into it.
    size_ = data_ ? n : 0;
}

void Blob::assign(const Blob& other)
{
    if (&other == this)
        return;
    resize(other.size_);
    if (other.data_ && size_ > 0)
        std::memcpy(data_, other.data_, size_);
}
