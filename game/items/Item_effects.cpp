// The item's effects, light and sound slots: plain until the effects code
// fills them.
#include "items/Item.h"

void Item::refresh_attachments() {}
void Item::create_effects() {}
void Item::release_effects() {}
void Item::update_effects() {}
void Item::prune_effects() {}
void Item::set_effects_scene(SceneSector*) {}
void Item::create_light() {}
void Item::stop_sound() {}
