// The special-word table: a byte trie over the words for matching at any
// position of a text, and the records sorted by key for drawing.
#include "en2d/SWordTable.h"

#include "en2d/View2D.h"
#include "en3d/Color.h"
#include "en3d/TextureMgr.h"
#include "ilib/Db.h"
#include "ilib/Gameset.h"
#include "ilib/Mem.h"
#include "ilib/TextIter.h"
#include "win32/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

SWordTable sword_table;

namespace {

// One below the first picture code, so indexes count from 1 and 0 is left to mean no picture.
constexpr int32_t picture_base = 0xA10F;

} // namespace

void SWordNode::destroy()
{
    // Each delete runs the child's destructor, which comes back here, so the recursion goes as
    // deep as the longest word. Clearing the pointers lets the destructor run after an explicit
    // call.
    for (SWordNode*& child : children) {
        delete child;
        child = nullptr;
    }
}

void SWordRecord::sprite_name(uint32_t now_ms, char out[24]) const
{
    char base[sizeof(picture)];
    std::memcpy(base, picture, sizeof(base));
    // Forces an end on the copy, so a picture field that fills all nine bytes still prints as a
    // bounded string.
    base[sizeof(base) - 1] = 0;
    // A frame lasts 100 ms and numbering starts at 1: with 4 frames, 1250 ms gives 12 % 4 + 1, the
    // suffix 1. Still pictures must skip this, as the remainder by 0 is undefined.
    if (frames > 0)
        std::snprintf(out, 24, "%s%d", base, int((now_ms / 100) % uint32_t(frames)) + 1);
    else
        std::snprintf(out, 24, "%s", base);
}

int SWordRecord::draw_picture(int16_t x0, int16_t y0, int layer, const char*, BmpRes* bitmaps,
                              uint32_t colour, int16_t blend, int16_t opt1, int16_t opt2,
                              int16_t opt3, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1,
                              float angle, int16_t x1, int16_t y1) const
{
    char sprite[24];
    sprite_name(plat::get_tick_count(), sprite);
    Color c;
    // The colour is taken over byte by byte as it lies in memory, with no shifting of channels.
    std::memcpy(&c, &colour, sizeof(c));
    return view2d.draw_sprite(x0, y0, layer, sprite, bitmaps, c, blend, opt1, opt2, opt3, sx0, sy0,
                              sx1, sy1, angle, x1, y1);
}

// Forgets the pointers without freeing them, so it suits only a table that owns nothing; a loaded
// one goes through destroy.
void SWordTable::init()
{
    bitmaps = nullptr;
    texture = nullptr;
    root = nullptr;
    count = 0;
    records = nullptr;
}

void SWordTable::destroy()
{
    delete root;
    root = nullptr;
    if (records)
        MEM_DEL(records);
    records = nullptr;
    count = 0;
    if (texture)
        texture_mgr.release(texture);
    texture = nullptr;
    bitmaps = nullptr;
}

int SWordTable::compare_keys(const void* a, const void* b)
{
    // Compared rather than subtracted, since the difference of two distant keys can overflow.
    const int32_t ka = static_cast<const SWordRecord*>(a)->key;
    const int32_t kb = static_cast<const SWordRecord*>(b)->key;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

void SWordTable::load(const char* table_name, BmpRes* bitmap_res)
{
    // The trie is built from the records, so they have to be loaded first. A second load replaces
    // both but keeps the texture already held.
    load_records(table_name);
    build_trie();
    bitmaps = bitmap_res;
    if (!texture)
        texture = texture_mgr.load("DGGES", 1, 0, 0);
}

void SWordTable::load_records(const char* table_name)
{
    Db* table = gameset.get_table(table_name);
    if (!table) {
        load_rows(nullptr, 0, 0);
        return;
    }
    const int32_t n = table->row_count();
    const int32_t size = table->row_size();
    std::vector<char> rows;
    if (n > 0 && size > 0) {
        rows.resize(size_t(n) * size_t(size));
        // Rows are numbered from 1 here. One that cannot be fetched stays all zeros in the buffer,
        // and load_rows then drops it for its empty word.
        for (int32_t r = 1; r <= n; ++r)
            if (const char* row = table->row(r))
                std::memcpy(rows.data() + size_t(r - 1) * size, row, size_t(size));
    }
    load_rows(rows.data(), n, size);
}

void SWordTable::load_rows(const char* rows, int32_t row_count, int32_t row_size)
{
    if (records)
        MEM_DEL(records);
    records = nullptr;
    count = 0;
    // The four fields take 24 bytes. Wider rows are accepted, because row_size is the stride and
    // the bytes past the fields are ignored.
    constexpr int32_t need = 8 + 4 + 8 + 4;
    if (!rows || row_count <= 0 || row_size < need)
        return;
    // Room for every row is reserved, while count grows only with the rows kept, so left-out rows
    // just leave unused space at the end.
    records = static_cast<SWordRecord*>(MEM_GET_CLEAR(uint32_t(row_count) * sizeof(SWordRecord)));
    for (int32_t r = 0; r < row_count; ++r) {
        const char* row = rows + int64_t(r) * row_size;
        SWordRecord rec{};
        char number[5];
        TextIter(rec.word).copy_field_trimmed(TextIter(row), 8);
        rec.word[8] = 0;
        TextIter(number).copy_field_trimmed(TextIter(row + 8), 4);
        number[4] = 0;
        // Numbers are stored as text of up to four characters, so each goes through a terminated
        // buffer before conversion.
        rec.key = std::atoi(number);
        TextIter(rec.picture).copy_field_trimmed(TextIter(row + 12), 8);
        rec.picture[8] = 0;
        TextIter(number).copy_field_trimmed(TextIter(row + 20), 4);
        number[4] = 0;
        rec.frames = std::atoi(number);
        // A one-byte word would be replaced by two code bytes over the byte
        // after it; such rows are left out.
        if (std::strlen(rec.word) < 2)
            continue;
        records[count++] = rec;
    }
    // The order matters beyond drawing: record_of and find_by_picture treat position plus 1 as the
    // picture index, which agrees with key while the keys run 1, 2, 3 without gaps. Rows with
    // equal keys stay in table order.
    std::stable_sort(records, records + count, [](const SWordRecord& a, const SWordRecord& b) {
        return compare_keys(&a, &b) < 0;
    });
}

void SWordTable::build_trie()
{
    delete root;
    root = new SWordNode;
    for (int32_t i = 0; i < count; ++i)
        insert_word(records[i].word, records[i].key);
}

void SWordTable::insert_word(const char* word, int32_t key)
{
    if (!word || !word[0])
        return;
    if (!root)
        root = new SWordNode;
    SWordNode* node = root;
    for (const char* p = word; *p; ++p) {
        // The cast is needed because char may be signed, and bytes from 0x80 up would then index
        // before the array.
        SWordNode*& child = node->children[static_cast<uint8_t>(*p)];
        if (!child)
            child = new SWordNode;
        node = child;
    }
    // A word entered twice keeps the key given last.
    node->terminal = 1;
    node->key = key;
}

bool SWordTable::match(const char* text, int32_t& length, int32_t& key) const
{
    if (!root || !text)
        return false;
    const SWordNode* node = root;
    for (int32_t i = 0; text[i]; ++i) {
        node = node->children[static_cast<uint8_t>(text[i])];
        if (!node)
            return false;
        // The first word that ends wins, so the shortest match is taken: with "ab" and "abc" in
        // the table, the text "abcd" matches "ab". length is the index of the last matched byte,
        // here 1, not the byte count.
        if (node->terminal) {
            length = i;
            key = node->key;
            return true;
        }
    }
    return false;
}

void SWordTable::replace_at(char* text, int32_t length, int32_t key)
{
    // length is the word's bytes minus 1; words are at least two bytes.
    if (!text || length < 1)
        return;
    text[0] = char(0xA1);
    text[1] = char(key + 15);
    // Closes the gap and carries the terminator along. For "hello!" with length 4 and key 3, the
    // bytes 0xA1 0x12 are written and "!" moves from offset 5 to 2. A two-byte word is covered
    // exactly, so nothing moves.
    if (length > 1)
        std::memmove(text + 2, text + length + 1, std::strlen(text + length + 1) + 1);
}

int32_t SWordTable::replace_words(char* text, bool replace) const
{
    if (!text)
        return 0;
    const size_t size = std::strlen(text) + 1;
    char local[128];
    std::vector<char> heap;
    char* copy = local;
    if (size > sizeof(local)) {
        heap.resize(size);
        copy = heap.data();
    }
    std::memcpy(copy, text, size);
    // Matching reads this lowered copy while the codes are written to the text itself, so the case
    // of the text does not matter, but table words have to be in lower case.
    TextIter(copy).to_lower();

    int32_t found = 0;
    TextIter src(copy), dst(text);
    while (src.current() && dst.current()) {
        int32_t length = 0, key = 0;
        if (match(src.ptr(), length, key)) {
            ++found;
            // Without replacing, the first hit settles the question, so the result is 0 or 1
            // rather than a full count.
            if (!replace)
                break;
            replace_at(dst.ptr(), length, key);
            // The copy never shrinks, so its iterator passes the whole word while the other passes
            // the two code bytes. Both then stand at the same character, though at different
            // offsets.
            src.set(src.ptr() + length + 1);
            dst.set(dst.ptr() + 2);
            continue;
        }
        src.advance();
        dst.advance();
    }
    return found;
}

int32_t SWordTable::picture_index(uint32_t code)
{
    // 0xA110 gives 1 and 0xA13F gives 48, which undoes the key + 15 of replace_at.
    if (code >= 0xA110 && code <= 0xA13F)
        return int32_t(code) - picture_base;
    return 0;
}

int32_t SWordTable::find_by_picture(const char* name) const
{
    if (!name)
        return 0;
    for (int32_t i = 0; i < count; ++i)
        if (TextIter(records[i].picture).compare_nocase(TextIter(name)) == 0)
            return i + 1;
    return 0;
}

const SWordRecord* SWordTable::record_of(uint32_t code) const
{
    const int32_t i = picture_index(code);
    // The lower bound rejects the 0 that picture_index returns for other characters, the upper one
    // a code with no record behind it.
    return i >= 1 && i <= count ? &records[i - 1] : nullptr;
}
