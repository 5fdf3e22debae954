// The texture manager's lists, references, cache and background loads.
#include "en3d/TextureMgr.h"

#include "en/DisplayModes.h"
#include "en/GameSettings.h"
#include "en3d/TexDir.h"
#include "ilib/AsyncFile.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "win32/Dir.h"
#include "win32/Sync.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

TextureMgr texture_mgr;

namespace {

int lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Orders names without regard to ASCII case. The named list is sorted by this order and searched
// with it, so a change here must hold for both.
int compare_names(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = lower(static_cast<unsigned char>(*a));
        const int cb = lower(static_cast<unsigned char>(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
}

bool by_name(const Texture* t, const char* key)
{
    return compare_names(t->name, key) < 0;
}

// Keeps the list sorted by address and free of duplicates, so adding a texture twice leaves one
// entry. std::less is used because plain < between unrelated pointers has no guaranteed order.
void insert_by_address(std::vector<Texture*>& list, Texture* t)
{
    auto at = std::lower_bound(list.begin(), list.end(), t, std::less<Texture*>());
    if (at == list.end() || *at != t)
        list.insert(at, t);
}

bool erase_by_address(std::vector<Texture*>& list, Texture* t)
{
    auto at = std::lower_bound(list.begin(), list.end(), t, std::less<Texture*>());
    if (at == list.end() || *at != t)
        return false;
    list.erase(at);
    return true;
}

} // namespace

// ---- Lists and references

template <class T> T* TextureMgr::adopt_new()
{
    // A new texture has no name yet, so it starts in the unnamed list; rename moves it once
    // set_name gives it one. Its single reference is the caller's.
    T* t = new T();
    t->owner = this;
    insert_by_address(unnamed, t);
    return t;
}

void TextureMgr::insert_loading(Texture* texture)
{
    insert_by_address(loading, texture);
}

TextureBasic* TextureMgr::create_basic()
{
    return adopt_new<TextureBasic>();
}

TextureCube* TextureMgr::create_cube()
{
    return adopt_new<TextureCube>();
}

TextureBump* TextureMgr::create_bump()
{
    return adopt_new<TextureBump>();
}

TextureTarget* TextureMgr::create_target()
{
    return adopt_new<TextureTarget>();
}

TextureDepth* TextureMgr::create_depth()
{
    return adopt_new<TextureDepth>();
}

Texture* TextureMgr::find(const char* name) const
{
    if (!name)
        return nullptr;
    // The search lands on the first of several equal names. No reference is added; a caller that
    // keeps the result needs add_ref.
    auto at = std::lower_bound(named.begin(), named.end(), name, by_name);
    if (at != named.end() && compare_names((*at)->name, name) == 0)
        return *at;
    return nullptr;
}

int64_t TextureMgr::find_exact(const Texture* texture) const
{
    if (!texture)
        return -1;
    // Equal names lie side by side: look through all of them.
    auto first = std::lower_bound(named.begin(), named.end(), texture->name, by_name);
    for (auto it = first; it != named.end() && compare_names((*it)->name, texture->name) == 0;
         ++it) {
        if (*it == texture)
            return it - named.begin();
    }
    return -1;
}

int32_t TextureMgr::add_ref(Texture* texture)
{
    if (!texture)
        return 0;
    ++texture->refs;
    texture->age = initial_age;
    return texture->refs;
}

void TextureMgr::release(Texture* texture)
{
    if (!texture)
        return;
    // With keep on, the last outside reference passes to the cache: refs goes from 1 to 2 here and
    // back to 1 below, so the texture lives on with the cache as its holder. If it is used again
    // and released, refs goes from 2 to 1 and it simply stays cached.
    if (texture->refs == 1 && keep) {
        add_ref(texture);
        texture->age = initial_age;
        insert_by_address(cache, texture);
    }
    if (--texture->refs > 0)
        return;
    // Every list must forget the texture before it is deleted, and its name decides which of the
    // two main lists has it. The loading and cache lists are tried regardless, as erasing an
    // absent entry does nothing.
    if (texture->name[0]) {
        int64_t at = find_exact(texture);
        if (at >= 0)
            named.erase(named.begin() + at);
    } else {
        erase_by_address(unnamed, texture);
    }
    erase_by_address(loading, texture);
    erase_by_address(cache, texture);
    texture->owner = nullptr;
    delete texture;
}

void TextureMgr::rename(Texture* texture, const char* new_name)
{
    if (!texture)
        return;
    // The name the texture will keep, so that the list stays in order.
    char cut[Texture::name_size + 1];
    std::strncpy(cut, new_name ? new_name : "", Texture::name_size);
    cut[Texture::name_size] = 0;

    // The texture leaves the list its old name put it in, then enters the one for the new name.
    // Going from no name to no name changes nothing.
    if (texture->name[0]) {
        int64_t at = find_exact(texture);
        if (at >= 0)
            named.erase(named.begin() + at);
    } else if (cut[0]) {
        erase_by_address(unnamed, texture);
    } else {
        return;
    }
    if (cut[0]) {
        // The upper bound puts the texture after those with an equal name, so find goes on
        // returning the one that was there first.
        auto at = std::upper_bound(
            named.begin(), named.end(), cut,
            [](const char* key, const Texture* t) { return compare_names(key, t->name) < 0; });
        named.insert(at, texture);
    } else {
        insert_by_address(unnamed, texture);
    }
}

// ---- Start and stop

void TextureMgr::init()
{
    // Starting from empty lists makes a second init possible. This must come before keep is set,
    // because free turns it off.
    free();
    mip_levels = 0;
    keep = 1;
    initial_age = 1;

    for (const char* ext : {".DDS", ".TGA", ".BMP", ".JPG"})
        tex_dir.add_extension(ext);
    tex_dir.add_group("INTERFACE");

    // Every display mode has the one interface folder.
    for (int mode = display_modes.current().index; mode >= 0; --mode) {
        const char* folder = "INT8X6\\";
        if (!Misc::dir_exists(folder))
            continue;
        tex_dir.add_folder(folder, false, nullptr, false);
        const std::string sub = std::string(folder) + "INTERFACE\\";
        if (Misc::dir_exists(sub.c_str()))
            tex_dir.add_folder(sub.c_str(), true, "INTERFACE", false);
    }

    static const char* const rows[3][3] = {
        {"TEXTUREL\\", "TEXTURE\\", "TEXTUREH\\"},
        {"TEXTURE\\", "TEXTUREL\\", "TEXTUREH\\"},
        {"TEXTUREH\\", "TEXTURE\\", "TEXTUREL\\"},
    };
    const int quality =
        game_settings.cfg.texture_quality <= 2 ? game_settings.cfg.texture_quality : 1;
    // Only the first folder that exists is used; the others in the row are fallbacks. Quality 0
    // tries TEXTUREL, then TEXTURE, then TEXTUREH, and a setting above 2 uses the row of quality
    // 1.
    for (const char* folder : rows[quality]) {
        if (!Misc::dir_exists(folder))
            continue;
        for (const char* sub :
             {"INTERFACE\\", "ITEM\\", "UNIT\\", "TERRAIN\\", "PARTICLE\\", "MISC\\"}) {
            const std::string path = std::string(folder) + sub;
            if (Misc::dir_exists(path.c_str()))
                tex_dir.add_folder(path.c_str(), false, nullptr, false);
        }
        tex_dir.add_folder(folder, true, nullptr, false);
        break;
    }
    tex_dir.rescan(true);
}

namespace {

// Releases once every texture of a list, from its last entry to its first;
// a release may take the entry out of the list.
void release_each(TextureMgr& mgr, std::vector<Texture*>& list)
{
    // Going backwards keeps the indexes still to come valid when a release erases its entry, and
    // the size is checked again because the list can shrink during the loop.
    for (size_t i = list.size(); i-- > 0;) {
        if (i < list.size())
            mgr.release(list[i]);
    }
    list.clear();
    list.shrink_to_fit();
}

} // namespace

void TextureMgr::free()
{
    // The cache gives up its references first. With keep then off, the releases that follow delete
    // textures instead of moving them back into the cache.
    purge(0);
    keep = 0;
    release_each(*this, loading);
    release_each(*this, unnamed);
    release_each(*this, named);
    cache.clear();
    cache.shrink_to_fit();
}

// ---- Cache

void TextureMgr::purge(int32_t n)
{
    const int32_t saved = keep;
    // With keep on, release would hand each texture straight back to the cache. The loop runs over
    // a copy because the cache list changes underneath it.
    keep = 0;
    const std::vector<Texture*> snapshot = cache;
    for (Texture* t : snapshot) {
        // With n 3, a texture that starts at age 1 is passed over by three calls, reaching age 4,
        // and the fourth lets it go. add_ref sets the age back. Only the cache's own reference is
        // dropped, so a texture still in use elsewhere survives.
        if (n == 0 || t->age > n) {
            erase_by_address(cache, t);
            release(t);
        } else {
            ++t->age;
        }
    }
    keep = saved;
}

int32_t TextureMgr::total_memory() const
{
    int64_t sum = 0;
    for (Texture* t : named)
        sum += t->memory_size();
    for (Texture* t : unnamed)
        sum += t->memory_size();
    return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

// ---- Background loads

void TextureMgr::process_loads(bool all)
{
    // A full pass gets more budget than there are loads; a normal one completes at most five.
    // Urgent loads are served first: 3 urgent and 4 normal leave 2 places for normal ones, and 7
    // urgent leave none.
    const int32_t budget = all ? static_cast<int32_t>(loading.size()) + 10 : 5;
    int32_t urgent = 0, normal = 0;
    for (Texture* t : loading)
        (t->urgency > 0 ? urgent : normal)++;
    int32_t urgent_left = urgent, normal_left = normal;
    if (urgent >= budget) {
        urgent_left = budget;
        normal_left = 0;
    } else if (urgent + normal > budget) {
        normal_left = budget - urgent;
    }

    // A completion may delete its own texture, never another one.
    const std::vector<Texture*> snapshot = loading;
    for (Texture* t : snapshot) {
        // A reference, so that the decrement below reaches the counter of the right class. Only
        // finished reads use it up; an urgent texture not completed in this pass loses one step of
        // urgency instead.
        int32_t& allowance = t->urgency > 0 ? urgent_left : normal_left;
        AsyncFile* read = t->pending;
        if (allowance > 0 && read && read->done) {
            --allowance;
            // The read leaves the texture before its completion runs, so
            // that a completion that drops the last reference is safe.
            erase_by_address(loading, t);
            t->pending = nullptr;
            const bool ok = read->error == AsyncFile::error_none;
            // The callback also runs after a failed read, with a null buffer and zero bytes. It
            // may delete the texture, so t must not be touched afterwards, and the read is deleted
            // only now because the buffer passed on is reached through it.
            if (read->callback)
                read->callback(t, ok ? read->buffer : nullptr, ok ? read->bytes_read : 0);
            delete read;
        } else if (t->urgency > 0) {
            --t->urgency;
        }
    }
}

void TextureMgr::wait_loads()
{
    for (;;) {
        uint32_t count = 0;
        for (Texture* t : named)
            count += t->is_loading() ? 1 : 0;
        for (Texture* t : unnamed)
            count += t->is_loading() ? 1 : 0;
        // Waits 10 ms for each load still running. The wait is alertable, so completion routines
        // queued to this thread can run during it.
        if (count)
            plat::sleep_ex(10 * count, true);
        process_loads(true);
        // The count was taken before the pass, so the last round still hands over reads that had
        // finished by then. Completions that start new loads are caught only while the count is
        // not zero.
        if (!count)
            break;
    }
}

// ---- Probes

bool TextureMgr::file_has_alpha(const char* path)
{
    const size_t len = path ? std::strlen(path) : 0;
    if (len < 3)
        return false;
    const char* ext = path + len - 3;
    // A TGA is taken to have alpha from its extension alone, without being opened. Only a DDS is
    // read, and any other extension answers false.
    if (compare_names(ext, "TGA") == 0)
        return true;
    if (compare_names(ext, "DDS") != 0)
        return false;

    File f;
    f.open(path, 1, 0);
    uint8_t head[128] = {};
    if (f.size() < static_cast<int32_t>(sizeof head) || !f.read(head, sizeof head))
        return false;
    f.close();

    // The pixel format: 32 bytes at 76 (magic 4, then 72 bytes of the
    // surface description before it).
    uint32_t pf[8];
    std::memcpy(pf, head + 76, sizeof pf);
    const uint32_t size = pf[0], flags = pf[1], fourcc = pf[2];
    // This flag marks a format given by a four-character code, and the D3DFMT_DXT values are those
    // same codes. DXT1 answers false even though it can carry one-bit alpha.
    if (flags & 4) {
        return fourcc == D3DFMT_DXT2 || fourcc == D3DFMT_DXT3 || fourcc == D3DFMT_DXT4 ||
               fourcc == D3DFMT_DXT5;
    }
    struct Known
    {
        uint32_t flags, bits, r, g, b, a;
        bool alpha;
    };
    // A layout must match a row in every field; anything else answers false. The 16-bit layout
    // with a one-bit alpha mask is listed as having no alpha, in line with DXT1.
    static const Known known[] = {
        {0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, true},
        {0x41, 16, 0x0F00, 0xF0, 0xF, 0xF000, true},
        {0x41, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, false},
        {0x40, 24, 0xFF0000, 0xFF00, 0xFF, 0, false},
        {0x40, 16, 0xF800, 0x7E0, 0x1F, 0, false},
    };
    for (const Known& k : known) {
        if (size == 32 && flags == k.flags && fourcc == 0 && pf[3] == k.bits && pf[4] == k.r &&
            pf[5] == k.g && pf[6] == k.b && pf[7] == k.a)
            return k.alpha;
    }
    return false;
}

// Looks in the folder itself before going down into its subfolders, so a file higher up wins, and
// DDS beats TGA beats BMP within one folder. out needs room for 261 characters and is written on
// every try, so it means something only when the result is true.
bool TextureMgr::find_in_tree(const char* name, const char* folder, char* out)
{
    if (!name || !folder || !out)
        return false;
    for (const char* ext : {"DDS", "TGA", "BMP"}) {
        const int n = std::snprintf(out, 261, "%s\\%s.%s", folder, name, ext);
        // snprintf returns the length it wanted, so this test rejects a path that was cut short.
        if (n > 0 && n < 261 && Misc::file_exists(out))
            return true;
    }
    const std::string pattern = std::string(folder) + "\\*";
    plat::FindData d;
    plat::FindHandle h = plat::find_first_file(pattern.c_str(), &d);
    bool found = false;
    for (bool more = h != nullptr; more && !found; more = plat::find_next_file(h, &d)) {
        if (!(d.attributes & plat::file_attribute_directory))
            continue;
        // Following these two entries would search the same folder or its parent over and over.
        if (std::strcmp(d.name, ".") == 0 || std::strcmp(d.name, "..") == 0)
            continue;
        const std::string sub = std::string(folder) + "\\" + d.name;
        // A folder path this long leaves no room in out for a file name, so it is passed over.
        if (sub.size() < 261)
            found = find_in_tree(name, sub.c_str(), out);
    }
    if (h)
        plat::find_close(h);
    return found;
}
