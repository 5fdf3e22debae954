// Actors with collision shapes for the physics and actor-query tests, and a
// fixture that starts the global physics world on the test path services.
#pragma once

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "enfx/PhysicsWorld.h"
#include "support/RecordingPathServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace physics_test {

enum : int8_t
{
    none = 0,
    sphere = 1,
    box = 2,
    cylinder = 3,
};

class Actors
{
public:
    ~Actors()
    {
        for (auto& a : list_) {
            a->deinit();
        }
    }

    // An actor at p with a shape kind and its floats (sphere: centre,
    // radius; box: min, max; cylinder: centre, radius, height).
    Actor& make(D3DVECTOR p, int8_t kind = sphere, const std::vector<float>& shape = {0, 0, 0, 1},
                float scale = 1.0f)
    {
        list_.push_back(std::make_unique<Actor>());
        Actor& a = *list_.back();
        a.frame = new Frame;
        a.set_position(p);
        a.shape_kind = kind;
        for (size_t i = 0; i < shape.size() && i < 6; ++i) {
            a.shape[i] = shape[i];
        }
        // The queries read the scale field; no scale frame is needed.
        a.scale = scale;
        return a;
    }

private:
    std::vector<std::unique_ptr<Actor>> list_;
};

inline D3DVECTOR position_of(const Actor& a)
{
    D3DVECTOR p;
    a.get_position(p);
    return p;
}

class PhysicsFixture : public ::testing::Test
{
protected:
    FlatMeshPathServices path;
    Actors actors;
    PhysicsWorld& world = physics_world;

    void SetUp() override
    {
        game_sys.total_game_time = 1000;
        world.init();
    }
    void TearDown() override
    {
        world.free();
        game_sys.total_game_time = 0;
    }
    void advance(uint32_t ms) { game_sys.total_game_time += ms; }
};

} // namespace physics_test
