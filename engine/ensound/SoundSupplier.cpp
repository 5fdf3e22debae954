/*
 * Forwards the sound service calls to the global sound objects, so that callers need only the
 * service interface. Sources cross this interface as numeric names with 0 for none, and are turned
 * back into pointers here. The one state kept is the source lent to the video stream, which must
 * stay set from video_open until video_close.
 */
#include "ensound/SoundSupplier.h"

#include "ensound/GameMusic.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "ensound/VideoCap.h"
#include "ensound/VideoStream.h"

#include "en3d/Texture.h"

SoundSupplier sound_supplier;

void SoundSupplier::sound3d_init()
{
    sound3d.init();
}

void SoundSupplier::sound3d_shutdown()
{
    // The effect player's sources go with the device.
    sound_fx.shutdown();
    sound3d.shutdown();
}

uint32_t SoundSupplier::new_source()
{
    SoundSource* s = sound3d.new_source();
    return s ? s->name : 0;
}

void SoundSupplier::delete_source(uint32_t source)
{
    if (source != 0)
        sound3d.delete_source(sound3d.find_source(source));
}

void SoundSupplier::music_init()
{
    game_music.init();
}

void SoundSupplier::music_shutdown()
{
    game_music.shutdown();
}

void SoundSupplier::music_update()
{
    game_music.update();
}

void SoundSupplier::music_change_volume(float volume)
{
    game_music.set_volume(volume);
}

void SoundSupplier::sound_fx_set_volume(float percent)
{
    sound_fx.set_volume(percent);
}

void SoundSupplier::sound_fx_update()
{
    // The world view places the ear each frame (its update_mode).
    sound_fx.update();
}

void SoundSupplier::sound_fx_pause_all()
{
    sound_fx.pause_all();
}

void SoundSupplier::sound_table_load()
{
    sound_table.load();
}

void SoundSupplier::sound_table_free()
{
    sound_table.free();
}

int16_t SoundSupplier::sound_find(const char* name)
{
    return sound_table.find(name);
}

bool SoundSupplier::sound_is_ts_name(const char* name)
{
    return SoundFx::is_ts_name(name);
}

int16_t SoundSupplier::sound_play(const char* name)
{
    return sound_fx.play(name);
}

bool SoundSupplier::video_open(const char* file, uint32_t source)
{
    // The stream gets the address of this member, not a copy of the pointer, so the member is set
    // before the open and cleared only after the stream has closed.
    video_source_ = source != 0 ? sound3d.find_source(source) : nullptr;
    video_stream.open(file, &video_source_);
    return video_stream.opened != 0;
}

bool SoundSupplier::video_is_open()
{
    return video_stream.opened != 0;
}

void SoundSupplier::video_close()
{
    video_stream.close();
    video_source_ = nullptr;
}

int32_t SoundSupplier::video_update(uint32_t ms)
{
    return video_stream.update(ms);
}

int32_t SoundSupplier::video_width()
{
    return video_stream.has_picture() ? video_stream.width : 0;
}

int32_t SoundSupplier::video_height()
{
    return video_stream.has_picture() ? video_stream.height : 0;
}

void* SoundSupplier::video_texture()
{
    // The pointer is made a Texture* before it becomes void*, so the receiver must cast it back to
    // exactly that type.
    return video_stream.has_picture() ? static_cast<Texture*>(video_stream.picture) : nullptr;
}

bool SoundSupplier::capture_on()
{
    return VideoCap::recording && video_cap.active();
}

// Lends the capture's own frame memory for the caller to draw into. A row is width times bytes per
// pixel without padding: 320 pixels of 3 bytes make 960. On a null result neither output is
// written.
uint8_t* SoundSupplier::capture_frame_buffer(int32_t* row_bytes, int32_t* rows)
{
    if (!video_cap.active() || !video_cap.frame_data)
        return nullptr;
    *row_bytes = video_cap.frame_width * video_cap.bytes_per_pixel;
    *rows = video_cap.frame_height;
    return video_cap.frame_data;
}

void SoundSupplier::capture_add_frame(int32_t time_stamp)
{
    // The null frame says that the picture is already in the buffer lent by capture_frame_buffer,
    // so nothing is copied.
    video_cap.add_frame(nullptr, time_stamp);
}
