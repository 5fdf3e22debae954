// Numbered dialog texts: a record file read into memory, records found by
// their header, further texts collected, and the collected texts written to
// a file whose name ends "EX.res".
//
// Record file: each record begins with a header "[" + decimal id + one
// letter + "]"; "M" or "m" marks a record with two texts. Line ends, "~"
// and empty lines before a text are skipped; a text runs to the next "~"
// (or the end). The export writes "[%04d%c]", the first text, and "~".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DlgRes
{
public:
    static constexpr int32_t initial_records = 300;

    struct Record
    {
        int16_t id = 0;
        // 1 when the record has a second text; an added record's letter.
        uint8_t mark = 0;
        const char* text = nullptr;   // in the image, or owned when added
        const char* second = nullptr; // in the image, or null
        int32_t text_length = 0;
        int32_t second_length = 0;
        uint8_t owned = 0;
    };

    DlgRes() = default;
    ~DlgRes() { free(); }
    DlgRes(const DlgRes&) = delete;
    DlgRes& operator=(const DlgRes&) = delete;

    // Frees, makes room for 300 records; with a file name, loads it.
    void init(const char* path);
    void free();
    // Reads the whole file (a missing one is fatal) and parses every
    // record; the count starts again at 0.
    void load(const char* path);
    // The same over a copy of an image in memory.
    void load_memory(const void* image, int32_t size);
    // 1-based index of the record whose id is the number after the text's
    // leading "["; 0 without "[" or when no id matches.
    int32_t find(const char* header) const;
    int32_t count() const { return int32_t(records_.size()); }
    const Record* record(int32_t n) const;
    // A seven-character header then the text: appended unless a record's
    // first text begins the new one. True when added.
    bool add(const char* header_and_text);
    // prefix + base + "EX.res", replaced; nothing without records. True
    // when written.
    bool export_file(const char* prefix, const char* base) const;
    int32_t memory_size() const;
    bool is_loaded() const { return loaded_ != 0; }

private:
    void parse();

    uint8_t loaded_ = 0;
    std::vector<Record> records_; // grows past the first 300
    std::vector<char> image_;
};
