#include "tables/TmChangeRes.h"

TmChangeRes tm_change_res;
