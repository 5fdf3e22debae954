// Previews on the null device: the texture's side for a window, set-up once,
// the firm's storeys, the item arrays, a set laid out around the origin,
// drawing into the texture, and a device reset.
#include "FirmFixture.h"

#include "build/PreviewObject.h"
#include "d3d9/D3D9.h"
#include "en3d/Scene.h"
#include "en3d/Texture.h"
#include "items/ItemSet.h"
#include "support/NullSys3D.h"
#include "units/Unit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the preview classes on a device that needs no screen and reads their public fields to see
// what set-up, drawing and release leave behind. Tests first fill the item, floor or set tables,
// then call setup with a window rectangle and compare camera, texture, item arrays and positions.
// The previews are locals of the test bodies, so they are gone before TearDown unhooks the set
// table.
class PreviewTest : public firm_test::FirmFixture
{
protected:
    NullSys3D device;
    std::vector<ItemSetRow> sets;

    void SetUp() override
    {
        ASSERT_TRUE(device.ok());
        FirmFixture::SetUp();
    }
    void TearDown() override
    {
        // The set table only borrows the memory of the sets vector, so pointer and count are
        // dropped together while the vector still lives.
        item_set_res.records = nullptr;
        item_set_res.count = 0;
        item_array.clear();
        FirmFixture::TearDown();
    }
};

TEST_F(PreviewTest, TextureSideIsThePowerOfTwoAboveTheLargerSide)
{
    // Width, height and expected side: 129 x 10 goes by 129 and gives 256, while 128 is a power of
    // two already and stays.
    const int32_t cases[][3] = {{100, 60, 128}, {128, 128, 128}, {129, 10, 256}, {1, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewObject::texture_side(c[0], c[1]), c[2]) << c[0] << " x " << c[1];
        PreviewObject p;
        p.setup(10, 20, 10 + c[0], 20 + c[1]);
        ASSERT_NE(p.get_texture(), nullptr);
        EXPECT_EQ(p.get_texture()->width, c[2]);
        EXPECT_EQ(p.get_texture()->height, c[2]);
        // Drawn into the whole texture.
        EXPECT_EQ(p.camera->right, c[2] - 1);
        EXPECT_EQ(p.camera->bottom, c[2] - 1);
    }
}

TEST_F(PreviewTest, SetUpOnceAndReleaseBackToTheStart)
{
    PreviewObject p;
    p.setup(0, 0, 100, 60);
    Scene* scene = p.scene;
    TextureTarget* texture = p.get_texture();
    // A second set-up with no release between is ignored: the addresses stay and rect[2] keeps 100
    // instead of taking 300.
    p.setup(0, 0, 300, 300);
    EXPECT_EQ(p.scene, scene);
    EXPECT_EQ(p.get_texture(), texture);
    EXPECT_EQ(p.rect[2], 100);
    // The default view: looking down from 30 units.
    CameraView v{};
    ASSERT_TRUE(p.get_camera_state(v));
    EXPECT_FLOAT_EQ(v.distance, 30.0f);
    EXPECT_FLOAT_EQ(v.fov, 0.7f);
    EXPECT_FLOAT_EQ(v.ortho_scale, 1.0f);
    EXPECT_EQ(p.scene->lights.size(), 1u);
    // The viewport stays on the texture.
    p.set_viewport(-5, 10, 500, 20);
    EXPECT_EQ(p.camera->left, 0);
    EXPECT_EQ(p.camera->right, 127);
    p.release();
    EXPECT_FALSE(p.is_set_up);
    EXPECT_EQ(p.scene, nullptr);
    EXPECT_EQ(p.get_texture(), nullptr);
    EXPECT_EQ(p.restorer.owner, nullptr);
    EXPECT_FALSE(p.get_camera_state(v));
    // After a release set-up works again, so the 300 x 300 ignored above now counts and gives 512.
    p.setup(0, 0, 300, 300);
    EXPECT_EQ(p.get_texture()->width, 512);
}

TEST_F(PreviewTest, DrawingLeavesTheDeviceAsItWas)
{
    PreviewObjectItem p;
    p.setup(0, 0, 64, 64, base, false);
    IDirect3DDevice9* dev = sys3d.device;
    ASSERT_NE(dev, nullptr);
    // GetRenderTarget adds a reference to the surface it hands out, so both pointers are released
    // below.
    IDirect3DSurface9* before = nullptr;
    dev->GetRenderTarget(0, &before);
    p.draw();
    IDirect3DSurface9* after = nullptr;
    dev->GetRenderTarget(0, &after);
    EXPECT_EQ(after, before);
    for (IDirect3DSurface9* s : {before, after})
        if (s)
            s->Release();
    EXPECT_EQ(p.camera->target, nullptr);
}

TEST_F(PreviewTest, ARestoredDeviceKeepsTheTexture)
{
    PreviewObject p;
    p.setup(0, 0, 100, 100);
    TextureTarget* t = p.get_texture();
    ASSERT_NE(t, nullptr);
    sys3d.reset();
    // The TextureTarget must keep its address over a reset, while the D3D texture inside may be
    // replaced and is checked just for being there.
    EXPECT_EQ(p.get_texture(), t);
    EXPECT_NE(t->texture, nullptr);
    EXPECT_EQ(t->width, 128);
}

TEST_F(PreviewTest, FirmPiecesStandAtTheirStoreys)
{
    const int32_t shells[3] = {items.add_def("SHELL1").head.number,
                               items.add_def("SHELL2").head.number,
                               items.add_def("SHELL3").head.number};
    for (int i = 0; i < 3; ++i)
        floor_rows.row(i + 1).outside_item = shells[i];
    firm_test::FirmText t;
    t.floors = {"F1", "F2", "F3"};
    const int32_t row = add_row(t);
    PreviewObjectFirm p;
    p.setup(0, 0, 100, 100, row);
    ASSERT_EQ(p.count, 5);
    // Shells come first from the lowest storey up, then base and top. Storeys are 160 apart: -142
    // + 160 = 18, 18 + 160 = 178. The top at 498 is three such steps above the base.
    const int32_t defs[5] = {shells[0], shells[1], shells[2], base, top};
    const float heights[5] = {-142.0f, 18.0f, 178.0f, 18.0f, 498.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.pieces[i]->def_number, defs[i]) << i;
        EXPECT_FLOAT_EQ(p.pieces[i]->position.z, heights[i]) << i;
    }
    // A storey without a shell is left out.
    floor_rows.row(2).outside_item = 0;
    // A fresh object is needed, as p is set up already and would keep its five pieces.
    PreviewObjectFirm q;
    q.setup(0, 0, 100, 100, row);
    EXPECT_EQ(q.count, 4);
}

TEST_F(PreviewTest, FurtherItemsGrowTheArraysByFour)
{
    PreviewObjectItem p;
    p.setup(0, 0, 64, 64, base, false);
    ASSERT_NE(p.shown, nullptr);
    EXPECT_EQ(p.first_type, base);
    EXPECT_EQ(p.capacity, 0);
    // The item given to setup sits in shown and takes no array slot; the fifth added item finds
    // four slots full and raises the capacity to 8.
    const int8_t capacities[5] = {4, 4, 4, 4, 8};
    for (int i = 0; i < 5; ++i) {
        p.add_item(top, false);
        EXPECT_EQ(p.capacity, capacities[i]) << i;
        EXPECT_EQ(p.count, i + 1);
    }
    EXPECT_EQ(p.types[4], top);
    EXPECT_EQ(p.types[5], 0);
    EXPECT_EQ(p.items[5], nullptr);
    p.release();
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.shown, nullptr);
}

TEST_F(PreviewTest, SetMembersAreLaidOutAroundTheOrigin)
{
    ItemDef& small = items.add_def("SMALL");
    small.box[3] = small.box[4] = 32.0f;
    ItemDef& long_one = items.add_def("LONG");
    long_one.box[3] = 64.0f, long_one.box[4] = 32.0f;
    sets.assign(1, ItemSetRow{});
    ItemSetRow& r = sets[0];
    r.head.number = 1;
    r.width = r.height = 2;
    r.member_count = 2;
    r.members[0].def = small.head.number;
    r.members[1].def = long_one.head.number, r.members[1].y = 1;
    item_set_res.records = reinterpret_cast<uint8_t*>(sets.data());
    item_set_res.count = 1;
    PreviewObjectItemSet p;
    p.setup(0, 0, 64, 64, 1);
    ASSERT_EQ(p.count, 2);
    // The numbers fit cells of 32 units in a set 64 wide with its middle at 0. The small item in
    // the first cell is centred at 16 - 32 = -16 on both axes. The long one in the second row
    // spans both columns, so x = 32 - 32 = 0 and y = 48 - 32 = 16.
    EXPECT_FLOAT_EQ(p.items[0]->position.x, -16.0f);
    EXPECT_FLOAT_EQ(p.items[0]->position.y, -16.0f);
    EXPECT_FLOAT_EQ(p.items[0]->position.z, 0.0f);
    EXPECT_FLOAT_EQ(p.items[1]->position.x, 0.0f);
    EXPECT_FLOAT_EQ(p.items[1]->position.y, 16.0f);
    // A row claiming more members than a set holds stops at 16.
    r.member_count = 40;
    // Each slot names a real item, so no empty member can lower the count and hide the limit.
    for (ItemSetMember& m : r.members)
        m.def = small.head.number;
    PreviewObjectItemSet q;
    q.setup(0, 0, 64, 64, 1);
    EXPECT_EQ(q.count, PreviewObjectItemSet::max_items);
}

TEST_F(PreviewTest, UnitPreviewWithoutAUnitRow)
{
    PreviewObjectUnit p;
    Unit other;
    EXPECT_FALSE(p.same_clothes_as(other));
    // Number 0 with no unit still has to give something that can be shown, drawn and released.
    p.setup(0, 0, 64, 64, 0, nullptr);
    ASSERT_NE(p.shown, nullptr);
    p.draw();
    p.release();
    EXPECT_EQ(p.shown, nullptr);
}

} // namespace
