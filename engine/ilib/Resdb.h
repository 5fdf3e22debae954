// A file of length-prefixed records (int32 length L, then L bytes), each
// named by the file position of its length field; optionally the positions
// come from a column of a record table's rows (4 raw bytes, four blanks for
// none). A record whose length or bytes do not fit the file reads as null.
// The returned pointer belongs to the reader until the next read or close.
#pragma once

#include "ilib/File.h"

#include <cstdint>

class Db;

class Resdb : public File
{
public:
    uint8_t opened = 0;
    Db* row_table = nullptr;   // not owned
    int32_t column_offset = 0; // where a row keeps its record's position
    uint8_t* buffer = nullptr;
    int32_t buffer_size = 0; // length of the record last read
    uint8_t preload = 0;

    Resdb() = default;
    ~Resdb() { close(); }
    Resdb(const Resdb&) = delete;
    Resdb& operator=(const Resdb&) = delete;

    // A missing file ends the program in File::open. With preload the whole
    // file is read and closed. Both return 1.
    int open(const char* name, int preload_flag);
    int open_indexed(const char* name, Db* table, int32_t column);

    // The record's bytes, null when it does not lie inside the file.
    uint8_t* read_at(int32_t position);
    // The record of the row table's 1-based row; null for a missing row or
    // four blanks.
    uint8_t* read_row(int32_t row);
    // For the table's current row: puts the file behind the record's length
    // field; null for eight blanks or a record outside the file.
    File* seek_current();
    void close();

private:
    // Position and length of the record at position, when it fits the file.
    bool record_fits(int32_t position, int32_t* length);
    uint8_t* read_from_file(int32_t position);

    int32_t file_bytes_ = 0;
};
