#include "tables/FoodTables.h"

CuisineRes cuisine_res;
FoodTypeRes food_type_res;
FoodRes food_res;
FoodMenuRes food_menu_res;
FoodFontRes food_font_res;
