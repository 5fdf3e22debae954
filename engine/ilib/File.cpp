/*
 * Reads and writes binary files through one object whose bytes sit in one of three places: behind
 * a platform handle, in a read-ahead buffer in front of that handle, or in memory blocks. The
 * record, item and integer calls turn values into bytes and hand them to read_raw and write_raw,
 * which pick the place from holding_ and ahead_size_; seek and tell follow the same choice.
 * Opening a file first closes the one before it, and a held file ends with commit, take_bytes or
 * close. The raw reads leave at_end_ behind, from which the record and item loops decide whether a
 * retry question makes sense.
 */
#include "ilib/File.h"

#include "ilib/ErrorHandler.h"

#include "win32/FileIo.h"
#include "win32/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {
constexpr const char* retry_text = "Error reading file %s, Retry ?";
constexpr const char* temp_suffix = ".tmp";

// The largest count or size the short item header can carry.
constexpr int32_t short_limit = 65535;

// One byte is kept for the terminator: with path_size 261 a name of 260 characters passes and one
// of 261 does not.
bool too_long(const char* name)
{
    return std::strlen(name) >= static_cast<size_t>(File::path_size);
}

void put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Shifting the value, not copying its memory, gives the same bytes on every machine: 0x01020304 is
// stored as 04 03 02 01.
void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t get32(const uint8_t* p)
{
    // Each byte is widened to unsigned before its shift, as a top byte of 0x80 or more would not
    // fit a signed int after moving 24 bits.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Held blocks that closed files gave back, kept for the next file that holds
// its bytes. Blocks of this size are mapped afresh by every allocation and
// unmapped by every free, and first touching fresh pages costs several times
// the copy into them: a save of a big game took most of its time so.
class BlockPool
{
public:
    // With HeldBytes blocks of 1 MiB the pool keeps at most 64 MiB; blocks given back beyond that
    // are freed.
    static constexpr size_t max_blocks = 64;

    // The size counts only when the pool is empty. A pooled block is handed out whatever size was
    // asked for, so all users must share one block size. The bytes are not cleared and may hold an
    // earlier file's data.
    std::unique_ptr<uint8_t[]> take(size_t size)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!free_.empty()) {
                auto b = std::move(free_.back());
                free_.pop_back();
                return b;
            }
        }
        // The allocation is made after the lock is released, so a slow one does not hold up other
        // threads.
        return std::unique_ptr<uint8_t[]>(new uint8_t[size]);
    }

    void give(std::unique_ptr<uint8_t[]> b)
    {
        // HeldBytes::take leaves null pointers in its list after moving blocks out, and its clear
        // then passes them here.
        if (!b)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_.size() < max_blocks)
            free_.push_back(std::move(b));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<uint8_t[]>> free_;
};

// Never destroyed: files that close during the program's exit still give
// their blocks back.
BlockPool& block_pool()
{
    static auto* pool = new BlockPool;
    return *pool;
}
} // namespace

// Opening and closing.

int File::open_with(int (*how)(const char*), const char* name, int errors, int block,
                    const char* failure)
{
    // Closing first drops held bytes, the read-ahead buffer and any uncommitted temporary file, so
    // no state of the last file leaks into this one.
    close();
    if (too_long(name))
        error_handler.fatal("File : file name is too long.");
    std::snprintf(path, sizeof path, "%s", name);
    show_errors = errors;
    block_mode = block ? 1 : 0;
    handle = how(name);
    // Only these two ways are known to start at position 0. For append and open_rw the flag stays
    // false, and read_ahead then asks the platform for the position.
    at_start_ = how == plat::file_open || how == plat::file_create;
    if (handle == plat::invalid_file)
        missing(failure, path);
    return 1;
}

void File::missing(const char* failure, const char* name)
{
    // A relative name was looked for in the current (install) folder: the
    // player is told which one.
    const bool relative = name[0] != '/' && name[0] != '\\' && !(name[0] && name[1] == ':');
    // fatal does not come back, so everything below deals with relative names only. A name with a
    // colon second, such as "C:data", counts as not relative.
    if (!relative)
        error_handler.fatal(failure, name);
    std::string in_folder = failure;
    // The full stop moves behind the folder: "Error opening file %s." becomes "Error opening file
    // %s (looked in %s).", which takes two arguments. The text for create has no full stop and is
    // only added to.
    if (!in_folder.empty() && in_folder.back() == '.')
        in_folder.pop_back();
    in_folder += " (looked in %s).";
    error_handler.fatal(in_folder.c_str(), name, plat::current_folder().c_str());
}

int File::open(const char* name, int errors, int block)
{
    // The search list holds only the empty prefix: the path is opened as given.
    return open_with(plat::file_open, name, errors, block, "Error opening file %s.");
}

int File::create(const char* name, int errors, int block)
{
    return open_with(plat::file_create, name, errors, block, "Error creating file %s");
}

int File::append(const char* name, int errors, int block)
{
    return open_with(plat::file_append, name, errors, block, "Error appending file %s.");
}

int File::open_rw(const char* name, int errors, int block)
{
    return open_with(plat::file_open_rw, name, errors, block, "Error opening file %s.");
}

int File::create_safe(const char* name, int errors, int block)
{
    // Tested here as well because try_create_safe answers a long name with a plain 0, which would
    // be reported below as a failure to create. close removes an earlier temporary file before the
    // program ends.
    if (too_long(name)) {
        close();
        error_handler.fatal("File : file name is too long.");
    }
    if (!try_create_safe(name, block))
        error_handler.fatal("Error creating file %s", name);
    // Set last, since try_create_safe turns errors off.
    show_errors = errors;
    return 1;
}

int File::try_create_safe(const char* name, int block)
{
    // The previous file is closed before anything is tested, so a return of 0 leaves the object
    // closed.
    close();
    if (too_long(name))
        return 0;
    // The longest name, 260 characters, needs 265 bytes with the suffix and terminator; temp_path_
    // has 269.
    std::snprintf(temp_path_, sizeof temp_path_, "%s%s", name, temp_suffix);
    // The temporary file is created now though its bytes are written only by commit, so a folder
    // that refuses new files is noticed before the caller does its work.
    const plat::FileHandle h = plat::file_create(temp_path_);
    if (h == plat::invalid_file) {
        // A name left here would make the next close delete a file this object did not create.
        temp_path_[0] = 0;
        return 0;
    }
    std::snprintf(path, sizeof path, "%s", name);
    show_errors = 0;
    block_mode = block ? 1 : 0;
    handle = h;
    holding_ = true;
    held_.clear();
    held_pos_ = 0;
    return 1;
}

int File::try_open(const char* name, int block)
{
    close();
    if (too_long(name))
        return 0;
    // The handle stays in a local until it is known to be good, so on failure path still names the
    // previous file.
    const plat::FileHandle h = plat::file_open(name);
    if (h == plat::invalid_file)
        return 0;
    std::snprintf(path, sizeof path, "%s", name);
    show_errors = 0;
    block_mode = block ? 1 : 0;
    handle = h;
    at_start_ = true;
    return 1;
}

namespace {
// A memory file's handle: open, but no handle of the platform.
constexpr plat::FileHandle memory_handle = -2;
} // namespace

int File::create_memory(int block)
{
    return open_memory({}, block);
}

// Takes over the given bytes as the start of the file, with the position at 0, so writing without
// a seek overwrites them. The size is kept in 32 bits and positions are signed, so the bytes must
// stay below 2 GiB.
int File::open_memory(std::vector<uint8_t> bytes, int block)
{
    close();
    std::snprintf(path, sizeof path, "%s", "(memory)");
    show_errors = 0;
    block_mode = block ? 1 : 0;
    // Any value but -1 passes the open checks; holding_ then keeps the transfers away from the
    // platform. temp_path_ stays empty, so commit returns 0 for a memory file.
    handle = memory_handle;
    holding_ = true;
    in_memory_ = true;
    held_.adopt(std::move(bytes));
    held_pos_ = 0;
    return 1;
}

std::vector<uint8_t> File::take_bytes()
{
    std::vector<uint8_t> out;
    // The bytes must be moved out before close, which clears held_. A file of another kind is
    // closed all the same, and an uncommitted create_safe is thereby dropped.
    if (in_memory_)
        out = held_.take();
    close();
    return out;
}

void File::HeldBytes::adopt(std::vector<uint8_t> bytes)
{
    clear();
    base_ = std::move(bytes);
    size_ = static_cast<uint32_t>(base_.size());
}

void File::HeldBytes::clear()
{
    // Swapping with an empty vector releases the memory, which the vector's own clear would keep.
    std::vector<uint8_t>().swap(base_);
    for (auto& b : blocks_)
        block_pool().give(std::move(b));
    blocks_.clear();
    size_ = 0;
}

// Walks a range that may cross from the base vector into the blocks, calling copy once for each
// unbroken run. With a base of 100 bytes, position 90 and n 30, the first call covers 10 bytes of
// the base at offset 0, the second 20 bytes of block 0 at offset 10.
template <class Copy> void File::HeldBytes::span(uint32_t position, uint32_t n, Copy copy) const
{
    const auto base = static_cast<uint32_t>(base_.size());
    uint32_t done = 0;
    while (done < n) {
        const uint32_t at = position + done;
        uint8_t* bytes = nullptr;
        uint32_t room = 0;
        if (at < base) {
            // The cast lets reading and writing share this walk; the copy given by read only reads
            // through the pointer.
            bytes = const_cast<uint8_t*>(base_.data()) + at;
            room = base - at;
        } else {
            const uint32_t rel = at - base;
            bytes = blocks_[rel / block_size].get() + rel % block_size;
            room = block_size - rel % block_size;
        }
        const uint32_t take = std::min(room, n - done);
        copy(bytes, done, take);
        done += take;
    }
}

bool File::HeldBytes::read(uint32_t position, void* out, uint32_t n) const
{
    // Comparing by subtraction avoids a sum that could wrap. A read of 0 bytes exactly at the end
    // succeeds.
    if (position > size_ || size_ - position < n)
        return false;
    auto* to = static_cast<uint8_t*>(out);
    span(position, n,
         [&](uint8_t* bytes, uint32_t at, uint32_t k) { std::memcpy(to + at, bytes, k); });
    return true;
}

void File::HeldBytes::write(uint32_t position, const void* in, uint32_t n)
{
    // Overwriting in the middle never shortens the file. The sum cannot wrap, because write_held
    // refuses an end above INT32_MAX.
    const uint32_t end = std::max(position + n, size_);
    const auto base = static_cast<uint32_t>(base_.size());
    // Most writes are small and land within a block that exists.
    if (position >= base && position <= size_) {
        const uint32_t rel = position - base;
        const size_t block = rel / block_size;
        const uint32_t at = rel % block_size;
        // The block must already exist and hold the whole write; one that crosses into the next
        // block takes the long way. Since position is not past size_ here, there is no gap to
        // fill.
        if (block < blocks_.size() && n <= block_size - at) {
            std::memcpy(blocks_[block].get() + at, in, n);
            size_ = end;
            return;
        }
    }
    // New blocks are not cleared: nothing reads a byte before it is written,
    // and a gap is written with zeros below.
    if (end > base) {
        // Rounds up to whole blocks: 1,048,577 bytes beyond the base need 2. The blocks must exist
        // before span is called, as it indexes them without a test.
        const size_t blocks = (end - base + block_size - 1) / block_size;
        while (blocks_.size() < blocks)
            blocks_.push_back(block_pool().take(block_size));
    }
    // With 10 bytes held, a write at position 50 first clears bytes 10 to 49. size_ must still be
    // the old size here, so it is updated last.
    if (position > size_)
        span(size_, position - size_,
             [](uint8_t* bytes, uint32_t, uint32_t k) { std::memset(bytes, 0, k); });
    const auto* from = static_cast<const uint8_t*>(in);
    span(position, n,
         [&](uint8_t* bytes, uint32_t at, uint32_t k) { std::memcpy(bytes, from + at, k); });
    size_ = end;
}

std::vector<uint8_t> File::HeldBytes::take()
{
    std::vector<uint8_t> out;
    // Without blocks the base is the whole file and its vector is handed over with no copy.
    if (blocks_.empty()) {
        out.swap(base_);
    } else {
        out.reserve(size_);
        out.insert(out.end(), base_.begin(), base_.end());
        // The base is freed once copied, and each block is given back right after its own copy, so
        // less memory is held twice at a time.
        std::vector<uint8_t>().swap(base_);
        uint32_t left = size_ - static_cast<uint32_t>(out.size());
        for (auto& b : blocks_) {
            // The last block is as a rule only partly used: 1,500,000 bytes left give runs of
            // 1,048,576 and 451,424.
            const uint32_t n = std::min(left, block_size);
            out.insert(out.end(), b.get(), b.get() + n);
            block_pool().give(std::move(b));
            left -= n;
        }
    }
    clear();
    return out;
}

int File::commit()
{
    // Cleared before the early return, so replaced() speaks of this call and not of an earlier
    // commit.
    replaced_ = false;
    if (handle == plat::invalid_file || !temp_path_[0])
        return 0;
    // The held bytes a run at a time: a file cut short by a failing disk is
    // caught here, before it can replace the target.
    bool ok = true;
    if (holding_) {
        ok = held_.each_run([&](const uint8_t* bytes, uint32_t n) {
            uint32_t done = 0;
            return n == 0 || (plat::file_write(handle, bytes, n, &done) && done == n);
        });
        // The held bytes are dropped whether or not the writing succeeded, so a failed commit
        // cannot be repeated; the caller has to create the file again.
        holding_ = false;
        held_.clear();
        held_pos_ = 0;
    }
    // The bytes are flushed before the rename, or a crash could leave the target's name on data
    // that never reached the disk.
    ok = ok && plat::file_flush(handle);
    // file_close stands first so that it runs even after a failure; the other order would skip it
    // and leave the handle open.
    ok = plat::file_close(handle) && ok;
    handle = -1;
    ok = ok && plat::file_move(temp_path_, path);
    // Recorded before the folder is flushed: a failure there makes commit fail although the target
    // already holds the new bytes.
    replaced_ = ok;
    if (!ok)
        plat::file_delete(temp_path_);
    // The rename is only safe once the folder that records it is on the disk.
    ok = ok && plat::folder_flush(path);
    // Emptied on success and failure alike, so a later close has nothing to delete.
    temp_path_[0] = 0;
    if (!ok)
        return write_failed();
    return 1;
}

// Can be called repeatedly and on a file that was never opened. path, show_errors and block_mode
// keep their values.
void File::close()
{
    holding_ = false;
    held_.clear();
    held_pos_ = 0;
    ahead_.reset();
    ahead_pos_ = ahead_end_ = ahead_size_ = 0;
    // The handle of a memory file is no platform handle and must not reach file_close, so it is
    // reset first.
    if (in_memory_) {
        in_memory_ = false;
        handle = -1;
    }
    // The handle is closed before the temporary file is deleted, as some platforms refuse to
    // delete an open file.
    if (handle != plat::invalid_file) {
        plat::file_close(handle);
        handle = -1;
    }
    // A safe create that was not committed leaves the target as it was.
    if (temp_path_[0]) {
        plat::file_delete(temp_path_);
        temp_path_[0] = 0;
    }
}

int File::remove(const char* name)
{
    return plat::file_delete(name) ? 1 : 0;
}

// Positions.

int32_t File::seek(int32_t distance, int origin)
{
    at_start_ = false;
    if (holding_) {
        int64_t base = origin == plat::seek_current                 ? held_pos_
                       : origin == plat::seek_end                   ? int64_t(held_.size())
                       : origin == plat::seek_begin || origin == -1 ? 0
                                                                    : -1;
        // The sum is made in 64 bits and cannot overflow. An unknown origin fails through the
        // negative base.
        const int64_t pos = base < 0 ? -1 : base + distance;
        // A position past the end is allowed and changes no bytes until a write fills the gap. A
        // refused seek leaves the position alone.
        if (pos < 0 || pos > INT32_MAX)
            return -1;
        held_pos_ = static_cast<uint32_t>(pos);
        return static_cast<int32_t>(pos);
    }
    if (!ahead_size_)
        return plat::file_seek(handle, distance, origin);
    // The handle stands past the unread bytes, which a seek drops.
    if (origin == plat::seek_current)
        distance -= static_cast<int32_t>(ahead_end_ - ahead_pos_);
    // The emptied buffer makes the next read refill from the new place. For a relative seek, say
    // the handle is at 4096 with 100 bytes used: moving by 10 becomes 10 - 3996 = -3986, which
    // lands on 110.
    ahead_pos_ = ahead_end_ = 0;
    const int32_t pos = plat::file_seek(handle, distance, origin);
    // When the seek fails the handle is asked where it stands, because tell computes from this
    // value.
    ahead_file_pos_ = pos >= 0 ? pos : plat::file_seek(handle, 0, plat::seek_current);
    return pos;
}

int32_t File::tell()
{
    if (holding_)
        return static_cast<int32_t>(held_pos_);
    // The caller's position lies behind the handle by the unread bytes: handle at 4096 with 3996
    // unread gives 100, without a platform call.
    if (ahead_size_)
        return ahead_file_pos_ - static_cast<int32_t>(ahead_end_ - ahead_pos_);
    return plat::file_seek(handle, 0, plat::seek_current);
}

void File::read_ahead(uint32_t bytes)
{
    // Does nothing without an open file, for held bytes, or when a buffer is already set; the
    // first size stays until close.
    if (handle == plat::invalid_file || ahead_size_ || holding_)
        return;
    ahead_file_pos_ = at_start_ ? 0 : plat::file_seek(handle, 0, plat::seek_current);
    // At least 1, because a size of 0 means no read-ahead.
    ahead_size_ = std::max<uint32_t>(bytes, 1);
    ahead_.reset(new uint8_t[ahead_size_]);
    ahead_pos_ = ahead_end_ = 0;
}

int32_t File::size()
{
    if (holding_)
        return static_cast<int32_t>(held_.size());
    return static_cast<int32_t>(plat::file_size(handle));
}

// Raw transfers. A read must move every byte asked for: a short read at the
// end of the file is a failure, never a half-filled buffer taken as good.
// It is no read error, though: no retry can change it, so it asks nothing.

int File::read_raw(void* buffer, uint32_t n)
{
    at_start_ = false;
    if (holding_) {
        // Held bytes read back as the file they will become.
        if (!held_.read(held_pos_, buffer, n)) {
            // A held read that fails copies nothing and leaves the position where it was.
            at_end_ = true;
            return 0;
        }
        held_pos_ += n;
        return 1;
    }
    if (ahead_size_) {
        auto* out = static_cast<uint8_t*>(buffer);
        uint32_t done = 0;
        while (done < n) {
            // Only with a drained buffer, or bytes already fetched would be passed over. One
            // direct read settles the request: if it comes up short, the test after the loop
            // reports it.
            if (ahead_pos_ == ahead_end_ && n - done >= ahead_size_) {
                // What a whole buffer would not hold goes straight to the
                // caller's bytes, not through the buffer.
                uint32_t got = 0;
                const bool ok = plat::file_read(handle, out + done, n - done, &got);
                ahead_file_pos_ += static_cast<int32_t>(ok ? got : 0);
                done += ok ? got : 0;
                break;
            }
            if (ahead_pos_ == ahead_end_) {
                uint32_t got = 0;
                const bool ok = plat::file_read(handle, ahead_.get(), ahead_size_, &got);
                ahead_end_ = ok ? got : 0;
                ahead_pos_ = 0;
                ahead_file_pos_ += static_cast<int32_t>(ahead_end_);
                // A refill that brings nothing ends the loop, which would otherwise never finish.
                if (ahead_end_ == 0)
                    break;
            }
            const uint32_t take = std::min(n - done, ahead_end_ - ahead_pos_);
            std::memcpy(out + done, ahead_.get() + ahead_pos_, take);
            ahead_pos_ += take;
            done += take;
        }
        if (done < n)
            at_end_ = true;
        return done == n;
    }
    uint32_t done = 0;
    bool ok = plat::file_read(handle, buffer, n, &done);
    // Only a read that worked but came up short counts as the end. A failed one leaves at_end_
    // unset, and the calling loop may then offer a retry.
    if (ok && done < n)
        at_end_ = true;
    return ok && done == n;
}

int File::write_held(const void* buffer, uint32_t n)
{
    // Added in 64 bits so that the sum cannot wrap; the limit keeps every held position within the
    // int32_t that tell returns.
    const uint64_t end = uint64_t(held_pos_) + n;
    if (end > INT32_MAX)
        return write_failed();
    held_.write(held_pos_, buffer, n);
    held_pos_ = static_cast<uint32_t>(end);
    return 1;
}

int File::write_raw(const void* buffer, uint32_t n)
{
    at_start_ = false;
    if (holding_)
        return write_held(buffer, n);
    uint32_t done = 0;
    if (plat::file_write(handle, buffer, n, &done) && done == n)
        return 1;
    return write_failed();
}

// The common end of failed writes: it returns 0 so that callers can pass the result straight on,
// or does not return when errors are shown.
int File::write_failed()
{
    if (show_errors)
        error_handler.fatal("Error writing file %s", path);
    return 0;
}

// Passes n stored bytes; refuses to go past the end of the file.
int File::skip(uint32_t n)
{
    int32_t pos = tell();
    int32_t end = size();
    // A position past the end leaves nothing to skip: at 120 in a file of 100 bytes the remainder
    // is 0, not a negative number turned into a huge unsigned one.
    if (pos < 0 || end < 0 || n > static_cast<uint32_t>(end - std::min(pos, end))) {
        at_end_ = true;
        return 0;
    }
    return seek(static_cast<int32_t>(n), plat::seek_current) >= 0;
}

int File::ask_retry(int32_t position, int& unseen)
{
    char text[ErrorHandler::text_size + path_size];
    std::snprintf(text, sizeof text, retry_text, path);
    if (!retry_box(text, unseen))
        return 0;
    // Goes back to where the whole operation began, since the failed attempt may already have
    // consumed a length or part of the data.
    seek(position, plat::seek_begin);
    return 1;
}

// Blocks.

int File::write(const void* buffer, int32_t n)
{
    if (handle == plat::invalid_file || n < 0)
        return write_failed();
    if (block_mode) {
        uint8_t len[2];
        // Length 0 marks a block whose size does not fit 16 bits: 65535 is stored as such, 70000
        // as 0. The reader then has only its own n to go by, so it must ask for the size that was
        // written.
        put16(len, n <= short_limit ? static_cast<uint16_t>(n) : 0);
        if (!write_raw(len, 2))
            return 0;
    }
    return write_raw(buffer, static_cast<uint32_t>(n));
}

int File::read_any(void* buffer, int32_t n)
{
    if (handle == plat::invalid_file || n < 0)
        return 0;
    char* out = static_cast<char*>(buffer);
    // Taken before the length word, so a retry reads that word again too.
    int32_t start = tell();
    int unseen = 0;
    for (;;) {
        bool ok = true;
        // Cleared for each attempt, or an end met earlier would suppress the question after a real
        // read error.
        at_end_ = false;
        if (block_mode) {
            uint8_t len[2];
            ok = read_raw(len, 2);
            uint32_t stored = ok ? get16(len) : 0;
            if (ok && stored == 0) {
                ok = read_raw(out, static_cast<uint32_t>(n));
            } else if (ok) {
                // A stored length past the end of the file is damage, not data.
                int32_t pos = tell();
                int32_t end = size();
                ok = pos >= 0 && end >= pos && stored <= static_cast<uint32_t>(end - pos);
                // Marks damage like the end of the file, so the test below returns 0 without
                // asking.
                at_end_ = !ok;
                // For n 12, a stored block of 20 gives 12 bytes and skips 8, while one of 8 gives
                // 8 bytes and 4 zeros. Either way the file ends up at the next record.
                uint32_t take = std::min(stored, static_cast<uint32_t>(n));
                ok = ok && read_raw(out, take);
                if (ok && stored > take)
                    ok = skip(stored - take);
                if (ok && take < static_cast<uint32_t>(n))
                    std::memset(out + take, 0, static_cast<size_t>(n) - take);
            }
        } else {
            ok = read_raw(out, static_cast<uint32_t>(n));
        }
        if (ok)
            return 1;
        if (!show_errors || at_end_ || !ask_retry(start, unseen))
            return 0;
    }
}

int File::read_at(void* buffer, int32_t n, int32_t position)
{
    if (handle == plat::invalid_file || n < 0 || position < 0)
        return 0;
    // Uses its own position and never touches held_pos_.
    if (holding_) {
        return held_.read(static_cast<uint32_t>(position), buffer, static_cast<uint32_t>(n)) ? 1
                                                                                             : 0;
    }
    // On a retry ask_retry seeks to the position it is given; passing tell() there keeps the file
    // where it was.
    int unseen = 0;
    for (;;) {
        uint32_t done = 0;
        bool ok = plat::file_read_at(handle, buffer, static_cast<uint32_t>(n),
                                     static_cast<uint32_t>(position), &done);
        if (ok && done == static_cast<uint32_t>(n))
            return 1;
        // A short read met the end of the file: no retry changes that.
        if (!show_errors || ok || !ask_retry(tell(), unseen))
            return 0;
    }
}

// Reads n bytes, asking "Retry ?" on a read error when errors are shown.
int File::read_retry(void* buffer, int32_t n)
{
    // Remembers only the start of this piece, so a retry repeats this read and not the record
    // around it.
    int32_t start = tell();
    int unseen = 0;
    for (;;) {
        at_end_ = false;
        if (read_raw(buffer, static_cast<uint32_t>(n)))
            return 1;
        if (!show_errors || at_end_ || !ask_retry(start, unseen))
            return 0;
    }
}

int File::write_items(const void* buffer, int32_t count, int32_t size)
{
    if (handle == plat::invalid_file || count < 0 || size < 0)
        return write_failed();
    int64_t bytes = int64_t(count) * size;
    if (bytes > INT32_MAX)
        return write_failed();
    if (block_mode) {
        uint8_t head[12];
        uint32_t head_size = 4;
        // Two zero words announce the 12-byte header, so 0 items of size 0 must use it as well, or
        // the reader would take the next 8 bytes for its second half. 70000 items of 4 bytes give
        // 0, 0, 70000, 4; 0 items of 4 bytes still use the short form.
        if (count > short_limit || size > short_limit || (count == 0 && size == 0)) {
            put16(head, 0);
            put16(head + 2, 0);
            put32(head + 4, static_cast<uint32_t>(count));
            put32(head + 8, static_cast<uint32_t>(size));
            head_size = 12;
        } else {
            put16(head, static_cast<uint16_t>(count));
            put16(head + 2, static_cast<uint16_t>(size));
        }
        // The header is a separate write, so a failure in the data after it can leave a header
        // without its items.
        if (!write_raw(head, head_size))
            return 0;
    }
    return write_raw(buffer, static_cast<uint32_t>(bytes));
}

int File::read_items_retry(void* buffer, int32_t count, int32_t size)
{
    if (handle == plat::invalid_file || count < 0 || size < 0)
        return 0;
    int64_t want = int64_t(count) * size;
    if (want > INT32_MAX)
        return 0;
    char* out = static_cast<char*>(buffer);
    // Without block mode no count or size is stored, so the caller's values must match what was
    // written.
    if (!block_mode)
        return read_retry(out, static_cast<int32_t>(want));

    // The stored count and size; items that claim more bytes than the file
    // holds fail like a short read, with no question.
    int64_t stored_count = 0, stored_size = 0;
    int32_t start = tell();
    int unseen = 0;
    for (;;) {
        uint8_t head[8];
        if (!read_retry(head, 4))
            return 0;
        stored_count = get16(head);
        stored_size = get16(head + 2);
        if (stored_count == 0 && stored_size == 0) {
            if (!read_retry(head, 8))
                return 0;
            // Read as signed, so a damaged value can come out negative; the test below refuses it.
            stored_count = static_cast<int32_t>(get32(head));
            stored_size = static_cast<int32_t>(get32(head + 4));
        }
        int32_t pos = tell();
        // Qualified because the parameter size hides the method.
        int32_t end = File::size();
        if (stored_count >= 0 && stored_size >= 0 && pos >= 0 && end >= pos &&
            stored_count * stored_size <= end - pos)
            break;
        // Position and size are both known, so the header simply claims too much and reading again
        // would not help. Only when one of them could not be had is a retry offered.
        if (pos >= 0 && end >= 0)
            return 0; // the file was read; it just does not hold them
        if (!show_errors || !ask_retry(start, unseen))
            return 0;
    }

    // As many items as fit the buffer in their stored size, in one read.
    int64_t n = std::min<int64_t>(count, stored_count);
    // Keeps the single read inside the buffer. For 10 items of 4 bytes it holds 40; 10 stored
    // items of 6 need 60, so n becomes 6 and 36 bytes are read. The divisor is never 0, as want is
    // not below 0.
    if (want < n * stored_size)
        n = want / stored_size;
    if (!read_retry(out, static_cast<int32_t>(n * stored_size)))
        return 0;
    if (stored_size < size) {
        // Items grow apart, so the last moves first: going from 4 to 6 bytes, item 2 moves from
        // offset 8 to 12. The other order would overwrite items not yet moved. memmove is needed
        // as old and new places can overlap.
        for (int64_t i = n - 1; i >= 0; --i) {
            std::memmove(out + i * size, out + i * stored_size, static_cast<size_t>(stored_size));
            std::memset(out + i * size + stored_size, 0, static_cast<size_t>(size - stored_size));
        }
    } else if (stored_size > size) {
        // Items move closer together, so the first goes first: from 6 to 4 bytes, item 1 moves
        // from offset 6 to 4, onto the cut tail of item 0.
        for (int64_t i = 0; i < n; ++i)
            std::memmove(out + i * size, out + i * stored_size, static_cast<size_t>(size));
    }

    // The rest one by one, each cut to the caller's size.
    int64_t i = n;
    // In the example of 6-byte items read as 4, items 6 to 9 come here, each reading 4 bytes and
    // skipping 2.
    for (; i < stored_count && i < count; ++i) {
        int64_t take = std::min<int64_t>(stored_size, size);
        if (!read_retry(out + i * size, static_cast<int32_t>(take)))
            return 0;
        if (stored_size > size && !skip(static_cast<uint32_t>(stored_size - size)))
            return 0;
        if (stored_size < size)
            std::memset(out + i * size + take, 0, static_cast<size_t>(size - take));
    }
    // Stored items beyond the caller's count are passed over, so that the next read starts at the
    // next record.
    if (stored_count > i && !skip(static_cast<uint32_t>((stored_count - i) * stored_size)))
        return 0;
    // Items the file does not have become zeros: 3 stored of 5 wanted, at 4 bytes each, clear 8
    // bytes from offset 12.
    if (count > i)
        std::memset(out + i * size, 0, static_cast<size_t>((count - i) * size));
    return 1;
}

// Integers: never a block length.

int File::write_short(int16_t v)
{
    return write_word(static_cast<uint16_t>(v));
}

int File::write_word(uint16_t v)
{
    if (handle == plat::invalid_file)
        return write_failed();
    uint8_t b[2];
    put16(b, v);
    return write_raw(b, 2);
}

int File::write_int(int32_t v)
{
    if (handle == plat::invalid_file)
        return write_failed();
    uint8_t b[4];
    put32(b, static_cast<uint32_t>(v));
    return write_raw(b, 4);
}

int16_t File::read_short()
{
    return static_cast<int16_t>(read_word());
}

uint16_t File::read_word()
{
    uint8_t b[2];
    if (handle != plat::invalid_file && read_raw(b, 2))
        return get16(b);
    // Integers offer no retry: with errors shown a failure is fatal, otherwise it gives 0, which
    // the caller cannot tell from a stored 0.
    if (show_errors)
        error_handler.fatal("Error reading file %s", path);
    return 0;
}

int32_t File::read_int()
{
    uint8_t b[4];
    if (handle != plat::invalid_file && read_raw(b, 4))
        return static_cast<int32_t>(get32(b));
    if (show_errors)
        error_handler.fatal("Error reading file %s", path);
    return 0;
}

// Chunks.

int File::retry_header(int32_t position)
{
    // The count starts at 0 on every call, so a caller that loops around this method does not
    // carry it from one question to the next.
    int unseen = 0;
    return ask_header_retry(position, unseen);
}

int File::ask_header_retry(int32_t position, int& unseen)
{
    char text[ErrorHandler::text_size + path_size];
    std::snprintf(text, sizeof text, "Error reading/writing the header of file %s, Retry ?", path);
    if (!retry_box(text, unseen))
        return 0;
    seek(position, plat::seek_begin);
    return 1;
}

// Reads one chunk whatever the block mode. The buffer must have room for the whole data, up to
// 65525 bytes; a first call with a null buffer tells how much.
int File::read_chunk(void* buffer, int32_t* length, void* header, int32_t* stored_length)
{
    if (handle == plat::invalid_file)
        return 0;
    int32_t start = tell();
    int unseen = 0;
    for (;;) {
        uint8_t len[2];
        bool ok = read_raw(len, 2);
        int32_t total = ok ? get16(len) : 0;
        // The total counts its own 2 bytes and the 8 header bytes, so 10 is a chunk with no data
        // and 50 one with 40 bytes.
        if (ok && total < 2 + chunk_header_size)
            return 0; // no chunk can be this short
        int32_t data = total - 2 - chunk_header_size;
        if (ok) {
            // Both lengths are filled in before the rest is checked, so they may be set even when
            // the call returns 0.
            if (length)
                *length = data;
            if (stored_length)
                *stored_length = total;
        }
        if (ok && !buffer) {
            // Back before the length word, so the next call reads the same chunk.
            seek(start, plat::seek_begin);
            return 1;
        }
        if (ok) {
            // The chunk must lie wholly inside the file.
            int32_t pos = tell();
            int32_t end = size();
            // The length word is already read, so total - 2 bytes must still follow.
            ok = pos >= 0 && end >= pos && total - 2 <= end - pos;
        }
        uint8_t head[chunk_header_size];
        ok = ok && read_raw(head, chunk_header_size);
        if (ok && header)
            std::memcpy(header, head, chunk_header_size);
        ok = ok && read_raw(buffer, static_cast<uint32_t>(data));
        if (ok)
            return 1;
        if (!show_errors || !ask_header_retry(start, unseen))
            return 0;
    }
}

int File::write_chunk(const void* chunk)
{
    const uint8_t* p = static_cast<const uint8_t*>(chunk);
    // The length comes from the chunk itself, so the caller must have set its first two bytes and
    // provide that many bytes in all.
    uint16_t total = get16(p);
    if (handle == plat::invalid_file || total < 2 + chunk_header_size)
        return 0;
    // Held bytes go to memory, where no disk can fail, so the retry loop below is not needed.
    if (holding_)
        return write_held(p, total);
    // A retry seeks back here, so the new attempt overwrites whatever part of the chunk was
    // written.
    int32_t start = tell();
    int unseen = 0;
    for (;;) {
        uint32_t done = 0;
        if (plat::file_write(handle, p, total, &done) && done == total)
            return 1;
        if (!show_errors || !ask_header_retry(start, unseen))
            return 0;
    }
}
