// A ".lay" layout text file: a header naming the layouts it holds, then one
// block a layout with its areas, item sets, items and pool tiles, written
// line by line (LF, numbers in the "C" locale). The library keeps one entry
// per saved file; the firm file writes all of a firm's layouts into one.
//
// Files come from the user's folder and from other hosts, so the reader is
// a strict line parser: lines of at most 4096 characters (LF or CR LF),
// exact key prefixes, whole-line numbers within their ranges, texts cut to
// their buffers. A malformed line fails its block; a failed block leaves no
// layout behind and charges nothing. Parts of a block that the target
// layout refuses (unknown codes, areas or items it does not accept) are
// skipped.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class Layout;
class LayoutText;

class LayoutFile
{
public:
    static constexpr int32_t path_size = 260;
    static constexpr int32_t text_size = 80;
    static constexpr int32_t code_size = 256;
    static constexpr int32_t max_line = 4096;
    static constexpr int32_t max_layouts = 1000;
    static constexpr int32_t max_size = 4096;

    char path[path_size + 1] = {};
    std::vector<int32_t> kinds; // the layouts' room kinds, in file order
    int32_t count = 0;
    char name[text_size + 1] = {};
    char description[text_size + 1] = {};
    int32_t layout_type = 0;
    int32_t firm_style = 0;
    // When written, as a file time (100 ns steps since 1601); the file's
    // last write when listed.
    uint64_t time = 0;
    // Tests set the free kilobytes the writer sees; -1 asks the disk.
    static inline int64_t free_kb_for_tests = -1;

    void clear();
    void init() {}
    void destroy();

    // Writes layout l of the firm alone, or (l = 0) its layouts of the kind
    // (every kind for 0), last to first, into `path` through a temporary
    // file renamed over the old one. False when the firm is missing, the
    // folder has less than 1000 KB free (the old file counting as free) or
    // a write fails; the old file and the entry are then kept and the error
    // box names the failure.
    bool write(int32_t kind, int32_t firm, int32_t layout, const char* description);
    // The entry filled and the whole text, without touching the disk.
    bool write_text(int32_t kind, int32_t firm, int32_t layout, const char* description,
                    std::string& out);
    static void write_layout(const Layout& l, std::string& out);

    // The header of the file at `path`, or of a text in memory.
    bool read_header();
    bool read_header(LayoutText& text);
    // The n-th block made into a new layout of the firm; n beyond the count
    // reads every block and makes nothing.
    bool read_into_firm(int32_t firm, int32_t n, int32_t& out_layout, char* name_buffer);
    bool read_into_firm(LayoutText& text, int32_t firm, int32_t n, int32_t& out_layout,
                        char* name_buffer);
    // The firm's layout of the n-th block's kind and name (the name into the
    // buffer of text_size + 1 characters); 0 when none.
    int32_t firm_has_layout(int32_t firm, int32_t n, char* name_buffer);
    int32_t firm_has_layout(LayoutText& text, int32_t firm, int32_t n, char* name_buffer);
    // 1 when the n-th block holds an item or set the player has not unlocked.
    int32_t layout_uses_locked_items(int32_t firm, int32_t n);
    int32_t layout_uses_locked_items(LayoutText& text, int32_t firm, int32_t n);
    // The unlock cost of the n-th block's locked area kinds; true above 0.
    bool layout_locked_area_cost(int32_t firm, int32_t n, int32_t& cost);
    bool layout_locked_area_cost(LayoutText& text, int32_t firm, int32_t n, int32_t& cost);

    // A fresh "<folder>\<PREFIX>NNN<ext>" under the user folder, the lowest
    // number the library does not use for the prefix.
    static void make_new_path(LayoutFile& entry, const char* folder, const char* extension,
                              int32_t kind);
    // The five-character file prefix of a room kind ("ALL__" for 0).
    static std::string prefix_of(int32_t kind);

private:
    bool write_file(int32_t kind, int32_t firm, int32_t layout, const char* description);
};

// copies up to 260 characters into the entry's path.
void copy_path260(LayoutFile& entry, const char* text);

// The text of a file, line by line.
class LayoutText
{
public:
    explicit LayoutText(std::string data) : data_(std::move(data)) {}
    // The file's bytes; false when it cannot be read (or is above 64 MB).
    static bool load(const char* path, std::string& out);

    // The next line without its end; false at the end of the text or for a
    // line above the limit (the reader then stays failed).
    bool next(std::string_view& line)
    {
        if (failed_ || pos_ >= data_.size())
            return false;
        const char* at = data_.data() + pos_;
        const size_t left = data_.size() - pos_;
        const void* end = std::memchr(at, '\n', left);
        const size_t stop = end ? static_cast<size_t>(static_cast<const char*>(end) - at) : left;
        const size_t n = stop > 0 && at[stop - 1] == '\r' ? stop - 1 : stop;
        if (n > static_cast<size_t>(LayoutFile::max_line)) {
            failed_ = true;
            return false;
        }
        pos_ += end ? stop + 1 : stop;
        line = std::string_view(at, n);
        return true;
    }
    bool failed() const { return failed_; }
    bool at_end() const { return pos_ >= data_.size(); }
    // The text not read yet, and a step past n of its bytes, for a reader
    // that takes several whole lines at once.
    std::string_view rest() const
    {
        return failed_ ? std::string_view() : std::string_view(data_).substr(pos_);
    }
    void skip(size_t n) { pos_ = std::min(data_.size(), pos_ + n); }

private:
    std::string data_;
    size_t pos_ = 0;
    bool failed_ = false;
};
