// One reader over three sources: a buffer in memory (a whole file, a
// caller's buffer, or a piece of a File or of another Filemem copied in), a
// File read directly, or another Filemem. Loaders read through it without
// knowing where the bytes come from.
//
// In memory a read past the end copies what is left, reports success and
// leaves the rest of the caller's buffer as it was; numbers past the end read
// as 0. A stored block or item length that runs past the end is refused.
// When a piece was copied from a source, close moves that source on by
// exactly the bytes consumed.
#pragma once

#include <cstdint>

class File;

class Filemem
{
public:
    static constexpr int path_size = 261;

    char path[path_size] = {}; // from the source; empty for a caller's buffer
    uint8_t block_mode = 0;
    uint8_t show_errors = 0;
    uint8_t owns_buffer = 0;
    const uint8_t* read_pos = nullptr; // null when not reading from memory
    const uint8_t* start = nullptr;
    int32_t bytes = 0;        // in the buffer, or the File's size
    File* file = nullptr;     // borrowed
    Filemem* inner = nullptr; // borrowed

    Filemem() = default;
    ~Filemem() { close(); }
    Filemem(const Filemem&) = delete;
    Filemem& operator=(const Filemem&) = delete;

    // Reads a whole file into memory; a missing file is fatal.
    int load(const char* name, int show_errors, int block_mode);
    // Reads from a caller's buffer, which must outlive the reader.
    int attach_memory(const void* buffer, int32_t size, int show_errors, int block_mode);
    // Copies the next n bytes (-1: all the rest) of the source into memory;
    // the source stays where it was until close.
    int attach_file_part(File* source, int32_t n);
    int attach_filemem_part(Filemem* source, int32_t n);
    // Reads through an open File; nothing is copied.
    int attach_file(File* source);

    // Returns the bytes consumed from memory.
    int32_t close();

    int32_t size();
    // Origin -1 or 0 from the start, 1 from the read position, 2 from the
    // end; in memory the result is kept inside the buffer.
    int32_t seek(int32_t distance, int origin);
    int32_t tell();

    int read(void* buffer, int32_t n);
    int read_items_retry(void* buffer, int32_t count, int32_t size);
    int16_t read_short();
    uint16_t read_word();
    int32_t read_int();

    // Memory only: copies what there is of n bytes and moves on.
    int copy_out(void* buffer, int32_t n);

    int read_chunk(void* buffer, int32_t* length, void* header, int32_t* stored_length);
    int retry_header(int32_t position);

private:
    bool in_memory() const { return read_pos != nullptr; }
    int32_t left() const { return bytes - static_cast<int32_t>(read_pos - start); }
    int attach_copy(int32_t position, int32_t total, int32_t n);
    uint8_t swap_block_mode(uint8_t mode);
    // The chunk loop's question; unseen counts the unseen Yes answers.
    int ask_header_retry(int32_t position, int& unseen);
};
