#include "flow/TriggerList.h"

TriggerList trigger_list;

int32_t TriggerList::add(const Trigger& t)
{
    triggers.push_back(t);
    return static_cast<int32_t>(triggers.size());
}
