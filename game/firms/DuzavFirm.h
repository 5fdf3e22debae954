// The hotel kind (firm type ids 2..6): it books customers into its guest
// room layouts, admits an arriving party into a free room, runs the days of
// parties handled without units, serves day visitors and checks its guests
// out, billing the nights when its front desk is set up for it.
#pragma once

#include "firms/Firm.h"

#include <cstdint>
#include <initializer_list>

class Layout;
class LayoutArea;
class Room;
struct Customer;

class DuzavFirm : public Firm
{
public:
    uint8_t extra = 0; // serves no operation; saved after the record

    int32_t extra_size() const override { return 1; }
    void write_extra(uint8_t* out) const override { out[0] = extra; }
    void read_extra(const uint8_t* in) override { extra = in[0]; }

    // ---- stays (DuzavFirm_stay.cpp); customers by number in the town's list
    int32_t check_in_customer(int32_t customer) override;
    int32_t check_out_customer(int32_t customer) override;
    int32_t customer_stay_step(int32_t customer) override;
    int32_t customer_visit_step(int32_t customer) override;
    int32_t can_book(Customer* c, uint8_t overbooking) override;
    int32_t book(Customer* c, uint8_t overbooking) override;
    int32_t admit_guest(int32_t unit) override;
    int32_t guest_leaves(int32_t unit, uint8_t bill) override;
    void guest_room_step(int32_t unit) override;

    // The first floor holds a front desk of that grid definition (1 or 2).
    bool has_front_desk(int32_t grid_definition) const;
    // The nights stayed and the package's nights, never below 0, at the
    // night price, with the extra charges.
    static int32_t bill_of(Customer& c);

    // ---- the purpose handlers of a simulated guest; each answers whether
    // its activity counts as done.
    // The spa (DuzavFirm_visits.cpp): each person's budget of minutes spent
    // on tasks drawn by weight, each in its own area, charged per area.
    int32_t visit_room_kind5(Customer& c, int32_t layout);
    // The timed rooms: minutes spent in steps the room picks, then charged.
    int32_t visit_room_kind7(Customer& c, int32_t layout);
    int32_t visit_room_kind8(Customer& c, int32_t layout);
    int32_t visit_room_kind9(Customer& c, int32_t layout);
    int32_t visit_room_kind10(Customer& c, int32_t layout);
    // The meeting areas of kinds 30, 31 and 32 in a kind-6 room.
    int32_t visit_area_kind30(Customer& c, int32_t layout);
    int32_t visit_area_kind31(Customer& c, int32_t layout);
    int32_t visit_area_kind32(Customer& c, int32_t layout);
    // The eating rooms (DuzavFirm_meals.cpp): the restaurant (kind 2), the
    // bar (4) and the dining room (3); a party needs a table for all, then
    // its meal is judged, its persons may wash, and each pays.
    int32_t visit_room_kind2(Customer& c, int32_t layout);
    int32_t visit_room_kind3(Customer& c, int32_t layout);
    int32_t visit_room_kind4(Customer& c, int32_t layout);
    // One person's visit to a washroom area of the layout (male_kind for
    // sex 'M', female_kind otherwise), its basin judged by the chain on 171.
    void washroom_visit(char sex, int32_t layout, int32_t male_kind, int32_t female_kind,
                        std::initializer_list<int32_t> basin_chain);
    // A service room of kind 11..14 (DuzavFirm_handlers.cpp): its item
    // class, then per person a use charged by chance as the price falls.
    int32_t visit_service_room(Customer& c, int32_t layout, int32_t kind);
    // The party in its own guest-room layout: the washing area round, and a
    // round of 5..10 impressions of the room.
    int32_t guest_room_area_round(Customer& c);
    int32_t guest_room_round(Customer& c);
    // The requirement checks of the types in turn on the code until one
    // reports: the 1-based step that did, 0 for none.
    int32_t check_chain(std::initializer_list<int32_t> types, int32_t code, int32_t layout,
                        int32_t area);
    // An item outing on the floor when an outdoor firm owns it; else 0.
    int32_t outing_kind7_item(Customer& c, int32_t floor, int32_t item_type);
    // A pool outing on the floor when an outdoor firm owns it; else 0.
    int32_t outing_kind7(Customer& c, int32_t floor);

private:
    // The arrival impressions of one person checking in.
    void arrival_impressions();
    // One person in a changing area of the layout, if there is one; deep
    // asks for enough of each fitting as well.
    void changing_room(char sex, int32_t layout, bool deep);
    // Guests of a good meeting area may ask for service 13.
    void service13_check(const LayoutArea& area);
    // One activity of a simulated day; whether it counts as done.
    int32_t run_stay_activity(Customer& c, int32_t activity);
};
