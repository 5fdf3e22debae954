// Bitmap entries of the dialog system: a named rectangle of an interface
// texture, which loads its texture from "INTERFACE\" on first use and
// counts its users. The bitmap kind of the dialog resource sets keeps them
// by the address of the pooled name, then by has_rect, so one name can
// have a table entry and a whole-texture entry.
#pragma once

#include "ilib/CollectionS.h"

#include <cstdint>

class Db;
class StringPool;
class Texture;

class BitmapInfo2
{
public:
    int32_t users = 0;
    const char* name = nullptr;         // pooled, not owned
    const char* texture_name = nullptr; // pooled, without folder
    uint8_t has_rect = 0;               // 1 for a table row, 0 for a whole texture
    Texture* texture = nullptr;         // one reference while the entry has users
    // Texture pixels; right and bottom exclusive.
    int16_t left = 0, top = 0, right = 0, bottom = 0;

    BitmapInfo2() = default;
    ~BitmapInfo2() { clear(); }
    BitmapInfo2(const BitmapInfo2&) = delete;
    BitmapInfo2& operator=(const BitmapInfo2&) = delete;

    void init_whole(const char* pooled_name);
    void init_rect(const char* pooled_name, const char* pooled_texture, int16_t l, int16_t t,
                   int16_t r, int16_t b);
    // Gives the texture back and zeroes every field.
    void clear();
    void destroy() { clear(); }
    // The new use count; the first use loads the texture.
    int32_t acquire();
    // The last user gives the texture back.
    void release();
    // Takes a reference on the new texture and gives back the old one.
    void set_texture(Texture* t);
};

class BitmapInfoSet
{
public:
    static constexpr uint32_t grow = 24;
    // A table row: name 64, texture 32, then four numbers of 4.
    static constexpr int32_t row_bytes = 112;

    BitmapInfoSet() = default;
    ~BitmapInfoSet() { free(); }
    BitmapInfoSet(const BitmapInfoSet&) = delete;
    BitmapInfoSet& operator=(const BitmapInfoSet&) = delete;

    void init(StringPool* pool);
    void free();
    // Every row of a bitmap table; true (a table whose rows are too short
    // for the columns adds nothing).
    bool load_table(const char* path);
    bool load_table_memory(const void* image, int32_t size);
    // False (nothing kept) when the name has a table entry already.
    bool add_entry(const char* name, const char* texture_name, int16_t l, int16_t t, int16_t r,
                   int16_t b);
    // A has_rect 0 entry of the name, unless one exists.
    bool add_whole_texture(const char* name);
    bool find(const char* name, uint8_t has_rect, BitmapInfo2*& entry) const;
    uint32_t count() const { return entries_.count(); }

    static int compare(const void* a, const void* b);

private:
    bool insert(BitmapInfo2* entry);
    bool read_rows(Db& table);

    CollectionS entries_;
    StringPool* pool_ = nullptr;
};
