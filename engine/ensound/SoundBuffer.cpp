/*
 * Fills an OpenAL buffer with samples from raw memory, a WAV image, a WAV file or an archive
 * entry. Each loader narrows its input down to samples and ends in set_data, which does the
 * upload. A false result means that some step on the way failed.
 */
#include "ensound/Sound3d.h"
#include "ensound/WavImage.h"

#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "ilib/Resx.h"

#include <AL/al.h>

#include <memory>
#include <vector>

bool SoundBuffer::set_data(const void* data, int32_t bytes, int32_t channels, int32_t rate,
                           int32_t bits)
{
    if (!data || bytes <= 0 || rate <= 0 || (channels != 1 && channels != 2) ||
        (bits != 8 && bits != 16))
        return false;
    // The row is channels - 1 and the column is 0 for 8 bits, 1 for 16: stereo at 16 bits takes
    // formats[1][1].
    static constexpr uint32_t formats[2][2] = {{AL_FORMAT_MONO8, AL_FORMAT_MONO16},
                                               {AL_FORMAT_STEREO8, AL_FORMAT_STEREO16}};
    format = formats[channels - 1][bits == 16 ? 1 : 0];
    size = uint32_t(bytes);
    frequency = uint32_t(rate);
    // OpenAL keeps an earlier error until it is read, and a stale one would make this upload look
    // failed.
    alGetError(); // the state is ours to read below
    alBufferData(name, ALenum(format), data, bytes, rate);
    Sound3d::al_calls += 2;
    return alGetError() == AL_NO_ERROR;
}

bool SoundBuffer::load_memory(const void* image, uint32_t image_size)
{
    WavImage wav;
    if (!wav.parse(image, image_size))
        return false;
    return set_data(wav.data, int32_t(wav.size), wav.channels, wav.frequency, wav.bits);
}

bool SoundBuffer::load_file(const char* path)
{
    std::vector<uint8_t> image;
    WavImage wav;
    if (!wav.load_file(path, image))
        return false;
    return set_data(wav.data, int32_t(wav.size), wav.channels, wav.frequency, wav.bits);
}

bool SoundBuffer::load(const char* archive, const char* entry, int kind)
{
    if (!archive || !entry || !Misc::file_exists(archive))
        return false;
    std::unique_ptr<ResArchive> res;
    if (kind == 1)
        res = std::make_unique<Reslx>();
    else
        res = std::make_unique<Resx>();
    if (!res->open(archive, 0, 0))
        return false;
    const int32_t number = res->find(entry);
    const int32_t bytes = number ? res->size_of(number) : 0;
    const uint8_t* data = bytes > 0 ? res->read_entry(number) : nullptr;
    const bool ok = data && load_memory(data, uint32_t(bytes));
    // Closed only after the upload: alBufferData copies the samples, so the entry's memory is no
    // longer needed.
    res->close();
    return ok;
}
