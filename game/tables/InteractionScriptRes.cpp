#include "tables/InteractionScriptRes.h"

InteractionScriptRes interaction_script_res;
