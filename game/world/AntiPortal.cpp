/*
 * Reads four-cornered occluders from a sector's text and answers whether a segment runs into one.
 * read_portals looks for the keyword and hands each record to read_anti_portal, which also fills
 * an occluder of the scene if there is one; the local variant keeps the record in the sector only.
 * Both go through read_portal_record, which sets the corners and then calls finish, since the
 * plane and edges used by blocks_segment derive from them. segment_blocked asks the sector's
 * records in turn until one blocks.
 */
#include "world/AntiPortal.h"

#include "en3d/Math3D.h"
#include "en3d/Scene.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <cstdio>
#include <cstring>

namespace {

D3DVECTOR sub(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float dot(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

D3DVECTOR cross(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The file's lines 1 to 4 are corners 0, 1, 3 and 2: the fourth line is the
// corner diagonally opposite the first.
constexpr int corner_of_line[4] = {0, 1, 3, 2};
constexpr const char* corner_format[4] = {"((%f, %f, %f),", "(%f, %f, %f),", "(%f, %f, %f),",
                                          "(%f, %f, %f)),"};
constexpr int line_size = 255;
constexpr int skipped_lines = 6;

} // namespace

void AntiPortal::set_corner(int i, const D3DVECTOR& p)
{
    // Other indices are ignored. The plane and edges keep their old values until finish runs
    // again.
    if (i >= 0 && i < 4) {
        corners[i] = p;
    }
}

void AntiPortal::finish()
{
    D3DXPLANE p;
    // Three corners fix the plane; the fourth is taken to lie in it.
    plane_from_points(p, corners[0], corners[1], corners[2]);
    plane[0] = p.a, plane[1] = p.b, plane[2] = p.c, plane[3] = p.d;
    for (int i = 0; i < 4; ++i) {
        edges[i] = sub(corners[(i + 1) % 4], corners[i]);
    }
}

// Finds where the segment meets the plane, then checks that this point lies on the inner side of
// all four edges. This suits a convex quad with corners in perimeter order. Reversing the order
// flips the normal and the cross products alike, so either winding works.
bool AntiPortal::blocks_segment(const D3DVECTOR& start, const D3DVECTOR& end) const
{
    if (!enabled) {
        return false;
    }
    const D3DVECTOR d = sub(end, start);
    const D3DVECTOR n{plane[0], plane[1], plane[2]};
    const float nd = dot(n, d);
    // A segment parallel to the plane never crosses it, and the division below needs nd other than
    // 0.
    if (nd == 0.0f) {
        return false;
    }
    // For the plane x = 10 and a segment from x = 0 to x = 40, nd is 40 and t is 0.25. The negated
    // test below also rejects a NaN.
    const float t = -(dot(n, start) + plane[3]) / nd;
    if (!(t > 0.0f && t < 1.0f)) {
        return false;
    }
    const D3DVECTOR p{start.x + t * d.x, start.y + t * d.y, start.z + t * d.z};
    for (int i = 0; i < 4; ++i) {
        if (dot(n, cross(edges[i], sub(p, corners[i]))) < 0.0f) {
            return false;
        }
    }
    return true;
}

int WorldSector::add_anti_portal()
{
    anti_portals.emplace_back();
    return anti_portal_count() - 1;
}

AntiPortal* WorldSector::anti_portal(int n)
{
    return n >= 0 && n < anti_portal_count() ? &anti_portals[static_cast<size_t>(n)] : nullptr;
}

bool WorldSector::segment_blocked(const D3DVECTOR& start, const D3DVECTOR& end,
                                  int32_t height_offset) const
{
    // Only the start is raised: z 100 with an offset of 50 starts at 150, while the end stays as
    // given.
    const D3DVECTOR from{start.x, start.y, start.z + static_cast<float>(height_offset)};
    for (auto r = anti_portals.rbegin(); r != anti_portals.rend(); ++r) {
        if (r->blocks_segment(from, end)) {
            return true;
        }
    }
    return false;
}

int WorldSector::read_portals(Filetxt& text)
{
    char line[line_size + 1];
    text.read_line(line, line_size);
    while (const char* t = text.token(1)) {
        // Any other token is passed over, and case does not matter. The loop ends when the text
        // yields no more tokens.
        if (Misc::compare_nocase(t, "Anti-Portal") == 0) {
            read_anti_portal(text);
        }
    }
    return 1;
}

// One record after its keyword, into the sector's records; the scene's
// occluder too unless local. A line that does not match its format leaves
// zeros in what it did not give.
static void read_portal_record(WorldSector& sector, Filetxt& text, SceneOccluder* occluder)
{
    // The record is added before the reference is taken, and none is added while ap is in use, so
    // the reference holds.
    AntiPortal& ap = sector.anti_portals[static_cast<size_t>(sector.add_anti_portal())];
    ap.enable();
    text.token(1);
    char line[line_size + 1];
    for (int k = 0; k < 4; ++k) {
        text.read_line(line, line_size);
        D3DVECTOR p{0.0f, 0.0f, 0.0f};
        std::sscanf(line, corner_format[k], &p.x, &p.y, &p.z);
        // The file gives x and y relative to the sector; z is taken unchanged. A coordinate the
        // line lacks thus ends up at the sector's origin.
        p.x += static_cast<float>(sector.origin_x);
        p.y += static_cast<float>(sector.origin_y);
        ap.set_corner(corner_of_line[k], p);
        if (occluder) {
            occluder->corners[corner_of_line[k]] = p;
        }
    }
    // These lines are read and dropped so that the search for the next keyword resumes behind
    // them.
    for (int k = 0; k < skipped_lines; ++k) {
        text.read_line(line, line_size);
    }
    ap.finish();
}

int WorldSector::read_anti_portal(Filetxt& text)
{
    SceneOccluder* occluder = nullptr;
    if (Scene* scene = world_scene()) {
        occluder = scene->get_item_record(scene->add_item());
        set_occluder_owner(*occluder, this);
    }
    read_portal_record(*this, text, occluder);
    return 1;
}

int WorldSector::read_anti_portal_local(Filetxt& text)
{
    read_portal_record(*this, text, nullptr);
    return 1;
}

void set_occluder_owner(SceneOccluder& occluder, const WorldSector* sector)
{
    // The owner pointer spans both words; the kind follows.
    static_assert(sizeof(sector) <= sizeof(occluder.world_words));
    // Cleared first, so that a pointer shorter than the two words leaves no stale bytes behind it.
    std::memset(occluder.world_words, 0, sizeof(occluder.world_words));
    std::memcpy(occluder.world_words, &sector, sizeof(sector));
    occluder.world_words_2[0] = WorldSector::occluder_kind;
}

const WorldSector* occluder_owner(const SceneOccluder& occluder)
{
    const WorldSector* sector = nullptr;
    // Reads the pointer back without looking at the kind, so the record must be one that
    // set_occluder_owner filled.
    std::memcpy(&sector, occluder.world_words, sizeof(sector));
    return sector;
}
