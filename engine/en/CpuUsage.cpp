/*
 * Measures how long named sections of a frame take and reports the averages. begin_section and
 * end_section keep two records at once: flat arrays indexed by counter number, and a tree with one
 * node per call path, where current marks the open section. frame_step closes a frame, advances
 * the history ring and, once window_ms have passed, turns the sums into per-frame averages.
 * Reports read those averages, so their figures change when a window ends. init must run first;
 * while state is 0, sections and frame steps do nothing.
 */
#include "en/CpuUsage.h"

#include "en/EngineDevice.h"
#include "en/GameSys.h"

#include "ilib/Date.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Mem.h"

#include "win32/Clock.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

CpuUsage cpu_usage;

// Gives a raw count with no fixed unit: the time stamp counter on x86, steady clock ticks
// elsewhere. Differences between two readings are what counts, and measure_clock finds how many
// make a second.
uint64_t processor_cycles()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

CpuUsage::CycleSource CpuUsage::cycle_source = processor_cycles;

namespace {

// The position is the counter number, so section 1 is "total disp frame" and entry 0 names the
// root of the tree. Inserting a name shifts the number of those after it, the game's included.
const char* const engine_counter_names[CpuUsage::engine_names] = {"Grand total",
                                                                  "total disp frame",
                                                                  "World view display",
                                                                  "View3D::render billboard",
                                                                  "View3D::render",
                                                                  "view3d render reflection",
                                                                  "Scene::render billboard",
                                                                  "Scene::render",
                                                                  "render sky box",
                                                                  "turn on light",
                                                                  "sort sector",
                                                                  "render all sector front to back",
                                                                  "render grouped primitive",
                                                                  "render sector",
                                                                  "render plane (wall)",
                                                                  "render plane (road)",
                                                                  "render plane (water)",
                                                                  "render plane (2D)",
                                                                  "render plane (actor)",
                                                                  "render plane (billboard)",
                                                                  "render plane (particles)",
                                                                  "render plane (others)",
                                                                  "render actors in sector",
                                                                  "disp actor (others)",
                                                                  "update bones for actor (others)",
                                                                  "update skins for actor (others)",
                                                                  "disp groupable actor",
                                                                  "flush groupable actor",
                                                                  "plane recalculate change",
                                                                  "plane render all triangle",
                                                                  "plane set material",
                                                                  "plane set stage",
                                                                  "plane set custom texture",
                                                                  "plane apply stage",
                                                                  "plane submit hardware skin",
                                                                  "plane draw primitives",
                                                                  "submit dynamic vertex",
                                                                  "submit dynamic index",
                                                                  "submit static vertex/index",
                                                                  "render all sector back to front",
                                                                  "sector sort actor",
                                                                  "draw shadow",
                                                                  "create shadow volume",
                                                                  "render shadow volume",
                                                                  "turn off light",
                                                                  "view3d render primitives",
                                                                  "view3d render actor",
                                                                  "view3d EndScene",
                                                                  "display optimization profile",
                                                                  "debug_display_top_bar",
                                                                  "view2d render",
                                                                  "minimap display",
                                                                  "mist display",
                                                                  "World activate sectors",
                                                                  "display dialog sys",
                                                                  "total detect",
                                                                  "detect dialog sys",
                                                                  "detect interface sys",
                                                                  "total process",
                                                                  "game process",
                                                                  "physics process",
                                                                  "physics check pass through",
                                                                  "physics get slope height",
                                                                  "find path",
                                                                  "find polygon",
                                                                  "collision detection process",
                                                                  "weather process",
                                                                  "cloud process",
                                                                  "mist process",
                                                                  "particle process",
                                                                  "particle emitter update",
                                                                  "particle event sequence update",
                                                                  "particle run event",
                                                                  "particle update",
                                                                  "particle add particle",
                                                                  "particle create particle",
                                                                  "particle reuse particle",
                                                                  "dynamic grass process",
                                                                  "generate grass",
                                                                  "grass merge grid planes",
                                                                  "change grass alpha",
                                                                  "minimap process",
                                                                  "modify light process",
                                                                  "modify item process",
                                                                  "process interface sys",
                                                                  "total sys yield",
                                                                  "flip (Awaiting GPU to render)",
                                                                  "dummy 1",
                                                                  "dummy 2",
                                                                  "dummy 3",
                                                                  "dummy 4"};

// The game's own sections, numbered after the engine's.
const char* const game_counter_names[CpuUsage::builtin_names - CpuUsage::engine_names] = {
    "CPU USAGE EN TEST",
    "total trigger process",
    "grid path total process",
    "grid path generation",
    "grid path calculation",
    "grid path find path",
    "grid path find alternate path",
    "grid path smooth path",
    "grid path find narrow path",
    "grid path find board path",
    "water process",
    "water vertex wave",
    "water bump texture calculation",
    "water add droplet calculation",
    "water process vertices height",
    "water process vertices velocity",
    "water process vertices normal",
    "unit process",
    "unit process move"};

const char* const dash_line = "----------------------------------------";
// Seven groups of three characters. tree_lines prints one group per level, so level 2 starts with
// two colons, and levels from 7 down share the full 21 characters.
const char* const indent_pattern = ":  :  :  :  :  :  :  ";

template <typename T> T* clear_array(int32_t n)
{
    return static_cast<T*>(MEM_GET_CLEAR(static_cast<uint32_t>(n) * sizeof(T)));
}

template <typename T> void free_array(T*& p)
{
    if (p)
        MEM_DEL(p);
    p = nullptr;
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

} // namespace

void CpuNameTable::add(const char* name)
{
    // Rows are added grow_by at a time. Resizing may move the block, so a pointer taken from the
    // table must not be kept across a later add.
    if (count == capacity) {
        int32_t grown = capacity + grow_by;
        void* block = names ? MEM_RESIZE(names, static_cast<uint32_t>(grown) * name_size)
                            : MEM_GET(static_cast<uint32_t>(grown) * name_size);
        names = static_cast<char(*)[name_size]>(block);
        capacity = grown;
    }
    std::snprintf(names[count], name_size, "%s", name ? name : "");
    ++count;
}

void CpuNameTable::free()
{
    if (names)
        MEM_DEL(names);
    names = nullptr;
    count = 0;
    capacity = 0;
    built = 0;
}

// Finds cycles per second by sleeping about 100 ms between two pairs of readings, which blocks the
// caller that long. Both pairs read cycles first and the clock second, so the cost of reading
// nearly cancels out.
void CpuUsage::measure_clock()
{
    using std::chrono::steady_clock;
    uint64_t c0 = read_cycles();
    auto t0 = steady_clock::now();
    plat::sleep_ms(100);
    uint64_t c1 = read_cycles();
    auto t1 = steady_clock::now();
    // 300,000,000 cycles in 100,000,000 ns give 3,000,000,000 per second. The multiplication by a
    // billion fits 64 bits up to about 18 billion cycles.
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
    // A clock that did not move gives no rate; keep the one we have.
    if (ns > 0)
        clock_rate = (c1 - c0) * 1000000000ull / static_cast<uint64_t>(ns);
}

// Creates the tree node for one call path. nodes_ owns it through a unique_ptr, so the raw links
// between nodes stay valid when the vector grows. counter indexes counter_nodes_ unchecked and
// must lie between 0 and counter_count.
CpuUsage::Node* CpuUsage::new_node(int32_t counter, Node* parent)
{
    nodes_.push_back(std::make_unique<Node>());
    Node* node = nodes_.back().get();
    node->counter = counter;
    node->parent = parent;
    if (parent) {
        // Walks to the end of the sibling list, so children stay in the order they were first
        // entered, which is the order tree_lines prints.
        Node** link = &parent->first_child;
        while (*link)
            link = &(*link)->next_sibling;
        *link = node;
    }
    node->next_of_counter = counter_nodes_[static_cast<size_t>(counter)];
    counter_nodes_[static_cast<size_t>(counter)] = node;
    return node;
}

// Builds the counters from the given table, or from the built-in names when it is null, and starts
// timing. It can be called again, as free() drops the former set first; for that reason names must
// not point to this object's own name_table, which would be empty before it is copied.
void CpuUsage::init(const CpuNameTable* names)
{
    free();
    if (names) {
        for (int32_t i = 0; i < names->count; ++i)
            name_table.add(names->names[i]);
    } else {
        for (const char* n : engine_counter_names)
            name_table.add(n);
        for (const char* n : game_counter_names)
            name_table.add(n);
    }
    name_table.built = 1;
    if (name_table.count < 1)
        name_table.add(engine_counter_names[0]);
    // Entry 0 belongs to the root, so this is also the highest counter number: three names give
    // counters 1 and 2, and three slots.
    counter_count = name_table.count - 1;

    int32_t slots = counter_count + 1;
    last_duration = clear_array<uint64_t>(slots);
    accumulated = clear_array<uint64_t>(slots);
    start = clear_array<uint64_t>(slots);
    depth = clear_array<int32_t>(slots);
    average = clear_array<uint64_t>(slots);
    history_cycles = clear_array<uint64_t>(slots * history_size);
    history_calls = clear_array<int32_t>(slots * history_size);
    frame_cycles = frame_average = 0;
    frames = 0;
    slot = 0;
    window_start = 0;

    counter_nodes_.assign(static_cast<size_t>(slots), nullptr);
    nodes_.reserve(static_cast<size_t>(slots));
    root = new_node(0, nullptr);
    current = root;

    // Comes before the root's start is read, so the sleep is not charged to the first frame.
    measure_clock();
    root->start = read_cycles();
    enabled = 1;
    state = 1;
}

// Releases the tree, the arrays and the names, and leaves state at 0 so that later section calls
// return at once. It can run on an object that is already empty. clock_rate and enabled keep their
// values.
void CpuUsage::free()
{
    nodes_.clear();
    counter_nodes_.clear();
    root = current = nullptr;
    free_array(last_duration);
    free_array(accumulated);
    free_array(start);
    free_array(depth);
    free_array(average);
    free_array(history_cycles);
    free_array(history_calls);
    name_table.free();
    counter_count = 0;
    state = 0;
}

// Opens section n below the current one. Its node is looked for among the children of the current
// node, then in the current node itself, and is created if neither matches. A section entered from
// two different parents thus has two nodes in the tree but one set of flat figures.
void CpuUsage::begin_section(int32_t n)
{
    if (!state || !enabled || !counter_ok(n))
        return;
    Node* found = nullptr;
    for (Node* c = current->first_child; c; c = c->next_sibling) {
        if (c->counter == n) {
            found = c;
            break;
        }
    }
    if (!found && current->counter == n)
        found = current;
    if (!found) {
        // Meeting n further up means the section was entered again through another one: with 5
        // open and 7 inside it, a new begin of 5 finds 5 above 7 and is reported as recursion.
        for (Node* up = current; up; up = up->parent) {
            if (up->counter == n)
                error_handler.fatal("Cannot profile recursive function");
        }
        found = new_node(n, current);
    }
    current = found;
    // Read after the search, so the time spent finding or creating the node falls to the enclosing
    // section.
    uint64_t now = read_cycles();
    found->start = now;
    // The outermost begin alone sets the flat start. Begins at 100 and 150 with ends at 200 and
    // 300 count as one run of 200, since end_section waits for depth to return to 0.
    if (depth[n] == 0)
        start[n] = now;
    ++depth[n];
}

// Closes section n. Ends must come in the reverse order of the begins, because the tree charges
// the time to the current node without comparing its counter with n.
void CpuUsage::end_section(int32_t n)
{
    if (!state || !enabled || !counter_ok(n))
        return;
    uint64_t now = read_cycles();
    // An end without its begin would leave the depth below zero for good.
    if (depth[n] <= 0)
        return;
    if (--depth[n] == 0) {
        uint64_t duration = now - start[n];
        last_duration[n] = duration;
        accumulated[n] += duration;
        // Added, not assigned: a section can run several times in a frame. The slot holds the sum
        // and the number of runs, while last_duration keeps just the latest run.
        history_cycles[n * history_size + slot] += duration;
        ++history_calls[n * history_size + slot];
    }
    current->accumulated += now - current->start;
    // The root stays current however the ends are paired.
    if (current->parent)
        current = current->parent;
}

// Ends one frame. cycles is the caller's own figure for it and feeds frame_average, while the root
// node is timed here from one step to the next.
void CpuUsage::frame_step(uint64_t cycles)
{
    if (!state)
        return;
    uint64_t now = read_cycles();
    root->accumulated += now - root->start;

    uint64_t real = game_sys.total_real_time;
    if (real - window_start >= window_ms) {
        // The first step after init can get here with no frame counted yet; it then just opens the
        // window, and a division by zero is avoided.
        if (frames > 0) {
            uint64_t f = static_cast<uint64_t>(frames);
            // Sums become per-frame means and start again from zero: 9,000,000 cycles over 3
            // frames give 3,000,000. Entry 0 is left out, since the root node holds the total.
            for (int32_t n = 1; n <= counter_count; ++n) {
                average[n] = accumulated[n] / f;
                accumulated[n] = 0;
            }
            frame_average = frame_cycles / f;
            for (auto& node : nodes_) {
                node->average = node->accumulated / f;
                node->accumulated = 0;
            }
            frame_cycles = 0;
            frames = 0;
        }
        window_start = real;
    }

    ++frames;
    // Moves to the oldest slot, wrapping after the last. The slot has to be emptied for every
    // counter, because end_section adds to what is there and would mix the new frame with one from
    // history_size frames ago.
    slot = (slot + 1) % history_size;
    for (int32_t n = 0; n <= counter_count; ++n) {
        history_cycles[n * history_size + slot] = 0;
        history_calls[n * history_size + slot] = 0;
    }
    frame_cycles += cycles;
    // Reuses the reading from the top, so the time spent in this method counts towards the next
    // frame instead of being lost.
    root->start = now;
}

// At a rate of 3,000,000,000, 3,000,000 cycles are 1 ms. A rate of 0 gives 0 instead of a division
// by it.
float CpuUsage::to_ms(uint64_t cycles) const
{
    if (clock_rate == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(cycles) * 1000.0 /
                              static_cast<double>(clock_rate));
}

// An average of 750,000 in a total of 3,000,000 gives 25. A section's time includes the sections
// inside it, so the shares of several counters can add up to more than 100.
float CpuUsage::percent_of(int32_t n, uint64_t total) const
{
    if (!state || !counter_ok(n) || total == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(average[n]) * 100.0 / static_cast<double>(total));
}

float CpuUsage::percent(int32_t n) const
{
    return percent_of(n, frame_average);
}

// Compares one recorded frame with the average frame, so a slow frame can pass 100: 4,500,000
// cycles against 3,000,000 give 150. history_slot is a place in the ring, not an age.
float CpuUsage::history_percent(int32_t n, int32_t history_slot) const
{
    if (!state || !counter_ok(n) || history_slot < 0 || history_slot >= history_size ||
        frame_average == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(history_cycles_of(n, history_slot)) * 100.0 /
                              static_cast<double>(frame_average));
}

const char* CpuUsage::name(int32_t n) const
{
    // Once the table has entries it decides alone, and a number outside it gives an empty string;
    // the built-in lists answer just while it is empty.
    if (name_table.count > 0)
        return n >= 0 && n < name_table.count ? name_table.names[n] : "";
    if (n >= 0 && n < engine_names)
        return engine_counter_names[n];
    if (n >= engine_names && n < builtin_names)
        return game_counter_names[n - engine_names];
    return "";
}

void CpuUsage::tree_lines(std::vector<std::string>& out) const
{
    // Parent before children, in child-list order.
    struct Walk
    {
        const CpuUsage* self;
        std::vector<std::string>* out;
        void node(const Node* parent, int level) const
        {
            for (const Node* c = parent->first_child; c; c = c->next_sibling) {
                int indent = level * 3;
                int room = static_cast<int>(std::strlen(indent_pattern));
                if (indent > room)
                    indent = room;
                // The share is of the parent's time, not of the whole frame: a child averaging
                // 600,000 under a parent of 2,400,000 prints 25.000. A parent that did not run in
                // the last window has an average of 0, hence the test.
                float share = parent->average
                                  ? static_cast<float>(c->average * 100.0 / parent->average)
                                  : 0.0f;
                out->push_back(format("%.*s%.3f [%.1f ms] %s", indent, indent_pattern, share,
                                      self->to_ms(c->average), self->name(c->counter)));
                node(c, level + 1);
            }
        }
    };
    if (root)
        Walk{this, &out}.node(root, 0);
}

void CpuUsage::counter_lines(std::vector<std::string>& out, bool with_history) const
{
    for (int32_t n = 1; n <= counter_count; ++n) {
        out.push_back(format("%.3f\t[%.1f ms]\t%s", percent(n), to_ms(average[n]), name(n)));
        if (!with_history)
            continue;
        out.push_back("last records");
        // Records come in ring order, numbered from 1, so the newest frame can stand anywhere in
        // the list.
        for (int s = 0; s < history_size; ++s)
            out.push_back(format("%d\t[%.1fms]\t%d", s + 1, to_ms(history_cycles_of(n, s)),
                                 history_calls_of(n, s)));
    }
}

// Writes the full report as text with CRLF line ends. Without init, or while disabled, the file is
// still written, with one line that says so; the result tells whether the write succeeded.
int CpuUsage::write_report(const char* file_name)
{
    std::vector<std::string> lines;
    if (!state) {
        lines.push_back("Not Inited");
    } else if (!enabled) {
        lines.push_back("Not Enabled");
    } else {
        char clock[32];
        std::string day = date.to_text(date.today(), 0, 0);
        lines.push_back("Date: " + day +
                        "  Time: " + date.clock_text(clock, date.now_minutes(), 1, 0));
        lines.push_back("");
        tree_lines(lines);
        lines.push_back("");
        lines.push_back(dash_line);
        lines.push_back("");
        counter_lines(lines, true);
        float frame_ms = to_ms(frame_average);
        std::string avg = format("Average frame time : %.1f ms", frame_ms);
        // Leaves the rate out below 1 ms, which also keeps an average of 0 out of the division; 20
        // ms prints 50.0 fps.
        if (frame_ms >= 1.0f)
            avg += format(" (%.1f fps)", 1000.0f / frame_ms);
        lines.push_back(avg);
        // Paired by index with the numbers from last_frame_counts, so both orders have to agree.
        static const char* const count_names[EngineDevice::frame_count_number] = {
            "Triangle per frame: ",
            "DrawPrimitive calls per frame: ",
            "State change calls per frame: ",
            "Switch vertex buffer per frame: ",
            "Material/texture changes per frame: ",
            "Grouped DrawPrimitive: ",
            "Total Scene Sector Count: ",
            "Scene Sector Tested: ",
            "Scene Sector Rendered: ",
            "Scene Actor Tested: ",
            "Scene Actor Rendered: "};
        int32_t counts[EngineDevice::frame_count_number] = {};
        engine_device.last_frame_counts(counts);
        for (int i = 0; i < EngineDevice::frame_count_number; ++i)
            lines.push_back(format("%s%d", count_names[i], counts[i]));
        lines.push_back(dash_line);
    }
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    File file;
    file.create(file_name, 0, 0);
    int ok = file.write(text.data(), static_cast<int32_t>(text.size())) ? 1 : 0;
    file.close();
    return ok;
}

// Fills buffer with whole lines and returns 0 if all went in, 1 if max_lines stopped it and 2 if
// the space ran out or there was no buffer. Lines already copied stay there, zero-terminated,
// after a 1 or a 2.
int CpuUsage::report_lines(char* buffer, int32_t size, int32_t max_lines)
{
    if (!buffer || size <= 0)
        return 2;
    buffer[0] = 0;
    std::vector<std::string> lines;
    tree_lines(lines);
    lines.push_back("");
    lines.push_back(dash_line);
    lines.push_back("");
    lines.push_back("");
    counter_lines(lines, false);
    int32_t used = 0;
    int32_t count = 0;
    for (const std::string& l : lines) {
        if (count >= max_lines)
            return 1;
        int32_t need = static_cast<int32_t>(l.size()) + 1;
        // Testing with >= keeps a byte for the terminator. With size 10, a first line of 8
        // characters needs 9 and fits, while one of 9 needs 10 and is refused.
        if (used + need >= size)
            return 2;
        std::memcpy(buffer + used, l.data(), l.size());
        buffer[used + need - 1] = '\n';
        used += need;
        buffer[used] = 0;
        ++count;
    }
    return 0;
}
