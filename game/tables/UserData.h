// User data packs: indexed archives anywhere below "USERDATA\" whose members
// add item types, item sets, model textures, texture and "SET_T" rows, firm
// and floor bitmaps and interface bitmaps to the tables loaded from their
// caches. A pack's number is its 1-based place in the one list; item types
// keep it. A pack that cannot be read whole is refused with one error box
// naming it, and the tables are left as they were before it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UserDataPack
{
public:
    // Paths of 256 characters or more are refused, never cut.
    static constexpr int path_size = 256;

    int32_t number = 0;
    char path[path_size] = {}; // empty when the pack was refused for its length
    uint8_t in_use = 0;        // set when the firm exchange server offers the pack

    // Adds the pack's members to the tables; false (one error box shown,
    // tables unchanged) when the pack is damaged.
    bool load(const char* pack_path);
};

class UserDataList
{
public:
    static constexpr const char* folder = "USERDATA\\";

    // Registers the pack folder with the model and texture directories, then
    // loads every ".res" file below "USERDATA\", a folder's own packs before
    // those of its sub-folders. Linked folders are not entered.
    void scan();
    // Every pack entry goes, so the next scan numbers from 1 again.
    void clear();

    int32_t count() const { return static_cast<int32_t>(packs_.size()); }
    // Pack n (1-based); null when none.
    const UserDataPack* pack(int32_t n) const;
    UserDataPack* pack(int32_t n);

private:
    void scan_folder(const std::string& folder);
    void forget_reports_naming(const char* path);

    // What the model and texture directories reported at the scan's start;
    // shown at its end, but for what concerns a refused pack.
    std::vector<std::string> directory_reports_;

    std::vector<std::unique_ptr<UserDataPack>> packs_;
};

extern UserDataList user_data_list;
