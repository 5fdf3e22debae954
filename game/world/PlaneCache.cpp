/*
 * Saves a sector's finished terrain planes to disk and loads them again. Reading takes the whole
 * file into memory, checks the table, decodes every entry into a temporary list and only then
 * hands the planes to their scene sectors, so a rejected file changes none of them. Writing goes
 * through PlaneCacheWriter in a fixed order: open reserves the header and table, write_plane_entry
 * appends entries and collects their offsets, and finish goes back to fill in the count and table
 * before committing.
 */
#include "world/PlaneCache.h"

#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Misc.h"
#include "win32/Dir.h"
#include "world/SectorGrid.h"
#include "world/TerrainPlane.h"
#include "world/WorldSector.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t header_bytes = 16;
constexpr int32_t entry_name_bytes = 33;
// Far more scene sectors than a sector holds; keeps a damaged count from
// asking for a huge table.
constexpr int32_t max_slots = 65536;

// Readies a plane read back: the material rules, the lightmap-less format
// when they give lightmaps up, and the terrain's draw settings.
void prepare_terrain_plane(Plane& plane, WorldSector* owner)
{
    if (!terrain::adapt_terrain_materials(plane) && plane.vertex_format != 1) {
        plane.convert_format(1);
    }
    plane.set_owner_sector(owner);
    plane.set_stencil_mark(1);
    plane.set_pass_level(WorldSector::scenery_pass_level);
    plane.sort_by_material(false);
}

struct ReadPlane
{
    SceneSector* scene = nullptr;
    std::unique_ptr<Plane> plane;
};

} // namespace

namespace plane_cache {

std::string path_for(const char* world_name, const char* sector_name)
{
    // The user folder is joined on without a separator, so it has to end in one.
    return std::string(user_folder) + "CACHE\\MAP\\" + world_name + "\\" + sector_name + ".pln";
}

void make_folders(const std::string& path)
{
    // Creates each prefix that ends before a separator: "a\b\c.pln" makes "a" and then "a\b",
    // never the file name itself. Results are ignored, so folders that already exist do not stop
    // the walk.
    for (size_t i = 0; i < path.size(); ++i) {
        if ((path[i] == '\\' || path[i] == '/') && i > 0) {
            plat::create_folder(path.substr(0, i).c_str());
        }
    }
}

int is_fresh(const char* cache_path, const char* archive_path)
{
    // Only a strictly newer cache counts; equal times mean a rebuild.
    return Misc::compare_file_times(cache_path, archive_path) == 1 ? 1 : 0;
}

int read(const char* path, const GroundSite& site)
{
    File in;
    if (!in.try_open(path, 0)) {
        return 0;
    }
    const int32_t size = in.seek(0, 2);
    in.seek(0, 0);
    if (size < header_bytes) {
        return 0;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(bytes.data(), size)) {
        return 0;
    }
    in.close();
    Filemem file;
    file.attach_memory(bytes.data(), size, 0, 0);

    const int32_t lightmap_flag = file.read_int();
    // A cache built without lightmaps is refused when they can be used. The reverse is accepted,
    // because prepare_terrain_plane can give the lightmaps up.
    if (terrain::lightmaps_usable() && lightmap_flag == 0) {
        return 0;
    }
    if (file.read_int() != version) {
        error_handler.error_box("invalid pln format");
        return 0;
    }
    const int32_t n = file.read_int();
    const int32_t m = file.read_int();
    // Computed in 64 bits so that a damaged count cannot overflow before it is checked. Two slots
    // give 16 + 3 * 40 = 136. n is the room in the table, m the part in use.
    const int64_t table_end = header_bytes + (int64_t(n) + 1) * int64_t(sizeof(PlaneCacheRecord));
    if (n < 0 || n > max_slots || m < 0 || m > n || table_end > size) {
        return 0;
    }
    std::vector<PlaneCacheRecord> table(size_t(n) + 1);
    file.read(table.data(), int32_t(table.size() * sizeof(PlaneCacheRecord)));
    game_sys.refresh();

    // Every entry lies after the table, in order, and ends where the next
    // begins; the last one ends the file.
    for (int32_t i = 0; i <= m; ++i) {
        const int64_t at = table[size_t(i)].offset;
        const int64_t before = i == 0 ? table_end : table[size_t(i - 1)].offset;
        // Offsets must strictly rise, which leaves no entry empty, and each name needs its
        // terminator because it is compared as a string below.
        if (at < before || at > size || (i > 0 && at == before) ||
            (i < m && std::memchr(table[size_t(i)].name, 0, sizeof table[0].name) == nullptr)) {
            return 0;
        }
    }
    if (table[size_t(m)].offset != size) {
        return 0;
    }

    std::vector<ReadPlane> planes;
    for (int32_t i = 0; i < m; ++i) {
        const PlaneCacheRecord& rec = table[size_t(i)];
        file.seek(rec.offset, 0);
        if (file.read_int() != 1) {
            return 0;
        }
        // The entry's own name is skipped; the table's copy is the one used.
        file.seek(entry_name_bytes, 1);
        ReadPlane entry;
        entry.plane = std::make_unique<Plane>(1, 0);
        if (!entry.plane->read_from_file(file, 0)) {
            return 0;
        }
        prepare_terrain_plane(*entry.plane, site.owner);
        // Also catches a plane that read past its entry, since the difference is then negative.
        if (table[size_t(i + 1)].offset - file.tell() < 8) {
            return 0;
        }
        const int32_t details = file.read_int();
        // The value is kept as raw bits and turned into a float only when there are detail levels.
        int32_t value = 0;
        file.read(&value, 4);
        if (details < 0 || details > Plane::max_lod) {
            return 0;
        }
        for (int32_t level = 1; level <= details; ++level) {
            if (table[size_t(i + 1)].offset - file.tell() < 2) {
                return 0;
            }
            const int16_t present = file.read_short();
            if (present == 0) {
                continue;
            }
            if (present != 1) {
                return 0;
            }
            Plane* detail = Plane::lod_copy(*entry.plane);
            if (!detail->read_from_file(file, 0)) {
                // The detail is a bare pointer until copy_as_lod takes it, so a failure before
                // that has to delete it here.
                delete detail;
                return 0;
            }
            prepare_terrain_plane(*detail, site.owner);
            entry.plane->copy_as_lod(level, detail);
            detail->copy_header(*entry.plane);
        }
        if (details) {
            float radius = 0.0f;
            std::memcpy(&radius, &value, sizeof radius);
            entry.plane->set_lod_levels(int8_t(details), std::isfinite(radius) ? radius : 0.0f);
        }
        if (file.tell() != table[size_t(i + 1)].offset) {
            return 0;
        }

        // The stored position is a shortcut that counts only while the name there still matches:
        // position 3 tries scene_sectors[2]. If the list has changed, the name is searched for.
        const int32_t pos = rec.position;
        if (pos >= 1 && size_t(pos) <= site.scene_sectors.size() &&
            std::strcmp(site.scene_sectors[size_t(pos - 1)].name, rec.name) == 0) {
            entry.scene = site.scene_sectors[size_t(pos - 1)].scene;
        } else {
            entry.scene = site.find_scene_sector(rec.name);
        }
        // A scene sector gone since the build loses its plane until the
        // cache is built again.
        if (entry.scene) {
            planes.push_back(std::move(entry));
        }
    }

    // No step from here on can reject the file, which keeps the promise that 0 means nothing was
    // registered.
    for (ReadPlane& e : planes) {
        Plane* plane = e.plane.release();
        const Box3 b = terrain::plane_bounds(*plane);
        const D3DVECTOR centre{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2,
                               (b.min.z + b.max.z) / 2};
        // The radius is half the box's diagonal: a flat box of 6 by 8 gives 3 and 4, so 5.
        const float dx = b.max.x - centre.x, dy = b.max.y - centre.y, dz = b.max.z - centre.z;
        plane->centre = centre;
        e.scene->set_plane(plane, centre, std::sqrt(dx * dx + dy * dy + dz * dz));
        game_sys.refresh();
    }
    return 1;
}

} // namespace plane_cache

bool PlaneCacheWriter::open(const char* path, int32_t lightmap_flag, int32_t slot_count)
{
    abandon();
    plane_cache::make_folders(path);
    if (!file_.try_create_safe(path, 0)) {
        return false;
    }
    // One record more than the slots, for the end offset. Writing the empty table reserves its
    // space, so with 3 slots the first entry starts at 16 + 4 * 40 = 176.
    table_.assign(size_t(std::max(slot_count, 0)) + 1, PlaneCacheRecord{});
    entries_ = 0;
    failed_ = false;
    bool ok = file_.write_int(lightmap_flag) && file_.write_int(plane_cache::version) &&
              file_.write_int(slot_count) && file_.write_int(0) &&
              file_.write(table_.data(), int32_t(table_.size() * sizeof(PlaneCacheRecord)));
    if (!ok) {
        abandon();
        return false;
    }
    return true;
}

int PlaneCacheWriter::write_plane_entry(const char* name, int16_t position, Plane& plane)
{
    if (!file_.is_open() || failed_) {
        return 0;
    }
    // The last record is kept for the end offset. One entry too many fails the whole cache, and
    // finish then drops it.
    if (size_t(entries_) + 1 >= table_.size()) {
        failed_ = true;
        return 0;
    }
    PlaneCacheRecord& rec = table_[size_t(entries_)];
    std::memset(&rec, 0, sizeof rec);
    // The table holds 33 characters and a terminator, the entry only 32, so a 33-character name is
    // whole in the table alone.
    std::strncpy(rec.name, name, sizeof rec.name - 1);
    rec.position = position;
    rec.offset = file_.seek(0, 1);
    char entry_name[entry_name_bytes] = {};
    std::strncpy(entry_name, name, entry_name_bytes - 1);
    const bool ok = file_.write_int(1) && file_.write(entry_name, entry_name_bytes) &&
                    plane.write(file_) && file_.write_int(0) && file_.write_int(0);
    if (!ok) {
        failed_ = true;
        return 0;
    }
    ++entries_;
    // The end of this entry is the start of the next, or the end offset if none follows.
    table_[size_t(entries_)].offset = file_.seek(0, 1);
    return 1;
}

bool PlaneCacheWriter::finish()
{
    if (!file_.is_open() || failed_) {
        abandon();
        return false;
    }
    const int32_t end = file_.seek(0, 1);
    if (entries_ == 0) {
        // Without entries no call has set the end offset, and read would reject the file.
        table_[0].offset = end;
    }
    // Byte 12 is the entry count, the fourth header word, and the table follows it directly.
    bool ok = file_.seek(12, 0) >= 0 && file_.write_int(entries_) &&
              file_.write(table_.data(), int32_t(table_.size() * sizeof(PlaneCacheRecord))) &&
              file_.seek(end, 0) >= 0;
    ok = ok && file_.commit();
    if (!ok) {
        abandon();
    }
    return ok;
}

void PlaneCacheWriter::abandon()
{
    // Closing an uncommitted safe file throws the temporary away.
    file_.close();
    table_.clear();
    entries_ = 0;
    failed_ = false;
}
