// A sector's lights choose the default scene's sun: the enabled directional
// light most across the view wins, the next one is kept as the second
// distance, and other kinds of light are passed over.
#include "NullSys3DFixture.h"

#include "en3d/Camera.h"
#include "en3d/Light.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/SceneServices3d.h"

#include <algorithm>
#include <cmath>

namespace {

class SectorSun : public NullSys3DTest
{};

float across(const Light& l, const D3DMATRIX& w)
{
    return std::fabs(l.d3d.Direction.x * w._31 + l.d3d.Direction.y * w._32 +
                     l.d3d.Direction.z * w._33);
}

TEST_F(SectorSun, TheLightMostAcrossTheViewBecomesTheSun)
{
    Camera c;
    c.create_frame();
    const D3DMATRIX w = c.get_world_matrix();
    SceneSector sector;
    const SunRecord& sun = *scene_services_3d.default_scene()->sun_record();

    sector.select_sun(&c); // no lights: an empty record
    EXPECT_EQ(sun.count, 0);
    EXPECT_EQ(sun.best_distance, 999999.0f);

    Light* spot = sector.new_light();
    spot->set_type(Light::type_spot);
    Light* a = sector.new_light();
    a->set_type(Light::type_directional);
    a->heading = 0.3f;
    a->pitch = 0.2f;
    a->colour = {255, 0, 0, 255};
    Light* b = sector.new_light();
    b->set_type(Light::type_directional);
    b->heading = 1.4f;
    b->pitch = 1.0f;
    b->colour = {0, 255, 0, 255};
    sector.select_sun(&c);

    const float da = across(*a, w), db = across(*b, w);
    ASSERT_NE(da, db);
    const Light* best = da < db ? a : b;
    EXPECT_EQ(sun.count, 1);
    EXPECT_FLOAT_EQ(sun.best_distance, std::min(da, db));
    EXPECT_FLOAT_EQ(sun.second_distance, std::max(da, db));
    EXPECT_EQ(sun.direction.x, best->d3d.Direction.x);
    EXPECT_EQ(sun.direction.z, best->d3d.Direction.z);
    EXPECT_EQ(sun.colour[0], best == a ? 1.0f : 0.0f);
    c.release();
}

} // namespace
