#include "en2d/DialogSounds.h"

#include "ilib/Db.h"
#include "ilib/Misc.h"
#include "ilib/StringPool.h"

#include <cctype>
#include <cstring>

void DialogSoundSet::init(StringPool* pool)
{
    free();
    pool_ = pool;
    entries_.init(sizeof(DialogSoundEntry*), 8, compare);
}

void DialogSoundSet::free()
{
    for (uint32_t i = 0; i < entries_.count(); ++i) {
        DialogSoundEntry* e = nullptr;
        entries_.get_at(i, &e);
        delete e;
    }
    entries_.free();
    pool_ = nullptr;
}

int32_t DialogSoundSet::event_mask(const char* event_name)
{
    if (!event_name)
        return 0;
    char upper[33];
    size_t n = 0;
    for (; n < 32 && event_name[n]; ++n)
        upper[n] = char(std::toupper(static_cast<unsigned char>(event_name[n])));
    upper[n] = 0;
    if (std::strcmp(upper, "MOUSE_DOWN") == 0)
        return DialogSoundEntry::mouse_down;
    if (std::strcmp(upper, "MOUSE_UP") == 0)
        return DialogSoundEntry::mouse_up;
    return 0;
}

int DialogSoundSet::compare(const void* a, const void* b)
{
    const DialogSoundEntry* ea = *static_cast<DialogSoundEntry* const*>(a);
    const DialogSoundEntry* eb = *static_cast<DialogSoundEntry* const*>(b);
    if (const int32_t c = Misc::compare_nocase(ea->group, eb->group))
        return c;
    // Equal when the masks share a bit or either answers every event.
    if (ea->events == 0 || eb->events == 0 || (ea->events & eb->events))
        return 0;
    return ea->events < eb->events ? -1 : 1;
}

bool DialogSoundSet::add(const char* group, int32_t events, const char* sound)
{
    if (!pool_)
        return false;
    const char* pooled = pool_->intern(group);
    if (!pooled)
        return false;
    auto* e = new DialogSoundEntry{pooled, events, pool_->intern(sound)};
    if (!entries_.add(&e)) {
        delete e;
        return false;
    }
    return true;
}

bool DialogSoundSet::find(const char* group, uint32_t word, DialogSoundEntry*& entry) const
{
    entry = nullptr;
    if (!pool_ || !group || !word)
        return false;
    const char* pooled = pool_->find(group);
    if (!pooled)
        return false;
    // Entries of one group are few: walk from where the group begins.
    DialogSoundEntry key{pooled, 0, nullptr};
    DialogSoundEntry* probe = &key;
    uint32_t pos = 0;
    if (!entries_.find(&probe, &pos))
        return false;
    while (pos > 0) {
        DialogSoundEntry* before = nullptr;
        entries_.get_at(pos - 1, &before);
        if (Misc::compare_nocase(before->group, pooled) != 0)
            break;
        --pos;
    }
    for (; pos < entries_.count(); ++pos) {
        DialogSoundEntry* e = nullptr;
        entries_.get_at(pos, &e);
        if (Misc::compare_nocase(e->group, pooled) != 0)
            break;
        if (e->events == 0 || (uint32_t(e->events) & word)) {
            entry = e;
            return true;
        }
    }
    return false;
}

bool DialogSoundSet::read_rows(Db& table)
{
    if (table.row_size() < row_bytes)
        return true;
    for (int32_t r = 1; r <= table.row_count(); ++r) {
        const char* row = table.row(r);
        if (!row)
            continue;
        char group[49], event[33], sound[49];
        Misc::field_copy(group, row, 48);
        Misc::field_copy(event, row + 48, 32);
        Misc::field_copy(sound, row + 80, 48);
        add(group, event_mask(event), sound);
    }
    return true;
}

bool DialogSoundSet::load_table(const char* path)
{
    Db table(path, 0, 0);
    return read_rows(table);
}

bool DialogSoundSet::load_table_memory(const void* image, int32_t size)
{
    Db table;
    if (!table.open_memory(image, size, 0))
        return true;
    return read_rows(table);
}
