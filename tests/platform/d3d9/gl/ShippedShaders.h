// Every shader program we ship, made from the sources under data/shader the
// way the build makes them: each pixel program assembled (includes from its
// folder or the one above), each vertex fragment linked alone as vs_2_0.
// For the gl tests and the link benchmark.
#pragma once

#include "d3dx9/D3DX9Shader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// One entry of the result. tokens holds the finished program as 32-bit words, copied out of the
// library's buffer, so an entry stays valid after every D3DX object is released.
struct ShippedShader
{
    std::string name; // "ps/shadowmf/shmf2" or "vs20/light:calculate_..."
    bool vertex = false;
    std::vector<uint32_t> tokens;
};

namespace shipped_detail {

// Binary mode keeps the bytes and the size as they are on disk. An empty file gives true with an
// empty string; a file that can't be opened gives false and leaves out as it was.
inline bool read_text(const std::filesystem::path& p, std::string& out)
{
    std::ifstream f(p, std::ios::binary);
    if (!f)
        return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Includes by name from a list of folders, first match wins; "NAME" without
// an extension also finds NAME.vsf, as the fragment archive names members.
class FolderInclude final : public ID3DXInclude
{
public:
    explicit FolderInclude(std::vector<std::filesystem::path> dirs) : dirs_(std::move(dirs)) {}
    // The include type and the parent's data are ignored, so a nested include is looked up in the
    // same folders as a direct one.
    HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data,
                 uint32_t* bytes) override
    {
        for (const auto& d : dirs_) {
            // Both spellings are tried in one folder before the next: "fog" with folders A and B
            // tries A/fog, A/fog.vsf, B/fog, B/fog.vsf.
            for (const std::string& n : {std::string(name), std::string(name) + ".vsf"}) {
                std::string text;
                if (!read_text(d / n, text))
                    continue;
                // The string lives on the heap because the caller holds a pointer into it until
                // Close. Moving a short string object could move its characters too, and then
                // neither that pointer nor the map key would match.
                auto* kept = new std::string(std::move(text));
                *data = kept->data();
                *bytes = uint32_t(kept->size());
                open_[kept->data()] = kept;
                return D3D_OK;
            }
        }
        return E_FAIL;
    }
    HRESULT Close(const void* data) override
    {
        // The data pointer handed out by Open is the key, so an unknown or already closed pointer
        // fails here instead of being deleted twice.
        auto it = open_.find(data);
        if (it == open_.end())
            return E_FAIL;
        delete it->second;
        open_.erase(it);
        return D3D_OK;
    }

private:
    std::vector<std::filesystem::path> dirs_;
    std::map<const void*, std::string*> open_;
};

// Takes over the caller's reference: the buffer is released here, and null gives an empty string.
// Callers also use it just for the release, dropping the text.
inline std::string text_of(ID3DXBuffer* b)
{
    if (!b)
        return {};
    std::string s(static_cast<const char*>(b->GetBufferPointer()), b->GetBufferSize());
    b->Release();
    return s;
}

// Releases the buffer as well, but needs a non-null one. Bytes after the last whole token are
// dropped: 10 bytes give 2 tokens.
inline std::vector<uint32_t> tokens_of(ID3DXBuffer* b)
{
    std::vector<uint32_t> t(b->GetBufferSize() / 4);
    std::memcpy(t.data(), b->GetBufferPointer(), t.size() * 4);
    b->Release();
    return t;
}

} // namespace shipped_detail

// The programs under data_dir ("<source>/data/shader"); what failed to
// assemble or link goes into errors.
inline std::vector<ShippedShader> shipped_shaders(const std::filesystem::path& data_dir,
                                                  std::string& errors)
{
    namespace fs = std::filesystem;
    using namespace shipped_detail;
    std::vector<ShippedShader> out;
    std::error_code ec;
    std::vector<fs::path> pixel, vertex;
    // With an error_code a missing folder doesn't throw: the loop simply doesn't run. An error
    // midway ends the walk and keeps the paths found so far.
    for (fs::recursive_directory_iterator it(data_dir / "ps", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".psa")
            pixel.push_back(it->path());
    ec.clear();
    for (fs::directory_iterator it(data_dir / "vs20", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".vsf")
            vertex.push_back(it->path());
    // Directory order is unspecified; sorting fixes the order of the programs, the errors and the
    // fragment indices.
    std::sort(pixel.begin(), pixel.end());
    std::sort(vertex.begin(), vertex.end());

    for (const fs::path& p : pixel) {
        std::string text;
        const std::string name =
            "ps/" + fs::relative(p, data_dir / "ps").replace_extension().string();
        if (!read_text(p, text)) {
            errors += name + ": unreadable\n";
            continue;
        }
        FolderInclude include({p.parent_path(), p.parent_path().parent_path()});
        ID3DXBuffer* code = nullptr;
        ID3DXBuffer* messages = nullptr;
        if (D3DXAssembleShader(text.data(), uint32_t(text.size()), nullptr, &include, 0, &code,
                               &messages) != D3D_OK ||
            !code) {
            errors += name + ": " + text_of(messages) + "\n";
            if (code)
                code->Release();
            continue;
        }
        // A successful call may still return messages; this frees them.
        text_of(messages);
        out.push_back({name, false, tokens_of(code)});
    }

    if (vertex.empty())
        return out;
    ID3DXFragmentLinker* linker = nullptr;
    if (D3DXCreateFragmentLinker(nullptr, 0, &linker) != D3D_OK)
        return out;
    // The null pair ends the list.
    const D3DXMACRO defines[] = {{"MAX_BONE_COUNT", "40"}, {nullptr, nullptr}};
    FolderInclude include({data_dir / "vs20"});
    std::map<std::string, std::string> file_of; // fragment name -> file
    for (const fs::path& p : vertex) {
        std::string text;
        read_text(p, text);
        ID3DXBuffer* frags = nullptr;
        ID3DXBuffer* messages = nullptr;
        if (D3DXGatherFragments(text.data(), uint32_t(text.size()), defines, &include, 0, &frags,
                                &messages) != D3D_OK ||
            !frags) {
            errors += "vs20/" + p.stem().string() + ": " + text_of(messages) + "\n";
            continue;
        }
        text_of(messages);
        // Fragments added next get indices from here on: with 5 present and 2 added, indices 5 and
        // 6 belong to this file.
        const uint32_t before = linker->GetNumberOfFragments();
        linker->AddFragments(static_cast<const uint32_t*>(frags->GetBufferPointer()));
        frags->Release();
        for (uint32_t i = before; i < linker->GetNumberOfFragments(); ++i) {
            D3DXFRAGMENT_DESC desc{};
            linker->GetFragmentDesc(linker->GetFragmentHandleByIndex(i), &desc);
            file_of[desc.Name] = p.stem().string();
        }
    }
    for (uint32_t i = 0; i < linker->GetNumberOfFragments(); ++i) {
        D3DXHANDLE h = linker->GetFragmentHandleByIndex(i);
        D3DXFRAGMENT_DESC desc{};
        linker->GetFragmentDesc(h, &desc);
        const std::string name = "vs20/" + file_of[desc.Name] + ":" + desc.Name;
        ID3DXBuffer* code = nullptr;
        ID3DXBuffer* messages = nullptr;
        // Passing one handle with a count of 1 makes a program of that fragment alone.
        if (linker->LinkShader("vs_2_0", 0, &h, 1, &code, &messages) != D3D_OK || !code) {
            errors += name + ": " + text_of(messages) + "\n";
            if (code)
                code->Release();
            continue;
        }
        text_of(messages);
        out.push_back({name, true, tokens_of(code)});
    }
    linker->Release();
    return out;
}
