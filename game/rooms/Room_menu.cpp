// The restaurant's menus: six lists of foods (one a food type) for each of
// five cuisines, sorted by name and shown three dishes to a row, with a
// style and two fonts a cuisine; the price of a dish; and the scores of its
// kitchen's equipment and pay.
#include "rooms/RoomKinds.h"

#include "firms/Opinion.h"
#include "firms/Staff.h"
#include "ilib/Dynarr.h"
#include "items/Item.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "tables/FoodTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const FoodRow* food_of(int32_t n)
{
    return n >= 1 && n <= food_res.count ? food_res.row(n) : nullptr;
}

int32_t entry(const Dynarr& list, int32_t i)
{
    int32_t v = 0;
    std::memcpy(&v, list.element(i), sizeof v);
    return v;
}

int32_t find_last(const Dynarr& list, int32_t food)
{
    for (int32_t i = list.count(); i >= 1; --i)
        if (entry(list, i) == food)
            return i;
    return 0;
}

void sort_list(Dynarr& list)
{
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= list.count(); ++i)
        v.push_back(entry(list, i));
    std::stable_sort(v.begin(), v.end(),
                     [](int32_t a, int32_t b) { return RoomKind2::compare_food_names(a, b) < 0; });
    for (int32_t i = 1; i <= list.count(); ++i)
        std::memcpy(list.element(i), &v[static_cast<size_t>(i - 1)], sizeof(int32_t));
}

int32_t cuisine_count()
{
    return std::min(cuisine_res.count, RoomKind2::cuisines);
}

int32_t base_salary(int32_t job_row)
{
    const UnitTypeRow* r = unit_res.unit_type ? unit_res.unit_type->row(job_row) : nullptr;
    return r ? r->value : 0;
}

// The last item definition of the type id (or of the class), searched once
// and kept while that record still bears it: the tables are read again each
// game, and a number kept from other tables would name another item.
int32_t last_def_of(int32_t& cache, bool by_class, int32_t value)
{
    auto bears = [&](int32_t n) {
        const ItemDef* d = n >= 1 && n <= item_res.count ? item_res.row(n) : nullptr;
        return d && (by_class ? d->class_id : d->type_id) == value;
    };
    if (bears(cache))
        return cache;
    cache = 0;
    for (int32_t n = item_res.count; n >= 1 && !cache; --n)
        if (bears(n))
            cache = n;
    return cache;
}

// The definition's cost scaled by its class's percentage: its monthly
// maintenance, as the tables' linking set it.
float def_cost(int32_t def)
{
    const ItemDef* d = def ? item_res.row(def) : nullptr;
    return d ? static_cast<float>(d->maintenance) : 0.0f;
}

struct KitchenTerms
{
    int32_t stations = 0;
    int32_t equipment = 0;
    float equipment_cost = 0.0f;
    int32_t pay = 0;
};

template <class Station, class Equipment>
KitchenTerms kitchen_terms(const Room& r, Station is_station, Equipment is_equipment)
{
    KitchenTerms k;
    for (int32_t n = 1; n <= r.item_count(); ++n) {
        const Item* it = r.get_item(n);
        if (!it)
            continue;
        if (is_equipment(*it)) {
            const ItemDef* d = it->def();
            k.equipment_cost += d ? static_cast<float>(d->cost) : 0.0f;
            ++k.equipment;
        }
        if (is_station(*it)) {
            ++k.stations;
            if (const Unit* u = unit_array.get(room_item_user(*it)))
                if (const Staff* s = u->get_staff_record())
                    k.pay += s->salary;
        }
    }
    return k;
}

// A term whose divisor is 0 counts 0.
float ratio(float a, float b)
{
    return b != 0.0f ? a / b : 0.0f;
}

} // namespace

void RoomKind2::make_menus()
{
    for (auto& list : menu)
        list = std::make_unique<Dynarr>(4, 30);
}

void RoomKind2::reset()
{
    Room::reset();
    set_service_level(5);
    cuisine = 2;
    set_cuisine(2);
    make_menus();
    for (int32_t c = 1; c <= cuisines; ++c) {
        const size_t i = static_cast<size_t>(c - 1);
        menu_style[i] = food_menu_res.count ? food_menu_res.first_for_meal(c) : 0;
        title_font[i] = food_font_res.count ? food_font_res.find_for_meal(1, 0, c) : 0;
        content_font[i] = food_font_res.count ? food_font_res.find_for_meal(0, 1, c) : 0;
    }
    std::fill(std::begin(menu_rows), std::end(menu_rows), 0);
}

void RoomKind2::release()
{
    dismiss_all_staff();
    for (auto& list : menu)
        list.reset();
    release_base();
}

Dynarr* RoomKind2::menu_list(int32_t c, int32_t t) const
{
    if (c < 1 || c > cuisines || t < 1 || t > food_types)
        return nullptr;
    return menu[static_cast<size_t>((c - 1) * food_types + t - 1)].get();
}

int32_t RoomKind2::set_cuisine(int32_t n)
{
    if (n <= 0)
        return 0;
    if (n > cuisine_count())
        return cuisine_count();
    cuisine = n;
    return n;
}

bool RoomKind2::has_food_on_menu(int32_t food) const
{
    const FoodRow* f = food_of(food);
    const Dynarr* list = f ? menu_list(cuisine, f->type) : nullptr;
    return list && find_last(*list, food) != 0;
}

int32_t RoomKind2::add_food_to_menu(int32_t food)
{
    const FoodRow* f = food_of(food);
    if (!f || !f->on_menu || has_food_on_menu(food))
        return 0;
    Dynarr* list = menu_list(cuisine, f->type);
    if (!list)
        return 0;
    list->add(&food);
    sort_list(*list);
    update_menu_rows(cuisine);
    OpinionList::on_menu_changed(layout, type_code);
    return 1;
}

int32_t RoomKind2::remove_food_from_menu(int32_t food)
{
    const FoodRow* f = food_of(food);
    Dynarr* list = f ? menu_list(cuisine, f->type) : nullptr;
    const int32_t at = list ? find_last(*list, food) : 0;
    if (!at)
        return 0;
    list->remove(at);
    update_menu_rows(cuisine);
    return 1;
}

void RoomKind2::fill_cuisine_menu(int32_t c, bool all)
{
    if (c < 1 || c > cuisines)
        return;
    for (int32_t i = 1; i <= food_res.count; ++i) {
        const FoodRow* f = food_of(i);
        if (!f || !f->on_menu || !(f->cuisine_mask & (1u << c)))
            continue;
        Dynarr* list = menu_list(c, f->type);
        if (!list || find_last(*list, i) || (!all && list->count() >= 3))
            continue;
        list->add(&i);
    }
    for (int32_t t = 1; t <= food_types; ++t)
        if (Dynarr* list = menu_list(c, t))
            sort_list(*list);
    update_menu_rows(c);
    OpinionList::on_menu_changed(layout, type_code);
}

void RoomKind2::fill_menu(bool all)
{
    for (int32_t c = 1; c <= cuisines; ++c)
        fill_cuisine_menu(c, all);
}

void RoomKind2::update_menu_rows(int32_t c)
{
    if (c < 1 || c > cuisines)
        return;
    for (int32_t t = 1; t <= food_types; ++t) {
        const Dynarr* list = menu_list(c, t);
        const int32_t n = list ? list->count() : 0;
        menu_rows[(c - 1) * food_types + t - 1] = (n + 2) / 3;
    }
}

int32_t RoomKind2::menu_row_count() const
{
    int32_t n = 0;
    for (int32_t t = 1; t <= food_types; ++t)
        n += menu_rows[(cuisine - 1) * food_types + t - 1];
    return n;
}

int32_t RoomKind2::menu_course_of(int32_t row, int32_t& first, int32_t& last) const
{
    int32_t before = 0;
    for (int32_t t = 1; t <= food_types; ++t) {
        const int32_t rows = menu_rows[(cuisine - 1) * food_types + t - 1];
        if (rows <= 0)
            continue;
        if (row >= before + 1 && row <= before + rows) {
            first = before + 1;
            last = before + rows;
            return t;
        }
        before += rows;
    }
    first = last = 0;
    return 0;
}

int32_t RoomKind2::menu_dish_at(int32_t row, int32_t column) const
{
    int32_t first = 0, last = 0;
    const int32_t t = menu_course_of(row, first, last);
    const Dynarr* list = t ? menu_list(cuisine, t) : nullptr;
    if (!list || column < 0 || column > 2)
        return 0;
    const int32_t p = column + 1 + 3 * (row - first);
    return p <= list->count() ? entry(*list, p) : 0;
}

int32_t RoomKind2::menu_dish_count() const
{
    int32_t n = 0;
    for (int32_t t = 1; t <= food_types; ++t)
        if (const Dynarr* list = menu_list(cuisine, t))
            n += list->count();
    return n;
}

int32_t RoomKind2::set_menu_style(int32_t n)
{
    int32_t& slot = menu_style[cuisine - 1];
    if (slot == n)
        return 0;
    slot = n;
    return 1;
}

int32_t RoomKind2::set_title_font(int32_t n)
{
    int32_t& slot = title_font[cuisine - 1];
    if (slot == n)
        return 0;
    slot = n;
    return 1;
}

int32_t RoomKind2::set_content_font(int32_t n)
{
    int32_t& slot = content_font[cuisine - 1];
    if (slot == n)
        return 0;
    slot = n;
    return 1;
}

int32_t RoomKind2::next_menu_style() const
{
    return food_menu_res.count ? food_menu_res.next_for_meal(menu_style[cuisine - 1], cuisine) : 0;
}

int32_t RoomKind2::next_title_font() const
{
    return food_font_res.count ? food_font_res.next_for_meal(1, 0, title_font[cuisine - 1], cuisine)
                               : 0;
}

int32_t RoomKind2::next_content_font() const
{
    return food_font_res.count
               ? food_font_res.next_for_meal(0, 1, content_font[cuisine - 1], cuisine)
               : 0;
}

float RoomKind2::dish_price(int32_t food) const
{
    const FoodRow* f = food_of(food);
    if (!f)
        return 0.0f;
    const Layout* l = layout_of();
    const float price = static_cast<float>(l ? l->price : 0);
    return (price + 10.0f) * f->base_price / 15.0f;
}

void RoomKind2::set_service_level(int32_t level)
{
    service_level = std::clamp(level, 1, 10);
    OpinionList::on_service_level(layout, type_code, static_cast<int32_t>(kitchen_score()));
}

float RoomKind2::kitchen_score() const
{
    static int32_t station_cache = 0;
    const int32_t station_record = last_def_of(station_cache, false, station_type);
    const float salary = static_cast<float>(base_salary(6));
    KitchenTerms k = kitchen_terms(
        *this, [](const Item& it) { return it.type_id() == station_type; },
        [](const Item& it) { return it.type_id() == 393; });
    const int32_t average = k.stations ? k.pay / k.stations : 0;
    if (k.stations < k.equipment)
        k.equipment_cost *= static_cast<float>(k.stations) / static_cast<float>(k.equipment);
    return ratio(static_cast<float>(service_level) * static_cast<float>(average), salary) +
           ratio(k.equipment_cost, def_cost(station_record) + salary);
}

float RoomKind2::score_class54() const
{
    static int32_t class_cache = 0;
    const int32_t class_record = last_def_of(class_cache, true, 54);
    const float salary = static_cast<float>(base_salary(7));
    KitchenTerms k = kitchen_terms(
        *this, [](const Item& it) { return it.class_id() == 54; },
        [](const Item& it) { return it.type_id() == 234; });
    const int32_t average = k.stations ? k.pay / k.stations : 0;
    if (k.stations < k.equipment)
        k.equipment_cost *= static_cast<float>(k.stations) / static_cast<float>(k.equipment);
    return (ratio(static_cast<float>(k.stations) * static_cast<float>(average), salary) +
            ratio(k.equipment_cost, def_cost(class_record) + salary)) *
           2.0f;
}

int RoomKind2::compare_food_names(int32_t a, int32_t b)
{
    const FoodRow* fa = food_of(a);
    const FoodRow* fb = food_of(b);
    const char* na = fa ? fa->head.name : "";
    const char* nb = fb ? fb->head.name : "";
    const int c = std::strcmp(na, nb);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
