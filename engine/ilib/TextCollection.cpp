/*
 * Keeps texts in an index sorted by the addresses of their pooled section and key names. init must
 * bind a pool first; without one, add and find return false. load hands the file's bytes to parse,
 * which cuts out records and passes them to add, while add_unnamed files texts in the same index
 * under numbered keys. Entries are allocated singly and their texts live in a shared store; free
 * releases both.
 */
#include "ilib/TextCollection.h"

#include "ilib/Filemem.h"
#include "ilib/Mem.h"
#include "ilib/StringPool.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {
constexpr char cr = 13;
constexpr char lf = 10;

// The first c from p before end; a NUL also ends the search.
const char* find_in(const char* p, const char* end, char c)
{
    for (; p < end && *p; ++p) {
        if (*p == c)
            return p;
    }
    return nullptr;
}

const char* skip(const char* p, const char* end, char c)
{
    return (p < end && *p == c) ? p + 1 : p;
}

// A bracketed name from *cursor into name (name_max + 1 bytes); false when
// the brackets are missing, the wrong way round, empty or too far apart.
bool read_name(const char** cursor, const char* end, char* name)
{
    const char* open = find_in(*cursor, end, '[');
    const char* close = find_in(*cursor, end, ']');
    if (!open || open + 1 >= end || !close || close <= open)
        return false;
    ptrdiff_t n = close - open - 1;
    if (n < 1 || n > TextCollection::name_max)
        return false;
    std::memcpy(name, open + 1, static_cast<size_t>(n));
    name[n] = 0;
    *cursor = skip(skip(close + 1, end, cr), end, lf);
    return true;
}

bool before(const void* a, const void* b)
{
    // std::less orders pointers to unrelated objects consistently, which a plain < does not
    // promise.
    return std::less<const void*>()(a, b);
}
} // namespace

// The index holds Entry pointers, so each argument points to a pointer. The order is by address,
// not alphabetical, so a position given to get_at says nothing about the names.
int TextCollection::compare(const void* a, const void* b)
{
    const Entry* x = *static_cast<const Entry* const*>(a);
    const Entry* y = *static_cast<const Entry* const*>(b);
    if (x->section != y->section)
        return before(x->section, y->section) ? -1 : 1;
    if (x->key != y->key)
        return before(x->key, y->key) ? -1 : 1;
    return 0;
}

bool TextCollection::init(StringPool* pool)
{
    // free also resets pool_, so it has to run before the new pool is bound.
    free();
    pool_ = pool;
    index_.init(sizeof(Entry*), index_grow, &TextCollection::compare);
    return true;
}

void TextCollection::free()
{
    for (uint32_t i = 0; i < index_.count(); ++i) {
        Entry* e = nullptr;
        if (index_.get_at(i, &e) && e)
            MEM_DEL(e);
    }
    index_.free();
    texts_.free();
    pool_ = nullptr;
    unnamed_count_ = 0;
}

bool TextCollection::load(const char* name)
{
    Filemem f;
    if (!f.load(name, 1, 0))
        return true;
    if (f.start && f.bytes >= 1) {
        const char* data = reinterpret_cast<const char*>(f.start);
        parse(data, data + f.bytes);
    }
    f.close();
    return true;
}

void TextCollection::parse(const char* data, const char* end)
{
    const char* p = data;
    char section[name_max + 1];
    char key[name_max + 1];
    for (;;) {
        if (!read_name(&p, end, section) || !read_name(&p, end, key))
            return;
        // The text ends at the line break before a line that begins with
        // "~", or at a last line feed of the data.
        const char* lf_at = nullptr;
        for (const char* q = p;; ++q) {
            q = find_in(q, end, lf);
            if (!q)
                break;
            // In "Hi", line feed, "you", line feed, "~" the first line feed is passed over and the
            // second ends the text.
            if (q + 1 >= end || q[1] == '~') {
                lf_at = q;
                break;
            }
        }
        if (!lf_at)
            return;
        const char* text_end = lf_at;
        // A carriage return before that line feed belongs to the line break, not to the text;
        // lf_at > p keeps the look-back from reaching before the text.
        if (lf_at + 1 < end && lf_at[1] == '~' && lf_at > p && lf_at[-1] == cr)
            text_end = lf_at - 1;
        ptrdiff_t n = text_end - p;
        if (n > text_max)
            n = text_max;
        char text[text_max + 1];
        std::memcpy(text, p, static_cast<size_t>(n));
        text[n] = 0;
        // Reading resumes at the real end of the text, not after the n bytes kept, so the tail of
        // a text cut at 511 is not taken for the next record. One line break, the "~" and one
        // break after it are then stepped over.
        p = text_end;
        p = skip(p, end, cr);
        p = skip(p, end, lf);
        p = skip(p, end, '~');
        p = skip(p, end, cr);
        p = skip(p, end, lf);
        // The result is ignored: a record whose names are already held is dropped and the load
        // goes on.
        add(section, key, text, static_cast<int32_t>(n));
    }
}

bool TextCollection::add(const char* section, const char* key, const char* text, int32_t length)
{
    if (!pool_)
        return false;
    Entry probe{pool_->intern(section), pool_->intern(key), nullptr};
    if (!probe.section || !probe.key)
        return false;
    // The comparison expects pointers to Entry pointers, hence the address of p. On a miss, pos
    // holds the place where the new entry belongs, and insert_at needs it to keep the index
    // sorted.
    Entry* p = &probe;
    uint32_t pos = 0;
    if (index_.find(&p, &pos))
        return false;
    if (!text)
        text = "";
    char* stored = texts_.store(text, length);
    if (!stored)
        return false;
    Entry* e = static_cast<Entry*>(MEM_GET(sizeof(Entry)));
    *e = Entry{probe.section, probe.key, stored};
    index_.insert_at(&e, pos);
    return true;
}

bool TextCollection::find(const char* section, const char* key, Entry** out) const
{
    if (out)
        *out = nullptr;
    if (!pool_)
        return false;
    // Names are looked up, not interned: a name the pool lacks cannot belong to an entry.
    Entry probe{pool_->find(section), pool_->find(key), nullptr};
    if (!probe.section || !probe.key)
        return false;
    Entry* p = &probe;
    uint32_t pos = 0;
    if (!index_.find(&p, &pos))
        return false;
    if (out)
        index_.get_at(pos, out);
    return true;
}

const char* TextCollection::add_unnamed(const char* text, int32_t length)
{
    if (!pool_)
        return nullptr;
    pool_->intern(unnamed_section);
    if (!text || !*text || length == 0)
        return nullptr;
    // n is the shorter of length and the distance to the NUL: "abc" gives 3 for length 10 or -1,
    // and 2 for length 2.
    size_t n = length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
    char key[16];
    // Equal texts are found by trying each number handed out so far, so the cost grows with the
    // texts filed.
    for (int32_t i = 1; i <= unnamed_count_; ++i) {
        std::snprintf(key, sizeof key, "%d", i);
        Entry* e = nullptr;
        if (find(unnamed_section, key, &e) && std::strlen(e->text) == n &&
            std::memcmp(e->text, text, n) == 0)
            return e->text;
    }
    std::snprintf(key, sizeof key, "%d", unnamed_count_ + 1);
    if (!add(unnamed_section, key, text, static_cast<int32_t>(n)))
        return nullptr;
    // Counted only after add has succeeded, so a refused text uses up no number.
    ++unnamed_count_;
    Entry* e = nullptr;
    return find(unnamed_section, key, &e) ? e->text : nullptr;
}

bool TextCollection::get_at(uint32_t pos, Entry** out) const
{
    if (out)
        *out = nullptr;
    Entry* e = nullptr;
    if (!index_.get_at(pos, &e))
        return false;
    if (out)
        *out = e;
    return true;
}
