#include "flow/Tutorial.h"

Tutorial tutorial;
