// Detection masks: which pixels of a widget's rectangle answer to the
// pointer, read from small text files (width, height, then one token a
// pixel, 0 = no hit) and kept as runs of equal pixels. Masks are shared by
// file name through one table and stay loaded until the table is cleared.
#pragma once

#include <cstddef>
#include <cstdint>

class DetMask
{
public:
    static constexpr int max_run = 254;

    int32_t use_count = 1;
    int16_t width = 0, height = 0;
    char* name = nullptr; // owned copy of the file name
    int32_t plane_count = 0;
    // Plane j holds the j-th run of every row: the pair of row r lies at
    // pair index r + height * j (value byte, then length byte). Owned;
    // null when nothing was loaded.
    uint8_t* runs = nullptr;

    explicit DetMask(const char* file_name);
    ~DetMask();
    DetMask(const DetMask&) = delete;
    DetMask& operator=(const DetMask&) = delete;

    // Whether (x, y), relative to the top-left corner, answers.
    bool test(int16_t x, int16_t y) const;
    // Reads the file `name`; false (an empty mask) without dimensions.
    bool load();
    // The same over a mask file's text.
    bool load_text(const char* bytes, int32_t n);
    int32_t add_ref() { return ++use_count; }
    int32_t release_ref() { return --use_count; }

    uint8_t run_value(int r, int j) const { return runs[pair(r, j)]; }
    uint8_t run_length(int r, int j) const { return runs[pair(r, j) + 1]; }

private:
    size_t pair(int r, int j) const { return (size_t(r) + size_t(height) * size_t(j)) * 2; }
    void clear_runs();
};

class DetMaskTable
{
public:
    DetMask** masks = nullptr; // owned, sorted by name without regard to case
    int32_t count = 0, capacity = 0;

    DetMaskTable() = default;
    ~DetMaskTable() { clear(); }
    DetMaskTable(const DetMaskTable&) = delete;
    DetMaskTable& operator=(const DetMaskTable&) = delete;

    // The mask of that file, loaded on the first acquire; null when the
    // file does not exist.
    DetMask* acquire(const char* file_name);
    // Only a mask already in the table; its use count + 1.
    DetMask* find(const char* file_name);
    void release(DetMask* mask);
    void release_by_name(const char* file_name);
    void clear();

private:
    // Index of the mask or of where it would go; found says which.
    int32_t search(const char* file_name, bool& found) const;
};

extern DetMaskTable det_mask_table;
