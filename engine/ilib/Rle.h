// Run-length coding of bytes with one escape byte chosen by the caller.
// Coded items: a literal byte (any byte but the escape), a run code
// (escape, count 1..255, value) or the end code (escape, 0). Runs longer
// than two bytes, and runs of the escape byte itself, become run codes.
//
// The decoders take the room of their output and fail (-1) rather than
// write past it; they also fail when the coded data ends before the end
// code. The encoders' output is sized by the caller with encoded_size.
#pragma once

#include <cstdint>

class File;
class Filemem;

class Rle
{
public:
    Rle* begin() { return this; }
    void end() {}

    // Bytes of the coded form, end code included (2 for an empty input).
    static int32_t encoded_size(const void* data, int32_t length, uint8_t escape);
    // Writes the coded form (encoded_size bytes) into out; its length.
    static int32_t encode(const void* data, int32_t length, void* out, uint8_t escape);
    // Decodes coded_size bytes of coded data up to the end code into out,
    // which holds capacity bytes; the decoded length, or -1. consumed (when
    // not null) gets the coded bytes read, the end code included.
    static int32_t decode(const void* coded, int32_t coded_size, void* out, int32_t capacity,
                          uint8_t escape, int32_t* consumed);
    // Writes the coded form item by item; the bytes written, or -1 as soon
    // as a write fails.
    static int32_t write(const void* data, int32_t length, File& file, uint8_t escape);
    // Read and decode up to the end code; the decoded length, or -1.
    static int32_t read(File& file, void* out, int32_t capacity, uint8_t escape);
    static int32_t read_mem(Filemem& file, void* out, int32_t capacity, uint8_t escape);
};
