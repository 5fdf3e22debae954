// Bitmap resources: tables of named sprites (rectangles of interface
// textures) read from the game set "INTERFAC", sorted by name for a
// case-insensitive binary search. The interface's three: the tutorial's
// ("TUTORIN", loaded with the game's data), the frames and highlight bars',
// and the lens flares'.
#pragma once

#include "en/services/Ui2dServices.h"

#include <cstdint>

class Db;

using SpriteRecord = Ui2dSprite;

class BmpRes
{
public:
    uint8_t loaded = 0;
    int32_t count = 0;
    SpriteRecord* sprites = nullptr; // owned, sorted by name

    BmpRes() = default;
    ~BmpRes() { free(); }
    BmpRes(const BmpRes&) = delete;
    BmpRes& operator=(const BmpRes&) = delete;

    // Reads the table from "INTERFAC"; false when it is not there.
    bool load(const char* table);
    void free();
    const SpriteRecord* find_sprite(const char* name) const;
    // Record n, 1-based; none out of range.
    const SpriteRecord* get_sprite(int32_t n) const;
    // The sprites of an open table; false (nothing loaded) when its rows
    // are too short for the columns.
    bool read_rows(Db& db);
};

extern BmpRes bmp_res_tutorial;
extern BmpRes bmp_res_interface;
extern BmpRes bmp_res_flares;
