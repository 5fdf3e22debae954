#include "firms/Customer.h"

Customer* town_customer(int32_t, int32_t)
{
    return nullptr;
}

StaffMember* staff_member(int32_t)
{
    return nullptr;
}

int32_t casual_outfit_id(int32_t)
{
    return 0;
}
