#include "tables/TaskRes.h"

TaskRes task_res;
