// The request side of the background reads; the loader is AsyncFile_loader.cpp.
#include "ilib/AsyncFile.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"

#include <cstdio>
#include <cstring>
#include <new>

bool AsyncFile::open(const char* file, int no_check)
{
    std::snprintf(path, sizeof path, "%s", file ? file : "");
    if (!no_check && !Misc::file_exists(path))
        error_handler.fatal("Cannot open %s", path);
    source = source_file;
    block_read = 0;
    skip = 0;
    state = state_open;
    return true;
}

bool AsyncFile::open_in_archive(const char* archive, const char* entry)
{
    std::snprintf(path, sizeof path, "%s", archive ? archive : "");
    // Name the archive: it is what is missing.
    if (!Misc::file_exists(path))
        error_handler.fatal("Cannot open %s", path);
    Reslx res;
    if (!res.open(path, 0, 0))
        return false;
    // Entry numbers start at 1 and 0 means not found; offset_at counts from 0 while size_of takes
    // the number itself, so entry 3 uses offset_at(2) and size_of(3).
    int32_t number = res.find(entry);
    if (!number)
        return false;
    entry_offset = res.offset_at(number - 1);
    entry_size = res.size_of(number);
    res.close();
    source = source_archive;
    block_read = 0;
    skip = 0;
    state = state_open;
    return true;
}

bool AsyncFile::file_open_from_res_index(const ResArchive* archive, int32_t number)
{
    if (!archive)
        error_handler.fatal("null pointer resourceFile in AsyncFile::file_open_from_res_index");
    if (number < 1 || number > archive->count || !archive->opened)
        return false;
    std::snprintf(path, sizeof path, "%s", archive->path);
    entry_offset = archive->offset_at(number - 1);
    entry_size = archive->size_of(number);
    source = source_archive;
    block_read = 0;
    skip = 0;
    state = state_open;
    return true;
}

void AsyncFile::release_buffer()
{
    // A buffer lent by the caller is only forgotten here; freeing it stays the caller's business.
    if (owns_buffer)
        delete[] buffer;
    buffer = nullptr;
    owns_buffer = 0;
    buffer_capacity_ = 0;
}

uint8_t* AsyncFile::alloc(int32_t size)
{
    if (size < 0)
        return nullptr;
    if (!(owns_buffer && buffer && buffer_capacity_ == size)) {
        release_buffer();
        // Size 0 still gets one byte, so that null here can only mean that memory ran out.
        buffer = new (std::nothrow) uint8_t[size > 0 ? size : 1];
        if (!buffer)
            return nullptr;
        owns_buffer = 1;
        buffer_capacity_ = size;
    }
    read_length = size;
    return buffer;
}

void AsyncFile::complete(uint8_t code)
{
    // done comes last, with release order: an owner that sees it set also sees the error, byte
    // count and buffer, and may then free the request.
    error = code;
    state = state_done;
    done.store(1, std::memory_order_release);
}

bool AsyncFile::read(void* into, int32_t offset, int32_t length, Callback cb, void* user)
{
    // Were the flag left set, perform would read the leading block again; skip is kept, so this
    // read still starts behind that block.
    if (block_read) {
        release_buffer();
        block_read = 0;
    }
    if (into) {
        // An owned buffer of an earlier read is not needed any more.
        release_buffer();
        buffer = static_cast<uint8_t*>(into);
    } else {
        // A lent buffer of an earlier read is dropped before the request is marked as owner, or a
        // later release would delete the caller's memory.
        if (!owns_buffer)
            buffer = nullptr;
        owns_buffer = 1;
        if (length != -1)
            alloc(length);
    }

    // An entry's -1 is settled here from entry_size, because perform would measure the whole
    // archive; a plain file's -1 is left for perform. With entry_offset 4096, offset 16 reads from
    // 4112.
    if (source == source_archive) {
        read_length = length == -1 ? entry_size : length;
        if (length == -1 && owns_buffer)
            alloc(entry_size);
        read_offset = entry_offset + offset;
    } else {
        read_offset = offset;
        read_length = length;
    }

    bytes_read = 0;
    error = error_none;
    done = 0;
    callback = cb;
    user_data = user;

    if (async_io.initialized && async_io.mode == 1) {
        // Queued before it is handed over, so that a quick loader's done
        // state is never overwritten.
        state = state_queued;
        async_io.submit(this);
        return true;
    }
    // Synchronous: as the loader would, with a handle of our own.
    state = state_reading;
    plat::FileHandle handle = plat::invalid_file;
    AsyncOutcome outcome = AsyncIo::perform(*this, handle);
    if (handle != plat::invalid_file)
        plat::file_close(handle);
    uint8_t code = AsyncIo::error_of(*this, outcome);
    if (code == error_none)
        bytes_read = outcome.bytes;
    complete(code);
    return true;
}

bool AsyncFile::read_block(void* into, Callback cb, void* user)
{
    release_buffer();
    buffer = static_cast<uint8_t*>(into);
    // Null leaves the allocation to read_block_from, once the two-byte prefix has given the size.
    owns_buffer = into ? 0 : 1;
    block_read = 1;
    skip = 0;
    bytes_read = 0;
    done = 0;
    error = error_none;
    callback = cb;
    user_data = user;
    priority = 100;
    if (source == source_archive)
        return false;

    plat::FileHandle handle = plat::file_open(path);
    if (handle == plat::invalid_file)
        return false;
    AsyncOutcome outcome = AsyncIo::read_block_from(*this, handle);
    plat::file_close(handle);
    if (outcome.code != 0)
        return false;
    bytes_read = outcome.bytes;
    // Later reads are counted from behind the block: after a 300-byte block, offset 20 starts at
    // byte 320.
    skip = outcome.bytes;
    complete(error_none);
    return true;
}

void AsyncFile::set_priority(int32_t value)
{
    // Called before the new value is stored, because an unchanged value moves a queued request
    // ahead of its equals; stored first, every value would look unchanged.
    async_io.reprioritize(this, value);
    priority = value;
}

void AsyncFile::close()
{
    // The loader may still be writing into the buffer, so the request is withdrawn or waited for
    // before the buffer goes.
    if (async_io.initialized && async_io.mode == 1 && !done)
        async_io.cancel(this);
    release_buffer();
    state = state_closed;
}
