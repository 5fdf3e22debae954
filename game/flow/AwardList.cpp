#include "flow/AwardList.h"

AwardList award_list;
