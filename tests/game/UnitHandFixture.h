// Units with hands on the staff fixture's floor: motion types by number
// (2 Stand, 13 Walk, 14 Run, 17 Sit, 18 Lie, 19 Wave, the others MTnn),
// interaction scripts parsed from texts written in the test, and item
// positions that run them. The scripts and motion types are taken back.
#pragma once

#include "UnitFixture.h"

#include "ilib/Filetxt.h"
#include "tables/InteractionScriptRes.h"
#include "units/UnitTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace unit_test {

class HandTest : public UnitTest
{
public:
    static constexpr int32_t stand = 2;
    static constexpr int32_t walk = 13;
    static constexpr int32_t run = 14;
    static constexpr int32_t sit = 17;
    static constexpr int32_t lie = 18;
    static constexpr int32_t wave = 19;
    static constexpr int32_t motion_count = 20;

    void SetUp() override
    {
        UnitTest::SetUp();
        m_type_res.loaded = 1;
        for (int32_t n = 1; n <= motion_count; ++n) {
            auto* r = reinterpret_cast<MTypeRecord*>(m_type_res.append(nullptr, 0, 0));
            std::snprintf(r->head.name, sizeof r->head.name, "%s", motion_name(n).c_str());
        }
        m_type_res.rebuild_indexes();
        m_type_res.sort_name_index();
        interaction_script_res.loaded = 1;
    }
    void TearDown() override
    {
        UnitTest::TearDown();
        interaction_script_res.unload();
        m_type_res.unload();
    }
    static std::string motion_name(int32_t n)
    {
        switch (n) {
        case stand:
            return "Stand";
        case walk:
            return "Walk";
        case run:
            return "Run";
        case sit:
            return "Sit";
        case lie:
            return "Lie";
        case wave:
            return "Wave";
        default:
            return "MT" + std::to_string(n);
        }
    }
    // The script of the text ("Code ..." to "InteractionStageEnd"); its record number.
    static int32_t script(const std::string& text)
    {
        Filetxt t;
        t.open_memory(text.data(), static_cast<int32_t>(text.size()));
        interaction_script_res.append(&t, 1, 1);
        return interaction_script_res.count;
    }
    // Interaction positions running a script, of an interaction type and group.
    static ItemInteract spot(int32_t script_number, int32_t group, float x1, float y1, float x2,
                             float y2, float deg = 0.0f, int32_t type = 1)
    {
        ItemInteract p = position(type, group, x1, y1, x2, y2, deg);
        p.script = script_number;
        return p;
    }
};

} // namespace unit_test
