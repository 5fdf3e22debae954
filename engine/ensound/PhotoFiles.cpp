#include "ensound/PhotoFiles.h"

#include "d3dx9/D3DX9TexSave.h"
#include "en/UserFolder.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "win32/FileIo.h"
#include "win32/Path.h"

#include <cstring>

namespace photo_files {

bool plain_name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("\\/:") == std::string::npos;
}

std::string save_name(const char* save_path)
{
    std::string s = save_path ? save_path : "";
    const size_t slash = s.find_last_of("\\/:");
    if (slash != std::string::npos)
        s.erase(0, slash + 1);
    const size_t dot = s.find_last_of('.');
    if (dot != std::string::npos)
        s.erase(dot);
    return s;
}

std::string trim_right(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::string user_path(const std::string& rel)
{
    std::string p = std::string(user_folder) + rel;
    return p.size() > max_path_chars ? std::string() : p;
}

bool equal_nocase(const std::string& a, const std::string& b)
{
    return plat::names_equal_nocase(a, b);
}

std::vector<Listed> list(const std::string& folder, const char* pattern)
{
    std::vector<Listed> out;
    const std::string where = user_path(folder + "\\" + pattern);
    if (where.empty())
        return out;
    plat::FindData d;
    plat::FindHandle h = plat::find_first_file(where.c_str(), &d);
    if (!h)
        return out;
    do {
        if (!(d.attributes & plat::file_attribute_directory))
            out.push_back({d.name, d.last_write_time});
    } while (plat::find_next_file(h, &d));
    plat::find_close(h);
    return out;
}

void delete_files(const std::string& folder, const std::vector<const char*>& patterns)
{
    for (const char* pattern : patterns)
        for (const Listed& f : list(folder, pattern)) {
            const std::string p = user_path(folder + "\\" + f.name);
            if (!p.empty())
                plat::file_delete(p.c_str());
        }
}

void copy_files(const std::string& from, const std::string& to,
                const std::vector<const char*>& patterns)
{
    delete_files(to, patterns);
    for (const char* pattern : patterns)
        for (const Listed& f : list(from, pattern)) {
            const std::string a = user_path(from + "\\" + f.name);
            const std::string b = user_path(to + "\\" + f.name);
            if (!a.empty() && !b.empty())
                plat::file_copy(a.c_str(), b.c_str(), false);
        }
}

void create_levels(const std::vector<std::string>& levels)
{
    std::string rel;
    for (const std::string& level : levels) {
        rel += level;
        const std::string p = user_path(rel);
        if (!p.empty())
            plat::create_folder(p.c_str());
        rel += "\\";
    }
}

int32_t square_side(int32_t n)
{
    int32_t side = 2;
    while (side < n)
        side *= 2;
    return side;
}

bool save_view(const std::string& shot, const std::string& thumb, int32_t thumb_w, int32_t thumb_h)
{
    IDirect3DDevice9* dev = sys3d.device;
    IDirect3DSurface9* target = nullptr;
    if (!dev || FAILED(dev->GetRenderTarget(0, &target)) || !target)
        return false;
    bool ok =
        SUCCEEDED(D3DXSaveSurfaceToFileA(shot.c_str(), D3DXIFF_JPG, target, nullptr, nullptr));
    const int32_t side = square_side(std::max(thumb_w, thumb_h));
    TextureTarget* square = texture_mgr.create_target();
    IDirect3DSurface9* level = nullptr;
    if (square && square->create(side, side, 1, 0) && square->texture &&
        SUCCEEDED(square->texture->GetSurfaceLevel(0, &level)) && level) {
        dev->ColorFill(level, nullptr, 0);
        const RECT into{0, 0, thumb_w, thumb_h};
        dev->StretchRect(target, nullptr, level, &into, D3DTEXF_LINEAR);
        ok = SUCCEEDED(
                 D3DXSaveSurfaceToFileA(thumb.c_str(), D3DXIFF_JPG, level, nullptr, nullptr)) &&
             ok;
        level->Release();
    } else {
        ok = false;
    }
    if (square)
        texture_mgr.release(square);
    target->Release();
    return ok;
}

} // namespace photo_files
