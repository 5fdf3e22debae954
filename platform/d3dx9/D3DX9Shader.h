// Shader helpers on top of the device: our assembler of vs_1_1, vs_2_0 and
// ps_2_0 text into tokens, the constant table that rides in the tokens as a
// "CTAB" comment, the gatherer of vertex-shader fragments and the linker
// that joins fragments into one vertex shader, and the declaration of an
// FVF code.
//
// Both text formats share a preprocessor: "//" and ";" start comments,
// "#define NAME value", "#undef", "#ifdef", "#ifndef", "#if <integer
// expression>", "#elif", "#else", "#endif" and "#include "NAME"" (read through
// the caller's ID3DXInclude). Macros given by the caller (MAX_BONE_COUNT) are
// defined first. A defined macro is replaced as a whole word in every line.
//
// Pixel- and vertex-shader assembly (.psa): a version line ("ps_2_0",
// "vs_1_1", "vs_2_0"), then instructions, one a line, in the usual register
// syntax ("dcl_2d s0", "def c4, 0.5, 0, 0, 1", "texld r0, t0, s0",
// "mad_sat r1.xyz, r0, c0, -r1.w", "m4x4 oPos, v0, c0"). Constants that go
// into the constant table are declared with a "const" line anywhere in the
// program:
//
//     const <type> <name>[<elements>] <first register>
//
// type is one of bool, int, float, float2, float3, float4, float3x3,
// float4x3, float3x4, float4x4, sampler, sampler2D, samplerCUBE; [elements]
// is optional; the register is bN, iN, cN or sN (bool and int constants
// may sit in cN, where ps_2_0 keeps them: it has no bN or iN, and the
// setters then write 1.0/0.0 and the integer as floats). The register count is
// elements times the registers of one element (a matrix takes one register
// per column: float4x3 takes 3, float4x4 4). An example:
//
//     ps_2_0
//     const float4 dot3LightDiffuse c0
//     const float HBloomWeights[9] c1      // c1..c9, one float each in .x
//     const bool bHemiLighting c10
//     const int specularMethod c11
//     const sampler2D base s0
//     dcl t0.xy
//     dcl_2d s0
//     texld r0, t0, s0
//     mul r0, r0, c0
//     mov oC0, r0
//
// Fragment sources (.vsf, gathered by D3DXGatherFragments): any number of
// fragments, each
//
//     fragment <name>
//     in    <name> <usage><index>      position0, blendweight0, normal0,
//                                     psize0, texcoord0..7, color0..1, ...
//     out   <register>                 oPos, oD0, oD1, oT0..oT7, oFog, oPts
//     temp  <name> [<name> ...]
//     const <type> <name>[<elements>]  as above, without a register; the
//                                     count may be a macro expression
//     def   <name> x, y, z, w          a literal float constant
//     code
//         <vs_2_0 instructions using the names in place of registers>
//     end
//
// In a body, a name may take a swizzle or mask (eye.xyz), a constant an
// index or relative address (hardware_bone_matrix[a0.x + 2], light_pos[aL],
// world[2]); a0, aL, the output registers and integer or bool constants in
// rep/loop/if are written as usual. Temporaries are link-wide: every fragment
// that names "obj_position" shares one register, live from the first
// fragment of the link that names it to the last; a name used by one
// fragment only is its scratch. The linker gives each distinct input usage
// one v register (with its dcl), each named constant its registers (c for
// float kinds, i for int, b for bool, in order of first use) and puts the
// names into the constant table. An example:
//
//     fragment transform_and_write_position
//     in    pos position0
//     temp  obj_position
//     const float4x4 worldviewproj
//     const float4 hardware_bone_matrix[MAX_BONE_COUNT * 3]
//     out   oPos
//     code
//         mov obj_position, pos
//         m4x4 oPos, pos, worldviewproj
//     end
//
// Errors of both formats go into the errors buffer as "<name>(<line>):
// <message>" lines; nothing is assembled or gathered then.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

inline constexpr IID IID_ID3DXBuffer{101};
inline constexpr IID IID_ID3DXConstantTable{102};
inline constexpr IID IID_ID3DXFragmentLinker{103};

// A block of bytes handed out by the helpers (tokens, messages).
class ID3DXBuffer : public IUnknown
{
public:
    virtual void* GetBufferPointer() = 0;
    virtual uint32_t GetBufferSize() = 0;
};

HRESULT D3DXCreateBuffer(uint32_t size, ID3DXBuffer** out);

struct D3DXMACRO
{
    const char* Name; // a null name ends the list
    const char* Definition;
};

enum D3DXINCLUDE_TYPE : uint32_t
{
    D3DXINC_LOCAL = 0,
    D3DXINC_SYSTEM = 1,
};

// Supplies the text of "#include" names. The data stays the handler's; Close
// is called once for every successful Open.
class ID3DXInclude
{
public:
    virtual HRESULT Open(D3DXINCLUDE_TYPE type, const char* name, const void* parent_data,
                         const void** data, uint32_t* bytes) = 0;
    virtual HRESULT Close(const void* data) = 0;

protected:
    ~ID3DXInclude() = default;
};

// A constant of a table: a pointer handed out by the table, or the constant's
// name as text (looked up without regard to case). Null means none.
using D3DXHANDLE = const char*;

enum D3DXREGISTER_SET : uint32_t
{
    D3DXRS_BOOL = 0,
    D3DXRS_INT4 = 1,
    D3DXRS_FLOAT4 = 2,
    D3DXRS_SAMPLER = 3,
};

enum D3DXPARAMETER_CLASS : uint32_t
{
    D3DXPC_SCALAR = 0,
    D3DXPC_VECTOR = 1,
    D3DXPC_MATRIX_ROWS = 2,
    D3DXPC_MATRIX_COLUMNS = 3,
    D3DXPC_OBJECT = 4,
    D3DXPC_STRUCT = 5,
};

enum D3DXPARAMETER_TYPE : uint32_t
{
    D3DXPT_VOID = 0,
    D3DXPT_BOOL = 1,
    D3DXPT_INT = 2,
    D3DXPT_FLOAT = 3,
    D3DXPT_STRING = 4,
    D3DXPT_TEXTURE = 5,
    D3DXPT_TEXTURE1D = 6,
    D3DXPT_TEXTURE2D = 7,
    D3DXPT_TEXTURE3D = 8,
    D3DXPT_TEXTURECUBE = 9,
    D3DXPT_SAMPLER = 10,
    D3DXPT_SAMPLER1D = 11,
    D3DXPT_SAMPLER2D = 12,
    D3DXPT_SAMPLER3D = 13,
    D3DXPT_SAMPLERCUBE = 14,
};

struct D3DXCONSTANTTABLE_DESC
{
    const char* Creator;
    uint32_t Version; // the shader's version token
    uint32_t Constants;
};

struct D3DXCONSTANT_DESC
{
    const char* Name;
    D3DXREGISTER_SET RegisterSet;
    uint32_t RegisterIndex;
    uint32_t RegisterCount;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    uint32_t Rows;
    uint32_t Columns;
    uint32_t Elements;
    uint32_t StructMembers;
    uint32_t Bytes;
    const void* DefaultValue; // null: no default
};

// The constants of one shader, read from its "CTAB" comment. Setters write
// the constant's registers on the device (vertex or pixel stage by the
// shader's version); counts are in values for the *Array calls. A handle
// that names nothing fails with D3DERR_INVALIDCALL and writes nothing.
class ID3DXConstantTable : public IUnknown
{
public:
    // The table's bytes (the comment's contents after the "CTAB" tag).
    virtual void* GetBufferPointer() = 0;
    virtual uint32_t GetBufferSize() = 0;

    virtual HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) = 0;
    // *count in: room in descs; out: descriptions filled (1 for a constant).
    virtual HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* descs,
                                    uint32_t* count) = 0;
    // The sampler register of a sampler constant, or -1.
    virtual uint32_t GetSamplerIndex(D3DXHANDLE constant) = 0;
    // parent null: the table's top level (no structures are made here).
    virtual D3DXHANDLE GetConstant(D3DXHANDLE parent, uint32_t index) = 0;
    virtual D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) = 0;
    virtual D3DXHANDLE GetConstantElement(D3DXHANDLE constant, uint32_t index) = 0;

    // Writes every default value the table holds.
    virtual HRESULT SetDefaults(IDirect3DDevice9* device) = 0;
    virtual HRESULT SetValue(IDirect3DDevice9* device, D3DXHANDLE constant, const void* data,
                             uint32_t bytes) = 0;
    virtual HRESULT SetBool(IDirect3DDevice9* device, D3DXHANDLE constant, int32_t value) = 0;
    virtual HRESULT SetBoolArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                 const int32_t* values, uint32_t count) = 0;
    virtual HRESULT SetInt(IDirect3DDevice9* device, D3DXHANDLE constant, int32_t value) = 0;
    virtual HRESULT SetIntArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                const int32_t* values, uint32_t count) = 0;
    virtual HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE constant, float value) = 0;
    virtual HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                  const float* values, uint32_t count) = 0;
    // Vectors of four floats; count in vectors.
    virtual HRESULT SetVector(IDirect3DDevice9* device, D3DXHANDLE constant,
                              const float* vector) = 0;
    virtual HRESULT SetVectorArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                   const float* vectors, uint32_t count) = 0;
    // Row-major 4x4 matrices; count in matrices.
    virtual HRESULT SetMatrix(IDirect3DDevice9* device, D3DXHANDLE constant,
                              const float* matrix) = 0;
    virtual HRESULT SetMatrixArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                   const float* matrices, uint32_t count) = 0;
    virtual HRESULT SetMatrixTranspose(IDirect3DDevice9* device, D3DXHANDLE constant,
                                       const float* matrix) = 0;
};

struct D3DXFRAGMENT_DESC
{
    const char* Name;
    uint32_t Target; // the version token of the code the fragment holds
};

// Fragments gathered by D3DXGatherFragments, linked into vertex shaders.
// Fragments added later replace earlier ones of the same name.
class ID3DXFragmentLinker : public IUnknown
{
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
    virtual uint32_t GetNumberOfFragments() = 0;
    virtual D3DXHANDLE GetFragmentHandleByIndex(uint32_t index) = 0;
    // Exact, case-sensitive names; null when there is none.
    virtual D3DXHANDLE GetFragmentHandleByName(const char* name) = 0;
    virtual HRESULT GetFragmentDesc(D3DXHANDLE fragment, D3DXFRAGMENT_DESC* desc) = 0;
    // fragments: the contents of a buffer from D3DXGatherFragments.
    virtual HRESULT AddFragments(const uint32_t* fragments) = 0;
    virtual HRESULT GetAllFragments(ID3DXBuffer** out) = 0;
    virtual HRESULT GetFragment(D3DXHANDLE fragment, ID3DXBuffer** out) = 0;
    // profile "vs_1_1" or "vs_2_0". A null handle among the fragments, an
    // unknown profile or code the profile cannot hold fails with
    // D3DERR_INVALIDCALL; what went wrong goes into *errors when there is a
    // text to say (errors may be null).
    virtual HRESULT LinkShader(const char* profile, uint32_t flags, const D3DXHANDLE* fragments,
                               uint32_t count, ID3DXBuffer** shader, ID3DXBuffer** errors) = 0;
    virtual HRESULT LinkVertexShader(const char* profile, uint32_t flags,
                                     const D3DXHANDLE* fragments, uint32_t count,
                                     IDirect3DVertexShader9** shader, ID3DXBuffer** errors) = 0;
    virtual HRESULT ClearCache() = 0;
};

// Assembles one program (format at the top of this file). *shader gets the
// tokens, the constant table comment after the version token.
HRESULT D3DXAssembleShader(const char* source, uint32_t length, const D3DXMACRO* defines,
                           ID3DXInclude* include, uint32_t flags, ID3DXBuffer** shader,
                           ID3DXBuffer** errors);

// The constant table of a token stream; fails when the stream has none or
// when it is malformed.
HRESULT D3DXGetShaderConstantTable(const uint32_t* function, ID3DXConstantTable** out);
// The same, for a stream of known byte size (reads nothing past it).
HRESULT D3DXGetShaderConstantTableSized(const uint32_t* function, uint32_t bytes,
                                        ID3DXConstantTable** out);

// Bytes of a token stream up to and including its end token, or 0.
uint32_t D3DXGetShaderSize(const uint32_t* function);
// The version token, or 0.
uint32_t D3DXGetShaderVersion(const uint32_t* function);

// Compiles fragment sources into a buffer for AddFragments.
HRESULT D3DXGatherFragments(const char* source, uint32_t length, const D3DXMACRO* defines,
                            ID3DXInclude* include, uint32_t flags, ID3DXBuffer** fragments,
                            ID3DXBuffer** errors);

// cache_size is accepted and not used: links are not cached.
HRESULT D3DXCreateFragmentLinker(IDirect3DDevice9* device, uint32_t cache_size,
                                 ID3DXFragmentLinker** out);

constexpr uint32_t MAX_FVF_DECL_SIZE = MAXD3DDECLLENGTH + 1;

// The vertex declaration of an FVF code, ended by D3DDECL_END();
// D3DERR_INVALIDCALL for a code without a position.
HRESULT D3DXDeclaratorFromFVF(uint32_t fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]);
