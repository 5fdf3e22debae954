// Token streams written by hand for the shader tests, and an independent
// check of a stream by the MojoShader parser where the tests link it.
#pragma once

#include "d3d9/ShaderTokens.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#ifdef TAVRIN_HAVE_MOJOSHADER
#include <mojoshader.h>
#endif

namespace shs {

using namespace d3d9sh;

inline uint32_t fbits(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

// Short names for parameter tokens.
inline uint32_t D(RegType t, uint32_t n, uint8_t mask = mask_all, uint8_t mods = 0)
{
    return dst_token(t, n, mask, mods);
}
inline uint32_t S(RegType t, uint32_t n, uint8_t swz = swizzle_identity, SrcMod mod = srcmod_none)
{
    return src_token(t, n, swz, mod);
}
// A replicated component: .x, .y, .z or .w.
inline uint8_t rep(unsigned c)
{
    return swizzle(c, c, c, c);
}

class Stream
{
public:
    explicit Stream(uint32_t version) { t_.push_back(version); }
    // An instruction with its length (sized = false leaves it 0, as vs_1_1 may).
    Stream& op(uint16_t opcode, std::initializer_list<uint32_t> params, uint8_t controls = 0,
               bool sized = true)
    {
        t_.push_back(instruction_token(opcode, sized ? uint32_t(params.size()) : 0, controls));
        t_.insert(t_.end(), params);
        return *this;
    }
    Stream& def(uint32_t c, float x, float y, float z, float w)
    {
        return op(op_def, {D(reg_const, c), fbits(x), fbits(y), fbits(z), fbits(w)});
    }
    Stream& defi(uint32_t i, int32_t x, int32_t y, int32_t z, int32_t w)
    {
        return op(op_defi,
                  {D(reg_constint, i), uint32_t(x), uint32_t(y), uint32_t(z), uint32_t(w)});
    }
    Stream& dcl(uint32_t dcl_token, uint32_t dst) { return op(op_dcl, {dcl_token, dst}); }
    Stream& comment(std::initializer_list<uint32_t> words)
    {
        t_.push_back(comment_token(uint32_t(words.size())));
        t_.insert(t_.end(), words);
        return *this;
    }
    Stream& raw(uint32_t token)
    {
        t_.push_back(token);
        return *this;
    }
    Stream& raw_words(const std::vector<uint32_t>& words)
    {
        t_.insert(t_.end(), words.begin(), words.end());
        return *this;
    }
    std::vector<uint32_t> done() const
    {
        std::vector<uint32_t> v = t_;
        v.push_back(end_token);
        return v;
    }

private:
    std::vector<uint32_t> t_;
};

// One float4 array of a constant table.
struct TableArray
{
    const char* name;
    uint16_t first;
    uint16_t count;
};

// A constant-table comment (its comment token first) naming float4 arrays:
// a 28-byte header, 20-byte constant records, 16-byte type records, names.
inline std::vector<uint32_t> constant_table(uint32_t version, std::vector<TableArray> arrays)
{
    std::vector<uint8_t> b(28);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    const size_t info = b.size();
    b.resize(info + 20 * arrays.size());
    std::vector<size_t> types;
    for (size_t i = 0; i < arrays.size(); ++i) {
        types.push_back(b.size());
        b.resize(b.size() + 16);
        put16(types[i], 1);     // vector
        put16(types[i] + 2, 3); // float
        put16(types[i] + 4, 1);
        put16(types[i] + 6, 4);
        put16(types[i] + 8, arrays[i].count);
    }
    for (size_t i = 0; i < arrays.size(); ++i) {
        const size_t name = b.size();
        b.insert(b.end(), arrays[i].name, arrays[i].name + std::strlen(arrays[i].name) + 1);
        const size_t rec = info + 20 * i;
        put32(rec, uint32_t(name));
        put16(rec + 4, 2); // float4 registers
        put16(rec + 6, arrays[i].first);
        put16(rec + 8, arrays[i].count);
        put32(rec + 12, uint32_t(types[i]));
    }
    const size_t creator = b.size();
    b.push_back(0);
    b.resize((b.size() + 3) & ~size_t(3));
    put32(0, 28);
    put32(4, uint32_t(creator));
    put32(8, version);
    put32(12, uint32_t(arrays.size()));
    put32(16, uint32_t(info));
    put32(20, 0);
    put32(24, uint32_t(creator));
    std::vector<uint32_t> words = {comment_token(uint32_t(1 + b.size() / 4)), ctab_fourcc};
    for (size_t i = 0; i < b.size(); i += 4) {
        uint32_t w;
        std::memcpy(&w, &b[i], 4);
        words.push_back(w);
    }
    return words;
}

constexpr uint32_t vs11 = version_token(Stage::vertex, 1, 1);
constexpr uint32_t vs20 = version_token(Stage::vertex, 2, 0);
constexpr uint32_t ps20 = version_token(Stage::pixel, 2, 0);

// Empty when MojoShader parses the stream without error (or is not linked);
// else its first message.
inline std::string mojoshader_check(const std::vector<uint32_t>& tokens)
{
#ifdef TAVRIN_HAVE_MOJOSHADER
    const MOJOSHADER_parseData* pd = MOJOSHADER_parse(
        MOJOSHADER_PROFILE_GLSL, nullptr, reinterpret_cast<const unsigned char*>(tokens.data()),
        unsigned(tokens.size() * 4), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    std::string why;
    if (pd->error_count > 0)
        why = pd->errors[0].error ? pd->errors[0].error : "error";
    MOJOSHADER_freeParseData(pd);
    return why;
#else
    (void)tokens;
    return {};
#endif
}

} // namespace shs
