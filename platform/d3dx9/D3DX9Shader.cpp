// The assembler's entry point, the constant table read from a stream, and
// the FVF declarator.
#include "d3dx9/D3DX9Shader.h"

#include "d3d9/Counted.h"
#include "d3d9/ShaderTokens.h"
#include "d3dx9/D3DX9ShaderText.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace d3dxsh;
using namespace d3d9sh;

// A null result from make_buffer is the one failure reported as E_OUTOFMEMORY; *out is then null
// as well, so a caller may test either.
HRESULT D3DXCreateBuffer(uint32_t size, ID3DXBuffer** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = make_buffer(nullptr, size);
    return *out ? D3D_OK : E_OUTOFMEMORY;
}

// --- Assembly

namespace {

// Matches the first word without regard to case and demands that nothing follows it, so "VS_2_0"
// passes and "vs_2_0 x" does not. version is written only on success.
bool parse_version_line(std::string_view line, uint32_t& version)
{
    static constexpr std::pair<std::string_view, uint32_t> versions[] = {
        {"vs_1_1", version_token(Stage::vertex, 1, 1)},
        {"vs_2_0", version_token(Stage::vertex, 2, 0)},
        {"ps_2_0", version_token(Stage::pixel, 2, 0)},
    };
    std::string_view rest;
    std::string_view word = first_word(line, &rest);
    for (const auto& [name, token] : versions)
        if (equal_nocase(word, name) && rest.empty()) {
            version = token;
            return true;
        }
    return false;
}

// Gives the register type that a named constant stands for in an instruction. The default branch
// serves D3DXRS_FLOAT4, so a bool or int constant moved to c# by parse_program_const resolves as a
// float register.
RegType set_register_type(D3DXREGISTER_SET set)
{
    switch (set) {
    case D3DXRS_BOOL:
        return reg_constbool;
    case D3DXRS_INT4:
        return reg_constint;
    case D3DXRS_SAMPLER:
        return reg_sampler;
    default:
        return reg_const;
    }
}

// The number of registers of one kind under the limits of a shader version, which
// parse_program_const uses as the exclusive upper bound for a declaration.
uint32_t set_file_size(const RegisterLimits& lim, D3DXREGISTER_SET set)
{
    switch (set) {
    case D3DXRS_BOOL:
        return lim.bools;
    case D3DXRS_INT4:
        return lim.ints;
    case D3DXRS_SAMPLER:
        return lim.samplers;
    default:
        return lim.floats;
    }
}

// "const <type> <name>[n] <register>" of an assembly program. Bool and int
// constants may also sit in c# (ps_2_0 has no b# or i#).
bool parse_program_const(std::string_view text, uint32_t version, ConstDecl& c, std::string& error)
{
    std::string_view reg;
    if (!parse_const(text, c, &reg, error))
        return false;
    // Indexed by the numeric value of D3DXREGISTER_SET (bool 0, int 1, float 2, sampler 3), so the
    // order here must follow that enum.
    static constexpr char letters[] = {'b', 'i', 'c', 's'};
    const char want = letters[c.set];
    // Only the register set changes here; the declared type is left alone. That split lets
    // SetValue still read the caller's data as integers while the device receives floats. The
    // count is worked out again because the constant now occupies c# registers.
    if (!reg.empty() && reg[0] == 'c' && (c.set == D3DXRS_BOOL || c.set == D3DXRS_INT4)) {
        c.set = D3DXRS_FLOAT4;
        c.count = element_registers(c) * c.elements;
    } else if (reg.empty() || reg[0] != want) {
        error = "constant \"" + c.name + "\" needs a register " + want + "#";
        return false;
    }
    uint32_t num = 0;
    // One to three digits after the letter. This also keeps num at 999 or less, so the
    // multiplication below cannot overflow.
    if (reg.size() < 2 || reg.size() > 4) {
        error = "bad register \"" + std::string(reg) + "\"";
        return false;
    }
    for (char ch : reg.substr(1)) {
        if (ch < '0' || ch > '9') {
            error = "bad register \"" + std::string(reg) + "\"";
            return false;
        }
        num = num * 10 + static_cast<uint32_t>(ch - '0');
    }
    const uint32_t size = set_file_size(register_limits(version), c.set);
    // Testing num first keeps size - num from wrapping below zero, and comparing against the
    // remainder avoids an overflowing num + count. With a file of 256 registers, a constant of 9
    // at 250 is refused because only 6 are left.
    if (num >= size || c.count > size - num) {
        error = "constant \"" + c.name + "\" runs past the register file";
        return false;
    }
    c.reg = num;
    return true;
}

} // namespace

// Works in passes over the preprocessed lines: the version line, then all const lines, then all
// instructions. Errors in the last two passes are collected rather than ending the run, so one
// call can report several bad lines. *shader stays null unless the whole program passes; the flags
// argument is ignored.
HRESULT D3DXAssembleShader(const char* source, uint32_t length, const D3DXMACRO* defines,
                           ID3DXInclude* include, uint32_t, ID3DXBuffer** shader,
                           ID3DXBuffer** errors)
{
    if (shader)
        *shader = nullptr;
    if (errors)
        *errors = nullptr;
    if (!source || !shader)
        return D3DERR_INVALIDCALL;
    std::vector<SourceLine> lines;
    std::string messages;
    if (!preprocess(std::string_view(source, length), "shader", defines, include, lines,
                    messages)) {
        give_errors(messages, errors);
        return D3DERR_INVALIDCALL;
    }
    uint32_t version = 0;
    // The version must be the first line left after preprocessing, since both the register limits
    // and the instruction rules depend on it. The empty case is tested first because lines[0] is
    // read both here and for the message.
    if (lines.empty() || !parse_version_line(lines[0].text, version)) {
        give_errors(lines.empty() ? std::string("shader(1): no version line\n")
                                  : where(lines[0], "expected vs_1_1, vs_2_0 or ps_2_0"),
                    errors);
        return D3DERR_INVALIDCALL;
    }
    AsmOptions opt;
    // The upper half of a version token tells the stage: 0xFFFE marks a vertex shader.
    // parse_version_line yields only vertex and pixel tokens, so anything else is a pixel shader.
    opt.stage = (version >> 16) == 0xFFFE ? Stage::vertex : Stage::pixel;
    opt.version = version;

    // Constants first, so that code may name them wherever they are declared.
    std::vector<ConstDecl> consts;
    // The keyword is matched exactly, in lower case. The instruction pass below must use the same
    // test, or a line would be handled twice or not at all.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view rest;
        if (first_word(lines[i].text, &rest) != "const")
            continue;
        ConstDecl c;
        std::string error;
        if (!parse_program_const(rest, version, c, error)) {
            messages += where(lines[i], error);
            continue;
        }
        bool clash = false;
        // Names that differ only in case count as a clash, although the resolver below tells them
        // apart. The finished table is searched without regard to case, so the second of two such
        // names could not be reached by its text.
        for (const ConstDecl& o : consts)
            clash = clash || equal_nocase(o.name, c.name);
        if (clash)
            messages += where(lines[i], "constant \"" + c.name + "\" declared twice");
        else
            consts.push_back(std::move(c));
    }
    // Holds consts by reference, so the list must stay alive and complete while lines are
    // assembled. It hands out the first register and the register count, and answers false for a
    // name that was not declared.
    const Resolver resolve = [&consts](std::string_view name, Resolved& out) {
        for (const ConstDecl& c : consts)
            if (c.name == name) {
                out.type = set_register_type(c.set);
                out.num = c.reg;
                out.count = c.count;
                return true;
            }
        return false;
    };
    // The stream is laid out as version token, constant table comment, instructions, end token.
    // The table goes in before any instruction because assemble_line appends to the same vector.
    std::vector<uint32_t> tokens{version};
    std::vector<uint32_t> ctab = build_ctab(consts, version);
    tokens.insert(tokens.end(), ctab.begin(), ctab.end());
    for (size_t i = 1; i < lines.size(); ++i) {
        if (first_word(lines[i].text, nullptr) == "const")
            continue;
        std::string error;
        if (!assemble_line(lines[i].text, opt, resolve, tokens, error))
            messages += where(lines[i], error);
    }
    tokens.push_back(end_token);
    // The validator sees the program only when no line failed, since a stream with instructions
    // left out would bring up misleading follow-on errors. Its message has no line number because
    // it judges the finished tokens.
    if (messages.empty()) {
        std::string error;
        if (!validate_shader(tokens.data(), tokens.size(), &error))
            messages = "shader: the program is refused: " + error + "\n";
    }
    if (!messages.empty()) {
        give_errors(messages, errors);
        return D3DERR_INVALIDCALL;
    }
    *shader = make_buffer(tokens.data(), tokens.size() * 4);
    return *shader ? D3D_OK : E_OUTOFMEMORY;
}

// shader_size counts 32-bit tokens, hence the factor of 4. The search is limited to
// max_stream_tokens, and a result of 0 is treated as failure by D3DXGetShaderConstantTable.
uint32_t D3DXGetShaderSize(const uint32_t* function)
{
    if (!function)
        return 0;
    return static_cast<uint32_t>(shader_size(function, max_stream_tokens) * 4);
}

// Reads just the first token, and answers 0 when version_bit does not accept it, so data that does
// not start like a shader is not reported as having a version.
uint32_t D3DXGetShaderVersion(const uint32_t* function)
{
    if (!function || !version_bit(function[0]))
        return 0;
    return function[0];
}

// --- Constant table

namespace {

// One constant, or one element of an array constant. The address of its name's text doubles as the
// D3DXHANDLE given to callers and as desc.Name, so an Entry must not move and its name must not
// change once handed out.
struct Entry
{
    std::string name;
    D3DXCONSTANT_DESC desc{};
    // Raw 32-bit patterns; SetDefaults decides whether they are read as floats or as integers.
    std::vector<uint32_t> defaults; // RegisterCount * 4 values, or empty
    // Registers from the start of one array element to the start of the next; never 0 after load.
    uint32_t element_regs = 1;
    std::vector<std::unique_ptr<Entry>> elements; // made on request
};

// Reads a little-endian value byte by byte, so the offset needs no alignment. Neither this nor
// get32 checks bounds; load must do so before calling.
uint16_t get16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t get32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(get16(b, at)) | uint32_t(get16(b, at + 2)) << 16;
}

// A table parsed once by load and then used to turn values into device register writes. The public
// setters differ mainly in how they shape their input; nearly all end in write, which lays the
// values out by register, and then in send, which picks the device call. Handles point into the
// entries, so they are valid only while the table lives.
class ConstantTable final : public Counted<ID3DXConstantTable>
{
public:
    // False when the bytes do not hold a sound table.
    bool load(const uint8_t* bytes, size_t size, uint32_t version);

    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        if (!out)
            return D3DERR_INVALIDCALL;
        if (iid == IID_IUnknown || iid == IID_ID3DXConstantTable) {
            AddRef();
            *out = static_cast<ID3DXConstantTable*>(this);
            return D3D_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // This is the table's own copy of the bytes. The entries keep separate copies of names and
    // defaults, so changing the buffer afterwards does not alter what the setters do.
    void* GetBufferPointer() override { return bytes_.data(); }
    uint32_t GetBufferSize() override { return static_cast<uint32_t>(bytes_.size()); }
    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) override
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        // The text belongs to the table, so the pointer must not be used after the table is
        // released.
        desc->Creator = creator_.c_str();
        desc->Version = version_;
        desc->Constants = static_cast<uint32_t>(entries_.size());
        return D3D_OK;
    }
    HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* descs, uint32_t* count) override
    {
        Entry* e = find(constant);
        if (!e || !count)
            return D3DERR_INVALIDCALL;
        // A null descs asks only for the count, but count itself is required either way. With
        // descs given, a *count of 0 fails and leaves both untouched.
        if (descs) {
            if (*count < 1)
                return D3DERR_INVALIDCALL;
            descs[0] = e->desc;
        }
        *count = 1;
        return D3D_OK;
    }
    uint32_t GetSamplerIndex(D3DXHANDLE constant) override
    {
        Entry* e = find(constant);
        if (!e || e->desc.RegisterSet != D3DXRS_SAMPLER)
            return 0xFFFFFFFFu;
        return e->desc.RegisterIndex;
    }
    D3DXHANDLE GetConstant(D3DXHANDLE parent, uint32_t index) override
    {
        if (parent || index >= entries_.size())
            return nullptr; // no structures
        // Returns the name's own storage, not a copy, which lets find recognise the handle by
        // address.
        return entries_[index]->name.c_str();
    }
    // Turns text into a handle, which later calls resolve by address without comparing names. The
    // first match in table order wins.
    D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) override
    {
        if (parent || !name)
            return nullptr;
        for (auto& e : entries_)
            if (equal_nocase(e->name, name))
                return e->name.c_str();
        return nullptr;
    }
    D3DXHANDLE GetConstantElement(D3DXHANDLE constant, uint32_t index) override;

    HRESULT SetDefaults(IDirect3DDevice9* device) override;
    HRESULT SetValue(IDirect3DDevice9* device, D3DXHANDLE constant, const void* data,
                     uint32_t bytes) override
    {
        Entry* e = find(constant);
        if (!e || !data)
            return D3DERR_INVALIDCALL;
        // The declared type, not the register set, decides how the bytes are read. An int constant
        // living in c# is therefore passed as int32 values, which write converts to float.
        // Trailing bytes that do not fill a 4-byte value are dropped.
        if (e->desc.Type == D3DXPT_FLOAT)
            return write(device, e, static_cast<const float*>(data), nullptr, bytes / 4);
        return write(device, e, nullptr, static_cast<const int32_t*>(data), bytes / 4);
    }
    HRESULT SetBool(IDirect3DDevice9* device, D3DXHANDLE constant, int32_t value) override
    {
        // Reduces any non-zero value to 1 before the write. A bool constant kept in a c# register
        // would otherwise receive, say, 5.0 instead of 1.0.
        int32_t v = value != 0;
        return write(device, find(constant), nullptr, &v, 1);
    }
    HRESULT SetBoolArray(IDirect3DDevice9* device, D3DXHANDLE constant, const int32_t* values,
                         uint32_t count) override
    {
        // A null values pointer makes an empty vector here and is passed on as null below, so that
        // write refuses the call.
        std::vector<int32_t> v(values ? values : nullptr, values ? values + count : nullptr);
        for (int32_t& b : v)
            b = b != 0;
        return write(device, find(constant), nullptr, values ? v.data() : nullptr, count);
    }
    HRESULT SetInt(IDirect3DDevice9* device, D3DXHANDLE constant, int32_t value) override
    {
        return write(device, find(constant), nullptr, &value, 1);
    }
    HRESULT SetIntArray(IDirect3DDevice9* device, D3DXHANDLE constant, const int32_t* values,
                        uint32_t count) override
    {
        return write(device, find(constant), nullptr, values, count);
    }
    HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE constant, float value) override
    {
        // The find result goes on unchecked, here and in the similar setters, because write
        // rejects a null entry.
        return write(device, find(constant), &value, nullptr, 1);
    }
    HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE constant, const float* values,
                          uint32_t count) override
    {
        return write(device, find(constant), values, nullptr, count);
    }
    HRESULT SetVector(IDirect3DDevice9* device, D3DXHANDLE constant, const float* vector) override
    {
        return SetVectorArray(device, constant, vector, 1);
    }
    HRESULT SetVectorArray(IDirect3DDevice9* device, D3DXHANDLE constant, const float* vectors,
                           uint32_t count) override;
    HRESULT SetMatrix(IDirect3DDevice9* device, D3DXHANDLE constant, const float* matrix) override
    {
        return SetMatrixArray(device, constant, matrix, 1);
    }
    HRESULT SetMatrixArray(IDirect3DDevice9* device, D3DXHANDLE constant, const float* matrices,
                           uint32_t count) override
    {
        return write_matrices(device, find(constant), matrices, count, false);
    }
    HRESULT SetMatrixTranspose(IDirect3DDevice9* device, D3DXHANDLE constant,
                               const float* matrix) override
    {
        return write_matrices(device, find(constant), matrix, 1, true);
    }

private:
    Entry* find(D3DXHANDLE h);
    HRESULT write(IDirect3DDevice9* device, Entry* e, const float* f, const int32_t* iv,
                  uint32_t n);
    HRESULT write_matrices(IDirect3DDevice9* device, Entry* e, const float* m, uint32_t count,
                           bool transpose);
    HRESULT send(IDirect3DDevice9* device, const Entry& e, uint32_t first, const float* f,
                 const int32_t* iv, uint32_t regs) const;

    // Copied from the shader by load, so the token stream may be freed once the table exists.
    std::vector<uint8_t> bytes_;
    // Taken from the shader's first token rather than from the table bytes; send uses its upper
    // half to choose between vertex and pixel constants.
    uint32_t version_ = 0;
    std::string creator_;
    // Held by pointer so that growing the vector does not move an Entry and break the handles into
    // it.
    std::vector<std::unique_ptr<Entry>> entries_;
};

// Every offset in the table counts from the start of these bytes, and each is checked against the
// size before it is followed. A false return can leave the object partly filled, so the caller
// must discard it.
bool ConstantTable::load(const uint8_t* bytes, size_t size, uint32_t version)
{
    bytes_.assign(bytes, bytes + size);
    const std::vector<uint8_t>& b = bytes_;
    // Copies a string only if its terminating zero lies inside the table; an offset at or past the
    // end, or a string running off it, fails.
    auto string_at = [&b](uint32_t at, std::string& out) {
        if (at >= b.size())
            return false;
        const void* end = std::memchr(b.data() + at, 0, b.size() - at);
        if (!end)
            return false;
        out.assign(reinterpret_cast<const char*>(b.data() + at),
                   static_cast<const uint8_t*>(end) - (b.data() + at));
        return true;
    };
    // The length test has to come first, since get32 would read past a shorter buffer. An offset
    // of 0 for the creator, just below, means there is none and leaves it empty.
    if (b.size() < 28 || get32(b, 0) < 28)
        return false;
    if (get32(b, 4) != 0 && !string_at(get32(b, 4), creator_))
        return false;
    version_ = version;
    const uint32_t n = get32(b, 12);
    const uint32_t infos = get32(b, 16);
    // Each constant has a 20-byte record. Checking infos against the size first keeps b.size() -
    // infos from wrapping, and the 64-bit product keeps a huge n from passing as a small one.
    if (n > b.size() / 20 || infos > b.size() || uint64_t(n) * 20 > b.size() - infos)
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        const size_t ci = infos + size_t(i) * 20;
        auto e = std::make_unique<Entry>();
        if (!string_at(get32(b, ci), e->name))
            return false;
        D3DXCONSTANT_DESC& d = e->desc;
        const uint32_t set = get16(b, ci + 4);
        if (set > D3DXRS_SAMPLER)
            return false;
        d.RegisterSet = static_cast<D3DXREGISTER_SET>(set);
        d.RegisterIndex = get16(b, ci + 6);
        d.RegisterCount = get16(b, ci + 8);
        const uint32_t ti = get32(b, ci + 12);
        // The type record takes 16 bytes. The first comparison guards the subtraction in the
        // second.
        if (ti > b.size() || b.size() - ti < 16)
            return false;
        const uint32_t cls = get16(b, ti);
        if (cls > D3DXPC_STRUCT)
            return false;
        d.Class = static_cast<D3DXPARAMETER_CLASS>(cls);
        d.Type = static_cast<D3DXPARAMETER_TYPE>(get16(b, ti + 2));
        d.Rows = get16(b, ti + 4);
        d.Columns = get16(b, ti + 6);
        // A stored count of 0 becomes 1, so that write and GetConstantElement can treat a plain
        // constant as an array of one.
        d.Elements = get16(b, ti + 8) ? get16(b, ti + 8) : 1;
        d.StructMembers = get16(b, ti + 10);
        // Four bytes a component without register padding: a float4x3 gives 4 * 4 * 3 = 48.
        d.Bytes = 4 * d.Rows * d.Columns * d.Elements;
        const uint32_t def = get32(b, ci + 16);
        if (def != 0) {
            // Defaults take four 32-bit values, 16 bytes, for each register whatever the register
            // set. Dividing the space left avoids a product that might overflow.
            if (def > b.size() || (b.size() - def) / 16 < d.RegisterCount)
                return false;
            e->defaults.resize(size_t(d.RegisterCount) * 4);
            for (size_t k = 0; k < e->defaults.size(); ++k)
                e->defaults[k] = get32(b, def + 4 * k);
        }
        // A matrix stored by columns uses one register per column, so a float4x3 takes 3; stored
        // by rows it would take 4. Scalars and vectors take one.
        e->element_regs = d.Class == D3DXPC_MATRIX_ROWS      ? d.Rows
                          : d.Class == D3DXPC_MATRIX_COLUMNS ? d.Columns
                                                             : 1;
        // With a stride of 0, all elements of an array would land on the same registers.
        if (e->element_regs == 0)
            e->element_regs = 1;
        entries_.push_back(std::move(e));
    }
    for (auto& e : entries_)
        e->desc.Name = e->name.c_str();
    return true;
}

// Resolves a handle in two passes. Comparing addresses first lets a handle reach its own entry
// even when another name differs only in case. The second pass treats h as text, so h must be
// readable up to its zero, and covers top-level names only: an element is reached through the
// handle from GetConstantElement, not by writing "name[2]".
Entry* ConstantTable::find(D3DXHANDLE h)
{
    if (!h)
        return nullptr;
    for (auto& e : entries_) {
        if (e->name.c_str() == h)
            return e.get();
        for (auto& el : e->elements)
            if (el && el->name.c_str() == h)
                return el.get();
    }
    for (auto& e : entries_)
        if (equal_nocase(e->name, h))
            return e.get();
    return nullptr;
}

D3DXHANDLE ConstantTable::GetConstantElement(D3DXHANDLE constant, uint32_t index)
{
    Entry* e = find(constant);
    if (!e || index >= e->desc.Elements)
        return nullptr;
    // A constant with one element is its own element 0. Entries made below also have Elements set
    // to 1, so asking for element 0 of an element returns the same handle.
    if (e->desc.Elements == 1)
        return e->name.c_str();
    if (e->elements.empty())
        e->elements.resize(e->desc.Elements);
    auto& el = e->elements[index];
    // Each element is made once and kept, so repeated requests return the same pointer. Element 3
    // of HBloomWeights[9] at c1 is named "HBloomWeights[3]" and starts at c4.
    if (!el) {
        el = std::make_unique<Entry>();
        el->name = e->name + "[" + std::to_string(index) + "]";
        el->desc = e->desc;
        el->desc.Name = el->name.c_str();
        el->desc.Elements = 1;
        el->desc.Bytes = 4 * el->desc.Rows * el->desc.Columns;
        el->element_regs = e->element_regs;
        const uint32_t skip = index * e->element_regs;
        el->desc.RegisterIndex = e->desc.RegisterIndex + skip;
        // A table may reserve fewer registers than its elements would need. With 3 registers an
        // element and 8 in all, element 2 skips 6 and gets the remaining 2, while element 3 would
        // skip 9 and gets 0. Writes to an element with no registers succeed and do nothing.
        el->desc.RegisterCount = skip >= e->desc.RegisterCount
                                     ? 0
                                     : std::min(e->element_regs, e->desc.RegisterCount - skip);
        el->desc.DefaultValue = nullptr;
    }
    return el->name.c_str();
}

// Makes the device call for one constant. f is used for float registers and iv for int and bool
// ones. Float and int data hold four values a register, but bool data holds just one, so callers
// must pack bools before coming here.
HRESULT ConstantTable::send(IDirect3DDevice9* device, const Entry& e, uint32_t first,
                            const float* f, const int32_t* iv, uint32_t regs) const
{
    if (regs == 0)
        return D3D_OK;
    const bool vertex = (version_ >> 16) == 0xFFFE;
    const uint32_t reg = e.desc.RegisterIndex + first;
    switch (e.desc.RegisterSet) {
    case D3DXRS_FLOAT4:
        return vertex ? device->SetVertexShaderConstantF(reg, f, regs)
                      : device->SetPixelShaderConstantF(reg, f, regs);
    case D3DXRS_INT4:
        return vertex ? device->SetVertexShaderConstantI(reg, iv, regs)
                      : device->SetPixelShaderConstantI(reg, iv, regs);
    case D3DXRS_BOOL:
        return vertex ? device->SetVertexShaderConstantB(reg, iv, regs)
                      : device->SetPixelShaderConstantB(reg, iv, regs);
    default:
        return D3DERR_INVALIDCALL;
    }
}

// Spreads n tightly packed values, matrices row by row, over the constant's registers. Surplus
// values are ignored. With too few, registers past the last one reached keep their device
// contents, but unfilled components of the registers sent become 0: SetFloat on a float4 writes
// (value, 0, 0, 0).
HRESULT ConstantTable::write(IDirect3DDevice9* device, Entry* e, const float* f, const int32_t* iv,
                             uint32_t n)
{
    if (!device || !e || (!f && !iv) || e->desc.RegisterSet == D3DXRS_SAMPLER)
        return D3DERR_INVALIDCALL;
    const D3DXCONSTANT_DESC& d = e->desc;
    const uint32_t regs = d.RegisterCount;
    // Treating a size of 0 as 1 keeps the divisions by per_element and cols below valid.
    const uint32_t rows = d.Rows ? d.Rows : 1, cols = d.Columns ? d.Columns : 1;
    const uint32_t per_element = rows * cols;
    const bool columns_major = d.Class == D3DXPC_MATRIX_COLUMNS;
    const bool bools = d.RegisterSet == D3DXRS_BOOL;
    std::vector<float> fbuf(size_t(regs) * 4, 0.0f);
    std::vector<int32_t> ibuf(size_t(regs) * 4, 0);
    uint32_t touched = 0;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t el = k / per_element, in = k % per_element;
        if (el >= d.Elements)
            break;
        const uint32_t r = in / cols, c = in % cols;
        uint32_t reg, comp;
        if (bools) {
            reg = k; // one boolean a register
            comp = 0;
        } else {
            // Maps a row and column to a register and component. For a float4x3 stored by columns,
            // value 19 belongs to element 1 with in = 7, so r = 2 and c = 1; it goes to register 1
            // * 3 + 1 = 4, component 2.
            reg = el * e->element_regs + (columns_major ? c : r);
            comp = columns_major ? r : c;
        }
        // Skips rather than stops, because values stored by columns do not reach registers in
        // rising order. If a float4x4 has only 3 registers, value 3 falls on the absent register
        // 3, but value 4 goes back to register 0.
        if (reg >= regs || comp >= 4)
            continue;
        // Both forms are prepared because the input type and the register set need not agree; send
        // then picks the one that suits the registers. Float input bound for int registers loses
        // its fraction.
        const float fv = f ? f[k] : static_cast<float>(iv[k]);
        const int32_t ivv = iv ? iv[k] : static_cast<int32_t>(f[k]);
        if (bools)
            ibuf[reg] = f ? (fv != 0.0f) : (ivv != 0);
        else {
            fbuf[size_t(reg) * 4 + comp] = fv;
            ibuf[size_t(reg) * 4 + comp] = ivv;
        }
        touched = std::max(touched, reg + 1);
    }
    return send(device, *e, 0, fbuf.data(), ibuf.data(), touched);
}

// Unlike write, this copies each vector to one register as it stands, without regard to rows,
// columns or elements. A matrix stored by columns must therefore be supplied a column at a time.
// Vectors beyond the constant's register count are dropped.
HRESULT ConstantTable::SetVectorArray(IDirect3DDevice9* device, D3DXHANDLE constant,
                                      const float* vectors, uint32_t count)
{
    Entry* e = find(constant);
    if (!device || !e || !vectors || e->desc.RegisterSet == D3DXRS_SAMPLER)
        return D3DERR_INVALIDCALL;
    const uint32_t regs = std::min(count, e->desc.RegisterCount);
    std::vector<int32_t> ibuf(size_t(regs) * 4);
    // For bool registers the mask picks the x of each vector: k from 4 to 7 all read vectors[4].
    for (size_t k = 0; k < ibuf.size(); ++k)
        ibuf[k] = e->desc.RegisterSet == D3DXRS_BOOL ? vectors[k & ~size_t(3)] != 0.0f
                                                     : static_cast<int32_t>(vectors[k]);
    // Packs from four values a register down to the one that send expects. Going upwards in place
    // works because the source index 4r is never below the target r.
    if (e->desc.RegisterSet == D3DXRS_BOOL)
        for (uint32_t r = 0; r < regs; ++r)
            ibuf[r] = ibuf[size_t(r) * 4];
    return send(device, *e, 0, vectors, ibuf.data(), regs);
}

// Cuts the constant's rows and columns out of full 4x4 matrices, 16 floats apart, and leaves the
// register layout to write. For row 2, column 1 of the first matrix it takes m[9], or m[6] when
// transposing. The device is checked by write.
HRESULT ConstantTable::write_matrices(IDirect3DDevice9* device, Entry* e, const float* m,
                                      uint32_t count, bool transpose)
{
    if (!e || !m)
        return D3DERR_INVALIDCALL;
    const uint32_t rows = std::min<uint32_t>(e->desc.Rows ? e->desc.Rows : 1, 4);
    const uint32_t cols = std::min<uint32_t>(e->desc.Columns ? e->desc.Columns : 1, 4);
    const uint32_t n = std::min(count, e->desc.Elements);
    std::vector<float> values;
    values.reserve(size_t(n) * rows * cols);
    for (uint32_t el = 0; el < n; ++el)
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < cols; ++c)
                values.push_back(transpose ? m[el * 16 + c * 4 + r] : m[el * 16 + r * 4 + c]);
    return write(device, e, values.data(), nullptr, static_cast<uint32_t>(values.size()));
}

HRESULT ConstantTable::SetDefaults(IDirect3DDevice9* device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    for (auto& e : entries_) {
        if (e->defaults.empty() || e->desc.RegisterSet == D3DXRS_SAMPLER)
            continue;
        std::vector<float> f(e->defaults.size());
        // Copies the bits unchanged, since the stored words already are float patterns; the
        // integer vector below takes the same words as integers. Which one counts depends on the
        // register set, in send.
        std::memcpy(f.data(), e->defaults.data(), f.size() * 4);
        std::vector<int32_t> iv(e->defaults.begin(), e->defaults.end());
        // Bool defaults are stored four words to a register, but the device takes one, so the
        // first word of each group is moved together.
        if (e->desc.RegisterSet == D3DXRS_BOOL)
            for (uint32_t r = 0; r < e->desc.RegisterCount; ++r)
                iv[r] = iv[size_t(r) * 4] != 0;
        HRESULT hr = send(device, *e, 0, f.data(), iv.data(), e->desc.RegisterCount);
        // Stops at the first device failure; constants written before it keep their defaults.
        if (hr != D3D_OK)
            return hr;
    }
    return D3D_OK;
}

} // namespace

HRESULT D3DXGetShaderConstantTableSized(const uint32_t* function, uint32_t bytes,
                                        ID3DXConstantTable** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!function)
        return D3DERR_INVALIDCALL;
    // The offset is in tokens and leads to the "CTAB" tag, while the size is in bytes and includes
    // that tag. Hence the step of one token and the 4 bytes taken off when the table is loaded.
    uint32_t offset = 0, size = 0;
    if (!find_constant_table(function, bytes / 4, offset, size) || size < 4)
        return D3DERR_INVALIDCALL;
    auto* t = new (std::nothrow) ConstantTable;
    if (!t)
        return E_OUTOFMEMORY;
    const uint8_t* start = reinterpret_cast<const uint8_t*>(function + offset + 1);
    if (!t->load(start, size - 4, function[0])) {
        // The object is dropped through its reference count, and *out is still null at this point.
        t->Release();
        return D3DERR_INVALIDCALL;
    }
    *out = t;
    return D3D_OK;
}

HRESULT D3DXGetShaderConstantTable(const uint32_t* function, ID3DXConstantTable** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!function)
        return D3DERR_INVALIDCALL;
    // Without a byte size from the caller, the length is measured by looking for the end token,
    // within max_stream_tokens. The caller must supply a properly ended stream.
    const size_t tokens = shader_size(function, max_stream_tokens);
    if (tokens == 0)
        return D3DERR_INVALIDCALL;
    return D3DXGetShaderConstantTableSized(function, static_cast<uint32_t>(tokens * 4), out);
}

// --- FVF declarator

HRESULT D3DXDeclaratorFromFVF(uint32_t fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE])
{
    if (!declaration)
        return D3DERR_INVALIDCALL;
    // Ends the list at once, so a code refused for its position type leaves an empty declaration.
    declaration[0] = D3DDECL_END();
    uint32_t n = 0;
    uint16_t offset = 0;
    // Appends an element of stream 0 at the running offset, then moves the offset on. The order of
    // calls therefore is the memory layout: position, blend data, normal, point size, diffuse,
    // specular, texture coordinates. Position, normal and one float2 set land at 0, 12 and 24.
    auto add = [&](uint8_t type, uint8_t usage, uint8_t index, uint16_t size) {
        declaration[n++] = {0, offset, type, 0, usage, index};
        offset = static_cast<uint16_t>(offset + size);
    };
    static constexpr uint8_t float_types[] = {D3DDECLTYPE_FLOAT1, D3DDECLTYPE_FLOAT2,
                                              D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4};
    const uint32_t pos = fvf & D3DFVF_POSITION_MASK;
    if (pos == D3DFVF_XYZ) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, 12);
    } else if (pos == D3DFVF_XYZRHW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0, 16);
    } else if (pos == D3DFVF_XYZW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0, 16);
    } else if (pos >= D3DFVF_XYZB1 && pos <= D3DFVF_XYZB5 && (pos & 1) == 0) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, 12);
        // The XYZB codes rise in steps of 2 from just above XYZRHW, so XYZB3 gives (10 - 4) / 2 =
        // 3 betas.
        uint32_t betas = (pos - D3DFVF_XYZRHW) / 2;
        const bool last_ubyte4 = (fvf & D3DFVF_LASTBETA_UBYTE4) != 0;
        const bool last_color = (fvf & D3DFVF_LASTBETA_D3DCOLOR) != 0;
        if (last_ubyte4 && last_color)
            return D3DERR_INVALIDCALL;
        // When a flag says the last beta holds packed indices, it is not a weight. XYZB4 with
        // UBYTE4 gives three weights at offset 12 and the indices at 24.
        const uint32_t weights = (last_ubyte4 || last_color) ? betas - 1 : betas;
        // No vertex type holds five floats, so XYZB5 is accepted only when its last beta holds
        // indices.
        if (weights > 4)
            return D3DERR_INVALIDCALL;
        // XYZB1 with packed indices has no weights left, so only the indices are added.
        if (weights > 0)
            add(float_types[weights - 1], D3DDECLUSAGE_BLENDWEIGHT, 0,
                static_cast<uint16_t>(4 * weights));
        if (last_ubyte4)
            add(D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0, 4);
        else if (last_color)
            add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES, 0, 4);
    } else {
        return D3DERR_INVALIDCALL;
    }
    if (fvf & D3DFVF_NORMAL)
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0, 12);
    if (fvf & D3DFVF_PSIZE)
        add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0, 4);
    if (fvf & D3DFVF_DIFFUSE)
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0, 4);
    if (fvf & D3DFVF_SPECULAR)
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1, 4);
    const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field can hold more than 8. The limit also keeps the shift below within 32 bits:
    // set 7 uses bits 30 and 31.
    if (sets > 8)
        return D3DERR_INVALIDCALL;
    for (uint32_t i = 0; i < sets; ++i) {
        // Each set has a 2-bit code from bit 16 upwards, and the codes are not in order of size: 0
        // means two floats and 3 means one. Codes left at zero therefore give ordinary two-float
        // coordinates.
        static constexpr uint32_t floats[] = {2, 3, 4, 1}; // by D3DFVF_TEXTUREFORMAT
        const uint32_t k = floats[(fvf >> (16 + 2 * i)) & 3];
        add(float_types[k - 1], D3DDECLUSAGE_TEXCOORD, static_cast<uint8_t>(i),
            static_cast<uint16_t>(4 * k));
    }
    declaration[n] = D3DDECL_END();
    return D3D_OK;
}
