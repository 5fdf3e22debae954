// Fragment sources and fragment buffers: the input is gathered as a source
// (its "#include "SELF"" reads the input again) and, gathered, linked as a
// whole and in pieces for both profiles; it is also handed to the linker as
// a buffer of its own, its length word kept inside the input, and a
// gathered buffer is handed over cut short.
#include "d3dx9/D3DX9Shader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class SelfInclude final : public ID3DXInclude
{
public:
    explicit SelfInclude(const std::string& text) : text_(text) {}
    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data,
                 uint32_t* bytes) override
    {
        if (std::strcmp(name, "SELF") != 0)
            return E_FAIL;
        *data = text_.data();
        *bytes = static_cast<uint32_t>(text_.size());
        return D3D_OK;
    }
    HRESULT Close(const void*) override { return D3D_OK; }

private:
    const std::string& text_;
};

void release(ID3DXBuffer* b)
{
    if (b)
        b->Release();
}

// Words of a buffer whose length word fits what is there.
std::vector<uint32_t> fitted(const void* data, size_t bytes)
{
    std::vector<uint32_t> words(std::max<size_t>(bytes / 4, 3), 0);
    std::memcpy(words.data(), data, std::min(bytes, words.size() * 4));
    words[1] = std::min<uint32_t>(words[1], static_cast<uint32_t>(words.size()));
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ID3DXFragmentLinker* linker = nullptr;
    if (D3DXCreateFragmentLinker(nullptr, 0, &linker) != D3D_OK)
        return 0;
    SelfInclude include(text);
    const D3DXMACRO defines[] = {{"MAX_BONE_COUNT", "40"}, {nullptr, nullptr}};
    ID3DXBuffer* frags = nullptr;
    ID3DXBuffer* errors = nullptr;
    if (D3DXGatherFragments(text.data(), static_cast<uint32_t>(text.size()), defines, &include, 0,
                            &frags, &errors) == D3D_OK) {
        const auto* words = static_cast<const uint32_t*>(frags->GetBufferPointer());
        linker->AddFragments(words);
        // Cut short: the length word says less than the fragments need.
        std::vector<uint32_t> cut(words, words + frags->GetBufferSize() / 4);
        cut[1] = static_cast<uint32_t>(cut.size() / 2 + 1);
        linker->AddFragments(cut.data());
        release(frags);
    }
    release(errors);
    std::vector<uint32_t> raw = fitted(data, size);
    raw[0] = 0x47415246u; // "FRAG", so the contents are read
    linker->AddFragments(raw.data());

    const uint32_t n = std::min<uint32_t>(linker->GetNumberOfFragments(), 16);
    std::vector<D3DXHANDLE> all;
    for (uint32_t i = 0; i < n; ++i)
        all.push_back(linker->GetFragmentHandleByIndex(i));
    for (const char* profile : {"vs_2_0", "vs_1_1"}) {
        for (uint32_t first = 0; first <= n; ++first) {
            ID3DXBuffer* shader = nullptr;
            ID3DXBuffer* messages = nullptr;
            linker->LinkShader(profile, 0, all.data() + first, n - first, &shader, &messages);
            release(shader);
            release(messages);
        }
    }
    ID3DXBuffer* back = nullptr;
    if (linker->GetAllFragments(&back) == D3D_OK) {
        linker->AddFragments(static_cast<const uint32_t*>(back->GetBufferPointer()));
        release(back);
    }
    linker->Release();
    return 0;
}
