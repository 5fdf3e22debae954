#include "ensound/SoundSupplier.h"

#include "ensound/GameMusic.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"

#include "en/services/SceneServices.h"
#include "en3d/Camera.h"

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
    // The ear follows the camera in use.
    if (sound3d.listener)
        if (Camera* camera = scene_services().current_camera())
            sound3d.listener->set_from_camera(camera->get_view());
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
