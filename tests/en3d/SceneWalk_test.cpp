// The scene's walk of its sectors' actors over a frame on the null device:
// the pass-2 walks take what the pass-1 walk of the same frame culled, and
// give the lists and group counts that walking every actor list again gives,
// also when actors move or become visible between the passes.
#include "en3d/Scene.h"

#include "ActorTestKit.h"
#include "en3d/Camera.h"
#include "en3d/SceneSector.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace actor_test;

namespace {

// What the sectors handed the camera, pass by pass.
struct Recorded
{
    int pass;
    std::vector<Actor*> actors;
};
std::vector<Recorded> recorded;
// Run once inside the first pass-1 hand-over, between the passes.
std::function<void()> between_passes;

void record(int pass, Camera*, Actor** actors, int count)
{
    // The actors are copied, since the array is only lent for the call. The entry is stored before
    // the change runs, because the changes look up recorded.front().
    recorded.push_back({pass, std::vector<Actor*>(actors, actors + count)});
    if (pass == 1 && between_passes) {
        // The function is moved out and the global cleared before the call, so a hand-over caused
        // by the change itself cannot run it again. The explicit clear is needed because a
        // moved-from std::function is in an unspecified state.
        auto f = std::move(between_passes);
        between_passes = nullptr;
        f();
    }
}

// Actors without an owner, and those whose category lies outside 1 to 3, count as group 1:
// category 0 or 4 gives 1, category 3 gives 3.
int group_of(const Actor* a)
{
    if (!a->owner) {
        return 1;
    }
    const int g = a->owner->category();
    return g >= 1 && g <= 3 ? g : 1;
}

class SceneWalkTest : public ActorTest
{
protected:
    Scene scene;
    Camera cam;
    std::vector<SceneSector*> sectors;
    // Keeps the owners alive for as long as actors point to them; the actors themselves hold plain
    // pointers.
    std::vector<std::unique_ptr<TestOwner>> owners;

    void SetUp() override
    {
        ActorTest::SetUp();
        recorded.clear();
        between_passes = nullptr;
        for (int i = 0; i < 6; ++i) {
            SceneSector* s = scene.new_sector();
            const float x = 40.0f * float(i);
            // The six boxes stand end to end along x, from 0 to 240, so the tests' focus at x =
            // 120 is the middle of the row.
            s->set_box({{x, -20, -20}, {x + 40, 20, 20}});
            sectors.push_back(s);
        }
        cam.create_frame();
        cam.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
        cam.set_render_list(&scene);
        cam.set_sector_callback(record);
        defs.push_back(make_def(1, 2.0f));
    }
    void TearDown() override
    {
        // The sectors' lists run through the actors' own sector_next links, so they are emptied
        // before the base teardown.
        for (SceneSector* s : sectors) {
            s->clear_actors();
        }
        between_passes = nullptr;
        ActorTest::TearDown();
    }

    // Actors of random kinds, places and answers in random sectors.
    void populate(TestRandom& rnd, int count)
    {
        static constexpr int32_t kinds[] = {0,
                                            GameObject::kind_unit,
                                            GameObject::kind_item,
                                            GameObject::kind_particles,
                                            GameObject::kind_cursor,
                                            GameObject::kind_place};
        for (int i = 0; i < count; ++i) {
            actors.push_back(std::make_unique<Actor>());
            Actor& a = *actors.back();
            a.def = defs[0].get();
            a.build_parts();
            SceneSector* s = sectors[rnd.below(uint32_t(sectors.size()))];
            const float x0 = s->box.min.x;
            // Some stand outside the view, some are hidden or refused.
            a.set_position({x0 + rnd.real(0, 40), rnd.real(-300, 300), rnd.real(-15, 15)});
            // A draw of 0 leaves the actor without an owner, which covers the ownerless case of
            // group_of(); the first entry of kinds is therefore never read.
            if (const int k = rnd.range(0, 5); k != 0) {
                owners.push_back(std::make_unique<TestOwner>());
                TestOwner& o = *owners.back();
                o.kind = kinds[k];
                // About one owner in five refuses the pass; the change that makes a refused actor
                // visible depends on there being some.
                o.in_pass = rnd.below(5) != 0;
                a.owner = &o;
            }
            a.shown = rnd.below(8) != 0 ? 1 : 0;
            s->add_actor(&a);
        }
    }

    // The old computation: each pass-2 group walks every visible sector's
    // list, last sector first, and takes the visible actors of its group.
    std::vector<Recorded> walked_pass2() const
    {
        // Reads the visible flags and lists as they stand after the frame, so a change made
        // between the passes is part of the expected result.
        std::vector<Recorded> out;
        const auto walk = [&](int group) {
            // The test comes before the decrement, so the unsigned index runs down to 0 without
            // wrapping: for size 3 it visits 2, 1, 0.
            for (std::size_t k = scene.visible.size(); k-- > 0;) {
                SceneSector* s = scene.visible[k];
                Recorded r{2, {}};
                for (Actor* a = s->first(); a; a = a->sector_next) {
                    if (group_of(a) == group && a->visible) {
                        r.actors.push_back(a);
                    }
                }
                // Groups 2 and 3 are passed over in a sector whose counter is 0, while group 1 is
                // walked regardless. Counters are stored from 0, so group 2 is at index 1.
                const bool skipped = group != 1 && s->group_counters[group - 1] == 0;
                // A sector with no visible actor of the group makes no hand-over, so an empty list
                // must not be expected either.
                if (!r.actors.empty() && !skipped) {
                    out.push_back(r);
                }
            }
        };
        walk(1);
        walk(2);
        walk(3);
        return out;
    }

    std::vector<Recorded> recorded_pass2() const
    {
        std::vector<Recorded> out;
        for (const Recorded& r : recorded) {
            if (r.pass == 2) {
                out.push_back(r);
            }
        }
        return out;
    }

    // Recounts each visible sector's list from scratch. Hidden and refused actors count too: the
    // counters tell how many actors of a group are in the sector, not how many are drawn.
    void expect_counts_of_lists() const
    {
        for (SceneSector* s : scene.visible) {
            int counts[3] = {};
            for (Actor* a = s->first(); a; a = a->sector_next) {
                ++counts[group_of(a) - 1];
            }
            for (int g = 0; g < 3; ++g) {
                EXPECT_EQ(s->group_counters[g], counts[g]) << "group " << g + 1;
            }
        }
    }

    void expect_same_as_walked()
    {
        const std::vector<Recorded> got = recorded_pass2();
        const std::vector<Recorded> want = walked_pass2();
        // Without this, two empty results would compare equal and the test would prove nothing.
        ASSERT_FALSE(want.empty());
        // Must stop the check on a mismatch, as the loop indexes both vectors by the size of one.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].actors, want[i].actors) << "hand-over " << i;
        }
        expect_counts_of_lists();
    }
};

} // namespace

TEST_F(SceneWalkTest, PassTwoGivesWhatWalkingTheListsAgainGives)
{
    for (const bool multipass : {true, false}) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " multipass " << multipass);
            for (SceneSector* s : sectors) {
                // Takes the previous round's actors out of the lists only; the fixture still owns
                // them, so pointers to them stay valid.
                s->clear_actors();
            }
            // The same seed serves both modes, so each crowd and heading is tried with multipass
            // on and off.
            TestRandom rnd(seed);
            populate(rnd, 120);
            scene.set_multipass(multipass ? 1 : 0);
            CameraView v = CameraView::defaults();
            v.focus = {120, 0, 0};
            v.distance = 300.0f;
            v.heading = rnd.real(-0.5f, 0.5f);
            cam.copy_view(v);
            // Frames in a row: the second and third find last frame's record.
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE(frame);
                // Cleared for each frame, or hand-overs of earlier frames would be compared as
                // well.
                recorded.clear();
                scene.render(&cam);
                ASSERT_FALSE(scene.visible.empty());
                if (multipass) {
                    expect_same_as_walked();
                } else {
                    // One group-1 walk without counts.
                    std::vector<Recorded> want = walked_pass2();
                    // Each expected entry holds actors of one group and is never empty, so its
                    // first actor tells the group of the whole entry.
                    std::erase_if(want,
                                  [&](const Recorded& r) { return group_of(r.actors[0]) != 1; });
                    const std::vector<Recorded> got = recorded_pass2();
                    ASSERT_EQ(got.size(), want.size());
                    for (std::size_t i = 0; i < got.size(); ++i) {
                        EXPECT_EQ(got[i].actors, want[i].actors);
                    }
                }
                // Zero again once render() has returned, in both modes.
                EXPECT_EQ(scene.render_frame, 0u);
            }
        }
    }
}

TEST_F(SceneWalkTest, ChangesBetweenThePassesAreSeenByPassTwo)
{
    scene.set_multipass(1);
    CameraView v = CameraView::defaults();
    v.focus = {120, 0, 0};
    v.distance = 300.0f;
    cam.copy_view(v);
    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    // Each change is made to the sector whose actors were just handed over,
    // whose walk is done, and to the sector after it.
    const auto walked = [] { return recorded.front().actors.front()->sector; };
    // The sector after the last one is the first, so there is always another sector to move to or
    // from.
    const auto next_of = [this](SceneSector* s) {
        for (std::size_t i = 0; i + 1 < sectors.size(); ++i) {
            if (sectors[i] == s) {
                return sectors[i + 1];
            }
        }
        return sectors[0];
    };
    const Case cases[] = {
        {"a visible actor moves to another sector",
         [&] {
             SceneSector* s = walked();
             next_of(s)->add_actor(s->first());
         }},
        {"a visible actor comes into the walked sector",
         [&] {
             SceneSector* s = walked();
             SceneSector* from = next_of(s);
             for (Actor* a = from->first(); a; a = a->sector_next) {
                 if (a->visible) {
                     s->add_actor(a);
                     // Returns at once, because add_actor() relinks the actor and its sector_next
                     // no longer leads along the list being walked.
                     return;
                 }
             }
         }},
        {"an actor leaves its sector", [&] { walked()->remove_actor(walked()->first()); }},
        {"a refused actor of the walked sector is tested again and becomes visible",
         [&] {
             for (Actor* a = walked()->first(); a; a = a->sector_next) {
                 // All owners in this fixture are TestOwner objects; a null owner stays null
                 // through the cast and is ruled out in the next condition.
                 auto* o = static_cast<TestOwner*>(a->owner);
                 if (!a->visible && o && !o->in_pass && a->shown) {
                     // Letting the owner accept the pass may not be enough, as the actor can still
                     // be outside the view. If the test fails, the old answer is put back and the
                     // next refused actor is tried.
                     o->in_pass = true;
                     if (a->test_visible(&cam, 1) && a->visible) {
                         return;
                     }
                     o->in_pass = false;
                 }
             }
             // Fails the case when no actor could be changed, since it would otherwise pass
             // without testing anything.
             ADD_FAILURE() << "no refused actor became visible";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SceneSector* s : sectors) {
            s->clear_actors();
        }
        TestRandom rnd(77);
        populate(rnd, 150);
        recorded.clear();
        scene.render(&cam); // a frame before: every sector has a record
        recorded.clear();
        // Set only after the warm-up frame, which would otherwise use up the change.
        between_passes = c.change;
        scene.render(&cam);
        // Empty again only if a pass-1 hand-over took the change and ran it.
        EXPECT_FALSE(between_passes);
        expect_same_as_walked();
    }
}
