#include "ensound/MusicStream.h"

#include "ensound/Sound3d.h"

#include <algorithm>

bool MusicStream::open(const char* path, SoundSource** slot)
{
    close();
    if (!wav_.load_file(path, image_)) {
        close();
        return false;
    }
    slot_ = slot;
    open_ = true;
    if (slot_ && *slot_)
        (*slot_)->set_looping(0);
    return true;
}

void MusicStream::close()
{
    if (slot_ && *slot_ && open_ && sound3d.on()) {
        (*slot_)->stop();
        (*slot_)->unqueue_processed((*slot_)->queued_count());
    }
    image_.clear();
    image_.shrink_to_fit();
    wav_ = WavImage{};
    next_ = 0;
    slot_ = nullptr;
    open_ = false;
}

uint32_t MusicStream::duration_ms() const
{
    const uint32_t per_second = wav_.bytes_per_second();
    return per_second ? uint32_t(uint64_t(wav_.size) * 1000 / per_second) : 0;
}

void MusicStream::seek(uint32_t ms)
{
    if (!open_)
        return;
    if (slot_ && *slot_) {
        (*slot_)->stop();
        (*slot_)->unqueue_processed((*slot_)->queued_count());
    }
    const uint32_t frame = uint32_t(wav_.channels) * uint32_t(wav_.bits / 8);
    const uint64_t at = uint64_t(ms) * wav_.bytes_per_second() / 1000;
    next_ = uint32_t(std::min<uint64_t>(at - at % frame, wav_.size));
}

int32_t MusicStream::update(uint32_t ms)
{
    if (!open_)
        return 0;
    SoundSource* source = slot_ ? *slot_ : nullptr;
    if (!source)
        return 3; // nothing to play counts as ended
    source->unqueue_processed(source->processed_count());
    const uint32_t per_second = wav_.bytes_per_second();
    const uint32_t frame = uint32_t(wav_.channels) * uint32_t(wav_.bits / 8);
    const uint64_t wanted =
        std::min<uint64_t>(uint64_t(ms + lead_ms) * per_second / 1000, wav_.size);
    uint32_t block = uint32_t(uint64_t(per_second) * block_ms / 1000);
    block = std::max(block - block % frame, frame);
    while (next_ < wanted) {
        const uint32_t n = std::min(block, wav_.size - next_);
        SoundBuffer* buffer = sound3d.new_buffer();
        if (!buffer)
            break;
        if (!buffer->set_data(wav_.data + next_, int32_t(n), wav_.channels, wav_.frequency,
                              wav_.bits)) {
            sound3d.delete_buffer(buffer);
            break;
        }
        buffer->set_auto_delete(1);
        source->queue_buffer(buffer);
        next_ += n;
    }
    if (ms >= duration_ms())
        return 3;
    const uint8_t state = source->state();
    if (state != SoundSource::playing && state != SoundSource::paused && source->queued_count() > 0)
        source->play(); // starved or not started yet
    return 2;
}
