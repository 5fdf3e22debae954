// A file for binary reading and writing. Failing to open or create a file
// ends the program (test for a file that may be missing first); with show
// errors set a read error asks "Retry ?" (the end of the file does not: no
// retry changes it; and a box nobody sees stops retrying after a few times)
// and a failed write ends the program, otherwise both just return 0.
//
// Block mode puts a 16-bit length before every block written, so records
// whose layout grew stay readable both ways: a shorter stored block is
// padded with zeros, a longer one is cut and the rest skipped. The integer
// reads and writes never carry a length. All numbers are little-endian.
//
// User files (settings, profile, saves) are written with create_safe and
// commit: the bytes go to a temporary file that replaces the target only
// once it is complete, so a failed write never loses the old file. Until
// the commit they are held in memory and go to the disk in one write.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class File
{
public:
    static constexpr int path_size = 261;
    static constexpr int chunk_header_size = 8;

    char path[path_size] = {}; // as given to the last open or create
    int32_t handle = -1;       // -1 when no file is open
    int32_t show_errors = 0;
    uint8_t block_mode = 0;

    File() = default;
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Each returns 1; failure ends the program.
    int open(const char* name, int show_errors, int block_mode);
    int create(const char* name, int show_errors, int block_mode);
    int append(const char* name, int show_errors, int block_mode);
    int open_rw(const char* name, int show_errors, int block_mode);

    // As create, but the bytes are held in memory (seek and tell move in
    // them) and commit writes them to a temporary file beside the target in
    // one write, syncs it and puts it in the target's place. Closing without commit throws
    // the temporary file away and leaves the target as it was.
    int create_safe(const char* name, int show_errors, int block_mode);
    // As create_safe without errors shown, but a temporary file that cannot
    // be created returns 0 and changes nothing, where create_safe is fatal.
    int try_create_safe(const char* name, int block_mode);
    // As open without errors shown, but a file that cannot be opened
    // returns 0 and leaves the object closed, where open is fatal.
    int try_open(const char* name, int block_mode);
    // Ends a create_safe: 1 when the target now holds the new bytes, and
    // both they and the rename are on the disk. On failure the target is
    // untouched, unless the disk failed syncing its folder after the rename
    // (replaced() then tells); with show errors set it is fatal.
    int commit();
    // Whether the last commit put the new bytes in the target's place, even
    // when the disk did not then confirm the rename.
    bool replaced() const { return replaced_; }

    // A file in memory only, with no name on the disk: its bytes are written
    // and read as a create_safe holds them, and taken whole by take_bytes
    // (for an image of something that must not touch the disk).
    int create_memory(int block_mode);
    int open_memory(std::vector<uint8_t> bytes, int block_mode);
    // A memory file's bytes; the file is closed. Empty for any other file.
    std::vector<uint8_t> take_bytes();

    void close();
    bool is_open() const { return handle != -1; }

    // From now on until close, reads of a file opened for reading take
    // their bytes from a buffer of that many, filled a whole buffer at a
    // time: for files read in many small pieces, such as table caches.
    void read_ahead(uint32_t bytes);

    // One block; non-zero on success. A read must get all n bytes (or, in
    // block mode, the whole stored block) to succeed.
    int write(const void* buffer, int32_t n);
    int read(void* buffer, int32_t n)
    {
        // Most reads of a read-ahead file are served from its buffer.
        if (ahead_size_ && !block_mode && n >= 0 && ahead_end_ - ahead_pos_ >= uint32_t(n) &&
            handle != -1) {
            std::memcpy(buffer, ahead_.get() + ahead_pos_, static_cast<size_t>(n));
            ahead_pos_ += static_cast<uint32_t>(n);
            at_start_ = false;
            at_end_ = false;
            return 1;
        }
        return read_any(buffer, n);
    }
    // n bytes from position, as a plain read (no block length) that leaves
    // the file's position where it was; the same retry rule as read.
    int read_at(void* buffer, int32_t n, int32_t position);

    // count items of size bytes; the read reshapes stored items of another
    // count or size to the caller's. 1 on success, 0 on failure.
    int write_items(const void* buffer, int32_t count, int32_t size);
    int read_items_retry(void* buffer, int32_t count, int32_t size);

    int write_short(int16_t v);
    int16_t read_short();
    int write_word(uint16_t v);
    uint16_t read_word();
    int write_int(int32_t v);
    int32_t read_int();

    // Origin -1 or 0 from the beginning, 1 from the present position, 2 from
    // the end; returns the new position, -1 on failure.
    int32_t seek(int32_t distance, int origin);
    int32_t tell();
    int32_t size();

    static int remove(const char* name);

    // Asks "Error reading file %s, Retry ?" for a file its reader found too
    // short (the end of a file never asks by itself); on Yes seeks to
    // position and returns 1, on No returns 0. unseen counts the unseen Yes
    // answers of the reader's loop, as retry_box does.
    int retry_short_read(int32_t position, int& unseen) { return ask_retry(position, unseen); }

    // Ends the program for a file that is not there: failure (a format
    // with one %s) filled with the name, and for a relative name the folder
    // it was looked for in.
    [[noreturn]] static void missing(const char* failure, const char* name);

    // Asks "Error reading/writing the header of file %s, Retry ?"; on Yes
    // seeks to position and returns 1, on No returns 0.
    int retry_header(int32_t position);

    // Chunk form: uint16 total (= data length + 10), 8 header bytes, data.
    // With a null buffer only the data length is reported and the file stays
    // where it was; otherwise header and data are read. 1 on success.
    int read_chunk(void* buffer, int32_t* length, void* header, int32_t* stored_length);
    // Writes a whole chunk, its first two bytes giving its total length.
    int write_chunk(const void* chunk);

private:
    int open_with(int (*how)(const char*), const char* name, int show_errors, int block_mode,
                  const char* failure);
    int write_raw(const void* buffer, uint32_t n);
    int write_held(const void* buffer, uint32_t n);
    int write_failed();
    int read_raw(void* buffer, uint32_t n);
    int read_any(void* buffer, int32_t n);
    // The loop's retry questions; unseen counts the unseen Yes answers.
    int ask_retry(int32_t position, int& unseen);
    int ask_header_retry(int32_t position, int& unseen);
    int skip(uint32_t n);
    int read_retry(void* buffer, int32_t n);

    std::unique_ptr<uint8_t[]> ahead_; // read-ahead bytes, the unread ones from ahead_pos_
    uint32_t ahead_end_ = 0;           // bytes held
    uint32_t ahead_pos_ = 0;
    uint32_t ahead_size_ = 0;            // bytes a refill asks for; 0 without read-ahead
    int32_t ahead_file_pos_ = 0;         // the handle's position after the last refill
    bool at_start_ = false;              // opened and not moved since: the position is 0
    char temp_path_[path_size + 8] = {}; // set while a create_safe is open
    bool at_end_ = false;                // the last raw read or skip met the end of the file
    bool replaced_ = false;              // the last commit's rename was made
    bool holding_ = false;               // a create_safe's bytes wait in held_ for the commit
    bool in_memory_ = false;             // held_ is the whole file (create_memory, open_memory)

    // The held bytes: a vector taken over whole (open_memory), then blocks
    // of a fixed size that the writes fill. Growing never copies what was
    // written, and no more than one block is held beyond the bytes.
    class HeldBytes
    {
    public:
        static constexpr uint32_t block_size = 1u << 20;

        uint32_t size() const { return size_; }
        void adopt(std::vector<uint8_t> bytes);
        void clear();
        // False for bytes past the end.
        bool read(uint32_t position, void* out, uint32_t n) const;
        // Grows as far as the bytes reach; a gap before them reads as zeros.
        void write(uint32_t position, const void* in, uint32_t n);
        // The bytes in one vector; they are no longer held.
        std::vector<uint8_t> take();
        // each(bytes, n) over the runs in order, until one returns false.
        template <class Each> bool each_run(Each each) const
        {
            if (!base_.empty() && !each(base_.data(), static_cast<uint32_t>(base_.size())))
                return false;
            uint32_t left = size_ - static_cast<uint32_t>(base_.size());
            for (const auto& b : blocks_) {
                const uint32_t n = std::min(left, block_size);
                if (!each(b.get(), n))
                    return false;
                left -= n;
            }
            return true;
        }

    private:
        // copy(bytes at the position, offset in the caller's buffer, n) over
        // the runs the range covers; the blocks must exist.
        template <class Copy> void span(uint32_t position, uint32_t n, Copy copy) const;

        std::vector<uint8_t> base_;
        std::vector<std::unique_ptr<uint8_t[]>> blocks_;
        uint32_t size_ = 0;
    };
    HeldBytes held_;
    uint32_t held_pos_ = 0;
};
