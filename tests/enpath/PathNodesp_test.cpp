/*
 * Checks how the graph is filled, searched and written back, using inputs built in memory.
 * RoaImage lays down the binary form byte by byte, so the expected layout does not depend on the
 * writer being tested; read() and load_text() then hand an image or a text to the graph through an
 * in-memory stream. The tests follow stored values into nodes and links, feed in damaged input,
 * and compare a written file with its source. Node and link numbers start at 1, and a graph needs
 * init_lists() or a text load before add_node() can succeed.
 */
#include "enpath/PathNodesp.h"

#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A ".roa" image written field by field from the format's tables.
class RoaImage
{
public:
    RoaImage& count(int32_t n) { return i32(n); }
    // One node record takes 22 bytes: 1 for the type, 16 for four floats, 1 for the set and 4 for
    // the spawn value. The size checks further down count on this.
    RoaImage& node(int8_t type, float x, float y, float z, float radius, uint8_t set, int32_t spawn)
    {
        bytes_ += static_cast<char>(type);
        return f32(x).f32(y).f32(z).f32(radius).u8(set).i32(spawn);
    }
    RoaImage& link(int32_t a, int32_t b, float length, float width, int8_t lane, uint8_t extra,
                   int32_t intersection, uint8_t kind, int32_t owner)
    {
        // Fields go in file order without padding, giving 4 * 4 + 1 + 1 + 4 + 1 + 4 = 27 bytes for
        // a link.
        i32(a).i32(b).f32(length).f32(width);
        bytes_ += static_cast<char>(lane);
        return u8(extra).i32(intersection).u8(kind).i32(owner);
    }
    const std::string& bytes() const { return bytes_; }

private:
    RoaImage& i32(int32_t v)
    {
        // Lowest byte first. The cast to unsigned keeps the shift free of sign questions, so -1
        // becomes four 0xFF bytes.
        for (int i = 0; i < 4; ++i)
            bytes_ += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
        return *this;
    }
    RoaImage& f32(float f)
    {
        int32_t v;
        // Copies the bit pattern; a plain conversion would store the rounded number instead of the
        // float's own encoding.
        std::memcpy(&v, &f, 4);
        return i32(v);
    }
    RoaImage& u8(uint8_t v)
    {
        bytes_ += static_cast<char>(v);
        return *this;
    }
    std::string bytes_;
};

int read(PathNodesp& graph, const std::string& image)
{
    Filemem in;
    // The stream is given a pointer into the caller's string, which stays alive until the read
    // returns, even when it is a temporary.
    in.attach_memory(image.data(), static_cast<int32_t>(image.size()), 0, 0);
    return graph.read_roa(in);
}

int load_text(PathNodesp& graph, const std::string& text)
{
    Filetxt in;
    in.open_memory(text.data(), static_cast<int32_t>(text.size()));
    return graph.load(in);
}

// The shared sample is 4 + 2 * 22 + 4 + 27 = 79 bytes. Its link length of 250 deliberately differs
// from the distance of 100 between the nodes, so a recomputed length would show up.
RoaImage two_nodes()
{
    RoaImage img;
    img.count(2)
        .node(0, 10, 20, 30, 5, 0, 0)
        .node(3, 110, 20, 30, 8, 2, 1)
        .count(1)
        .link(1, 2, 250, 4, -1, 'c', 7, 2, 9);
    return img;
}

TEST(PathNodespTest, ARoaImageGivesItsNodesAndLinksWithTheStoredValues)
{
    PathNodesp graph;
    graph.init_lists();
    ASSERT_EQ(read(graph, two_nodes().bytes()), 1);
    ASSERT_EQ(graph.node_count(), 2);
    const PathNode* a = graph.get_node(1);
    EXPECT_EQ(a->number, 1);
    // The box is the position minus and plus the radius on each axis: 10 - 5, 20 - 5, 30 - 5, and
    // 30 + 5 for the top.
    EXPECT_FLOAT_EQ(a->box_min.x, 5);
    EXPECT_FLOAT_EQ(a->box_min.y, 15);
    EXPECT_FLOAT_EQ(a->box_min.z, 25);
    EXPECT_FLOAT_EQ(a->box_max.z, 35);
    // A stored 0 still gives the node a spawn value to point at, unlike a node that has none.
    ASSERT_NE(a->spawn, nullptr);
    EXPECT_EQ(*a->spawn, 0);
    EXPECT_EQ(graph.get_node(2)->type, 3);
    EXPECT_EQ(graph.get_node(2)->node_set, 2);

    const PathLink* l = graph.get_link(1);
    EXPECT_FLOAT_EQ(l->length, 250); // the file's, not the positions'
    EXPECT_FLOAT_EQ(l->width, 4);
    EXPECT_EQ(l->lane_class, -1);
    EXPECT_EQ(l->extra_param, 'c');
    EXPECT_EQ(l->intersection_number, 7);
    EXPECT_EQ(l->intersection_kind, 2);
    EXPECT_EQ(l->owner, 9);
    EXPECT_FLOAT_EQ(l->direction.x, 1);
    // The side is the direction turned a quarter to the left in the ground plane: a link along +x
    // has its side along +y, with unit length.
    EXPECT_FLOAT_EQ(l->side.y, 1);
    EXPECT_FLOAT_EQ(std::hypot(l->side.x, l->side.y), 1);
    EXPECT_EQ(graph.find_link(a, graph.get_node(2)), l);

    PathNodesp empty;
    empty.init_lists();
    EXPECT_EQ(read(empty, RoaImage().count(0).count(0).bytes()), 1);
    EXPECT_EQ(empty.node_count(), 0);
}

TEST(PathNodespTest, DamagedImagesAddNothing)
{
    const std::string good = two_nodes().bytes();
    RoaImage bad_set;
    bad_set.count(1).node(0, 0, 0, 0, 1, 20, 0).count(0);
    RoaImage unknown;
    // The counts and sizes are valid here, but end 5 names no node. Such a link is dropped while
    // the read succeeds and keeps the node.
    unknown.count(1).node(0, 0, 0, 0, 1, 0, 0).count(1).link(1, 5, 1, 1, 0, 0, 0, 0, 0);
    struct Case
    {
        const char* name;
        std::string image;
        int result;
        int32_t nodes, links;
    };
    // Truncation and bad values refuse the whole image: with one byte missing from the last link,
    // even the two complete nodes are not added.
    const Case cases[] = {
        {"node count past the end", RoaImage().count(3).node(0, 0, 0, 0, 1, 0, 0).bytes(), 0, 0, 0},
        {"negative count", RoaImage().count(-1).bytes(), 0, 0, 0},
        {"links cut off", good.substr(0, good.size() - 1), 0, 0, 0},
        {"no link count", good.substr(0, 4 + 2 * 22), 0, 0, 0},
        {"node set 20", bad_set.bytes(), 0, 0, 0},
        {"link to an unknown node", unknown.bytes(), 1, 1, 0},
        {"nothing", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        PathNodesp graph;
        graph.init_lists();
        EXPECT_EQ(read(graph, c.image), c.result) << c.name;
        EXPECT_EQ(graph.node_count(), c.nodes) << c.name;
        EXPECT_EQ(graph.link_count(), c.links) << c.name;
    }
}

TEST(PathNodespTest, WriteRoaRoundTrips)
{
    PathNodesp graph;
    graph.init_lists();
    ASSERT_EQ(read(graph, two_nodes().bytes()), 1);
    // A node a road object added has no spawn value: written as 0.
    PathNode* extra = graph.get_node(graph.add_node());
    extra->position = {0, 50, 0};
    extra->radius = 2;
    graph.add_link(graph.get_node(2), extra);

    TempDir dir;
    ASSERT_EQ(graph.write_roa((dir / "sector.roa").c_str()), 1);
    const std::string written = contents(dir / "sector.roa");
    // Three nodes and two links make 4 + 66 + 4 + 54 = 128 bytes.
    EXPECT_EQ(written.size(), 4u + 3 * 22 + 4 + 2 * 27);
    PathNodesp again;
    again.init_lists();
    ASSERT_EQ(read(again, written), 1);
    ASSERT_EQ(again.node_count(), 3);
    ASSERT_EQ(again.link_count(), 2);
    EXPECT_EQ(*again.get_node(3)->spawn, 0);
    EXPECT_EQ(again.get_link(2)->a->number, 2);
    EXPECT_EQ(again.get_link(2)->b->number, 3);
    EXPECT_FLOAT_EQ(again.get_link(1)->length, 250);
    EXPECT_EQ(again.get_link(1)->owner, 9);
    // The file gave no lane class for this link; 1 is what add_link() set, carried through the
    // file.
    EXPECT_EQ(again.get_link(2)->lane_class, 1);
}

TEST(PathNodespTest, LinksGrowTheirNodesArraysAndAreFoundByDirection)
{
    PathNodesp graph;
    graph.init_lists();
    PathNode* a = graph.get_node(graph.add_node());
    PathNode* b = graph.get_node(graph.add_node());
    a->radius = 8;
    b->radius = 16;
    // The length takes in height: the square root of 9 + 16 + 144 is 13.
    b->position = {3, 4, 12};
    const int32_t ab = graph.add_link(a, b);
    const int32_t ba = graph.add_link(b, a);
    EXPECT_FLOAT_EQ(graph.get_link(ab)->width, 8);
    EXPECT_FLOAT_EQ(graph.get_link(ab)->length, 13);
    EXPECT_EQ(graph.get_link(ab)->lane_class, 1);
    EXPECT_EQ(a->link_capacity, 8);
    EXPECT_EQ(graph.find_link(a, b), graph.get_link(ab));
    EXPECT_EQ(graph.find_link(b, a), graph.get_link(ba));
    // The search by numbers accepts a link running either way: asked for 2 to 1, it answers with
    // the link from 1 to 2, although ba exists. find_link() above respects direction.
    EXPECT_EQ(graph.find_link_by_nodes(2, 1), ab);
    // A link counts at both its ends, so a already holds two. Seven more make nine, which no
    // longer fit in 8 places and move the capacity to 16, with the earlier neighbours kept.
    for (int i = 0; i < 7; ++i)
        graph.add_link(a, graph.get_node(graph.add_node()));
    EXPECT_EQ(a->link_count, 9);
    EXPECT_EQ(a->link_capacity, 16);
    EXPECT_EQ(a->neighbours[0], b);
    EXPECT_EQ(graph.get_link(0), nullptr);
    EXPECT_EQ(graph.get_node(99), nullptr);

    // Coinciding ends give no direction rather than a broken one.
    PathNode* c = graph.get_node(graph.add_node());
    // Neither node is given a position, so both sit at the same starting place.
    PathNode* d = graph.get_node(graph.add_node());
    const PathLink* cd = graph.get_link(graph.add_link(c, d));
    EXPECT_EQ(cd->direction.x, 0);
    EXPECT_EQ(cd->side.y, 0);

    PathLink* l = graph.get_link(ab);
    PathNodesp::release_link(l);
    EXPECT_EQ(l->use_count, 0);
    // The use count stops at both ends of its range: releasing at 0 leaves 0, and two uses from
    // 254 give 255 without wrapping to 0.
    l->use_count = 254;
    PathNodesp::use_link(l);
    PathNodesp::use_link(l);
    EXPECT_EQ(l->use_count, 255);

    PathNodesp none;
    EXPECT_EQ(none.add_node(), 0);
    EXPECT_EQ(none.node_count(), 0);
}

TEST(PathNodespTest, SpawnNodesWrapAroundAndSkipDisabledSets)
{
    PathNodesp graph;
    graph.init_lists();
    for (int i = 0; i < 5; ++i)
        graph.add_node();
    graph.get_node(2)->spawn = new int32_t(PathNodesp::spawn_walker);
    graph.get_node(5)->spawn = new int32_t(PathNodesp::spawn_walker);
    graph.get_node(5)->node_set = 2;
    graph.get_node(4)->spawn = new int32_t(PathNodesp::spawn_vehicle);

    // The search begins after the given node and wraps past the last one, so 2 leads to 5 and 5
    // back to 2. Starting at 0 covers the list from its first node.
    EXPECT_EQ(graph.next_spawn_node(2, 1)->number, 5);
    EXPECT_EQ(graph.next_spawn_node(5, 1)->number, 2);
    EXPECT_EQ(graph.next_spawn_node(0, 2)->number, 4);
    EXPECT_EQ(graph.next_spawn_node(4, 2), nullptr); // only itself matches
    // Sets are numbered from 1 in this call but from 0 in node_set, so 3 switches off node 5's set
    // 2.
    graph.set_node_set_enabled(3, 0);
    EXPECT_EQ(graph.next_spawn_node(2, 1), nullptr);
    EXPECT_EQ(graph.next_spawn_node(1, 1)->number, 2);
}

TEST(PathNodespTest, TheTextFormReadsItsRecordsAndOptionalKeys)
{
    const std::string text =
        "CreatePathNode { x 0 y 0 z 0 radius 4 links 1 SpawnType UNIT a b NodeSet 3 }\r\n"
        "CreatePathNode { x 100 y 0 z 0 radius 6 links 1 nodetype SPECIAL ForcedRadius 9 }\r\n"
        "CreatePathNode { x 0 y 50 z 0 radius 2 links 0 ExtraPosX 1 ExtraPosZ 3 ExtraHdir 2 }\r\n"
        "Decoration { whatever 1 2 3 }\r\n"
        "CreatePathLink { a 1 b 2 length 90 width 3 ExtraPara 99 }\r\n"
        "CreatePathLink { a 1 b 3 length 120 width 2 }\r\n"
        "CreatePathLink { a 1 b 9 length 500 width 2 }\r\n";
    PathNodesp graph;
    // No init_lists() is needed first, since loading a text creates the lists.
    ASSERT_EQ(load_text(graph, text), 1);
    ASSERT_EQ(graph.node_count(), 3);
    ASSERT_EQ(graph.link_count(), 2); // the link to node 9 is skipped
    const PathNode* n1 = graph.get_node(1);
    ASSERT_NE(n1->spawn, nullptr);
    EXPECT_EQ(*n1->spawn, 1);
    EXPECT_EQ(n1->node_set, 3);
    EXPECT_EQ(n1->link_count, 2); // one more than it declared
    EXPECT_EQ(graph.get_node(2)->type, 0);
    const PathNode* n3 = graph.get_node(3);
    ASSERT_NE(n3->extra, nullptr);
    EXPECT_FLOAT_EQ(n3->extra->x, 1);
    EXPECT_FLOAT_EQ(n3->extra->z, 3);
    EXPECT_FLOAT_EQ(n3->extra->heading, 2);

    const PathLink* l = graph.get_link(1);
    EXPECT_FLOAT_EQ(l->length, 90);
    EXPECT_FLOAT_EQ(l->width, 3);
    EXPECT_EQ(l->extra_param, 99);
    EXPECT_EQ(l->lane_class, 0);
    // The skipped link's 500 does not count towards the longest.
    EXPECT_FLOAT_EQ(graph.longest_link, 120);
    // Node 1's box takes in its links' corridor ends: the link to node 3
    // runs along y, its side along -x, two units out at y 25.
    EXPECT_FLOAT_EQ(n1->box_min.x, -4);
    EXPECT_FLOAT_EQ(n1->box_max.y, 25);
    // Half of the 100 units to node 2; the radius alone would reach only 4.
    EXPECT_FLOAT_EQ(n1->box_max.x, 50);
}

TEST(PathNodespTest, TextHeadersSizeTheListsAndBadTextsAreRefusedWhole)
{
    PathNodesp header;
    // Values are taken by position, so r and l serve as well as radius and links. The numbers in
    // the header add no nodes of their own.
    ASSERT_EQ(load_text(header, "Path a b 7 c 3 d e CreatePathNode { x 1 y 2 z 3 r 1 l 0 }"), 1);
    EXPECT_EQ(header.node_count(), 1);

    PathNodesp empty;
    EXPECT_EQ(load_text(empty, ""), 1);
    EXPECT_EQ(empty.node_count(), 0);
    EXPECT_EQ(empty.add_node(), 1); // the lists exist

    // ExtraPosY alone is no key: the record ends at it.
    PathNodesp odd;
    EXPECT_EQ(load_text(odd, "CreatePathNode { x 1 y 2 z 3 r 1 l 0 ExtraPosY 4 }"), 1);
    ASSERT_EQ(odd.node_count(), 1);
    EXPECT_EQ(odd.get_node(1)->extra, nullptr);

    PathNodesp cut;
    // A record cut off by the end of the text is dropped without failing the load, and the
    // complete one before it stays.
    EXPECT_EQ(load_text(cut, "CreatePathNode { x 1 y 2 z 3 r 1 l 0 }\r\nCreatePathNode { x 1 y"),
              1);
    EXPECT_EQ(cut.node_count(), 1);

    PathNodesp bad;
    bad.init_lists();
    ASSERT_EQ(read(bad, two_nodes().bytes()), 1);
    // The error comes in the last record, after a valid node and a link naming node 1. The old
    // graph must therefore come through unchanged, including node 1's own link count.
    EXPECT_EQ(load_text(bad, "CreatePathNode { x 1 y 2 z 3 r 1 l 1 }\r\n"
                             "CreatePathLink { a 1 b 3 length 1 width 1 }\r\n"
                             "CreatePathNode { x 1 y 2 z 3 r 1 l 0 NodeSet 25 }\r\n"),
              0);
    EXPECT_EQ(bad.node_count(), 2);
    EXPECT_EQ(bad.link_count(), 1);
    EXPECT_EQ(bad.get_node(1)->link_count, 1);
}

} // namespace
