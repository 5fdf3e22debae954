// Small definitions and actors for the actor tests: a definition wrapped
// around a made plane, with the sphere and box the test gives, and a game
// object whose answers the test sets.
#pragma once

#include "NullSys3DFixture.h"
#include "PlaneTestPlanes.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/GameObject.h"
#include "en3d/Model.h"

#include <memory>
#include <vector>

namespace actor_test {

// A static definition around a plane of nm materials (all pass 1 unless set).
inline std::unique_ptr<ActorDef> make_def(int nm = 1, float radius = 1.0f,
                                          D3DVECTOR centre = {0, 0, 0}, int frames = 1)
{
    auto d = std::make_unique<ActorDef>();
    Plane* p = plane_test::make_plane(1, 6, 4, nm, frames);
    for (int32_t i = 0; i < p->material_count; ++i) {
        p->materials[i].pass = 1;
    }
    // Has to follow the loop above, so that the flag is worked out from the passes just set.
    p->update_alpha_flag();
    const float sphere[4] = {centre.x, centre.y, centre.z, radius};
    // Hands the plane over to the definition's model; the caller frees only the definition.
    d->create_from_plane(p, sphere);
    // Lower corner in 0 to 2, upper corner in 3 to 5. The half sizes 1, 2 and 3 differ so that
    // swapped axes show, and the box stays about the origin whatever centre is given.
    d->model->box[0] = -1, d->model->box[1] = -2, d->model->box[2] = -3;
    d->model->box[3] = 1, d->model->box[4] = 2, d->model->box[5] = 3;
    return d;
}

// An owner whose answers the test decides, and that records the calls.
class TestOwner : public GameObject
{
public:
    int distance_answer = 0;
    float distance = 0.0f;
    bool shown = true;
    bool in_pass = true;
    // last_culled starts at -1, which neither answer of a visibility test gives, so it also shows
    // that on_culled() was never called.
    int culled_calls = 0, last_culled = -1, after_collect = 0;

    int view_distance(const Camera*, float& d) override
    {
        d = distance;
        return distance_answer;
    }
    bool is_shown() const override { return shown; }
    void reserved18() override { ++after_collect; }
    int on_culled(int v) override
    {
        ++culled_calls;
        last_culled = v;
        // Passed back unchanged, so that this owner only watches the result.
        return v;
    }
    bool visible_in_pass(const Camera*, int) override { return in_pass; }
};

class ActorTest : public NullSys3DTest
{
protected:
    plane_test::TestView view;
    Camera* const camera = &view.camera;
    // Held by pointer, so what def(), actor() and multi() return stays valid while the vectors
    // grow.
    std::vector<std::unique_ptr<ActorDef>> defs;
    std::vector<std::unique_ptr<Actor>> actors;

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        plane_test::reset_plane_globals();
    }
    void TearDown() override
    {
        // Actors point to their definitions without owning them, so they are shut down and
        // destroyed while the definitions still exist.
        for (auto& a : actors) {
            a->deinit();
        }
        actors.clear();
        defs.clear();
        NullSys3DTest::TearDown();
        plane_test::reset_plane_globals();
        texture_mgr.free();
    }

    ActorDef* def(int nm = 1, float radius = 1.0f, D3DVECTOR centre = {0, 0, 0}, int frames = 1)
    {
        defs.push_back(make_def(nm, radius, centre, frames));
        return defs.back().get();
    }
    Actor& actor(ActorDef* d)
    {
        actors.push_back(std::make_unique<Actor>());
        Actor& a = *actors.back();
        a.def = d;
        // Builds from a.def, so the definition must be set first; main_plane can be used from here
        // on.
        a.build_parts();
        return a;
    }
    Actor& multi(std::initializer_list<ActorDef*> parts)
    {
        actors.push_back(std::make_unique<Actor>());
        Actor& a = *actors.back();
        // Set before build_parts(), which then works from part_defs and not def. Three definitions
        // fill slots 0, 1 and 2 in the order given, and a list must not be longer than part_defs.
        a.multi_part = 1;
        int n = 0;
        for (ActorDef* d : parts) {
            a.part_defs[n++] = d;
        }
        a.build_parts();
        return a;
    }
};

inline void expect_near(const D3DVECTOR& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

} // namespace actor_test
