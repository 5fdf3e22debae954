// Model views in dialogs: the actor loaded from the install's model and
// animation folders, centred on the object's rectangle, entered into the 2D
// view, and freed with the object.
#include "dialog/DialogModel.h"

#include "DialogKindsFixture.h"
#include "en2d/DialogDesc.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/ModelDefaults.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/SceneServices3d.h"
#include "ilib/AsyncFile.h"
#include "support/Recording2D.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using namespace dialog_kinds;

// Each test runs from inside its own install, because the views are given bare names such as BOX
// and the working directory decides where relative folders are looked up. A view declared in a
// test body is destroyed before TearDown runs, so its actor goes while the file and bone-name
// services are still up.
class DialogModelTest : public ::testing::Test
{
protected:
    std::unique_ptr<Recording2D> rec;
    std::unique_ptr<TestInstall> install;
    // The working directory belongs to the whole process, so the one found at the start is kept
    // here and put back for later tests.
    std::filesystem::path cwd;

    void SetUp() override
    {
        rec = std::make_unique<Recording2D>();
        ASSERT_EQ(rec->started, 1);
        install = std::make_unique<TestInstall>(TAVRIN_DEMO_PACK_DIR);
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(install->path());
        model_defaults = {1000.0f, 4000, 1};
        async_io.mode = 0;
        async_io.init();
        scene_services_3d.bone_names_init();
    }
    void TearDown() override
    {
        // Teardown undoes SetUp backwards. The old working directory comes back before the install
        // is destroyed, so the process does not stand in a folder whose owner is gone.
        scene_services_3d.bone_names_free();
        async_io.shutdown();
        async_io.mode = -1;
        std::filesystem::current_path(cwd);
        install.reset();
        rec.reset();
    }
};

TEST_F(DialogModelTest, TheModelIsDrawnInTheLayersPassAndCentredOnTheRectangle)
{
    DialogActorView v;
    v.set_model("BOX", "");
    ASSERT_NE(v.actor, nullptr);
    ASSERT_NE(v.actor->def, nullptr);
    EXPECT_EQ(v.actor->def->loaded, 1);
    EXPECT_EQ(v.actor->anim, nullptr); // no animation name, no animation
    ASSERT_NE(v.actor->main_plane, nullptr);
    ASSERT_GT(v.actor->main_plane->material_count, 0);
    for (int32_t i = 0; i < v.actor->main_plane->material_count; ++i) {
        const PlaneMaterial& m = v.actor->main_plane->materials[i];
        EXPECT_EQ(m.shading_kind, 0x10022);
        EXPECT_EQ(m.blend_mode, 3);
        EXPECT_EQ(m.pass, 2);
    }
    v.set_position(0, 0, 7);
    v.set_scale(2);
    v.set_rect(pack(100, 100), pack(300, 200), 0x55);
    D3DVECTOR at;
    v.actor->get_position(at);
    // The rectangle's centre is (200, 150). Measured from the middle of a 640 x 480 screen that
    // gives 200 - 320 = -120 and 150 - 240 = -90, while z is taken from set_position unchanged.
    EXPECT_FLOAT_EQ(at.x, -120.0f);
    EXPECT_FLOAT_EQ(at.y, -90.0f);
    EXPECT_FLOAT_EQ(at.z, 7.0f);
    // A later position is an offset from the same centre and applies without another set_rect:
    // -120 + 5.5 = -114.5 and -90 - 3 = -93.
    v.set_position(5.5f, -3, 7);
    v.actor->get_position(at);
    EXPECT_FLOAT_EQ(at.x, -114.5f);
    EXPECT_FLOAT_EQ(at.y, -93.0f);
    EXPECT_EQ(v.align_copy, 0x55u);
    // Entered for the frame, the place kept to the fraction.
    v.add_to_scene();
    v.actor->get_position(at);
    EXPECT_FLOAT_EQ(at.x, -114.5f);
    EXPECT_FLOAT_EQ(at.y, -93.0f);
}

TEST_F(DialogModelTest, ANewModelReplacesTheActorAndAnAnimationIsBound)
{
    DialogActorView v;
    v.set_model("BOX", nullptr);
    ASSERT_NE(v.actor, nullptr);
    v.set_model("STRIP", "STRIP");
    ASSERT_NE(v.actor, nullptr);
    ASSERT_NE(v.actor->anim, nullptr);
    // Compares pointers: the actor and its definition must share one animation object, and an
    // equal copy would fail.
    EXPECT_EQ(v.actor->def->anim, v.actor->anim);
    // No model name: no actor, nothing loaded.
    v.set_model(nullptr, "STRIP");
    EXPECT_EQ(v.actor, nullptr);
    // With no actor, the per-frame calls must still return normally.
    v.update();
    v.add_to_scene();
}

TEST_F(DialogModelTest, AModelObjectFreesItsActorWhenResetOrDeletedThroughTheBase)
{
    DialogDesc d;
    d.kind = DialogModel::kind_model;
    d.size = {200, 100};
    d.actorModel = "BOX";
    d.actorPos[2] = 3;
    d.actorScale = 1.5f;
    auto* m = new DialogModel;
    m->create(d, pack(100, 100), pack(640, 480));
    ASSERT_NE(m->view.actor, nullptr);
    D3DVECTOR at;
    m->view.actor->get_position(at);
    EXPECT_FLOAT_EQ(at.x, -120.0f);
    EXPECT_FLOAT_EQ(at.y, -90.0f);
    EXPECT_FLOAT_EQ(m->view.scale, 1.5f);
    m->draw();
    m->reset();
    EXPECT_EQ(m->view.actor, nullptr);
    // The object can be created again after a reset. This also leaves a live actor for the delete
    // below to free.
    m->create(d, pack(100, 100), pack(640, 480));
    ASSERT_NE(m->view.actor, nullptr);
    // The sanitizer's leak check holds the rest: deleting through the base
    // frees the actor and its definitions.
    DialogObject* base = m;
    delete base;
}

} // namespace
