#include "screens/i_loadingscreen.h"

LoadingScreen loading_screen;
