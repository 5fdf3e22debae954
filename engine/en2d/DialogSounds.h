// The sound kind of the dialog resource sets: a sound group and a mouse
// event name the sound effect a dialog object plays.
#pragma once

#include "ilib/CollectionS.h"

#include <cstdint>

class Db;
class StringPool;

struct DialogSoundEntry
{
    static constexpr int32_t mouse_down = 0x0F;
    static constexpr int32_t mouse_up = 0xF0;

    const char* group = nullptr; // pooled
    int32_t events = 0;          // 0 answers every event of the group
    const char* sound = nullptr; // pooled effect name
};

class DialogSoundSet
{
public:
    // A table row: group 48, event 32, sound 48.
    static constexpr int32_t row_bytes = 128;

    DialogSoundSet() = default;
    ~DialogSoundSet() { free(); }
    DialogSoundSet(const DialogSoundSet&) = delete;
    DialogSoundSet& operator=(const DialogSoundSet&) = delete;

    void init(StringPool* pool);
    void free();
    // Every row; the first row of a group and event wins. True.
    bool load_table(const char* path);
    bool load_table_memory(const void* image, int32_t size);
    // False (nothing kept) when an equal entry exists.
    bool add(const char* group, int32_t events, const char* sound);
    // The entry of the group whose mask shares a bit with word, or whose
    // mask is 0.
    bool find(const char* group, uint32_t word, DialogSoundEntry*& entry) const;
    uint32_t count() const { return entries_.count(); }

    static int32_t event_mask(const char* event_name);
    static int compare(const void* a, const void* b);

private:
    bool read_rows(Db& table);

    CollectionS entries_;
    StringPool* pool_ = nullptr;
};
