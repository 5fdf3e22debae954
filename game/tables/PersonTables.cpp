#include "tables/PersonTables.h"

NameRes first_name_res("firsname");
NameRes last_name_res("lastname");
GroupRes group_res;
JobRes job_res;
HobbyRes hobby_res;
SouvenirRes souvenir_res;
