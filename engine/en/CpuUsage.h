// The frame profiler. It measures in processor cycles, keeps named counters
// (numbered sections of the engine and the game, 0 being the root "Grand
// total"), times nested sections as a call tree, averages over windows of
// at least 3 seconds of the application's real-time clock and keeps the
// last 60 frames of every counter. Only the frame timing is fed in this
// program; the sections and the report are there for profiling builds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Counter names of at most 50 characters, 51 bytes each.
struct CpuNameTable
{
    static constexpr int name_size = 51;
    static constexpr int grow_by = 16;

    char (*names)[name_size] = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    uint8_t built = 0;

    CpuNameTable() = default;
    ~CpuNameTable() { free(); }
    CpuNameTable(const CpuNameTable&) = delete;
    CpuNameTable& operator=(const CpuNameTable&) = delete;

    void add(const char* name);
    void free();
};

class CpuUsage
{
public:
    static constexpr int history_size = 60;
    static constexpr uint64_t window_ms = 3000;
    static constexpr int engine_names = 91;
    static constexpr int builtin_names = 110;

    // A node of the call tree: one per place a counter was begun.
    struct Node
    {
        int32_t counter = 0;
        Node* parent = nullptr;
        Node* first_child = nullptr;
        Node* next_sibling = nullptr;
        Node* next_of_counter = nullptr;
        uint64_t start = 0;
        uint64_t accumulated = 0;
        uint64_t average = 0;
    };

    // Where cycles are read from; tests put in their own count.
    using CycleSource = uint64_t (*)();
    static CycleSource cycle_source;

    CpuUsage() = default;
    ~CpuUsage() { free(); }
    CpuUsage(const CpuUsage&) = delete;
    CpuUsage& operator=(const CpuUsage&) = delete;

    uint8_t state = 0; // 1 while the tables exist
    uint8_t enabled = 0;
    int32_t counter_count = 0; // N: counters 1..N

    // Per counter, indexed 1..N (slot 0 unused).
    uint64_t* last_duration = nullptr;
    uint64_t* accumulated = nullptr;
    uint64_t* start = nullptr;
    int32_t* depth = nullptr;
    uint64_t* average = nullptr;
    uint64_t* history_cycles = nullptr; // counter x 60
    int32_t* history_calls = nullptr;   // counter x 60

    uint64_t frame_cycles = 0;
    uint64_t frame_average = 0;
    int32_t frames = 0;
    int32_t slot = 0;
    uint64_t window_start = 0; // ms of the application's real-time clock
    uint64_t clock_rate = 0;   // cycles a second

    CpuNameTable name_table;
    Node* root = nullptr;
    Node* current = nullptr;

    // The cycle rate against the monotonic clock over 100 ms.
    void measure_clock();
    // Builds the tables with the given names, or the built-in ones.
    void init(const CpuNameTable* names = nullptr);
    void free();

    void begin_section(int32_t n);
    void end_section(int32_t n);
    // Closes a frame of the given cycles.
    void frame_step(uint64_t cycles);

    static uint64_t read_cycles() { return cycle_source(); }
    float to_ms(uint64_t cycles) const;

    // Shares in percent: of the frame average, of a given total, and a
    // history slot's of the frame average.
    float percent(int32_t n) const;
    float percent_of(int32_t n, uint64_t total) const;
    float history_percent(int32_t n, int32_t history_slot) const;

    uint64_t history_cycles_of(int32_t n, int32_t s) const
    {
        return history_cycles[n * history_size + s];
    }
    int32_t history_calls_of(int32_t n, int32_t s) const
    {
        return history_calls[n * history_size + s];
    }

    // The name of counter n; empty outside the table.
    const char* name(int32_t n) const;

    // Writes the text report; 1 on success.
    int write_report(const char* file_name);
    // Lines for an on-screen list: 0 done, 1 the line budget is used up,
    // 2 a line does not fit the buffer.
    int report_lines(char* buffer, int32_t size, int32_t max_lines);

private:
    bool counter_ok(int32_t n) const { return n >= 1 && n <= counter_count; }
    Node* new_node(int32_t counter, Node* parent);
    void tree_lines(std::vector<std::string>& out) const;
    void counter_lines(std::vector<std::string>& out, bool with_history) const;

    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<Node*> counter_nodes_; // first node of each counter
};

extern CpuUsage cpu_usage;

// The cycle counter of the processor.
uint64_t processor_cycles();
