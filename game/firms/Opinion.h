// The guests' opinions: complaints and needs about a firm, one list for the
// game in which equal opinions are one. The floors, rooms, layouts, firms
// and units tell the list what they change; the list re-checks the
// opinions that change may remedy (Opinion_rechecks.cpp) and lets remedied
// ones expire 100 frames later. Texts and the missing-text log are in
// Opinion_texts.cpp and OpinionLog.cpp.
#pragma once

#include <cstdint>
#include <memory>

class File;
class PtrArray;

// One opinion: its type (an "opinion" record), category ('C' complaint, 'N'
// need), its number in the list, the firm, layout and layout area it is
// about, its code and the value of the thing then; expiry 0 while it
// stands, then counting up from 1 once remedied.
struct Opinion
{
    static constexpr int32_t type_count = 34;
    static constexpr int32_t expiry_end = 100;

    int32_t type;
    int32_t category;
    int32_t number;
    int32_t firm;
    int32_t layout;
    int32_t area;
    int32_t code;
    int32_t value;
    int32_t expiry;

    void clear() { *this = Opinion{}; }
    void deinit() {}
    // The category is the type row's, except where the item's suitability
    // for the place or the area kind decides.
    void set(int32_t t, int32_t f, int32_t l, int32_t a, int32_t c, int32_t v);
    bool same_as(const Opinion& o) const
    {
        return firm == o.firm && layout == o.layout && area == o.area && type == o.type &&
               code == o.code;
    }
    bool resolved() const { return expiry != 0; }
    // The room kind it is about: the area's kind, else the layout's, else 0
    // (the firm's first floor).
    int32_t place_kind() const;

    // Its text; a type that needs a fitting text row and has none clears
    // flag (never sets it) and logs the missing keys.
    const char* format(int32_t& flag) const;
    const char* format_text() const;

    // The 36-byte image; a type outside 1..34 or a category other than 'C'
    // and 'N' is refused and leaves the opinion as it was.
    int save(File& file) const;
    int load(File& file);
};
static_assert(sizeof(Opinion) == 36, "opinions are 36 bytes");

// An item's reference value for quality opinions (types 1, 2: the highest
// quality of its item type, 5, 6: of its item class); 0 for other types.
int32_t opinion_reference_value(int32_t type, int32_t item_row);

class OpinionList
{
public:
    static constexpr int32_t grow_step = 200;
    static constexpr int32_t log_lines = 8;
    static constexpr int32_t log_line_chars = 256;
    static constexpr int64_t log_limit = 100LL * 1024 * 1024;

    // Game init: the sign items. Game deinit: every opinion goes and the log
    // closes.
    static void init();
    static void clear();

    // May an opinion of these be recorded.
    static bool is_relevant(int32_t type, int32_t code, int32_t value, int32_t area,
                            int32_t layout);
    // Takes the opinion: an equal one's number, 0 when it has no text, else
    // its new number.
    static int32_t merge(std::unique_ptr<Opinion> o);
    static Opinion* get(int32_t n);
    static int32_t count();
    static void remove(int32_t n);
    // Once a frame: remedied opinions count up and go at 100.
    static void expire();
    // Every remedied opinion goes at once.
    static void purge_resolved();
    static int32_t kind_of(int32_t n) { return get(n) ? get(n)->type : 0; }
    static int32_t unit_of(int32_t n) { return get(n) ? get(n)->code : 0; }
    // Opinions about a layout, resolved or not, whose type or category is
    // the key; kept as counts so that a page of layouts costs no walk.
    static int32_t count_about(int32_t layout, int32_t key);

    // The item rows of the complaint and the need signs.
    static int32_t sign_a();
    static int32_t sign_b();

    // ---- re-checks: what changed, and where
    static void item_added(int32_t item_row, int32_t firm, int32_t layout, int32_t area);
    static void set_added(int32_t set_type, int32_t firm, int32_t layout, int32_t area);
    static void room_added(int32_t room_type, int32_t firm);
    static void layout_resized(int32_t layout, int32_t firm);
    static void area_added(int32_t area_kind, int32_t firm, int32_t layout);
    static void area_moved(int32_t area, int32_t firm);
    static void service_opened(int32_t service);
    static void on_service_level(int32_t layout, int32_t room_kind, int32_t level);
    static void on_price_changed(int32_t layout, int32_t room_kind, int32_t price);
    static void on_staff_added(int32_t layout, int32_t count);
    static void on_staff_added_b(int32_t layout, int32_t count);
    static void on_training(int32_t job_kind, float skill);
    static void light_changed(int32_t firm, int32_t layout, int32_t item);
    static void guest_moved(int32_t customer);
    static void wish_granted(int32_t wish, int32_t guest);
    static void on_menu_changed(int32_t layout, int32_t food);
    static void on_layout_removed(int32_t layout);
    static void on_layout_area_removed(int32_t layout, int32_t area);

    // ---- the missing-text log "opinion.txt"
    // 1 when the line was written; a line among the last 8 distinct ones
    // is not written again.
    static int32_t write_log(const char* line);
    static void close_log();
    // The log's memory lasts the run; tests start from a clean one.
    static void forget_log_lines();

    // The save-game section: slot count, per slot 0 or 1 and the image,
    // then the free list.
    static bool save(File& file);
    static bool load(File& file);

private:
    static PtrArray& store();
    static void index_add(const Opinion& o);
    static void index_remove(const Opinion& o);
    // Remedied: its expiry starts, and the frame's pass visits it.
    static void mark(Opinion& o);
    static void item_or_set_added(bool set, int32_t row, int32_t firm, int32_t layout,
                                  int32_t area);
};
