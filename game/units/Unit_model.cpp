// The model jobs of a unit as the world sectors stream them. The models,
// clothes parts and attachments come with their own code; until then a unit
// only notes whether its model is wanted, and every job is idle.
#include "units/Unit.h"

#include "en3d/Actor.h"

void Unit::request_model()
{
    model_wanted = 1;
}

void Unit::load_model_now()
{
    model_wanted = 1;
}

void Unit::drop_model()
{
    model_wanted = 0;
}

void Unit::stop_path_search()
{
    route.reset();
    moving = 0;
}

void Unit::set_alt_shading(bool on)
{
    if (actor)
        actor->set_alt_shading(on ? 1 : 0);
}
