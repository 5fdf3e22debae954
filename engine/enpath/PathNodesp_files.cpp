/*
 * Moves the path graph between memory and two stored forms: a packed binary image, which read_roa
 * and write_roa handle with the same byte offsets, and a text of records, read by load. Both
 * readers append to what the graph holds. read_roa checks both blocks before adding a node, so a
 * refusal needs no undoing; load adds as it reads and goes back through truncate. Binary links
 * pass through add_link and then take the stored values, while text links use append_link and
 * connect directly.
 */
#include "enpath/PathNodesp.h"

#include "enpath/MeshGeometry.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Builds the little-endian value byte by byte, so neither alignment nor the host's byte order
// matters: 2C 01 00 00 gives 300.
int32_t get_i32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

float get_f32(const uint8_t* p)
{
    const int32_t bits = get_i32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

void put_i32(uint8_t* p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

void put_f32(uint8_t* p, float f)
{
    int32_t bits;
    std::memcpy(&bits, &f, 4);
    put_i32(p, bits);
}

// A count, then that many records of a size, all within what is left.
bool read_block(Filemem& in, int32_t record_bytes, std::vector<uint8_t>& out, int32_t& count)
{
    const int64_t left = static_cast<int64_t>(in.size()) - in.tell();
    if (left < 4)
        return false;
    count = in.read_int();
    // The sizes are compared in 64 bits and before the buffer is made, so a huge count can neither
    // overflow nor ask for memory the image does not back. Three node records need 4 + 3 * 22 = 70
    // bytes.
    if (count < 0 || static_cast<int64_t>(count) * record_bytes > left - 4)
        return false;
    out.resize(static_cast<size_t>(count) * record_bytes);
    return count == 0 || in.read(out.data(), static_cast<int32_t>(out.size())) != 0;
}

// The leading integer of a token, held to the 32-bit range (atoi's overflow
// is undefined).
int32_t int_value(const char* token)
{
    // A token without a leading number gives 0, and 3000000000 gives 2147483647.
    const long long v = std::strtoll(token, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// A null token matches nothing, so at the end of the text the optional keys fall through. Case is
// ignored here, while record names are compared exactly.
bool is_key(const char* token, const char* key)
{
    return token && Misc::compare_nocase(token, key) == 0;
}

} // namespace

int PathNodesp::read_roa(Filemem& in)
{
    if (!nodes || !links)
        return 0;
    std::vector<uint8_t> node_bytes, link_bytes;
    int32_t n = 0, m = 0;
    if (!read_block(in, roa_node_bytes, node_bytes, n))
        return 0;
    // The set indexes the flag table, so a byte of 20 or more refuses the image before a node is
    // added.
    for (int32_t i = 0; i < n; ++i)
        if (node_bytes[static_cast<size_t>(i) * roa_node_bytes + 17] >= node_sets)
            return 0;
    if (!read_block(in, roa_link_bytes, link_bytes, m))
        return 0;

    const int32_t first = node_count();
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* r = &node_bytes[static_cast<size_t>(i) * roa_node_bytes];
        PathNode* node = get_node(add_node());
        node->type = static_cast<int8_t>(r[0]);
        node->position = {get_f32(r + 1), get_f32(r + 5), get_f32(r + 9)};
        node->radius = get_f32(r + 13);
        node->node_set = r[17];
        node->spawn = new int32_t(get_i32(r + 18));
        node->box_from_radius();
    }
    for (int32_t i = 0; i < m; ++i) {
        const uint8_t* r = &link_bytes[static_cast<size_t>(i) * roa_link_bytes];
        // The file's node numbers count from its own first node.
        const int32_t na = get_i32(r), nb = get_i32(r + 4);
        // With 40 nodes already in the graph, file node 3 becomes node 43. The range test keeps a
        // link from reaching nodes that were there before.
        PathNode* a = na >= 1 && na <= n ? get_node(first + na) : nullptr;
        PathNode* b = nb >= 1 && nb <= n ? get_node(first + nb) : nullptr;
        if (!a || !b)
            continue; // a link to a node the file does not have
        // add_link derives length, width and lane class from the nodes, which need their positions
        // and radii by now; the stored values then replace them, while direction and side stay as
        // derived.
        PathLink* link = get_link(add_link(a, b));
        link->length = get_f32(r + 8);
        link->width = get_f32(r + 12);
        link->lane_class = static_cast<int8_t>(r[16]);
        link->extra_param = r[17];
        link->intersection_number = get_i32(r + 18);
        link->intersection_kind = r[22];
        link->owner = get_i32(r + 23);
    }
    return 1;
}

int PathNodesp::write_roa(const char* name) const
{
    std::vector<uint8_t> image;
    // Returns the start of n new zeroed bytes. The pointer holds only until the next call, which
    // may move the vector's storage.
    auto grow = [&image](size_t n) {
        image.resize(image.size() + n);
        return image.data() + image.size() - n;
    };
    put_i32(grow(4), node_count());
    for (int32_t i = 1; i <= node_count(); ++i) {
        const PathNode* node = get_node(i);
        uint8_t* r = grow(roa_node_bytes);
        r[0] = static_cast<uint8_t>(node->type);
        put_f32(r + 1, node->position.x);
        put_f32(r + 5, node->position.y);
        put_f32(r + 9, node->position.z);
        put_f32(r + 13, node->radius);
        r[17] = node->node_set;
        put_i32(r + 18, node->spawn ? *node->spawn : 0);
    }
    put_i32(grow(4), link_count());
    for (int32_t i = 1; i <= link_count(); ++i) {
        const PathLink* link = get_link(i);
        uint8_t* r = grow(roa_link_bytes);
        put_i32(r, link->a ? link->a->number : 0);
        put_i32(r + 4, link->b ? link->b->number : 0);
        put_f32(r + 8, link->length);
        put_f32(r + 12, link->width);
        r[16] = static_cast<uint8_t>(link->lane_class);
        r[17] = link->extra_param;
        put_i32(r + 18, link->intersection_number);
        r[22] = link->intersection_kind;
        put_i32(r + 23, link->owner);
    }
    File file;
    if (!file.create(name, 1, 0))
        return 0;
    const int written = file.write(image.data(), static_cast<int32_t>(image.size()));
    file.close();
    return written ? 1 : 0;
}

int PathNodesp::load(Filetxt& in)
{
    in.rewind();
    auto next = [&in]() { return in.token(1); };
    const char* first = in.token(0);
    // An empty text is a success that still leaves the graph with both lists.
    if (!first) {
        if (!nodes)
            nodes = new Dynarr(sizeof(PathNode*), 20, 20);
        if (!links)
            links = new Dynarr(sizeof(PathLink*), 20, 20);
        return 1;
    }
    if (std::strcmp(first, "Path") == 0) {
        next();
        // Of the seven tokens only the third and fifth are used, as starting capacities for nodes
        // and links. A word or a missing token counts as 0. The records found later decide the
        // real counts.
        int32_t counts[7] = {};
        for (int i = 0; i < 7; ++i) {
            const char* t = next();
            counts[i] = t ? int_value(t) : 0;
        }
        if (!nodes)
            nodes = new Dynarr(sizeof(PathNode*), 20, std::max(0, counts[2]));
        if (!links)
            links = new Dynarr(sizeof(PathLink*), 20, std::max(0, counts[4]));
    } else {
        // Without a header, a first pass counts the records to size the lists. It adds nothing to
        // the graph, and the rewind below lets the second pass start again at the first record.
        int32_t node_records = 0, link_records = 0;
        while (const char* t = next()) {
            if (std::strcmp(t, "CreatePathNode") == 0)
                ++node_records;
            else if (std::strcmp(t, "CreatePathLink") == 0)
                ++link_records;
            else
                continue;
            while ((t = next()) && std::strcmp(t, "}") != 0) {
            }
        }
        in.rewind();
        if (!nodes)
            nodes = new Dynarr(sizeof(PathNode*), 200, node_records);
        if (!links)
            links = new Dynarr(sizeof(PathLink*), 200, link_records);
    }

    const int32_t kept_nodes = node_count();
    const int32_t kept_links = link_count();
    auto refuse = [&]() {
        truncate(kept_nodes, kept_links);
        return 0;
    };

    while (const char* t = next()) {
        if (std::strcmp(t, "CreatePathNode") == 0) {
            if (!next())
                break;
            double v[5];
            bool whole = true;
            // The five values are taken by place, and their keys are not checked: x, y, z, radius
            // and link count. No node exists yet, so a record cut off here leaves nothing half
            // filled.
            for (double& value : v) {
                const char* key = next();
                const char* val = key ? next() : nullptr;
                if (!val) {
                    whole = false;
                    break;
                }
                value = std::atof(val);
            }
            if (!whole)
                break; // a record cut off by the end
            PathNode* node = get_node(add_node());
            node->position = {static_cast<float>(v[0]), static_cast<float>(v[1]),
                              static_cast<float>(v[2])};
            node->radius = static_cast<float>(v[3]);
            // link_capacity is 16 bits, so 40000 is held to 32767. Reserving the declared size
            // spares connect from growing the arrays in steps of 8.
            const int32_t declared = std::clamp(clamp_to_int(v[4]), 0, 0x7FFF);
            if (declared > 0) {
                node->link_capacity = static_cast<int16_t>(declared);
                node->links = mem_resize(node->links, declared);
                node->neighbours = mem_resize(node->neighbours, declared);
            }
            // The optional keys are tested in one fixed order, and key moves on only after a
            // match: a record with only NodeSet carries that token past the first three tests.
            const char* key = next();
            if (is_key(key, "SpawnType")) {
                const char* word = next();
                if (word && std::strcmp(word, "UNIT") == 0)
                    node->spawn = new int32_t(spawn_walker);
                else if (word && std::strcmp(word, "CAR") == 0)
                    node->spawn = new int32_t(spawn_vehicle);
                // Two tokens after the word are passed over unused. A word other than UNIT or CAR
                // leaves the node without a spawn value.
                next();
                next();
                key = next();
            }
            if (is_key(key, "NodeType")) {
                next();
                node->type = 0;
                key = next();
            }
            if (is_key(key, "ForcedRadius")) {
                next();
                key = next();
            }
            if (is_key(key, "NodeSet")) {
                const char* val = next();
                const int32_t set = val ? int_value(val) : 0;
                // node_set indexes the flag table, so an out-of-range set refuses the whole text,
                // where a link to an unknown node is merely dropped.
                if (set < 0 || set >= node_sets)
                    return refuse();
                node->node_set = static_cast<uint8_t>(set);
                key = next();
            }
            if (is_key(key, "ExtraCode")) {
                next();
                if (!node->extra)
                    node->extra = new PathNodeExtra{};
                key = next();
            }
            // The Y, Z and heading keys are looked for only after ExtraPosX; those absent leave 0
            // in the zeroed block.
            if (is_key(key, "ExtraPosX")) {
                if (!node->extra)
                    node->extra = new PathNodeExtra{};
                const char* val = next();
                node->extra->x = val ? static_cast<float>(std::atof(val)) : 0.0f;
                key = next();
                if (is_key(key, "ExtraPosY")) {
                    val = next();
                    node->extra->y = val ? static_cast<float>(std::atof(val)) : 0.0f;
                    key = next();
                }
                if (is_key(key, "ExtraPosZ")) {
                    val = next();
                    node->extra->z = val ? static_cast<float>(std::atof(val)) : 0.0f;
                    key = next();
                }
                if (is_key(key, "ExtraHdir")) {
                    val = next();
                    node->extra->heading = val ? static_cast<float>(std::atof(val)) : 0.0f;
                    key = next();
                }
            }
            // The token the tests stopped at ends the record.
        } else if (std::strcmp(t, "CreatePathLink") == 0) {
            if (!next())
                break;
            double v[4];
            bool whole = true;
            for (double& value : v) {
                const char* key = next();
                const char* val = key ? next() : nullptr;
                if (!val) {
                    whole = false;
                    break;
                }
                value = std::atof(val);
            }
            if (!whole)
                break;
            int32_t extra = 0;
            const char* key = next();
            if (is_key(key, "ExtraPara")) {
                const char* val = next();
                extra = val ? int_value(val) : 0;
                next();
            }
            // Only nodes already added can be found, so a link record must follow the records of
            // both its ends.
            PathNode* a = get_node(clamp_to_int(v[0]));
            PathNode* b = get_node(clamp_to_int(v[1]));
            if (!a || !b)
                continue; // a link to a node not read
            // append_link is used because the text states length and width itself; lane_class
            // stays 0, where add_link would set 1.
            PathLink* link = append_link(a, b, static_cast<float>(v[3]));
            link->length = static_cast<float>(v[2]);
            link->extra_param = static_cast<uint8_t>(extra);
            longest_link = std::max(longest_link, link->length);
            // More links than the node declared grow its arrays.
            connect(a, b, link);
        } else {
            next();
            const char* s;
            while ((s = next()) && std::strcmp(s, "}") != 0) {
            }
        }
    }

    // Each node's box holds its circle and the corridor ends of its links.
    for (int32_t i = 1; i <= node_count(); ++i) {
        // Runs after all records, since a later link can still widen an earlier node's box.
        // Starting again from the radius keeps a second load from building on old boxes.
        PathNode* node = get_node(i);
        node->box_from_radius();
        for (int16_t k = 0; k < node->link_count; ++k) {
            const PathLink* l = node->links[k];
            const D3DVECTOR mid = {(l->a->position.x + l->b->position.x) / 2,
                                   (l->a->position.y + l->b->position.y) / 2,
                                   (l->a->position.z + l->b->position.z) / 2};
            // The points lie one unit to each side of the link's midpoint. For ends (0, 0) and
            // (10, 0) they are (5, 1) and (5, -1), so a box of radius 2 round the first end grows
            // from x 2 to x 5. The boxes of both ends thus meet at the middle.
            for (float s : {1.0f, -1.0f}) {
                const D3DVECTOR p = {mid.x + s * l->side.x, mid.y + s * l->side.y,
                                     mid.z + s * l->side.z};
                node->box_min = {std::min(node->box_min.x, p.x), std::min(node->box_min.y, p.y),
                                 std::min(node->box_min.z, p.z)};
                node->box_max = {std::max(node->box_max.x, p.x), std::max(node->box_max.y, p.y),
                                 std::max(node->box_max.z, p.z)};
            }
        }
    }
    return 1;
}
