#include "ensound/Photos.h"

#include "ensound/PhotoFiles.h"

#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en/services/FirmServices.h"
#include "en/services/Ui2dServices.h"
#include "en/services/WorldServices.h"
#include "en3d/TexDir.h"
#include "en3d/VgaBuf.h"
#include "ilib/Misc.h"
#include "win32/Clock.h"
#include "win32/FileIo.h"
#include "win32/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

Photos snapshots;
AlbumPhotos album;

namespace {

using namespace photo_files;

const std::vector<const char*> own_files = {"*.JPG", "*.TXT"};

void copy_field(char* dst, size_t size, const std::string& src)
{
    const size_t n = std::min(src.size(), size - 1);
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

// The lines of a text file, without their line ends.
bool read_lines(const std::string& path, std::vector<std::string>& lines)
{
    std::FILE* f = std::fopen(plat::resolve_path(path).c_str(), "rb");
    if (!f)
        return false;
    std::string line;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else if (line.size() < 4096) {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    std::fclose(f);
    return true;
}

// The text after label and the two characters that follow it ("= ").
std::string after_label(const std::string& line, const char* label)
{
    const size_t n = std::strlen(label);
    if (line.compare(0, n, label) != 0 || line.size() < n + 2)
        return {};
    return line.substr(n + 2);
}

} // namespace

// ---- PhotoSheet

void PhotoSheet::set_values(int16_t w1, int16_t h1, int16_t w2, int16_t h2)
{
    shot_width = w1;
    shot_height = h1;
    thumb_width = w2;
    thumb_height = h2;
}

int PhotoSheet::read()
{
    std::vector<std::string> lines;
    if (!read_lines(path + ".TXT", lines))
        return 0;
    size_t i = 0;
    auto next = [&](std::string& out) {
        if (i >= lines.size())
            return false;
        out = lines[i++];
        return true;
    };
    std::string l;
    int v = 0;
    float f = 0;
    auto int_line = [&](const char* format, int32_t& field) {
        if (next(l) && std::sscanf(l.c_str(), format, &v) == 1)
            field = v;
    };
    int_line("Photo Number = %d", number);
    if (next(l))
        copy_field(duzav_name, sizeof duzav_name, after_label(l, "Duzav Name "));
    int_line("Photo Width = %d", shot_width);
    int_line("Photo Height = %d", shot_height);
    int_line("Photo Room Number = %d", room_number);
    int_line("Photo Occupancy = %d", occupancy);
    int_line("Photo Staff Number = %d", staff_number);
    if (next(l) && std::sscanf(l.c_str(), "Photo Satisfaction = %f", &f) == 1)
        satisfaction = f;
    int32_t wide = 0;
    int_line("Photo guest room = %d", wide);
    guest_room = static_cast<int16_t>(wide);
    wide = 0;
    int_line("Photo restaurant = %d", wide);
    restaurant = static_cast<int16_t>(wide);
    if (next(l))
        copy_field(place, sizeof place, after_label(l, "Photo place "));
    if (next(l) && std::sscanf(l.c_str(), "Photo class = %f", &f) == 1)
        photo_class = f;
    next(l); // "Photo Description"
    std::string text;
    while (next(l) && !plat::names_equal_nocase(l, "<end>"))
        text += l + "\n";
    if (!text.empty())
        text.pop_back();
    copy_field(description, sizeof description, text);
    return 1;
}

int PhotoSheet::write() const
{
    std::FILE* f = std::fopen(plat::resolve_path(path + ".TXT").c_str(), "w");
    if (!f)
        return 0;
    std::fprintf(f, "Photo Number = %d\n", number);
    std::fprintf(f, "Duzav Name = %s\n", duzav_name);
    std::fprintf(f, "Photo Width = %d\n", shot_width);
    std::fprintf(f, "Photo Height = %d\n", shot_height);
    std::fprintf(f, "Photo Room Number = %d\n", room_number);
    std::fprintf(f, "Photo Occupancy = %d\n", occupancy);
    std::fprintf(f, "Photo Staff Number = %d\n", staff_number);
    std::fprintf(f, "Photo Satisfaction = %f\n", static_cast<double>(satisfaction));
    std::fprintf(f, "Photo guest room = %d\n", guest_room);
    std::fprintf(f, "Photo restaurant = %d\n", restaurant);
    std::fprintf(f, "Photo place = %s\n", place);
    std::fprintf(f, "Photo class = %f\n", static_cast<double>(photo_class));
    std::fprintf(f, "Photo Description\n");
    std::fprintf(f, "%s\n", description);
    std::fprintf(f, "<end>\n");
    const bool ok = std::fclose(f) == 0;
    plat::forget_folder_listings();
    return ok ? 1 : 0;
}

// ---- Photos

bool Photos::open_folder(const char* game)
{
    const std::string name = trim_right(game ? game : "");
    if (!plain_name(name))
        return false;
    const std::string word = folder_word();
    folder = "PHOTO\\INTERFACE\\" + word + name;
    game_folder = word + name + "\\";
    create_levels({"PHOTO", "INTERFACE", word.substr(0, word.size() - 1), name});
    if (equal_nocase(name, "NEWGAME"))
        delete_all_files(folder);
    rescan();
    const std::string key = "INTERFACE\\" + word + name;
    // The texture name with its folder part lies below this folder.
    const std::string where = user_path("PHOTO");
    if (!where.empty()) {
        tex_dir.add_group(key.c_str());
        tex_dir.add_folder(where.c_str(), true, key.c_str(), true);
    }
    return true;
}

bool Photos::open_folder_for_save(const char* save_path)
{
    if (!open_folder(save_name(save_path).c_str()))
        return false;
    if (count() > 0)
        current_photo = 1;
    return true;
}

void Photos::copy_folder_for_save(const char* save_path)
{
    const std::string name = trim_right(save_name(save_path));
    if (!plain_name(name))
        return;
    const std::string target = "PHOTO\\INTERFACE\\" + std::string(folder_word()) + name;
    if (equal_nocase(target, folder)) {
        rescan();
        return;
    }
    const std::string old = folder;
    if (open_folder_for_save(save_path) && !old.empty())
        copy_files(old, target);
    rescan();
}

int Photos::on_save_deleted(const char* save_path)
{
    const std::string name = trim_right(save_name(save_path));
    if (!plain_name(name))
        return 1;
    screen_buf.push_unlocked();
    const std::string gone = "PHOTO\\INTERFACE\\" + std::string(folder_word()) + name;
    remove_folder(gone);
    if (equal_nocase(gone, folder)) {
        clear();
        open_folder("NEWGAME");
    }
    screen_buf.pop_unlocked();
    return 1;
}

void Photos::clear()
{
    list.clear();
    list.shrink_to_fit();
    folder.clear();
    current_photo = 0;
}

PhotoSheet* Photos::get(int32_t n)
{
    return n >= 1 && n <= count() ? &list[static_cast<size_t>(n - 1)] : nullptr;
}

void Photos::sort()
{
    std::stable_sort(list.begin(), list.end(),
                     [](const PhotoSheet& a, const PhotoSheet& b) { return a.number < b.number; });
}

void Photos::scan(const std::string& rel)
{
    list.clear();
    if (rel.empty())
        return;
    std::vector<Listed> files = list_files(rel);
    for (size_t i = 0; i < files.size() && count() < max_photos; ++i) {
        PhotoSheet sheet;
        std::string base = files[i].name;
        base.erase(base.find_last_of('.'));
        sheet.path = user_path(rel + "\\" + base);
        if (sheet.path.size() < 8)
            continue;
        sheet.thumb_path = sheet.path;
        sheet.thumb_path[sheet.thumb_path.size() - 8] = 'X';
        if (sheet.read()) {
            sheet.file_time = files[i].time;
            list.push_back(std::move(sheet));
        }
    }
    sort();
}

std::vector<Listed> Photos::list_files(const std::string& rel)
{
    std::vector<Listed> files = photo_files::list(rel, "*.TXT");
    std::sort(files.begin(), files.end(), [](const Listed& a, const Listed& b) {
        return Misc::compare_nocase(a.name.c_str(), b.name.c_str()) < 0;
    });
    return files;
}

bool Photos::choose_names(PhotoSheet& sheet)
{
    for (int which = 0; which < 2; ++which) {
        const std::string prefix = user_path(folder + "\\" + (which == 0 ? "PHOTO" : "XHOTO"));
        if (prefix.empty())
            return false;
        bool used[1001] = {};
        for (const PhotoSheet& s : snapshots.list) {
            const std::string& p = which == 0 ? s.path : s.thumb_path;
            if (p.size() > prefix.size() && equal_nocase(p.substr(0, prefix.size()), prefix)) {
                const int n = std::atoi(p.c_str() + prefix.size());
                if (n >= 1 && n <= 1000)
                    used[n] = true;
            }
        }
        int free = 0;
        for (int n = 1; n <= 1000 && free == 0; ++n)
            if (!used[n])
                free = n;
        if (free == 0)
            return false;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03d", free);
        const std::string p = prefix + digits;
        if (p.size() + 4 > max_path_chars)
            return false;
        (which == 0 ? sheet.path : sheet.thumb_path) = p;
    }
    return true;
}

bool Photos::capture(PhotoSheet& sheet)
{
    const DisplayMode& mode = display_modes.current();
    const uint32_t passes = engine_device.back_buffer_count() + 1;
    // The shutter: the screen darkens for a moment.
    for (uint32_t i = 0; i < passes; ++i) {
        ui2d_services().draw_quad(0, 0, mode.width - 1, mode.height - 1, 0xE6000000u);
        game_sys.process();
        game_sys.redraw();
    }
    plat::sleep_ms(100);
    for (uint32_t i = 0; i < passes; ++i) {
        game_sys.process();
        game_sys.redraw();
    }
    world_services().view_update(1);
    ui2d_services().view_prepare();
    const std::string shot = sheet.path + ".JPG";
    save_view(shot, sheet.thumb_path + ".JPG", sheet.thumb_width, sheet.thumb_height);
    game_sys.process();
    return plat::file_exists(shot.c_str());
}

int Photos::take(int32_t w1, int32_t h1, int32_t w2, int32_t h2)
{
    // The shutter runs frames, and a frame may ask for a photo again: that
    // one would choose the same names and be counted twice over one file.
    if (count() >= max_photos || folder.empty() || taking)
        return 0;
    taking = true;
    const int done = take_unguarded(w1, h1, w2, h2);
    taking = false;
    return done;
}

int Photos::take_unguarded(int32_t w1, int32_t h1, int32_t w2, int32_t h2)
{
    PhotoSheet sheet;
    rescan();
    if (count() >= max_photos || !choose_names(sheet))
        return 0;
    sheet.set_values(static_cast<int16_t>(w1), static_cast<int16_t>(h1), static_cast<int16_t>(w2),
                     static_cast<int16_t>(h2));
    if (!capture(sheet)) {
        // No photo without its picture: what was written goes again.
        plat::file_delete((sheet.path + ".JPG").c_str());
        plat::file_delete((sheet.thumb_path + ".JPG").c_str());
        return 0;
    }
    sheet.number = list.empty() ? 1 : list.back().number + 1;
    const std::string path = sheet.path;
    list.push_back(sheet);
    sort();
    current_photo = index_of(path);
    describe_current(nullptr);
    rescan();
    // The folder is what counts: the new photo where it now lies.
    current_photo = index_of(path);
    return current_photo != 0 ? 1 : 0;
}

int32_t Photos::index_of(const std::string& path) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (equal_nocase(list[static_cast<size_t>(i)].path, path))
            return i + 1;
    return 0;
}

void Photos::describe_current(const char* text)
{
    PhotoSheet* s = get(current_photo);
    if (!s)
        return;
    if (const char* hotel = firm_services().current_hotel_name()) {
        if (s->duzav_name[0] == '\0')
            copy_field(s->duzav_name, sizeof s->duzav_name, hotel);
        if (text)
            copy_field(s->description, sizeof s->description, text);
    }
    s->write();
}

bool Photos::next_free_names(PhotoSheet& sheet) const
{
    for (int i = 0; i < 1000; ++i) {
        char rel[16];
        std::snprintf(rel, sizeof rel, "\\PHOTO%03d", i);
        const std::string candidate = user_path(folder + rel);
        if (candidate.empty() || candidate.size() + 4 > max_path_chars)
            return false;
        bool taken = false;
        for (auto it = list.rbegin(); it != list.rend() && !taken; ++it)
            taken = equal_nocase(it->path, candidate);
        if (!taken) {
            std::snprintf(rel, sizeof rel, "\\XHOTO%03d", i);
            sheet.path = candidate;
            sheet.thumb_path = user_path(folder + rel);
            return true;
        }
    }
    return false;
}

bool Photos::copy_photo_to(int32_t n, Photos& target)
{
    const PhotoSheet* from = get(n);
    if (!from || target.folder.empty())
        return false;
    PhotoSheet sheet = *from;
    if (!target.next_free_names(sheet))
        return false;
    plat::file_copy((from->path + ".JPG").c_str(), (sheet.path + ".JPG").c_str(), false);
    plat::file_copy((from->thumb_path + ".JPG").c_str(), (sheet.thumb_path + ".JPG").c_str(),
                    false);
    plat::file_copy((from->path + ".TXT").c_str(), (sheet.path + ".TXT").c_str(), false);
    target.list.push_back(std::move(sheet));
    return true;
}

void Photos::delete_photo(int32_t n)
{
    const PhotoSheet* s = get(n);
    if (!s)
        return;
    plat::file_delete((s->path + ".JPG").c_str());
    plat::file_delete((s->path + ".TXT").c_str());
    plat::file_delete((s->thumb_path + ".JPG").c_str());
    list.erase(list.begin() + (n - 1));
}

void Photos::move_after(int32_t a, int32_t b)
{
    PhotoSheet* pa = get(a);
    PhotoSheet* pb = get(b);
    if (!pa || !pb)
        return;
    const int32_t after = pb->number + 1;
    for (int32_t i = b + 1; i <= count(); ++i)
        get(i)->number += 1;
    pa->number = after;
    rewrite_all();
}

int Photos::rewrite_all()
{
    for (const PhotoSheet& s : list)
        s.write();
    sort();
    return 1;
}

bool Photos::delete_all_files(const std::string& rel)
{
    delete_files(rel, own_files);
    return photo_files::list(rel, "*.*").empty();
}

bool Photos::remove_folder(const std::string& rel)
{
    if (!delete_all_files(rel))
        return false;
    const std::string p = user_path(rel);
    if (p.empty())
        return false;
    std::error_code ec;
    const bool removed = std::filesystem::remove(plat::resolve_path(p), ec);
    plat::forget_folder_listings();
    return removed;
}

void Photos::copy_files(const std::string& from, const std::string& to)
{
    photo_files::copy_files(from, to, own_files);
}
