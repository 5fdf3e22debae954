// The shared skeletal animations: one entry per animation file pair
// (folder + name + ".AM2", with an optional ".AM3"), loaded on demand and
// shared by reference count, and the animation groups of "ANIMATE".
//
// Every loadable slot of the model and animation resources follows one
// pattern: add_ref takes a reference and marks the slot wanted; load_step
// advances it one bounded step; the slot is idle when no step is pending;
// acquire waits for a pending load, takes a reference and loads the first
// time at once; release drops one, freeing the data or cancelling the
// pending load at zero.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AnimDef;
class AnimGrp;

struct AnimEntry
{
    static constexpr int folder_size = 257;
    static constexpr int name_size = 33;
    enum : uint8_t
    {
        idle = 0,
        wanted = 1,
        loading = 2,
    };

    std::unique_ptr<AnimDef> def;
    char folder[folder_size] = {};
    char name[name_size] = {};
    uint8_t state = idle;
    int32_t refs = 0;

    AnimEntry();
    ~AnimEntry();
    // Clears the entry and takes the texts, cut to their fields.
    void init(const char* folder_name, const char* file_name);
};

class AnimRes
{
public:
    AnimRes();
    ~AnimRes();
    AnimRes(const AnimRes&) = delete;
    AnimRes& operator=(const AnimRes&) = delete;

    void init();
    void free();
    void load_table();

    // Appends a copy of the texts of copy (zeroed without one); the new count.
    int32_t add(const AnimEntry* copy = nullptr);
    AnimEntry* get_slot(int32_t number);
    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    // The last entry of that folder and name, without regard to case; 0 none.
    int32_t find(const char* folder, const char* name) const;
    // Position of the group of that name in the sorted groups; 0 none.
    int32_t find_name(const char* group) const;
    AnimGrp* group(int32_t position);
    int32_t group_count() const { return static_cast<int32_t>(groups_.size()); }

    int32_t acquire(int32_t number);
    int32_t add_ref(int32_t number);
    void load_step(int32_t number);
    bool is_idle(int32_t number);
    void cancel(int32_t number);
    int32_t release(int32_t number);

    bool loaded() const { return loaded_ != 0; }

private:
    // Both files read at once, from the directory's archive or the disk.
    void load_now(AnimEntry& e);

    std::vector<std::unique_ptr<AnimEntry>> entries_;
    std::vector<std::unique_ptr<AnimGrp>> groups_;
    uint8_t loaded_ = 0;
};

extern AnimRes anim_res;
