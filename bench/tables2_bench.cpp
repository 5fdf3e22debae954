// The interaction script match the hand logic runs on every step, and the
// random profile draws of customer creation.
//
// BM_ScriptMatches: 1,000,000 situations matched against the stages of a
// script of 8 stages of 8 states, each state with item, unit, pickable and
// carried-item conditions, most situations matching a late state or none.
// BM_ProfileDraws: 100,000 full names, jobs and souvenirs drawn from tables
// of 200 names, 40 jobs and 60 souvenirs, read through their caches.
#include "tables/CacheBuild.h"
#include "tables/InteractionScriptRes.h"
#include "tables/PersonTables.h"
#include "tables/TaskRes.h"

#include "grounds/GroundTables.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The script points into the vectors beside it. They must not be resized after construction, and a
// copied Script would still point into the original.
struct Script
{
    std::vector<InteractionState> states;
    std::vector<InteractionStage> stages;
    std::vector<InteractionAction> actions;
    InteractionScript script;

    // The vectors get their full length up front, so the addresses taken in the loop stay valid.
    Script() : states(64), stages(8), actions(64)
    {
        for (int s = 0; s < 8; ++s) {
            for (int i = 0; i < 8; ++i) {
                // State i of stage s sits at s * 8 + i. Stage 2, state 3 is entry 19: item 4 in
                // state 4, unit 4 in state 4, pickable mask 8 and carried item 0.
                InteractionState& st = states[s * 8 + i];
                st.conditions.clear();
                st.conditions.set_item_state(1 + i % 8, 1 + i);
                st.conditions.set_unit_state(1 + i % 4, 2 + s % 3);
                st.conditions.pickable_mask = i % 2 ? 1u << i : 0;
                st.conditions.carried_item = i % 3 ? 10 + i : 0;
                InteractionAction& a = actions[s * 8 + i];
                a.type = InteractionAction::unit_animation;
                a.target = 0;
                a.set<uint32_t>(16, 1 + i);
                st.actions = &a;
                st.action_count = 1;
            }
            // A stage is a window of eight entries in the shared state array.
            stages[s] = {0, &states[s * 8], 8};
        }
        script.stages = stages.data();
        script.count = 8;
    }
};

void BM_ScriptMatches(benchmark::State& state)
{
    // Static, so repeated calls by the framework reuse one script and its inner pointers stay
    // valid.
    static Script s;
    std::vector<InteractionRef> situations(256);
    // A fixed seed before the draws gives the same 256 situations in every call.
    misc.set_seed(7);
    for (InteractionRef& r : situations) {
        r.clear();
        for (int k = 1; k <= 8; ++k)
            r.set_item_state(k, misc.random(10));
        for (int k = 1; k <= 4; ++k)
            r.set_unit_state(k, misc.random(5));
        r.pickable_mask = static_cast<uint32_t>(misc.random15());
        r.carried_item = static_cast<uint32_t>(misc.random(20));
    }
    for (auto _ : state) {
        int64_t found = 0;
        // Stages count from 1. As 8 divides 256, a situation always meets the same stage: i = 300
        // takes stage 5 and situation 44. The masks need both counts to be powers of two.
        for (int i = 0; i < 1000000; ++i)
            found += s.script.stage_state_match(1 + (i & 7), &situations[i & 255]);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ScriptMatches)->Unit(benchmark::kMillisecond);

// Pads with blanks to exactly n characters; a longer text is cut.
std::string pad(std::string s, size_t n)
{
    s.resize(n, ' ');
    return s;
}

// Writes the sources, builds their caches and leaves the tables loaded from those caches, so the
// draws can start at once.
struct Profiles
{
    TempDir dir;

    Profiles()
    {
        const ScopedChdir in_dir(dir.path());
        std::vector<std::string> first, last, jobs, souvenirs;
        for (int i = 0; i < 200; ++i) {
            // Each row is 32 characters of name and one letter; the first hundred are M, the rest
            // F.
            first.push_back(pad("First" + std::to_string(i), 32) + (i < 100 ? 'M' : 'F'));
            last.push_back(pad("Last" + std::to_string(i), 32) + (i < 100 ? 'M' : 'F'));
        }
        // 47 characters: 8 + 32 + 1 + 3 + 3. Row 4 has the letter M and the numbers 22 and 44.
        for (int i = 0; i < 40; ++i)
            jobs.push_back(pad("J" + std::to_string(i), 8) + pad("Job", 32) + "AMF"[i % 3] +
                           pad(std::to_string(18 + i), 3) + pad(std::to_string(40 + i), 3));
        // 86 characters: 32 + 32 + 16 + 6. Row 3 has BUSINESS and a single Y.
        for (int i = 0; i < 60; ++i)
            souvenirs.push_back(pad("S" + std::to_string(i), 32) + pad("Gift", 32) +
                                pad(i % 2 ? "BUSINESS" : "ANY", 16) +
                                (i % 3 ? "YYYYYY" : "Y     "));
        // Declares the whole row as one column, so the width passed must equal the length of the
        // padded rows.
        auto db = [](int width, const std::vector<std::string>& rows) {
            return archive_bytes::db({{"ROW", 'C', width, 0}}, rows);
        };
        dir.write("RESOURCE/STD.SET",
                  archive_bytes::resx(
                      {{"HEADER", archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}},
                                                    {pad("STD", 68)})},
                       {"FIRSNAME", db(33, first)},
                       {"LASTNAME", db(33, last)},
                       {"JOB", db(47, jobs)},
                       {"SOUVEUIR", db(86, souvenirs)},
                       {"TOWN", db(32, {pad("", 32)})},
                       {"WEATHER", db(32, {})}}));
        dir.write("RESOURCE/T_GAME.TXR", "Texts\r\n1\r\n#\r\n1|CUSTOMER|1|%1s %2s\r\n");
        gameset.init();
        gameset.open_set(gameset.find_set("STD"));
        load_game_texts();
        ObjectRes* tables[] = {&first_name_res, &last_name_res, &job_res, &souvenir_res, &town_res};
        ObjectRes::create_registry();
        for (ObjectRes* t : tables)
            ObjectRes::register_table(t, 2);
        build_level_caches(2);
        ObjectRes::destroy_registry();
        // The first registry served to build the caches. Registering again starts afresh, so
        // load_level finds cache files ready.
        ObjectRes::create_registry();
        for (ObjectRes* t : tables)
            ObjectRes::register_table(t, 2);
        ObjectRes::load_level(2);
    }
};

void BM_ProfileDraws(benchmark::State& state)
{
    // The tables are loaded once, on the first call and outside the timed loop.
    static Profiles p;
    char name[65];
    for (auto _ : state) {
        int64_t sum = 0;
        // Odd draws use M, even ones F; the number runs from 18 to 77. Draw 7 asks for M, 25 and,
        // for the souvenir, 1.
        for (int i = 0; i < 100000; ++i) {
            names.make_full_name(i & 1 ? 'M' : 'F', name);
            sum += name[0];
            sum += job_res.random_for(i & 1 ? 'M' : 'F', 18 + i % 60);
            sum += souvenir_res.random_for_town(1, static_cast<uint8_t>(i % 3));
        }
        // The sum has no meaning of its own; it keeps the compiler from dropping the draws.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ProfileDraws)->Unit(benchmark::kMillisecond);

} // namespace
