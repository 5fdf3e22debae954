// Steps of the month at the inn, played as a person plays it: the inn of
// the main road built with its cashier, its restaurant and its staff, its
// rate set and opened; then its days run at the fastest speed while a
// watch over the inn's customers and guests sees what each of them did:
// booked, arrived, checked in at the desk, went to bed in the own room,
// ate in the restaurant and paid, formed an opinion, checked out, paid and
// left. What the watch saw is kept in a ledger beside the saves, so that
// the legs of a chain add up to the whole month.
#pragma once

#include "Player.h"
#include "Script.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace play::month {

// The inn of the month built on a new game from the main menu: four guest
// rooms with their doors and beds, the lobby's front desk, a second desk
// set up as the cashier, one more clerk hired in the front desk's window, the
// restaurant with its kitchen, the range, tables and chairs, its dishes on
// the menu card and one more server hired in its window (the range comes
// with its cook); the first guest room's rate raised; the inn opened.
Script build_inn(Player& p);

// What the watch saw. Each set holds the stays (a customer and the first
// day of its stay, as "customer/day") or the guests of a stay (a unit and
// its stay) that did it at least once.
struct Ledger
{
    std::map<std::string, std::set<std::string>> seen;
    // Money the inn's guests paid, as their own purses count it; the
    // player's company's income of the year at the start of the month.
    int64_t paid = 0;
    float income_at_start = 0.0f;
    bool started = false;
    int32_t days = 0;

    size_t count(const std::string& what) const;
    // One line of the figures, for the log.
    std::string figures() const;

    // The ledger kept in that file; an empty one when there is none.
    static Ledger read(const std::string& file);
    bool write(const std::string& file) const;
};

// The watch over the inn, one look a frame; it adds to the ledger.
class Watch
{
public:
    explicit Watch(Ledger& l) : ledger_(l) {}
    void look();

private:
    struct Guest
    {
        int32_t money = 0, rise = 0;
        bool eating = false;
        std::string stay;
    };
    // A party lodged at the inn: its stay, its lead's unit, a night's price.
    struct Lodged
    {
        std::string stay;
        int32_t unit = 0, night_price = 0;
    };
    Ledger& ledger_;
    std::map<int32_t, Guest> guests_;
    std::map<int32_t, Lodged> lodged_;
    // The lead units of the parties that checked out, until they are gone.
    std::map<int32_t, std::string> leaving_;
    // After the first look, a party found lodged was lodged while watched.
    bool looked_ = false;
    float rooms_income_ = 0.0f;
};

// The fastest speed for that many days, the watch looking each frame, the
// day's figures logged each morning; then the clock stopped.
Script run_days(Player& p, int days, Watch& w);

// The company's income of the year (what guests paid it among it).
float company_income();

} // namespace play::month
