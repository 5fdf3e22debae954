// What a guest seated at a table does while it waits (for its food, its
// party, between bites): now and then it talks with the member across the
// table, phones, uses its handheld or the table; otherwise it pauses. One
// routine for the dining room, the restaurant and the bar, each with its
// own draw.
#pragma once

class UnitGuest;

void activity_dining_table_idle(UnitGuest& g);
void activity_restaurant_table_idle(UnitGuest& g);
void activity_bar_table_idle(UnitGuest& g);
