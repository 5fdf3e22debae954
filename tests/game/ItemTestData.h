// Rows of the item set tables and the standard set that holds them, for
// the item tests: every test writes the rows its fixture needs.
#pragma once

#include "TableBuild.h"

#include <string>
#include <vector>

namespace item_test {

using test_tables::pad;

// "itemityp": name, staff kind.
inline std::string interact_type_row(const std::string& name, const std::string& staff = "")
{
    return pad(name, 32) + pad(staff, 8);
}

// "itemclas": code, display name, maintenance percentage (2 columns),
// requirement digit.
inline std::string class_row(const std::string& code, const std::string& display = "",
                             int maintenance = 0, char requirement = '0')
{
    std::string m = std::to_string(maintenance);
    return pad(code, 8) + pad(display, 32) + std::string(2 - m.size(), ' ') + m + requirement;
}

struct TypeRow
{
    std::string class_code;
    std::string name;
    std::string display;
    int order = 0;
    char placement = 'C';
    std::string flags = "   "; // columns 76..78
    char column79 = ' ';
    int number = 0;
    char requirement = '0';
    std::string light_time;
    std::vector<std::string> rooms;

    // The 355 columns of the row.
    std::string text() const
    {
        auto right = [](int v, size_t n) {
            std::string s = std::to_string(v);
            return std::string(n > s.size() ? n - s.size() : 0, ' ') + s;
        };
        std::string t = pad(class_code, 8) + pad(name, 32) + pad(display, 32) + right(order, 3) +
                        placement + pad(flags, 3) + column79 + right(number, 2) + requirement +
                        pad(light_time, 32);
        for (size_t i = 0; i < 30; ++i)
            t += pad(i < rooms.size() ? rooms[i] : "", 8);
        return t;
    }
};

inline TypeRow type_row(const std::string& class_code, const std::string& name, int order = 0,
                        char placement = 'C')
{
    TypeRow t;
    t.class_code = class_code;
    t.name = name;
    t.order = order;
    t.placement = placement;
    return t;
}

// "itemml": name, six variant digits.
inline std::string model_list_row(const std::string& name, const std::string& digits)
{
    return pad(name, 32) + pad(digits, 6);
}

struct ItemSet
{
    std::vector<std::string> interact_types;
    std::vector<std::string> classes;
    std::vector<TypeRow> types;
    std::vector<std::string> model_lists;
    std::vector<std::string> rooms;
};

inline void write_item_set(const ItemSet& s)
{
    std::vector<std::string> types;
    for (const TypeRow& t : s.types)
        types.push_back(t.text());
    write_standard_set({{"ITEMITYP", 40, s.interact_types},
                        {"ITEMCLAS", 43, s.classes},
                        {"ITEMTYPE", 355, types},
                        {"ITEMML", 38, s.model_lists},
                        {"ROOM", 32, s.rooms}});
}

} // namespace item_test
