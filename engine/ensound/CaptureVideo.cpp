/*
 * Keeps the gallery list in step with the files on disk: scan builds the entries from the WMV
 * files of the open folder, add_new and delete_entry change the list, and sort orders and numbers
 * it. Entries store bare names and build their paths from the folder of the global capture_video,
 * so a folder has to be opened first and old entries lose their meaning when it changes. For a new
 * recording, next_file_name gives a path and add_new makes the entry, which then takes the
 * pictures and starts the capture.
 */
#include "ensound/CaptureVideo.h"

#include "ensound/PhotoFiles.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/VideoCap.h"
#include "ensound/VideoStream.h"

#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "en3d/PixelFormat.h"
#include "en3d/Sys3D.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "en3d/VgaBuf.h"
#include "win32/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <unordered_set>

CaptureVideo capture_video;

namespace {

using namespace photo_files;

const std::vector<const char*> own_files = {"*.WMV", "*.JPG"};

// Cuts the folder first and the extension second, so a dot in a folder name is not taken for the
// extension: A.B\V003.WMV gives V003.
std::string file_part(const std::string& path)
{
    std::string s = path;
    const size_t slash = s.find_last_of("\\/");
    if (slash != std::string::npos)
        s.erase(0, slash + 1);
    const size_t dot = s.find_last_of('.');
    if (dot != std::string::npos)
        s.erase(dot);
    return s;
}

plat::FileTime local_now()
{
    // 100 ns units since 1601, of the local wall-clock time.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int64_t offset = local.tm_gmtoff;
    // 11644473600 is the number of seconds from 1601 to 1970, where time_t starts; the sum is
    // scaled to 100 ns units and then split into two 32-bit halves.
    const uint64_t t = (static_cast<uint64_t>(now + offset) + 11644473600ull) * 10000000ull;
    return {static_cast<uint32_t>(t), static_cast<uint32_t>(t >> 32)};
}

} // namespace

// ---- CaptureVideoEntry

std::string CaptureVideoEntry::video_path() const
{
    return user_path(capture_video.folder + "\\" + name + ".WMV");
}

std::string CaptureVideoEntry::shot_path() const
{
    return user_path(capture_video.folder + "\\" + shot_name + ".JPG");
}

std::string CaptureVideoEntry::thumb_path() const
{
    return user_path(capture_video.folder + "\\" + thumb_name + ".JPG");
}

std::string CaptureVideoEntry::picture_path(int which)
{
    // add_new fills only name, so the picture names are derived here before a path is built: V003
    // gives V003 and V003s.
    shot_name = name;
    thumb_name = name + "s";
    return which == 1 ? shot_path() : thumb_path();
}

void CaptureVideoEntry::play()
{
    if (video_stream.opened)
        video_stream.close();
    const std::string path = video_path();
    if (path.empty())
        return;
    video_stream.open(path.c_str(), &sound_fx.video_source);
    // open gets the address of the source pointer, so the pointer is used only after the stream
    // reports a sound source.
    if (video_stream.has_sound_source()) {
        sound_fx.video_source->set_position({0.0f, 0.0f, 0.0f});
        sound_fx.video_source->set_relative(1);
    }
}

// Also run by the destructor. The stream is shared, so releasing one entry closes it whichever
// entry started it; the texture pointer is cleared so that a second release does not free it
// twice.
void CaptureVideoEntry::release()
{
    if (video_stream.opened)
        video_stream.close();
    if (shot_texture)
        texture_mgr.release(shot_texture);
    shot_texture = nullptr;
}

int CaptureVideoEntry::take_shots()
{
    const std::string shot = picture_path(1);
    const std::string thumb = picture_path(2);
    if (!shot.empty() && !thumb.empty())
        save_view(shot, thumb, CaptureVideo::shot_sizes[1][0], CaptureVideo::shot_sizes[1][1]);
    return 1;
}

void CaptureVideoEntry::start_recording()
{
    // The back buffer must hold a fully drawn current frame.
    const uint32_t passes = engine_device.back_buffer_count() + 1;
    for (uint32_t i = 0; i < passes; ++i) {
        game_sys.process();
        game_sys.redraw();
    }
    const DisplayMode& mode = display_modes.current();
    const int format = get_pixel_format();
    capture_buf.free_surface();
    if (sys3d.device) {
        IDirect3DSurface9* grab = nullptr;
        if (SUCCEEDED(sys3d.device->CreateOffscreenPlainSurface(
                static_cast<uint32_t>(mode.width), static_cast<uint32_t>(mode.height),
                Sys3D::to_d3d_format(format), D3DPOOL_SYSTEMMEM, &grab, nullptr)) &&
            grab) {
            capture_buf.attach(grab);
            // Drops the reference that the create call handed out; from here on the surface lives
            // only by a reference that capture_buf holds.
            grab->Release();
        }
    }
    game_sys.capture_frame_number = 0;
    const std::string path = video_path();
    if (!path.empty())
        video_cap.start(path.c_str(), 30, format, mode.width, mode.height);
}

// ---- CaptureVideo

CaptureVideoEntry* CaptureVideo::get(int32_t n) const
{
    return n >= 1 && n <= count() ? entries[static_cast<size_t>(n - 1)].get() : nullptr;
}

bool CaptureVideo::open_folder(const char* game)
{
    const std::string name = trim_right(game ? game : "");
    if (!plain_name(name))
        return false;
    // Clearing comes before the folder changes and before files are deleted: old entries would
    // otherwise build paths in the new folder, and their destructors close the stream and release
    // the textures.
    clear();
    folder = "VIDEO\\INTERFACE\\" + name;
    game_folder = name + "\\";
    // Blanks at the end of a folder name are not kept: the trimmed name is
    // the one the files go to.
    create_levels({"VIDEO", "INTERFACE", name});
    if (equal_nocase(name, "NEWGAME"))
        delete_all_files(folder);
    const std::string key = "INTERFACE\\" + name;
    // The texture name with its folder part lies below this folder.
    const std::string where = user_path("VIDEO");
    if (!where.empty()) {
        tex_dir.add_group(key.c_str());
        tex_dir.add_folder(where.c_str(), true, key.c_str(), true);
    }
    scan();
    return true;
}

bool CaptureVideo::open_folder_for_save(const char* save_path)
{
    return open_folder(save_name(save_path).c_str());
}

void CaptureVideo::copy_folder_for_save(const char* save_path)
{
    const std::string name = trim_right(save_name(save_path));
    if (!plain_name(name))
        return;
    const std::string target = "VIDEO\\INTERFACE\\" + name;
    // Saving under the name already open copies nothing, as source and target are the same folder.
    if (!equal_nocase(target, folder)) {
        const std::string old = folder;
        if (open_folder_for_save(save_path) && !old.empty())
            copy_files(old, target);
    }
    // The scan inside open_folder ran before the files were copied, so the list is read again.
    scan();
}

void CaptureVideo::scan()
{
    clear();
    if (folder.empty())
        return;
    const std::vector<Listed> files = list(folder, "*.WMV");
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        auto e = std::make_unique<CaptureVideoEntry>();
        e->name = file_part(it->name);
        e->shot_name = e->name;
        e->thumb_name = e->name + "s";
        e->time = it->time;
        entries.push_back(std::move(e));
    }
    sort();
}

void CaptureVideo::clear()
{
    while (!entries.empty())
        entries.pop_back();
    entries.shrink_to_fit();
}

// Gaps are filled: with V000 and V002 taken, the result ends in V001.WMV.
std::string CaptureVideo::next_file_name() const
{
    // The paths in use once, not once per candidate name.
    const auto lower = [](std::string t) {
        for (char& c : t)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    std::unordered_set<std::string> used;
    for (const auto& e : entries)
        used.insert(lower(e->video_path()));
    for (int i = 0; i < 1000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "V%03d.WMV", i);
        const std::string rel = folder + "\\" + name;
        const std::string full = user_path(rel);
        // The candidates are equally long, so when one path is too long the others are too.
        if (full.empty())
            return {};
        // A name on disk that the list does not hold is taken as well.
        if (!used.count(lower(full)) && !plat::file_exists(full.c_str()))
            return rel;
    }
    return {};
}

CaptureVideoEntry* CaptureVideo::add_new(const std::string& name)
{
    const std::string part = file_part(name);
    if (part.empty())
        return nullptr;
    auto e = std::make_unique<CaptureVideoEntry>();
    e->name = part;
    e->time = local_now();
    CaptureVideoEntry* out = e.get();
    entries.push_back(std::move(e));
    // Sorting moves the owning pointers and not the entries, so out stays valid; sort also sets
    // the number.
    sort();
    return out;
}

void CaptureVideo::delete_entry(int16_t number)
{
    CaptureVideoEntry* e = get(number);
    if (!e)
        return;
    for (const std::string& p : {e->video_path(), e->shot_path(), e->thumb_path()})
        if (!p.empty())
            plat::file_delete(p.c_str());
    // Erasing keeps the order, so the rest are only renumbered: after 2 of 3 is deleted, the old 3
    // becomes 2.
    entries.erase(entries.begin() + (number - 1));
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->number = static_cast<int16_t>(i + 1);
}

// Compares full paths, so the relative name from next_file_name has to pass through user_path
// first.
CaptureVideoEntry* CaptureVideo::find_by_path(const std::string& path) const
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (equal_nocase((*it)->video_path(), path))
            return it->get();
    return nullptr;
}

void CaptureVideo::sort()
{
    // The high halves decide and the low ones break ties, which compares the two as 64-bit values,
    // newest first.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a->time.high != b->time.high)
            return a->time.high > b->time.high;
        return a->time.low > b->time.low;
    });
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->number = static_cast<int16_t>(i + 1);
}

void CaptureVideo::delete_all_files(const std::string& rel)
{
    delete_files(rel, own_files);
}

void CaptureVideo::copy_files(const std::string& from, const std::string& to)
{
    // Qualified because the member of the same name hides the function of photo_files.
    photo_files::copy_files(from, to, own_files);
}
