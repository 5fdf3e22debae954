// A sector's ground for the tests: a site at origin (1000, 2000) with cells
// of 100 units, scene sectors of the test's choice, grids written by the
// test's own writer, and named textures made in the texture manager.
#pragma once

#include "GroundFiles.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "ilib/Filemem.h"
#include "world/SectorGrid.h"
#include "world/TerrainPlane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class GroundTest : public ::testing::Test
{
protected:
    std::vector<std::unique_ptr<SceneSector>> scenes;
    std::vector<std::string> scene_names;
    std::vector<Texture*> textures;
    GroundSite site;
    SectorGround ground;
    // An alias into ground, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    GridLoad& load = ground.load;

    void SetUp() override
    {
        // Both overrides are globals that outlive the test; TearDown puts them back to -1 so that
        // a later test does not inherit the 0.
        terrain::lightmaps_override = 0;
        terrain::specular_override = 0;
        site.world_name = "TESTW";
        site.sector_name = "S00";
        site.origin_x = 1000;
        site.origin_y = 2000;
        site.box_min_x = 1000.0f;
        site.box_min_y = 2000.0f;
        site.cell_size = 100;
        add_scene("Ground");
    }
    void TearDown() override
    {
        // The scenes go before the textures are released, so no plane they own is left when its
        // texture goes.
        scenes.clear(); // with their planes
        for (Texture* t : textures) {
            texture_mgr.release(t);
        }
        textures.clear();
        terrain::lightmaps_override = -1;
        terrain::specular_override = -1;
    }

    SceneSector& add_scene(const std::string& name)
    {
        // The sectors are held by pointer, so the reference returned here stays good when the
        // vector grows with the next call.
        scenes.push_back(std::make_unique<SceneSector>());
        scene_names.push_back(name);
        SceneSector& s = *scenes.back();
        s.box = {{1000.0f - 256.0f, 2000.0f - 256.0f, -600.0f},
                 {1200.0f + 256.0f, 2200.0f + 256.0f, 6000.0f}};
        // The whole list is rebuilt, not extended: when scene_names grows, its strings move, and
        // the c_str() pointers taken earlier may no longer be valid.
        site.scene_sectors.clear();
        for (size_t i = 0; i < scenes.size(); ++i) {
            site.scene_sectors.push_back({scenes[i].get(), scene_names[i].c_str()});
        }
        return s;
    }
    // The fixture keeps the pointer and releases the texture in TearDown, so a test must not
    // release it itself.
    Texture* make_texture(const char* name)
    {
        Texture* t = texture_mgr.create_basic();
        t->set_name(name);
        t->kind = Texture::kind_plain; // as a loaded one has
        textures.push_back(t);
        return t;
    }

    // Reads the grid into the ground's load; the site takes its size.
    void read(const ground_files::Grid& grid)
    {
        site.rows = int16_t(grid.rows);
        site.columns = int16_t(grid.columns);
        // The load is prepared with the same size and layering as the grid before the reader fills
        // it.
        load.prepare(site.rows, site.columns, grid.layered);
        // A named string declared before the Filemem, so the buffer whose address the file is
        // given outlives it.
        const std::string bytes = grid.bytes();
        Filemem file;
        file.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
        const int ok = grid.layered ? ground.read_layered_grid(file, site, load)
                                    : ground.read_grid(file, site, load);
        // ASSERT_EQ returns from the enclosing function and so needs one that returns void;
        // build() therefore leaves the reading to this method.
        ASSERT_EQ(ok, 1);
    }
    int build(const ground_files::Grid& grid, const char* cache = nullptr)
    {
        read(grid);
        return terrain::build_terrain(site, ground, load, cache);
    }

    // The four readers below step by the stride the plane reports and take fixed byte offsets
    // within a vertex: position at 0, normal at 12, colour at 24, u at 28 and v at 32. The int64_t
    // cast keeps index times stride from overflowing 32 bits.
    static const D3DVECTOR& position(const Plane& p, int32_t v)
    {
        int32_t stride = 0;
        auto* base = static_cast<const uint8_t*>(p.get_vertex(&stride));
        return *reinterpret_cast<const D3DVECTOR*>(base + int64_t(v) * stride);
    }
    static const D3DVECTOR& normal(const Plane& p, int32_t v)
    {
        int32_t stride = 0;
        auto* base = static_cast<const uint8_t*>(p.get_vertex(&stride));
        return *reinterpret_cast<const D3DVECTOR*>(base + int64_t(v) * stride + 12);
    }
    static uint32_t colour(const Plane& p, int32_t v)
    {
        int32_t stride = 0;
        auto* base = static_cast<const uint8_t*>(p.get_vertex(&stride));
        uint32_t c;
        std::memcpy(&c, base + int64_t(v) * stride + 24, 4);
        return c;
    }
    static void uv(const Plane& p, int32_t v, float& u, float& t)
    {
        int32_t stride = 0;
        auto* base = static_cast<const uint8_t*>(p.get_vertex(&stride));
        std::memcpy(&u, base + int64_t(v) * stride + 28, 4);
        std::memcpy(&t, base + int64_t(v) * stride + 32, 4);
    }
    // The vertex at a world point, -1 when none is there.
    static int32_t vertex_at(const Plane& p, float x, float y)
    {
        // Compares x and y exactly and ignores the height, so callers must give coordinates that
        // come out exactly in a float; of several vertices at one point the lowest index wins.
        for (int32_t v = 0; v < p.vertex_count; ++v) {
            const D3DVECTOR& q = position(p, v);
            if (q.x == x && q.y == y) {
                return v;
            }
        }
        return -1;
    }
};
