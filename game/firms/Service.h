// A firm's instance of one service of the "service" table, switched on and
// off as a whole: opening books the row's setup cost once in the firm's
// life; an open service books its daily running cost and income (a
// thirtieth of the monthly amounts, from the day after opening) or a charge
// per use. Every firm holds one per row, in row order, by value in its
// service list. The saved image is the 18 bytes of the record.
#pragma once

#include <cstdint>

class File;
struct ServiceRow;

#pragma pack(push, 1)
struct Service
{
    static constexpr uint8_t per_day = 1;
    static constexpr uint8_t per_use = 2;
    static constexpr int32_t none = -1; // a row's cost or price of none

    int16_t firm;        // 0
    int16_t service;     // 2: "service" row
    uint8_t open_flag;   // 4
    int32_t opening_day; // 5: 0 while closed
    uint8_t setup_paid;  // 9: never cleared
    int32_t cost;        // 10: running cost in force
    int32_t price;       // 14: price in force

    const ServiceRow* row() const;
    void init(int32_t firm_number, int32_t row_number);
    void open();
    void close();
    void daily_settle();
    void charge_use();
    bool is_open() const { return open_flag != 0; }

    int save(File& file) const;
    // A short read leaves the service as it was.
    int load(File& file);
};
#pragma pack(pop)
static_assert(sizeof(Service) == 18, "services are 18 bytes");
