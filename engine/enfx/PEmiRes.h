// The particle resource: one entry per script of "RESOURCE\PSCRIPT.RES",
// each compiled into a template on first use and freed again after
// idle_frames frames without a copy using it. Entries are numbered from 1 in
// archive order; names are looked up upper-cased. A missing archive leaves
// no entries, so every look-up answers 0.
#pragma once

#include "ilib/Reslx.h"

#include <cstdint>
#include <memory>

class ParticleEmitter;

struct PEmiResEntry
{
    char name[34];
    int16_t id; // 1-based; becomes the template's id
    ParticleEmitter* system;
};

class PEmiRes
{
public:
    static constexpr const char* file_name = "RESOURCE\\PSCRIPT.RES";

    PEmiRes() = default;
    ~PEmiRes() { free(); }
    PEmiRes(const PEmiRes&) = delete;
    PEmiRes& operator=(const PEmiRes&) = delete;

    void init();
    // Destroys every template and closes the archive.
    void free();
    // The entry number of a script name in any case (the caller's text is
    // left alone), or 0; with compile set the entry's template is made sure.
    int32_t find(const char* name, bool compile);
    // The entry's template, compiled now when it has none. A script that
    // fails keeps a template without sequences. False outside 1..count.
    bool get_system(int32_t entry);
    // Once a frame: unused templates count down and are freed at 0.
    void purge_unused();

    int32_t get_count() const { return count; }
    // Entry n (1-based), or none.
    PEmiResEntry* entry(int32_t n) const
    {
        return n >= 1 && n <= count ? &entries[n - 1] : nullptr;
    }
    // The compiled template of entry n, or none.
    ParticleEmitter* system_of(int32_t n) const
    {
        const PEmiResEntry* e = entry(n);
        return e ? e->system : nullptr;
    }
    bool is_initialised() const { return initialised != 0; }

private:
    void load();

    int32_t count = 0;
    PEmiResEntry* entries = nullptr;
    uint8_t initialised = 0;
    std::unique_ptr<Reslx> archive;
};

extern PEmiRes pemi_res;
