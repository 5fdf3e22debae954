// Building a shader: the fragment linker and its archive, the link of a
// record's fragment list, its vertex declaration and where its constants
// landed. A message from the compiler or the linker is logged: a member that
// does not compile is skipped, and a link that fails leaves the draw to the
// fixed-function pipeline.
#include "d3dx9/D3DX9Shader.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"
#include "en3d/VertexFormat.h"
#include "ilib/Reslx.h"
#include "win32/Dir.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The members in the order they are compiled.
constexpr const char* member_order[] = {"DEFAULT",  "FOG",     "H_SKIN", "H_BLEND",
                                        "LIGHT",    "SCATTER", "XFORM",  "CLIP_P",
                                        "CELSHADE", "MORPH",   "SM"};

// A draw state whose link fails is tried at every draw: the log takes the
// first few messages of a linker only.
constexpr int log_limit = 16;
// Counts the messages written for the present linker; create_linker sets it back to 0 once a new
// one exists.
int logged = 0;

// The text is printed by its size, so it need not end in a null character. A size of 0 drops both
// the colon and the text.
void log_text(const char* what, const char* name, const char* text, int size)
{
    if (logged < log_limit) {
        ++logged;
        std::fprintf(stderr, "VShader: %s %s%s%.*s\n", what, name, size > 0 ? ": " : "", size,
                     text);
    }
}

// Takes over the caller's reference: the buffer is released here and must not be used afterwards.
// A null buffer means there was nothing to report.
void log_messages(const char* what, const char* name, ID3DXBuffer* messages)
{
    if (!messages) {
        return;
    }
    log_text(what, name, static_cast<const char*>(messages->GetBufferPointer()),
             static_cast<int>(messages->GetBufferSize()));
    messages->Release();
}

// Include files come from the archive being compiled, by exact member name.
class ArchiveInclude final : public ID3DXInclude
{
public:
    explicit ArchiveInclude(Reslx* archive) : archive_(archive) {}

    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data,
                 uint32_t* bytes) override
    {
        const int32_t n = archive_ && name ? member_number(name) : 0;
        if (n == 0) {
            return 1;
        }
        const int32_t size = archive_->size_of(n);
        const uint8_t* bytes_read = archive_->read_entry(n);
        if (!bytes_read || size < 0) {
            return 1;
        }
        // The archive holds one entry at a time: the include keeps its copy.
        held_.emplace_back(reinterpret_cast<const char*>(bytes_read), static_cast<size_t>(size));
        *data = held_.back().data();
        *bytes = static_cast<uint32_t>(size);
        return D3D_OK;
    }
    // Nothing is freed per include; the copies in held_ last as long as the handler, which
    // create_linker keeps for the whole run over the members.
    HRESULT Close(const void*) override { return D3D_OK; }

private:
    // Entries are numbered from 1, which leaves 0 free to mean not found. The compare is bounded
    // by the size of the name field, so a stored name that fills the field needs no terminator.
    int32_t member_number(const char* name) const
    {
        for (int32_t i = 1; i <= archive_->count; ++i) {
            const ReslxEntry* e = archive_->get_entry(i);
            if (e && std::strncmp(e->name, name, sizeof e->name) == 0) {
                return i;
            }
        }
        return 0;
    }

    Reslx* archive_;
    std::vector<std::string> held_;
};

} // namespace

// Makes the linker and fills it with the fragments of each member that compiles. If the linker
// itself cannot be made, the pointer stays null and the next create_shader tries again. If only
// the archive is missing or does not open, the linker stays set but empty, and create_shader does
// not come back here while it is set.
void VShader::create_linker()
{
    if (!sys3d.device || FAILED(D3DXCreateFragmentLinker(sys3d.device, cache_bytes, &linker))) {
        linker = nullptr;
        return;
    }
    logged = 0;
    // create_shader picks its link target by the same test on major, so the fragments and the
    // target must be changed together.
    const char* path = major < 2 ? "SHADER\\vs11.res" : "SHADER\\vs20.res";
    if (!plat::file_exists(path)) {
        log_text("no fragment archive", path, "", 0);
        return;
    }
    Reslx archive;
    if (archive.open(path, 1, 0) != 1) {
        return;
    }
    ArchiveInclude include(&archive);
    char bones[16];
    // The macro holds a pointer to this text, so the buffer has to outlive the compile loop.
    std::snprintf(bones, sizeof bones, "%d", bone_count);
    const D3DXMACRO macros[] = {{"MAX_BONE_COUNT", bones}, {nullptr, nullptr}};
    for (const char* name : member_order) {
        const int32_t n = archive.find(name);
        if (n == 0) {
            continue;
        }
        const int32_t size = archive.size_of(n);
        const uint8_t* data = archive.read_entry(n);
        if (!data || size <= 0) {
            continue;
        }
        // The include handler may read other entries over the shared data.
        const std::string source(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
        ID3DXBuffer* fragments = nullptr;
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXGatherFragments(source.data(), static_cast<uint32_t>(source.size()),
                                               macros, &include, 0, &fragments, &errors);
        // Logged before the result is tested, so warnings from a member that did compile show up
        // too.
        log_messages("member", name, errors);
        if (FAILED(hr) || !fragments) {
            if (fragments) {
                fragments->Release();
            }
            continue;
        }
        linker->AddFragments(static_cast<const uint32_t*>(fragments->GetBufferPointer()));
        fragments->Release();
    }
    archive.close();
}

// The caller owns the returned reference. Null comes back when there is no device, the FVF code
// cannot be converted or the device refuses the layout; create_shader stores that null and still
// links the shader.
IDirect3DVertexDeclaration9* VShader::create_declaration(const VertexFormatInfo& format)
{
    // Offsets must follow the vertex in memory and end at the stride in the format table: the last
    // element starts at 60 and takes 12 bytes, which gives 72.
    static constexpr D3DVERTEXELEMENT9 format5[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 36, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        {0, 48, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
        {0, 60, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
        D3DDECL_END()};
    // Format 7 has an FVF code of 0 in the format table, so its layout can only come from here.
    // The packed pair at 48 takes 4 bytes, which puts the next element at 52; the last one ends at
    // 64 + 8 = 72, the stride.
    static constexpr D3DVERTEXELEMENT9 format7[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDWEIGHT, 0},
        {0, 24, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 36, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        {0, 48, D3DDECLTYPE_SHORT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
        {0, 52, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
        {0, 60, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 64, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    // Declared at function level because elements may point into it until the declaration is
    // created.
    D3DVERTEXELEMENT9 from_fvf[MAX_FVF_DECL_SIZE];
    const D3DVERTEXELEMENT9* elements = nullptr;
    if (format.format == 5) {
        elements = format5;
    } else if (format.format == 7) {
        elements = format7;
    } else if (SUCCEEDED(D3DXDeclaratorFromFVF(format.fvf, from_fvf))) {
        elements = from_fvf;
    }
    IDirect3DVertexDeclaration9* declaration = nullptr;
    if (elements && sys3d.device &&
        FAILED(sys3d.device->CreateVertexDeclaration(elements, &declaration))) {
        declaration = nullptr;
    }
    return declaration;
}

// Reads back from the linked code where each named constant landed. Every register starts at -1,
// and stays there for a constant the shader does not have or when any step on the way fails.
void VShader::fetch_registers(VShaderRecord& r)
{
    for (int32_t& reg : r.registers) {
        reg = -1;
    }
    uint32_t size = 0;
    // The first call passes no buffer and only asks for the size in bytes; the second one copies
    // the code.
    if (!r.shader || FAILED(r.shader->GetFunction(nullptr, &size)) || size == 0) {
        return;
    }
    // Rounds the byte size up to whole 32-bit words: 101 bytes would take 26 words, while 100 take
    // 25.
    std::vector<uint32_t> function((size + 3) / 4);
    if (FAILED(r.shader->GetFunction(function.data(), &size))) {
        return;
    }
    ID3DXConstantTable* table = nullptr;
    if (FAILED(D3DXGetShaderConstantTableSized(function.data(), size, &table)) || !table) {
        return;
    }
    for (int k = 0; k < vshader_kind_count; ++k) {
        const D3DXHANDLE h = table->GetConstantByName(nullptr, vshader_kinds[k].name);
        D3DXCONSTANT_DESC desc{};
        // On input this is the room in desc, one description; the call writes back how many it
        // found.
        uint32_t n = 1;
        if (h && SUCCEEDED(table->GetConstantDesc(h, &desc, &n)) && n >= 1) {
            r.registers[k] = static_cast<int32_t>(desc.RegisterIndex);
        }
    }
    table->Release();
}

// With replace 0 the new record is appended; from 1 to count it takes the place of that record.
// The result is the record's number counted from 1, or 0 on failure, in which case the records
// already held are untouched.
int VShader::create_shader(const VShaderRecord& key, int replace)
{
    if (!linker) {
        create_linker();
    }
    if (!linker) {
        return 0;
    }
    // This also sets count to 0, so a nonzero replace is then turned down by the range check
    // below.
    if (!shaders || capacity < 1) {
        delete[] shaders;
        shaders = new VShaderRecord*[8]();
        capacity = 8;
        count = 0;
    }
    // Only an append needs room. With 8 records in 8 slots the array grows to 16, the pointers
    // move over and the records themselves stay where they are.
    if (replace == 0 && count >= capacity) {
        VShaderRecord** grown = new VShaderRecord*[capacity + 8]();
        std::copy(shaders, shaders + count, grown);
        delete[] shaders;
        shaders = grown;
        capacity += 8;
    }
    if (replace < 0 || replace > count) {
        return 0;
    }

    // The copy brings the key's pointers along, so shader and declaration are set anew at once;
    // otherwise the failure path would release objects this record does not own. key.format must
    // not be null.
    auto* r = new VShaderRecord(key);
    r->shader = nullptr;
    r->declaration = create_declaration(*key.format);

    // The names may point into built, so both arrays stay alive until the link is done. The count
    // must stay below list_room, since the closing null handle takes one more slot.
    const char* names[list_room];
    char built[draw_stage_count * 2][128];
    const int n = build_names(*r, names, built);
    D3DXHANDLE handles[list_room];
    for (int i = 0; i < n; ++i) {
        handles[i] = linker->GetFragmentHandleByName(names[i]);
        if (!handles[i]) {
            log_text("no fragment", names[i], "", 0);
        }
    }
    handles[n] = nullptr;

    ID3DXBuffer* errors = nullptr;
    const HRESULT hr = linker->LinkVertexShader(major < 2 ? "vs_1_1" : "vs_2_0", 0, handles,
                                                static_cast<uint32_t>(n), &r->shader, &errors);
    log_messages("link of", names[0] ? names[0] : "nothing", errors);
    // Undoes everything made for this record. The old record is given up only after this point, so
    // a failed replacement leaves it in use.
    if (FAILED(hr) || !r->shader) {
        if (r->shader) {
            r->shader->Release();
        }
        if (r->declaration) {
            r->declaration->Release();
        }
        delete r;
        return 0;
    }
    fetch_registers(*r);
    // Each successful build takes a fresh identity, even in a reused slot: position tells where a
    // record sits, identity which build it is.
    r->identity = next_identity++;
    ++builds;

    if (replace != 0) {
        VShaderRecord* old = shaders[replace - 1];
        if (old) {
            // The old record is about to be deleted, so current must not go on pointing at it.
            if (current == old) {
                current = nullptr;
            }
            if (old->shader) {
                old->shader->Release();
            }
            if (old->declaration) {
                old->declaration->Release();
            }
            delete old;
        }
        r->position = replace - 1;
        shaders[replace - 1] = r;
        return replace;
    }
    // Position counts from 0 and the result from 1: with 3 records held, the new one gets position
    // 3 and the call returns 4.
    r->position = count;
    shaders[count++] = r;
    return count;
}

// Clearing the pointer lets a later create_shader build a new linker, and keeps a second call from
// releasing it twice.
void VShader::destroy()
{
    release_records();
    if (linker) {
        linker->Release();
        linker = nullptr;
    }
}

void VShader::free_shaders()
{
    destroy();
}
