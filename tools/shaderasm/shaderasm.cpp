// The shader build step of the demo pack:
//   shaderasm ps <source.psa> <out.pso>
//       assembles one pixel-shader program; "#include" names a file of the
//       source's folder or of its parent.
//   shaderasm vs <stage folder> <source.vsf>...
//       gathers every fragment source (MAX_BONE_COUNT 40; "#include" names
//       another source by its upper-case member name), links each fragment
//       on its own as vs_2_0, and copies the sources into the
//       stage folder as their members for pakkor.
// Messages go to stderr; any failure exits with 1 and writes nothing.
#include "d3dx9/D3DX9Shader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool read_file(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_file(const fs::path& path, const void* data, size_t bytes)
{
    // The error is ignored on purpose: if the folder couldn't be made, opening the file fails and
    // the result tells.
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
    return static_cast<bool>(out);
}

// Takes over the caller's reference: the buffer is released here and the pointer must not be used
// again. Null gives an empty string, so it can be called whether or not there were messages.
std::string buffer_text(ID3DXBuffer* b)
{
    if (!b)
        return {};
    std::string s(static_cast<const char*>(b->GetBufferPointer()), b->GetBufferSize());
    b->Release();
    // The buffer's size may include the terminator, which would otherwise stay inside the string.
    while (!s.empty() && s.back() == '\0')
        s.pop_back();
    return s;
}

// A plain file name: no folders, nothing hidden.
bool plain_name(const std::string& name)
{
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Includes of a pixel-shader source: files beside it or in its parent.
class FolderInclude final : public ID3DXInclude
{
public:
    explicit FolderInclude(const fs::path& source) : dir_(source.parent_path()) {}
    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data,
                 uint32_t* bytes) override
    {
        if (!name || !plain_name(name))
            return E_FAIL;
        // The source's own folder comes first, so its file hides one of the same name in the
        // parent. For "shaders/ps/a.psa" the order is "shaders/ps", then "shaders".
        for (const fs::path& d : {dir_, dir_.parent_path()}) {
            auto text = std::make_unique<std::string>();
            if (read_file(d / name, *text)) {
                *data = text->data();
                *bytes = static_cast<uint32_t>(text->size());
                // Each text lives in its own allocation because the caller holds a pointer to its
                // characters until Close. Strings stored directly in the vector would move when it
                // grows, and a short string keeps its characters inside itself.
                open_.push_back(std::move(text));
                return D3D_OK;
            }
        }
        return E_FAIL;
    }
    HRESULT Close(const void* data) override
    {
        // The data pointer is the only key Close receives, so the text is found by comparing
        // addresses, not contents.
        std::erase_if(open_, [data](const auto& t) { return t->data() == data; });
        return D3D_OK;
    }

private:
    fs::path dir_;
    std::vector<std::unique_ptr<std::string>> open_;
};

// Includes of a fragment source: the other members, by exact name.
class MemberInclude final : public ID3DXInclude
{
public:
    explicit MemberInclude(const std::map<std::string, std::string>& members) : members_(members) {}
    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data,
                 uint32_t* bytes) override
    {
        // The lookup is case-sensitive and the keys are upper case, so an include of "skin"
        // doesn't find the member SKIN.
        auto it = name ? members_.find(name) : members_.end();
        if (it == members_.end())
            return E_FAIL;
        *data = it->second.data();
        *bytes = static_cast<uint32_t>(it->second.size());
        return D3D_OK;
    }
    // Nothing to free: Open hands out pointers into the map, which must outlive this object and
    // stay unchanged while sources are being gathered.
    HRESULT Close(const void*) override { return D3D_OK; }

private:
    const std::map<std::string, std::string>& members_;
};

int assemble_pixel(const fs::path& source, const fs::path& out)
{
    std::string text;
    if (!read_file(source, text)) {
        std::fprintf(stderr, "shaderasm: cannot read %s\n", source.c_str());
        return 1;
    }
    FolderInclude include(source);
    ID3DXBuffer* shader = nullptr;
    ID3DXBuffer* errors = nullptr;
    HRESULT hr = D3DXAssembleShader(text.data(), static_cast<uint32_t>(text.size()), nullptr,
                                    &include, 0, &shader, &errors);
    // Fetched before the result is tested so that the buffer is released on success too; the
    // messages are printed only on failure.
    std::string messages = buffer_text(errors);
    if (hr != D3D_OK) {
        std::fprintf(stderr, "shaderasm: %s:\n%s", source.c_str(), messages.c_str());
        return 1;
    }
    bool ok = write_file(out, shader->GetBufferPointer(), shader->GetBufferSize());
    shader->Release();
    if (!ok) {
        std::fprintf(stderr, "shaderasm: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// The folder and extension are dropped: "vs/skin.vsf" becomes "SKIN".
std::string member_name(const fs::path& source)
{
    std::string s = source.stem().string();
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Works in three passes: read every source, gather and link them, then write. The stage folder
// isn't touched until the first two have passed without a failure.
int check_fragments(const fs::path& stage, const std::vector<fs::path>& sources)
{
    std::map<std::string, std::string> members;
    for (const fs::path& s : sources) {
        std::string text;
        const std::string name = member_name(s);
        // Besides unreadable files this refuses names over 32 characters and repeats. "a/fog.vsf"
        // and "b/Fog.vsf" both become FOG, and the second would replace the first.
        if (!read_file(s, text) || name.size() > 32 || members.count(name)) {
            std::fprintf(stderr, "shaderasm: cannot take %s as member %s\n", s.c_str(),
                         name.c_str());
            return 1;
        }
        members[name] = std::move(text);
    }
    MemberInclude include(members);
    // The pair of nulls ends the list; D3DX takes no count.
    const D3DXMACRO defines[] = {{"MAX_BONE_COUNT", "40"}, {nullptr, nullptr}};
    ID3DXFragmentLinker* linker = nullptr;
    if (D3DXCreateFragmentLinker(nullptr, 0, &linker) != D3D_OK)
        return 1;
    // Failures are counted instead of ending the run, so one build shows the messages of every bad
    // member and fragment.
    int failures = 0;
    for (const auto& [name, text] : members) {
        ID3DXBuffer* frags = nullptr;
        ID3DXBuffer* errors = nullptr;
        HRESULT hr = D3DXGatherFragments(text.data(), static_cast<uint32_t>(text.size()), defines,
                                         &include, 0, &frags, &errors);
        std::string messages = buffer_text(errors);
        if (hr != D3D_OK) {
            std::fprintf(stderr, "shaderasm: member %s:\n%s", name.c_str(), messages.c_str());
            ++failures;
            continue;
        }
        linker->AddFragments(static_cast<const uint32_t*>(frags->GetBufferPointer()));
        frags->Release();
    }
    // The linker now holds the fragments of all members that gathered, and one source may have
    // added several, so this loop goes by fragment rather than by member.
    for (uint32_t i = 0; i < linker->GetNumberOfFragments(); ++i) {
        D3DXHANDLE h = linker->GetFragmentHandleByIndex(i);
        D3DXFRAGMENT_DESC desc{};
        linker->GetFragmentDesc(h, &desc);
        ID3DXBuffer* shader = nullptr;
        ID3DXBuffer* errors = nullptr;
        // A single handle is passed, so each fragment has to link without help from the others.
        HRESULT hr = linker->LinkShader("vs_2_0", 0, &h, 1, &shader, &errors);
        std::string messages = buffer_text(errors);
        // Only the result code and messages matter here; the linked program is thrown away.
        if (shader)
            shader->Release();
        if (hr != D3D_OK) {
            std::fprintf(stderr, "shaderasm: fragment %s does not link:\n%s", desc.Name,
                         messages.c_str());
            ++failures;
        }
    }
    linker->Release();
    if (failures)
        return 1;
    std::error_code ec;
    fs::create_directories(stage, ec);
    // The original text is copied, with its includes and MAX_BONE_COUNT unexpanded, under the
    // upper-case name: "skin.vsf" arrives as "SKIN.vsf".
    for (const auto& [name, text] : members)
        if (!write_file(stage / (name + ".vsf"), text.data(), text.size())) {
            std::fprintf(stderr, "shaderasm: cannot write into %s\n", stage.c_str());
            return 1;
        }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // "ps" takes exactly two paths, while "vs" takes a folder and one or more sources. Anything
    // else falls through to the usage text and returns 2, which keeps a wrong call apart from the
    // 1 of a failed build.
    if (mode == "ps" && argc == 4)
        return assemble_pixel(argv[2], argv[3]);
    if (mode == "vs" && argc >= 4) {
        std::vector<fs::path> sources(argv + 3, argv + argc);
        return check_fragments(argv[2], sources);
    }
    std::fprintf(stderr, "usage: shaderasm ps <source.psa> <out.pso>\n"
                         "       shaderasm vs <stage folder> <source.vsf>...\n");
    return 2;
}
