/*
 * Keeps dialog bitmaps as a sorted set of heap entries and loads each entry's texture only while
 * someone uses it. Names go through a shared string pool, so two equal names have one address and
 * the set can order and look up entries by pointer alone. Rows come from a table file or a memory
 * image through read_rows(), which adds them one at a time. The entries keep pointers into the
 * pool, so the pool must outlive them.
 */
#include "en2d/BitmapInfo.h"

#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "ilib/Db.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"
#include "ilib/StringPool.h"

#include <cstdio>

void BitmapInfo2::init_whole(const char* pooled_name)
{
    clear();
    name = pooled_name;
    texture_name = pooled_name;
    has_rect = 0;
}

void BitmapInfo2::init_rect(const char* pooled_name, const char* pooled_texture, int16_t l,
                            int16_t t, int16_t r, int16_t b)
{
    clear();
    name = pooled_name;
    texture_name = pooled_texture;
    has_rect = 1;
    left = l;
    top = t;
    right = r;
    bottom = b;
}

// The texture reference goes back whatever the user count is, so entries can be deleted or
// initialised again while still in use.
void BitmapInfo2::clear()
{
    if (texture)
        texture_mgr.release(texture);
    users = 0;
    name = nullptr;
    texture_name = nullptr;
    has_rect = 0;
    texture = nullptr;
    left = top = right = bottom = 0;
}

int32_t BitmapInfo2::acquire()
{
    // A texture already put in by set_texture() is kept and nothing is loaded.
    if (users == 0 && texture_name && texture_name[0] && !texture) {
        char path[300];
        std::snprintf(path, sizeof path, "INTERFACE\\%s", texture_name);
        Texture* t = texture_mgr.find(path);
        // A texture that is loaded and ready is shared by taking one more reference; otherwise
        // load() supplies the reference that the entry keeps.
        if (t && t->is_ready())
            texture_mgr.add_ref(t);
        else
            t = texture_mgr.load(path, TextureMgr::load_plain, 0, 0);
        if (!t || !t->is_ready()) {
            if (t)
                texture_mgr.release(t);
            error_handler.error_box("BitmapInfo2 :: requested texture \"%s\" not found\n",
                                    texture_name);
        } else {
            texture = t;
            // A whole-texture entry learns its size only here, so its rectangle is 0, 0, 0, 0
            // until the first successful load.
            if (!has_rect) {
                left = top = 0;
                right = int16_t(t->width);
                bottom = int16_t(t->height);
            }
        }
    }
    // The user is counted even if the load failed, so each acquire() pairs with one release().
    // Another load is tried only after the count has dropped to 0.
    return ++users;
}

void BitmapInfo2::release()
{
    if (users <= 0)
        return;
    if (users == 1 && texture) {
        texture_mgr.release(texture);
        texture = nullptr;
    }
    --users;
}

void BitmapInfo2::set_texture(Texture* t)
{
    if (t == texture)
        return;
    // The new reference is taken before the old one is given back. The user count and the
    // rectangle stay as they are.
    if (t)
        texture_mgr.add_ref(t);
    if (texture)
        texture_mgr.release(texture);
    texture = t;
}

void BitmapInfoSet::init(StringPool* pool)
{
    free();
    pool_ = pool;
    entries_.init(sizeof(BitmapInfo2*), grow, compare);
}

void BitmapInfoSet::free()
{
    for (uint32_t i = 0; i < entries_.count(); ++i) {
        BitmapInfo2* e = nullptr;
        entries_.get_at(i, &e);
        delete e;
    }
    entries_.free();
    pool_ = nullptr;
}

// The elements are pointers to entries, hence the double indirection. Higher name addresses sort
// first; for one name the whole-texture entry comes before the table entry. The order is not
// alphabetical.
int BitmapInfoSet::compare(const void* a, const void* b)
{
    const BitmapInfo2* ea = *static_cast<BitmapInfo2* const*>(a);
    const BitmapInfo2* eb = *static_cast<BitmapInfo2* const*>(b);
    const auto pa = reinterpret_cast<uintptr_t>(ea->name);
    const auto pb = reinterpret_cast<uintptr_t>(eb->name);
    if (pa != pb)
        return pa > pb ? -1 : 1;
    return int(ea->has_rect) - int(eb->has_rect);
}

// Takes ownership of the entry: it is deleted here if the collection refuses it.
bool BitmapInfoSet::insert(BitmapInfo2* entry)
{
    if (!entries_.add(&entry)) {
        delete entry;
        return false;
    }
    return true;
}

bool BitmapInfoSet::add_entry(const char* name, const char* texture_name, int16_t l, int16_t t,
                              int16_t r, int16_t b)
{
    if (!pool_)
        return false;
    const char* pooled = pool_->intern(name);
    if (!pooled)
        return false;
    auto* e = new BitmapInfo2;
    e->init_rect(pooled, pool_->intern(texture_name), l, t, r, b);
    return insert(e);
}

bool BitmapInfoSet::add_whole_texture(const char* name)
{
    if (!pool_)
        return false;
    const char* pooled = pool_->intern(name);
    if (!pooled)
        return false;
    auto* e = new BitmapInfo2;
    e->init_whole(pooled);
    return insert(e);
}

bool BitmapInfoSet::find(const char* name, uint8_t has_rect, BitmapInfo2*& entry) const
{
    entry = nullptr;
    if (!pool_ || !name)
        return false;
    BitmapInfo2 key;
    // Looks the name up without interning it, so a failed search does not grow the pool. A name
    // the pool lacks cannot be in the set.
    key.name = pool_->find(name);
    if (!key.name)
        return false;
    key.has_rect = has_rect ? 1 : 0;
    BitmapInfo2* probe = &key;
    uint32_t pos = 0;
    const bool found = entries_.find(&probe, &pos);
    key.name = nullptr;
    if (!found)
        return false;
    entries_.get_at(pos, &entry);
    return true;
}

bool BitmapInfoSet::read_rows(Db& table)
{
    if (table.row_size() < row_bytes)
        return true;
    // Rows are numbered from 1. A row whose name is already in the set is dropped, so the first
    // one wins.
    for (int32_t r = 1; r <= table.row_count(); ++r) {
        const char* row = table.row(r);
        if (!row)
            continue;
        char name[65], tex[33];
        Misc::field_copy(name, row, 64);
        Misc::field_copy(tex, row + 64, 32);
        add_entry(name, tex, int16_t(misc.field_to_int(row + 96, 4)),
                  int16_t(misc.field_to_int(row + 100, 4)),
                  int16_t(misc.field_to_int(row + 104, 4)),
                  int16_t(misc.field_to_int(row + 108, 4)));
    }
    return true;
}

bool BitmapInfoSet::load_table(const char* path)
{
    Db table(path, 0, 0);
    return read_rows(table);
}

bool BitmapInfoSet::load_table_memory(const void* image, int32_t size)
{
    Db table;
    if (!table.open_memory(image, size, 0))
        return true;
    return read_rows(table);
}
