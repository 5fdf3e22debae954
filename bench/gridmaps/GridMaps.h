// Benchmark floors for the path grid: seeded generators of rooms joined by
// doors, mazes with corridors 1 to 4 wide, random obstacles and open floors
// with furniture, the exact costs of their start/goal pairs by Dijkstra, and
// the text form they are committed in.
//   map file:  "<style> <width> <height>" then one row of cells a line:
//              '.' walkable, '=' walkable at double cost, '#' blocked
//   pairs file: "<sx> <sy> <gx> <gy> <optimal cost>" a line
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace gridmaps {

// Rows come first: a cell is rows[y][x], with height strings of width characters each. The
// accessors do not check bounds, so a caller tests x and y before asking.
struct Map
{
    std::string style;
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;

    bool walkable(int x, int y) const { return rows[y][x] != '#'; }
    // The step cost onto a cell, as the game's default step cost has it.
    double step_onto(int x, int y) const { return rows[y][x] == '=' ? 2.0 : 1.0; }
};

// The cost runs from start to goal and is not symmetric: each step pays for the cell it enters, so
// '.' to a neighbouring '=' costs 2 and the way back costs 1.
struct Pair
{
    int sx, sy, gx, gy;
    double cost;
};

// Up, right, down, left: the order the game's search uses.
constexpr int dx4[4] = {0, 1, 0, -1};
// Row 0 is the top line of the map file, so up is y - 1.
constexpr int dy4[4] = {-1, 0, 1, 0};

inline Map blank(const std::string& style, int w, int h, char fill)
{
    Map m;
    m.style = style;
    m.width = w;
    m.height = h;
    m.rows.assign(h, std::string(w, fill));
    return m;
}

// Both corners are included and the rectangle is clipped to the map, so callers may pass one that
// hangs over the edge. One wholly outside, or with x1 < x0, fills nothing.
inline void fill_rect(Map& m, int x0, int y0, int x1, int y1, char c)
{
    for (int y = std::max(0, y0); y <= std::min(m.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(m.width - 1, x1); ++x)
            m.rows[y][x] = c;
}

// Pathway cells: a few strips of double-cost floor over what is walkable.
inline void add_pathways(Map& m, std::mt19937& rng)
{
    std::uniform_int_distribution<int> px(0, m.width - 1), py(0, m.height - 1);
    // A map 64 wide gets 4 strips of up to 16 cells; one 8 wide still gets one strip.
    const int strips = std::max(1, m.width / 16);
    for (int i = 0; i < strips; ++i) {
        const int x = px(rng), y = py(rng);
        const bool across = rng() & 1;
        const int len = m.width / 4;
        for (int k = 0; k < len; ++k) {
            const int cx = across ? x + k : x;
            const int cy = across ? y : y + k;
            // Only '.' is changed, so walls stay closed and the connections of the map stay as
            // they were. The strips must therefore come after the walls and doors. One that meets
            // a wall goes on behind it, and one that runs off the map is cut short.
            if (cx < m.width && cy < m.height && m.rows[cy][cx] == '.')
                m.rows[cy][cx] = '=';
        }
    }
}

// All draws come from one generator in a fixed order, so a draw added or removed changes
// everything after it for the same seed.
inline Map rooms(int size, uint32_t seed)
{
    std::mt19937 rng(seed);
    Map m = blank("rooms", size, size, '.');
    // Walls stand every room cells: size 64 gives 8, with walls at 8, 16 and so on to 56, while
    // size 32 is raised from 4 to 6.
    const int room = std::max(6, size / 8);
    for (int x = room; x < size; x += room)
        fill_rect(m, x, 0, x, size - 1, '#');
    for (int y = room; y < size; y += room)
        fill_rect(m, 0, y, size - 1, y, '#');
    // A door or two in every wall piece between two rooms.
    std::uniform_int_distribution<int> off(1, room - 2), width(1, 2);
    for (int x = room; x < size; x += room)
        for (int y0 = 0; y0 < size; y0 += room) {
            // The offset starts at 1 to miss the crossing wall at y0 and ends at room - 2, so a
            // door two cells wide still stops before the next crossing: with room 8 and y0 = 8 the
            // last one covers 14 and 15. In a cut-off last room the door can fall outside the map
            // and is clipped away.
            const int y = y0 + off(rng);
            fill_rect(m, x, y, x, y + width(rng) - 1, '.');
        }
    for (int y = room; y < size; y += room)
        for (int x0 = 0; x0 < size; x0 += room) {
            const int x = x0 + off(rng);
            fill_rect(m, x, y, x + width(rng) - 1, y, '.');
        }
    add_pathways(m, rng);
    return m;
}

inline Map maze(int size, int corridor, uint32_t seed)
{
    std::mt19937 rng(seed);
    Map m = blank("maze" + std::to_string(corridor), size, size, '#');
    // A maze cell is corridor wide plus one wall. With corridor 2 the pitch is 3, cell 0 covers 1
    // to 2 and cell 1 covers 4 to 5; size 64 holds 21 cells, the last ending at 62. What is left
    // over at the right and bottom stays wall.
    const int pitch = corridor + 1;
    const int cw = (size - 1) / pitch;
    const int ch = (size - 1) / pitch;
    std::vector<uint8_t> seen(static_cast<size_t>(cw) * ch, 0);
    auto open_cell = [&](int cx, int cy) {
        fill_rect(m, 1 + cx * pitch, 1 + cy * pitch, cx * pitch + corridor, cy * pitch + corridor,
                  '.');
    };
    // Depth-first carving with an explicit stack.
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = 1;
    open_cell(0, 0);
    while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        int order[4] = {0, 1, 2, 3};
        std::shuffle(order, order + 4, rng);
        bool moved = false;
        for (int d : order) {
            const int nx = cx + dx4[d], ny = cy + dy4[d];
            if (nx < 0 || ny < 0 || nx >= cw || ny >= ch || seen[ny * cw + nx])
                continue;
            // A cell is marked as it is entered, so it is entered once and by one opening. The
            // passages form a tree, with no loops between maze cells.
            seen[ny * cw + nx] = 1;
            open_cell(nx, ny);
            // The wall between the two cells.
            const int x0 = 1 + std::min(cx, nx) * pitch, y0 = 1 + std::min(cy, ny) * pitch;
            // x0 and y0 are the first corner of the left or upper cell, so the wall lies corridor
            // further on. With corridor 2, going between cells 0 and 1 of the top row opens column
            // 3 in rows 1 and 2.
            if (dx4[d] != 0)
                fill_rect(m, x0 + corridor, y0, x0 + corridor, y0 + corridor - 1, '.');
            else
                fill_rect(m, x0, y0 + corridor, x0 + corridor - 1, y0 + corridor, '.');
            stack.push_back({nx, ny});
            moved = true;
            break;
        }
        // A cell stays on the stack after a move, so the walk comes back to try its other
        // neighbours, and leaves only when none is unseen.
        if (!moved)
            stack.pop_back();
    }
    add_pathways(m, rng);
    return m;
}

inline Map scattered(int size, int percent, uint32_t seed)
{
    std::mt19937 rng(seed);
    Map m = blank("random" + std::to_string(percent), size, size, '.');
    std::uniform_int_distribution<int> roll(0, 99);
    // Each cell is drawn by itself: 30 percent blocks on rolls 0 to 29. The share is a chance, not
    // an exact count, and walkable cells may be cut off from the rest.
    for (auto& row : m.rows)
        for (char& c : row)
            if (roll(rng) < percent)
                c = '#';
    add_pathways(m, rng);
    return m;
}

inline Map furnished(int size, uint32_t seed)
{
    std::mt19937 rng(seed);
    Map m = blank("furnished", size, size, '.');
    std::uniform_int_distribution<int> p(0, size - 1), w(2, 4), h(1, 3);
    // Size 64 gives 102 pieces. They may overlap or hang over the edge, so the blocked area is at
    // most their summed area.
    const int pieces = size * size / 40;
    for (int i = 0; i < pieces; ++i) {
        const int x = p(rng), y = p(rng);
        fill_rect(m, x, y, x + w(rng) - 1, y + h(rng) - 1, '#');
    }
    add_pathways(m, rng);
    return m;
}

// Exact costs from one cell to every cell (infinity where unreachable).
inline std::vector<double> dijkstra(const Map& m, int sx, int sy)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> dist(static_cast<size_t>(m.width) * m.height, inf);
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    dist[sy * m.width + sx] = 0.0;
    open.push({0.0, sy * m.width + sx});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        // A cheaper way to a cell pushes a second entry and leaves the old one queued; the old one
        // is dropped here when it surfaces.
        if (d > dist[i])
            continue;
        const int x = i % m.width, y = i / m.width;
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx4[k], ny = y + dy4[k];
            if (nx < 0 || ny < 0 || nx >= m.width || ny >= m.height || !m.walkable(nx, ny))
                continue;
            // The entered cell is paid for and the start is free: a step onto '=' and then one
            // onto '.' cost 3.
            const double nd = d + m.step_onto(nx, ny);
            const int ni = ny * m.width + nx;
            if (nd < dist[ni]) {
                dist[ni] = nd;
                open.push({nd, ni});
            }
        }
    }
    return dist;
}

// Pairs inside the largest connected region, each with its exact cost.
inline std::vector<Pair> pick_pairs(const Map& m, int count, uint32_t seed)
{
    // Regions are flood-filled by the same four moves that dijkstra uses, so two cells with one
    // label always have a finite cost between them.
    std::vector<int> label(static_cast<size_t>(m.width) * m.height, -1);
    std::vector<int> sizes;
    for (int i = 0; i < m.width * m.height; ++i) {
        if (label[i] >= 0 || !m.walkable(i % m.width, i / m.width))
            continue;
        const int id = static_cast<int>(sizes.size());
        int n = 0;
        std::vector<int> stack{i};
        // Labelled when pushed, not when popped, so no cell is stacked twice and n counts each
        // cell once.
        label[i] = id;
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            ++n;
            const int x = c % m.width, y = c / m.width;
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx4[k], ny = y + dy4[k];
                if (nx < 0 || ny < 0 || nx >= m.width || ny >= m.height)
                    continue;
                const int ni = ny * m.width + nx;
                if (label[ni] < 0 && m.walkable(nx, ny)) {
                    label[ni] = id;
                    stack.push_back(ni);
                }
            }
        }
        sizes.push_back(n);
    }
    // Of regions equal in size the first found wins. The map must have at least one walkable cell.
    const int region =
        static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    std::vector<int> cells;
    for (int i = 0; i < m.width * m.height; ++i)
        if (label[i] == region)
            cells.push_back(i);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, cells.size() - 1);
    std::vector<Pair> pairs;
    // Equal picks are drawn again, so the region needs two cells or more for the loop to end. The
    // same pair may come up twice.
    while (static_cast<int>(pairs.size()) < count) {
        const int s = cells[pick(rng)], g = cells[pick(rng)];
        if (s == g)
            continue;
        // A full search runs for every pair, so the time grows with count times the map's area.
        const std::vector<double> dist = dijkstra(m, s % m.width, s / m.width);
        pairs.push_back({s % m.width, s / m.width, g % m.width, g / m.width, dist[g]});
    }
    return pairs;
}

// Cost buckets of the report.
inline int bucket_of(double cost)
{
    // Lower bounds belong to the higher bucket: 16 falls in bucket 1, 64 in 2 and 256 in 3. The
    // names below follow this order.
    return cost < 16 ? 0 : cost < 64 ? 1 : cost < 256 ? 2 : 3;
}
inline const char* bucket_name(int bucket)
{
    static const char* names[] = {"cost<16", "cost16-63", "cost64-255", "cost256+"};
    return names[bucket];
}

inline void write_map(const Map& m, const std::string& path)
{
    std::ofstream out(path);
    out << m.style << ' ' << m.width << ' ' << m.height << '\n';
    for (const auto& row : m.rows)
        out << row << '\n';
}

inline bool read_map(const std::string& path, Map& m)
{
    std::ifstream in(path);
    // Fields are split at white space, so a style must be one word. A false return can leave m
    // partly filled.
    if (!(in >> m.style >> m.width >> m.height) || m.width <= 0 || m.height <= 0)
        return false;
    m.rows.assign(m.height, {});
    for (auto& row : m.rows)
        if (!(in >> row) || static_cast<int>(row.size()) != m.width)
            return false;
    return true;
}

inline void write_pairs(const std::vector<Pair>& pairs, const std::string& path)
{
    std::ofstream out(path);
    // Costs are sums of 1 and 2, and the stream's default six digits write them exactly below
    // 1,000,000; a 256 x 256 map stays under 131,072.
    for (const Pair& p : pairs)
        out << p.sx << ' ' << p.sy << ' ' << p.gx << ' ' << p.gy << ' ' << p.cost << '\n';
}

inline std::vector<Pair> read_pairs(const std::string& path)
{
    std::ifstream in(path);
    std::vector<Pair> pairs;
    Pair p;
    // Reading ends at the first record that does not parse; a file that cannot be opened gives an
    // empty list.
    while (in >> p.sx >> p.sy >> p.gx >> p.gy >> p.cost)
        pairs.push_back(p);
    return pairs;
}

// The committed set: one name per map, with how it is made.
struct MapRecipe
{
    std::string name;
    // A plain function pointer carries no extra argument, so maze_of and random_of fix the
    // corridor or percentage as a template argument.
    Map (*make)(int size, uint32_t seed);
    int size;
};

template <int corridor> Map maze_of(int s, uint32_t seed)
{
    return maze(s, corridor, seed);
}
template <int percent> Map random_of(int s, uint32_t seed)
{
    return scattered(s, percent, seed);
}

inline std::vector<MapRecipe> committed_maps()
{
    struct Size
    {
        int size;
        const char* maze_name;
        Map (*maze)(int, uint32_t);
        const char* random_name;
        Map (*random)(int, uint32_t);
    };
    // Each name repeats its template argument by hand, so the two must be changed together.
    const Size sizes[] = {
        {32, "maze1", maze_of<1>, "random10", random_of<10>},
        {64, "maze2", maze_of<2>, "random20", random_of<20>},
        {128, "maze3", maze_of<3>, "random30", random_of<30>},
        {256, "maze4", maze_of<4>, "random35", random_of<35>},
    };
    std::vector<MapRecipe> recipes;
    for (const Size& z : sizes) {
        // Four recipes a size make 16 maps, with names such as "maze2_64".
        const std::string s = "_" + std::to_string(z.size);
        recipes.push_back({"rooms" + s, rooms, z.size});
        recipes.push_back({z.maze_name + s, z.maze, z.size});
        recipes.push_back({z.random_name + s, z.random, z.size});
        recipes.push_back({"furnished" + s, furnished, z.size});
    }
    return recipes;
}

} // namespace gridmaps
