// Walks an archive the ways the game reads one: every entry by number and
// by name, into the reader's buffer, into a caller's buffer past a skip, and
// through the file after a seek, in each of the three open modes.
#pragma once

#include "FuzzSupport.h"

#include "ilib/Reslx.h"

#include <string>
#include <vector>

namespace fuzz {

template <class Archive> void walk_archive(const char* name)
{
    static uint8_t work[4096];
    const int modes[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (const auto& mode : modes) {
        ResArchive::set_work_buffer(mode[1] ? work : nullptr, sizeof work);
        Archive a;
        if (!a.open(name, mode[0], mode[1]))
            continue;
        std::vector<std::string> names;
        for (int32_t n = 0; n <= a.count + 1; ++n) {
            if (const auto* e = a.get_entry(n))
                names.emplace_back(e->name, strnlen(e->name, sizeof e->name));
            a.size_of(n);
            a.read_entry(n);
        }
        uint8_t small[64];
        for (const std::string& s : names) {
            if (a.find(s.c_str()) == 0)
                continue;
            a.size_of_name(s.c_str());
            a.load(s.c_str());
            a.load_into(s.c_str(), small, sizeof small, 3);
            int32_t size = 0;
            if (File* f = a.seek_name(s.c_str(), &size)) {
                if (size > 0 && size <= int32_t(sizeof small))
                    f->read(small, size);
            }
        }
        a.set_target(small, sizeof small, 1);
        for (int32_t n = 1; n <= a.count; ++n)
            a.read_entry(n);
        a.clear_target();
        a.close();
    }
    ResArchive::set_work_buffer(nullptr, 0);
}

} // namespace fuzz
