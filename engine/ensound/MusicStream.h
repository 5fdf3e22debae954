// A music file streamed onto a track's source in blocks of PCM. This reader
// takes WAV files of PCM only; any other file is a stream that does not
// open. Results of update: 0 not open, 2 playing, 3 ended.
#pragma once

#include "ensound/WavImage.h"

#include <cstdint>
#include <vector>

class SoundSource;

class MusicStream
{
public:
    static constexpr uint32_t block_ms = 250; // one buffer's length
    static constexpr uint32_t lead_ms = 1000; // queued ahead of the time asked for

    MusicStream() = default;
    ~MusicStream() { close(); }
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // The sound goes to the source in *slot (none: the stream has nothing to play).
    bool open(const char* path, SoundSource** slot);
    bool is_open() const { return open_; }
    void close();
    // Back to ms from the start; queued sound is dropped.
    void seek(uint32_t ms);
    // Queues sound up to ms from the start and gives back played blocks.
    int32_t update(uint32_t ms);
    uint32_t duration_ms() const;

private:
    std::vector<uint8_t> image_;
    WavImage wav_;
    uint32_t next_ = 0; // next byte of the PCM to queue
    SoundSource** slot_ = nullptr;
    bool open_ = false;
};
