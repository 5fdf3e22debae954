#include "en2d/DialogDesc.h"
