/*
 * Keeps the video settings as a packed record whose bytes in memory are the file's bytes. Loading
 * checks the file size and then copies the record in whole or in part; saving writes a temporary
 * file and moves it into place. The multisample methods store the choice and pass it to sys3d.
 */
#include "en3d/VideoConfig.h"

#include "en/DisplayModes.h"
#include "en/UserFolder.h"
#include "en3d/Sys3D.h"
#include "ilib/Misc.h"
#include "win32/FileIo.h"

#include <cstdio>
#include <cstring>

// Zero until "VCONFIG.DAT" is read: the first device creation then takes the
// fallback size and writes it here.
VideoConfig video_config{VideoConfig::zero_fill};

namespace {

bool user_path(char (&out)[user_folder_size + 1], const char* name)
{
    // A path that was cut short counts as failure, so a wrong file is never opened.
    int n = std::snprintf(out, sizeof out, "%s%s", user_folder, name);
    return n >= 0 && n < static_cast<int>(sizeof out);
}

} // namespace

void VideoConfig::reset()
{
    adapter = 0;
    width = startup_mode.width;
    height = startup_mode.height;
    bits_per_pixel = 32;
    refresh_rate = 60;
    ms_type = 0;
    ms_level = 0;
    windowed = 0;
}

void VideoConfig::copy(const VideoConfig& other)
{
    std::memcpy(static_cast<void*>(this), &other, sizeof *this);
}

bool VideoConfig::load_file(const char* name)
{
    char path[user_folder_size + 1];
    if (!user_path(path, name) || !Misc::file_exists(path))
        return false;
    plat::FileHandle f = plat::file_open(path);
    if (f == plat::invalid_file)
        return false;
    // The size is tested before read(), so a file of 28 or 30 bytes leaves the record as it was.
    bool ok = plat::file_size(f) == static_cast<uint32_t>(file_size) && read(f, false);
    plat::file_close(f);
    return ok;
}

bool VideoConfig::read(int32_t file, bool keep_display)
{
    uint8_t bytes[file_size] = {};
    uint32_t done = 0;
    bool ok = plat::file_read(file, bytes, file_size, &done);
    // The display fields must be saved before the copy overwrites the whole record.
    VideoConfig kept = *this;
    std::memcpy(static_cast<void*>(this), bytes, file_size);
    if (keep_display) {
        adapter = kept.adapter;
        width = kept.width;
        height = kept.height;
        bits_per_pixel = kept.bits_per_pixel;
        refresh_rate = kept.refresh_rate;
        windowed = kept.windowed;
    }
    return ok && done == static_cast<uint32_t>(file_size);
}

bool VideoConfig::save_file(const char* name)
{
    char path[user_folder_size + 1];
    char temp[user_folder_size + 8];
    if (!user_path(path, name))
        return false;
    std::snprintf(temp, sizeof temp, "%s.tmp", path);
    plat::FileHandle f = plat::file_create(temp);
    if (f == plat::invalid_file)
        return false;
    bool ok = write(f);
    // The call stands before ok so that flush and close run even after a failed write; the handle
    // is thus closed on each path before the move or delete.
    ok = plat::file_flush(f) && ok;
    ok = plat::file_close(f) && ok;
    // The old file is replaced only by a complete new one.
    ok = ok && plat::file_move(temp, path);
    if (!ok)
        plat::file_delete(temp);
    return ok;
}

bool VideoConfig::write(int32_t file) const
{
    uint32_t done = 0;
    return plat::file_write(file, this, file_size, &done) &&
           done == static_cast<uint32_t>(file_size);
}

void VideoConfig::set_multisample(int on, Camera* camera, int level)
{
    ms_type = on;
    if (on == 0) {
        ms_level = 0;
    } else if (level != -1) {
        // Levels count from 0: with 3 levels offered the top is 2, so a request for 4 stores 2.
        // With none offered it stores 0.
        int top = sys3d.ms_levels > 0 ? static_cast<int>(sys3d.ms_levels) - 1 : 0;
        ms_level = level < top ? level : top;
    }
    apply_multisample(camera);
}

void VideoConfig::apply_multisample(Camera* camera)
{
    // Without a camera the settings are only stored and sys3d is not told.
    if (!camera)
        return;
    switch (ms_level) {
    case 0:
        sys3d.multisample_off();
        break;
    case 1:
        sys3d.multisample_q1();
        break;
    case 2:
        sys3d.multisample_q2();
        break;
    case 3:
        sys3d.multisample_q3();
        break;
    case 4:
        sys3d.multisample_q4();
        break;
    default:
        break;
    }
}
