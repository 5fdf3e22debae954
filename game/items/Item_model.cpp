// The item's model slots: plain until the model code fills them.
#include "items/Item.h"

void Item::play_default_anim() {}
void Item::wait_model_ready() {}
void Item::model_job_step() {}
void Item::model_job_cancel() {}
void Item::release_actor() {}
void Item::set_model_level(int32_t) {}
void Item::load_model() {}
void Item::request_model() {}
void Item::model_step() {}
bool Item::model_idle()
{
    return model_job_state == 0;
}
void Item::cancel_model() {}
void Item::unload_model() {}
void Item::restore_anim() {}

int32_t Item::class_value(int32_t) const
{
    return 0;
}
