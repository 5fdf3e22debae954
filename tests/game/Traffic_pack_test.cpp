// The demo pack's traffic through the game's own path: one car type of
// item type 189 and one passer-by row of unit class 3, the guests and the
// clerk left out, their models held from the traffic's init to its free.
#include "PackTables.h"

#include "grounds/TrafficSys.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "support/NullSys3D.h"
#include "support/TestInstall.h"
#include "units/UnitTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(TrafficPackTest, TheCarTypeAndThePasserByAreTheTrafficsOnlyKinds)
{
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    NullSys3D device; // the models load into buffers
    const std::string saved_folder = fs::current_path().string();
    fs::current_path(pack.path());
    pack_tables::load();
    traffic_sys.init(75, 50);
    ASSERT_EQ(traffic_sys.vehicle_type_count, 1);
    const ItemDef& car = *item_res.row(traffic_sys.vehicle_types[0]);
    EXPECT_STREQ(car.head.name, "DEMO\\CAR01");
    EXPECT_EQ(+car.class_id, 56);
    EXPECT_EQ(+car.type_id, 189);
    EXPECT_TRUE(car.model_loaded(1));
    ASSERT_EQ(traffic_sys.walker_type_count, 1);
    EXPECT_STREQ(unit_res.record_name(traffic_sys.walker_types[0]), "WALKER_M");
    EXPECT_GT(+unit_res.row(traffic_sys.walker_types[0])->model_users, 0);
    traffic_sys.free();
    EXPECT_EQ(+unit_res.row(unit_res.find("WALKER_M"))->model_users, 0);
    pack_tables::free();
    fs::current_path(saved_folder);
}

} // namespace
