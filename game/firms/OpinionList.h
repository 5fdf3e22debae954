// The guests' opinions, as the floors, rooms and layouts tell them of
// change (items and item sets added, prices, removed layouts and areas,
// rooms made, resized and areas added or moved) and as a unit that goes
// takes its own one back. The guests record into it; the firms' checks,
// re-checks and expiry are still to come.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One opinion: its type, class letter ('C' complaint, 'N' need), its number
// in the list, the firm, layout and layout area it is about, its subject
// and the value of the thing then; expiry 0 while it stands, else resolved.
struct Opinion
{
    int32_t type;
    int32_t letter;
    int32_t number;
    int32_t firm;
    int32_t layout;
    int32_t area;
    int32_t code;
    int32_t value;
    int32_t expiry;

    void clear() { *this = Opinion{}; }
    // The letter is the opinion table's for the type.
    void set(int32_t t, int32_t f, int32_t l, int32_t a, int32_t c, int32_t v);
    bool same_as(const Opinion& o) const
    {
        return firm == o.firm && layout == o.layout && area == o.area && type == o.type &&
               code == o.code;
    }
    bool resolved() const { return expiry != 0; }
};
static_assert(sizeof(Opinion) == 36, "opinions are 36 bytes");

class OpinionList
{
public:
    // ---- the list the guests record into: equal opinions are one.
    // May the opinion be recorded (types 1 and 5 in 31 of 100 draws).
    static bool accepts(int32_t type, int32_t code, int32_t value, int32_t area, int32_t layout);
    // Takes the opinion; its number, an equal one's when there is one.
    static int32_t merge(std::unique_ptr<Opinion> o);
    static Opinion* get(int32_t n)
    {
        return n >= 1 && n <= count() ? store()[static_cast<size_t>(n - 1)].get() : nullptr;
    }
    static void resolve_type17(int32_t unit);
    static void resolve_type18(int32_t wish, int32_t unit);
    static void clear() { store().clear(); }
    // The item rows of the complaint and the need signs; looked up again
    // while the item table lacks them.
    static int32_t sign_a();
    static int32_t sign_b();

    static void item_added(int32_t, int32_t, int32_t, int32_t) {}
    static void item_set_added(int32_t, int32_t, int32_t, int32_t) {}
    static void on_price_changed(int32_t, int32_t, int32_t) {}
    static void on_layout_removed(int32_t) {}
    // A staffed room's list grew (layout, new count); its service level or
    // kitchen score (layout, room type code, figure); its menu changed.
    static void on_staff_added(int32_t, int32_t) {}
    static void on_service_level(int32_t, int32_t, int32_t) {}
    static void on_menu_changed(int32_t, int32_t) {}
    // A service opened; a staff job kind trained to its new average skill.
    static void service_opened(int32_t) {}
    static void on_training(int32_t, float) {}
    static void on_layout_area_removed(int32_t, int32_t) {}
    static void resolve_type9(int32_t, int32_t) {}
    static void resolve_type10(int32_t, int32_t) {}
    static void resolve_type11_13(int32_t, int32_t, int32_t) {}
    static void resolve_type12(int32_t, int32_t) {}
    // The opinions, 1-based: their count, an entry's kind and unit (its
    // code), and removal, which leaves the numbers of the others as they are.
    static int32_t count() { return static_cast<int32_t>(store().size()); }
    static int32_t kind_of(int32_t n) { return get(n) ? get(n)->type : 0; }
    static int32_t unit_of(int32_t n) { return get(n) ? get(n)->code : 0; }
    static void remove(int32_t n)
    {
        if (get(n))
            store()[static_cast<size_t>(n - 1)].reset();
    }

private:
    static std::vector<std::unique_ptr<Opinion>>& store()
    {
        static std::vector<std::unique_ptr<Opinion>> list;
        return list;
    }
};
