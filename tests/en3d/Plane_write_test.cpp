// The version-50 writer: what it writes reads back with the static reader,
// per material, with world placement applied and the opaque mark kept.
#include "NullSys3DFixture.h"
#include "PlaneTestPlanes.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "support/TempDir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace plane_test;

namespace {

// Resets the plane globals on both sides of a test, so settings made by one test do not reach the
// next. The texture manager is freed before the base class takes down the system.
class PlaneWriteTest : public NullSys3DTest
{
protected:
    void SetUp() override
    {
        NullSys3DTest::SetUp();
        reset_plane_globals();
    }
    void TearDown() override
    {
        reset_plane_globals();
        texture_mgr.free();
        NullSys3DTest::TearDown();
    }

    int write(Plane& p)
    {
        File f;
        f.create(path.c_str(), 0, 0);
        const int r = p.save_v50(f);
        f.close();
        return r;
    }
    // Loads the file into memory and reads the plane from there, so a test sees what really
    // reached the disk and not the state of the plane that was written.
    int read_back(Plane& p)
    {
        Filemem f;
        f.load(path.c_str(), 0, 0);
        return p.read(f, 0);
    }

    // Must stay above path: members are initialised in the order of declaration, and path is built
    // from this directory.
    TempDir tmp;
    std::string path = tmp / "PLANE.DAT";
};

// The corners of each material's triangles as positions, in list order.
std::map<int, std::vector<float>> corners_by_material(Plane& p)
{
    // Positions are compared because vertex numbers change when the file is written. Keeping the
    // list order means that swapped triangles or corners show up as a difference.
    std::map<int, std::vector<float>> out;
    for (int32_t t = 0; t < p.primitive_count; ++t) {
        if (p.primitive_type(t) != 4) {
            continue;
        }
        for (uint16_t v : {p.indices[t].a, p.indices[t].b, p.indices[t].c}) {
            const D3DVECTOR pos = position(p, v);
            out[p.primitive_materials[t]].insert(out[p.primitive_materials[t]].end(),
                                                 {pos.x, pos.y, pos.z});
        }
    }
    return out;
}

TEST_F(PlaneWriteTest, ReadsBackPerMaterial)
{
    TextureBasic* glass = texture_mgr.create_basic();
    glass->set_name("GLASS");
    glass->alpha_kind_cache = 1;
    // Materials 0 and 2 are used, 1 is not; vertex 2 is shared by both.
    std::unique_ptr<Plane> p(make_plane(1, 5, 0, 3));
    p->add_triangles(4, 0);
    p->set_triangle(0, 2, 2, 3, 4);
    p->set_triangle(1, 0, 0, 1, 2);
    // A line is not written, so material 1, used by nothing else, drops out of the file along with
    // it.
    p->set_line(2, 1, 0, 1);
    p->set_triangle(3, 0, 2, 1, 4);
    p->materials[0].set_ambient(0xFFFF0000);
    p->materials[0].set_diffuse(0xFF00FF00);
    p->materials[0].set_specular(0xFF0000FF, 8.0f);
    p->materials[0].set_texture(0, glass);
    p->materials[0].pass = 2;
    p->materials[2].set_texture(0, glass);
    p->materials[2].pass = 1; // kept opaque despite the translucent texture
    const auto want = corners_by_material(*p);
    ASSERT_EQ(write(*p), 1);

    Plane q;
    ASSERT_EQ(read_back(q), 1);
    ASSERT_EQ(q.material_count, 2);
    ASSERT_EQ(q.primitive_count, 3);
    // Material 0 uses vertices 0, 1, 2 and 4, and material 2 uses 2, 3 and 4. A vertex used twice
    // within one material is written once.
    EXPECT_EQ(q.vertex_count, 4 + 3); // vertex 2 once for each material
    const auto got = corners_by_material(q);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got.at(1), want.at(0)); // material 2 came first
    EXPECT_EQ(got.at(0), want.at(2));
    const PlaneMaterial& opaque = q.materials[0];
    const PlaneMaterial& blended = q.materials[1];
    EXPECT_EQ(opaque.textures[0], glass);
    EXPECT_EQ(opaque.pass, 1);
    EXPECT_EQ(blended.textures[0], glass);
    EXPECT_EQ(blended.pass, 2);
    EXPECT_EQ(blended.ambient, 0xFFFF0000u);
    EXPECT_EQ(blended.diffuse, 0xFF00FF00u);
    EXPECT_EQ(blended.specular, 0xFF0000FFu);
    // Normals and texture coordinates travel with the vertices.
    const auto* v = static_cast<PlaneVertex1*>(q.vertex_array(1));
    // These relations hold for every vertex make_plane builds, whatever its number, so the check
    // needs no table from old to new vertices.
    for (int32_t i = 0; i < q.vertex_count; ++i) {
        EXPECT_FLOAT_EQ(v[i].normal.z, 1.0f);
        EXPECT_FLOAT_EQ(v[i].u * 2.0f, v[i].v);
        EXPECT_FLOAT_EQ(v[i].u * 10.0f, v[i].pos.x);
    }
    texture_mgr.release(glass);
}

TEST_F(PlaneWriteTest, PlacesVerticesByTheFirstFrame)
{
    std::unique_ptr<Plane> p(make_plane(1, 3, 1, 1));
    D3DMATRIX m = translation(10.0f, 0.0f, 0.0f);
    m._11 = 2.0f;
    m._33 = -1.0f;
    p->frames[0].local = m;
    // The local matrix was written by hand, so the frame must be marked for its world matrix to be
    // worked out again.
    p->frames[0].dirty = 1;
    ASSERT_EQ(write(*p), 1);
    Plane q;
    ASSERT_EQ(read_back(q), 1);
    ASSERT_EQ(q.vertex_count, 3);
    for (int i = 0; i < 3; ++i) {
        const PlaneVertex1& v = static_cast<PlaneVertex1*>(q.vertex_array(1))[i];
        // Vertex i starts at x = i and z = 3i. Vertex 2 therefore goes from x = 2 to 2 * 2 + 10 =
        // 14, and from z = 6 to -6.
        EXPECT_FLOAT_EQ(v.pos.x, 2.0f * float(i) + 10.0f);
        EXPECT_FLOAT_EQ(v.pos.z, -3.0f * float(i));
        EXPECT_FLOAT_EQ(v.normal.z, -1.0f); // a direction: no translation
    }
    // Vertices already in world space are written as they are.
    p->world_space = 1;
    ASSERT_EQ(write(*p), 1);
    Plane r;
    ASSERT_EQ(read_back(r), 1);
    // The frame still holds its matrix, so placing the vertex a second time would give 14 here
    // instead of 2.
    EXPECT_FLOAT_EQ(position(r, 2).x, 2.0f);
}

TEST_F(PlaneWriteTest, RefusesPlanesWithoutFormat1Vertices)
{
    for (int format : {0, 4, 7}) {
        std::unique_ptr<Plane> p(make_plane(format, 3, 1, 1));
        EXPECT_EQ(write(*p), 0) << format;
    }
}

} // namespace
