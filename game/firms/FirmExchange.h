// The firm exchange's messages: one transport frame each, a kind byte
// first, little-endian integers without alignment. The client asks for the
// list of the hosted firm's files, fetches each in 1024-byte chunks and
// then asks for the firm itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace firm_exchange {

constexpr uint16_t port = 3067;
constexpr int32_t chunk_bytes = 1024;
constexpr int32_t chunks_per_request = 10;
constexpr int32_t layout_id = 99998; // the hosted firm's ".lay"
constexpr int32_t firm_id = 99999;   // its ".frm"
constexpr int32_t name_size = 256;

constexpr uint8_t kind_firm = 1; // request and, as kind 2, its answer
constexpr uint8_t kind_answer = 2;
constexpr uint8_t kind_list = 3;  // request and file entries
constexpr uint8_t kind_chunk = 4; // request and chunks

#pragma pack(push, 1)
struct FirmRequest
{
    uint8_t kind = kind_firm;
};
static_assert(sizeof(FirmRequest) == 1, "firm requests are 1 byte");

struct FirmAnswer
{
    uint8_t kind = kind_answer;
    int32_t town_row = 0;
    int32_t place = 0;
    char firm_type[33] = {};
    char frm_path[80] = {}; // not used; sent zero-filled
    uint8_t zero = 0;
};
static_assert(sizeof(FirmAnswer) == 123, "firm answers are 123 bytes");
static_assert(offsetof(FirmAnswer, firm_type) == 9, "the type name at 9");
static_assert(offsetof(FirmAnswer, frm_path) == 42, "the path at 42");

struct ListRequest
{
    uint8_t kind = kind_list;
    uint8_t zero[266] = {};
};
static_assert(sizeof(ListRequest) == 267, "list requests are 267 bytes");

// Followed by name_length bytes: the name and its terminating zero.
struct FileEntryHead
{
    uint8_t kind = kind_list;
    int16_t name_length = 0;
    int32_t id = 0;
    int32_t size = 0;
};
static_assert(sizeof(FileEntryHead) == 11, "file entries are 11 + n bytes");

struct ChunkRequest
{
    uint8_t kind = kind_chunk;
    int32_t id = 0;
    int32_t first = 0;
    int32_t last = 0;
    uint8_t zero[8] = {};
};
static_assert(sizeof(ChunkRequest) == 21, "chunk requests are 21 bytes");

// Followed by n data bytes.
struct ChunkHead
{
    uint8_t kind = kind_chunk;
    int32_t id = 0;
    int32_t chunk = 0;
    int32_t chunk_again = 0;
    int32_t chunk_size = chunk_bytes;
    int32_t n = 0;
};
static_assert(sizeof(ChunkHead) == 21, "chunks are 21 + n bytes");
#pragma pack(pop)

// The number of chunks of a file of that many bytes.
constexpr int32_t chunk_count(int64_t size)
{
    return static_cast<int32_t>((size + chunk_bytes - 1) / chunk_bytes);
}

} // namespace firm_exchange
