// Pieces shared by the assembler and the fragment gatherer and linker: the
// preprocessor, integer expressions, constant declarations and their
// "CTAB" comment, and the assembly of one instruction line whose register
// names a resolver turns into registers. Internal to platform/d3dx9.
#pragma once

#include "d3d9/ShaderTokens.h"
#include "d3dx9/D3DX9Shader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace d3dxsh {

// One line after preprocessing, with where it came from.
struct SourceLine
{
    std::string text;
    std::string file;
    int line = 0;
};

// Error text as "<file>(<line>): <message>".
std::string where(const SourceLine& at, std::string_view message);

// Runs the preprocessor over source: comments stripped, directives obeyed,
// macros replaced, blank lines dropped. False with messages in errors.
bool preprocess(std::string_view source, std::string_view name, const D3DXMACRO* defines,
                ID3DXInclude* include, std::vector<SourceLine>& out, std::string& errors);

// An integer expression of numbers, + - * / % << >> ( ), comparisons and
// logical operators; nullopt when malformed or dividing by 0.
std::optional<int64_t> eval_int(std::string_view text);

// Splits a line into its first word and the rest (both trimmed).
std::string_view trim(std::string_view s);
std::string_view first_word(std::string_view s, std::string_view* rest);
bool equal_nocase(std::string_view a, std::string_view b);

// A constant of the table.
struct ConstDecl
{
    std::string name;
    D3DXREGISTER_SET set = D3DXRS_FLOAT4;
    D3DXPARAMETER_CLASS cls = D3DXPC_VECTOR;
    D3DXPARAMETER_TYPE type = D3DXPT_FLOAT;
    uint16_t rows = 1;
    uint16_t columns = 4;
    uint16_t elements = 1; // 1 for a constant that is no array
    bool array = false;
    uint32_t reg = 0;   // first register
    uint32_t count = 0; // registers
};

// Registers one element of a declaration takes.
uint32_t element_registers(const ConstDecl& c);

// Parses "<type> <name>[<elements>]" (the rest, a register, goes to *rest).
// False with a message in error.
bool parse_const(std::string_view text, ConstDecl& out, std::string_view* rest, std::string& error);

// The comment token and its contents holding a table of the constants.
std::vector<uint32_t> build_ctab(const std::vector<ConstDecl>& consts, uint32_t version);

// What a name in an operand stands for.
struct Resolved
{
    d3d9sh::RegType type = d3d9sh::reg_temp;
    uint32_t num = 0;
    uint32_t count = 1; // registers under the name (indexing is checked against it)
};
// Maps a name (not a plain register) to its register; false when unknown.
using Resolver = std::function<bool(std::string_view name, Resolved& out)>;

struct AsmOptions
{
    d3d9sh::Stage stage = d3d9sh::Stage::vertex;
    uint32_t version = 0;
    // Plain registers allowed in operands: all of them, or (fragments) only
    // a0, aL and the output registers.
    bool plain_registers = true;
    // vs_1_1 output of vs_2_0 text: mova becomes mov.
    bool mova_to_mov = false;
};

// Assembles one instruction line, appending its tokens. False with a
// message in error.
bool assemble_line(std::string_view text, const AsmOptions& opt, const Resolver& resolve,
                   std::vector<uint32_t>& out, std::string& error);

// The D3DDECLUSAGE and index of a usage word ("texcoord3", "position"),
// false when unknown.
bool parse_usage(std::string_view word, uint32_t& usage, uint32_t& index);

// A buffer holding bytes.
ID3DXBuffer* make_buffer(const void* data, size_t bytes);
// Puts text into *errors when the caller wants it.
void give_errors(const std::string& text, ID3DXBuffer** errors);

} // namespace d3dxsh
