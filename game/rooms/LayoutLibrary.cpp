// The library of saved layouts.
#include "rooms/LayoutLibrary.h"

#include "en/UserFolder.h"
#include "ilib/Dynarr.h"
#include "ilib/Misc.h"
#include "win32/Dir.h"
#include "win32/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

LayoutLibrary layout_library;

namespace {

std::string trimmed_folder(const char* text)
{
    std::string f = text ? text : "";
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t'))
        f.pop_back();
    if (f.size() > 1 && f.back() == '\\')
        f.pop_back();
    return f;
}

uint64_t file_time_of(uint32_t low, uint32_t high)
{
    return (static_cast<uint64_t>(high) << 32) | low;
}

} // namespace

void LayoutLibrary::start(const char* folder_text, const char* extension)
{
    const std::string f = trimmed_folder(folder_text);
    plat::create_folder((std::string(user_folder) + f).c_str());
    std::snprintf(folder, sizeof folder, "%s", f.c_str());
    pattern = extension ? extension : "";
    scan(folder, pattern.c_str());
    sort();
}

void LayoutLibrary::scan(const char* folder_text, const char* extension)
{
    free();
    const std::string f = folder_text ? folder_text : "";
    const std::string ext = extension ? extension : "";
    const std::string base = std::string(user_folder) + (f.empty() ? "" : f + "\\");
    Dynarr files(sizeof(Dynarr::FileEntry), 20);
    files.list_files((base + "*" + ext).c_str(), 1, Dynarr::list_files_only);
    for (int32_t i = 1; i <= files.count(); ++i) {
        const auto* e = static_cast<const Dynarr::FileEntry*>(files.element(i));
        const std::string path = base + e->name;
        if (path.size() > static_cast<size_t>(LayoutFile::path_size))
            continue;
        auto entry = std::make_unique<LayoutFile>();
        entry->clear();
        copy_path260(*entry, path.c_str());
        if (!entry->read_header())
            continue;
        entry->time = file_time_of(e->write_time_low, e->write_time_high);
        entries_.push_back(std::move(entry));
    }
}

void LayoutLibrary::free()
{
    while (!entries_.empty()) {
        entries_.back()->destroy();
        entries_.pop_back();
    }
}

void LayoutLibrary::sort()
{
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        if (a->layout_type != b->layout_type)
            return a->layout_type < b->layout_type;
        if (a->time != b->time)
            return a->time > b->time;
        return Misc::compare_nocase(a->path, b->path) < 0;
    });
}

LayoutFile* LayoutLibrary::get(int32_t n) const
{
    return n >= 1 && n <= count() ? entries_[static_cast<size_t>(n - 1)].get() : nullptr;
}

void LayoutLibrary::remove(int32_t n)
{
    LayoutFile* e = get(n);
    if (!e)
        return;
    std::remove(plat::resolve_path(e->path).c_str());
    plat::forget_folder_listings();
    e->destroy();
    entries_.erase(entries_.begin() + (n - 1));
}

bool LayoutLibrary::save(int32_t kind, int32_t firm, int32_t layout, const char* description,
                         int32_t n)
{
    if (n != 0) {
        LayoutFile* e = get(n);
        if (!e || !e->write(kind, firm, layout, description))
            return false;
        std::snprintf(last_path, sizeof last_path, "%s", e->path);
        return true;
    }
    auto e = std::make_unique<LayoutFile>();
    e->clear();
    const size_t dot = pattern.find('.');
    LayoutFile::make_new_path(*e, folder, dot == std::string::npos ? "" : pattern.c_str() + dot,
                              kind);
    if (!e->write(kind, firm, layout, description))
        return false;
    std::snprintf(last_path, sizeof last_path, "%s", e->path);
    entries_.push_back(std::move(e));
    sort();
    return true;
}

bool LayoutLibrary::load_into_firm(int32_t firm, int32_t n, int32_t block, int32_t& out_layout)
{
    out_layout = 0;
    LayoutFile* e = get(n);
    char scratch[LayoutFile::text_size + 1] = {};
    if (!e || !e->read_into_firm(firm, block, out_layout, scratch))
        return false;
    std::snprintf(last_path, sizeof last_path, "%s", e->path);
    return true;
}

int32_t LayoutLibrary::firm_has_layout(int32_t firm, int32_t n, int32_t block, char* name_buffer)
{
    LayoutFile* e = get(n);
    return e ? e->firm_has_layout(firm, block, name_buffer) : 0;
}

int32_t LayoutLibrary::layout_uses_locked_items(int32_t firm, int32_t n, int32_t block)
{
    LayoutFile* e = get(n);
    return e ? e->layout_uses_locked_items(firm, block) : 0;
}

bool LayoutLibrary::layout_locked_area_cost(int32_t firm, int32_t n, int32_t block, int32_t& cost)
{
    cost = 0;
    LayoutFile* e = get(n);
    return e && e->layout_locked_area_cost(firm, block, cost);
}
