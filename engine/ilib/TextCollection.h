// The texts of the data-driven dialogs, by section and key. Section and
// key names are pooled (StringPool), so an entry is found by comparing two
// pointers and names match without regard to case. The first text of a
// section and key wins.
//
// Collection file: records of [section][key], the text, then a line that
// begins with "~". Names hold 1 to 31 characters; a line break after each
// "]" is skipped; a text keeps its inner line breaks and at most 511
// characters. Anything between records up to the next "[" is skipped.
#pragma once

#include "ilib/CollectionS.h"
#include "ilib/StringBlocks.h"

#include <cstdint>

class StringPool;

class TextCollection
{
public:
    static constexpr int32_t name_max = 31;
    static constexpr int32_t text_max = 511;
    static constexpr uint32_t index_grow = 24;
    static constexpr const char* unnamed_section = "Unnammed";

    struct Entry
    {
        const char* section; // pooled
        const char* key;     // pooled
        char* text;          // in the text store
    };

    TextCollection() = default;
    ~TextCollection() { free(); }
    TextCollection(const TextCollection&) = delete;
    TextCollection& operator=(const TextCollection&) = delete;

    bool init(StringPool* pool);
    // Adds the file's records; a missing file is fatal. A malformed record
    // ends the load; the records before it stay.
    bool load(const char* name);
    // False, changing nothing, when the section and key are already held
    // (or a name is empty, or no pool is bound).
    bool add(const char* section, const char* key, const char* text, int32_t length);
    // Adds no name to the pool.
    bool find(const char* section, const char* key, Entry** out) const;
    // Files a text under "Unnammed" with the next number as key, or gives
    // the stored copy when an equal text is filed there already.
    const char* add_unnamed(const char* text, int32_t length);
    bool get_at(uint32_t pos, Entry** out) const;
    uint32_t count() const { return index_.count(); }
    int32_t unnamed_count() const { return unnamed_count_; }
    void free();

private:
    static int compare(const void* a, const void* b);
    void parse(const char* data, const char* end);

    CollectionS index_;
    StringPool* pool_ = nullptr;
    StringBlocks texts_;
    int32_t unnamed_count_ = 0;
};
