// The demo pack's model and animation files copied into a test's folder,
// with a null device and the file loader running, for the tests that load.
#pragma once

#include "FxResFixture.h"

#include "en3d/SceneServices3d.h"
#include "ilib/AsyncFile.h"
#include "support/NullSys3D.h"

#include <filesystem>
#include <memory>

namespace fxres_test {

class FxResPackTest : public FxResTest
{
protected:
    std::unique_ptr<NullSys3D> device;

    void SetUp() override
    {
        FxResTest::SetUp();
        device = std::make_unique<NullSys3D>();
        ASSERT_TRUE(device->ok());
        async_io.mode = 0;
        async_io.init();
        scene_services_3d.bone_names_init();
        const std::string pack = TAVRIN_DEMO_PACK_DIR;
        for (const char* f : {"MODEL/BOX.SMO", "MODEL/STRIP.AM1", "MODEL/STRIP.AM3",
                              "ANIM/STRIP.AM2", "ANIM/STRIP.AM3"}) {
            std::filesystem::create_directories(std::filesystem::path(f).parent_path());
            std::filesystem::copy_file(pack + "/" + f, f);
        }
    }
    void TearDown() override
    {
        // The resources' data goes before the device and the loader.
        anim_res.free();
        model_res.free();
        scene_services_3d.bone_names_free();
        async_io.shutdown();
        async_io.mode = -1;
        device.reset();
        FxResTest::TearDown();
    }
};

} // namespace fxres_test
