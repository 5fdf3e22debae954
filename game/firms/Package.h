// A firm's holiday package: a named bundle of entries (nights in a guest
// room layout, meals, free or discounted uses and services) sold at one
// price, kept in the firm's package list by number. Customers value the
// usable entries at their regular prices and buy the package whose gain
// weighs most; the bought copy (CustomerPackage.h) counts the units left of
// each entry during the stay.
//
// The saved image is the 36-byte head and the entry count (68 bytes), then
// the 8-byte entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class File;
struct Customer;

#pragma pack(push, 1)
struct PackageEntry
{
    int16_t item;   // its "packitem" record
    int16_t value1; // units, nights or percent, by item
    int16_t value2;
    int16_t layout; // 0 none
};
static_assert(sizeof(PackageEntry) == 8, "package entries are 8 bytes");

struct PackageImage
{
    int16_t number;      // 0
    int16_t firm;        // 2
    char name[21];       // 4
    int32_t price;       // 25
    int8_t active;       // 29
    int16_t awareness;   // 30
    uint8_t reserved[4]; // 32
    int32_t entry_count; // 36: the entries follow the image
    uint8_t spare[28];   // 40
};
#pragma pack(pop)
static_assert(sizeof(PackageImage) == 68, "package records are 68 bytes");
static_assert(offsetof(PackageImage, price) == 25 && offsetof(PackageImage, awareness) == 30 &&
              offsetof(PackageImage, entry_count) == 36);

// What a package's usable entries are worth to a customer (or to none),
// apart from the layout of the stay: a customer values the package only
// while every usable nights entry names that layout and it is not visiting.
struct PackageWorth
{
    int64_t sum = 0;
    bool customer = false; // valued for a customer
    bool visiting = false;
    bool nights = false; // a usable nights entry
    bool mixed = false;  // usable nights entries of different layouts
    int32_t nights_layout = 0;

    // The value for a stay in the layout.
    int32_t at(int32_t layout) const;
};

class Package
{
public:
    static constexpr int32_t name_size = 21;

    int16_t number = 0;
    int16_t firm = 0;
    char name[name_size] = {};
    int32_t price = 0;
    int8_t active = 1;
    int16_t awareness = 0; // 0..100
    std::vector<PackageEntry> entries;

    // The guest-room price of the room table's first row; offered.
    Package();

    // The list's start hook; an empty package of the firm.
    void init(int32_t firm_number) { firm = static_cast<int16_t>(firm_number); }
    void set_name(const char* text);
    // Kept at 0 and above; unchanged while a customer holds the package.
    void set_price(int32_t value);
    // On only while no entry fails its check.
    void set_active(bool on);
    // 1 when no customer of the firm's town holds it.
    int32_t not_in_use() const;
    // With a firm, its guest units whose customer holds it; with 0, the
    // customers of the firm's town booked with the firm who hold it.
    int32_t customer_count(int32_t in_firm = 0) const;
    // Everything of the other but its entries, then a copy of each entry;
    // itself unchanged.
    void assign(const Package& other);
    void copy_from(const Package& other) { assign(other); }
    // The entries by item, in a stable order.
    void sort_entries();

    int32_t entry_count() const { return static_cast<int32_t>(entries.size()); }
    // Missing values and layout filled from the item's bounds and the
    // firm's layouts; the new entry's number.
    int32_t add_entry(int32_t item, int32_t firm_number, int32_t layout, int32_t value1,
                      int32_t value2);
    int32_t append_entry(const PackageEntry& e);
    void remove_entry(int32_t n);
    // Entry n (1-based); none outside.
    const PackageEntry* get_entry(int32_t n) const;
    // The last entry of the item; 0 when none.
    int32_t find_entry(int32_t item) const;
    // 0 when entry n can be used, else why not.
    int32_t check_entry(int32_t n) const;
    // -1 without entries, 0 unnamed or all usable, else the last failing.
    int32_t first_failing_entry() const;
    // The regular value of the usable entries for the customer (or none)
    // staying in the layout.
    int32_t evaluate(const Customer* c, int32_t layout) const { return worth(c).at(layout); }
    PackageWorth worth(const Customer* c) const;
    void on_sold() {}

    // The image and the entries; 1 on success. A refused image (a count
    // out of range) leaves the package as it was.
    int save(File& file) const;
    int load(File& file);
};
