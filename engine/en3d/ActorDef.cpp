#include "en3d/ActorDef.h"

ActorDef::~ActorDef() {}
ActorDef* ActorDef::load(const char*, const char*, uint8_t, const char*, AnimDef*, int32_t)
{
    return nullptr;
}

ActorDef* ActorDef::load_clone(const char*, const char*, const char*, AnimDef*, const Plane&)
{
    return nullptr;
}

void ActorDef::start_load(const char*, const char*, uint8_t, const char*, AnimDef*, int32_t) {}

void ActorDef::load_step() {}

void ActorDef::cancel_load() {}

void ActorDef::create_from_plane(Plane*, const float*) {}

void ActorDef::destroy() {}

int ActorDef::attach_bones(const char*, const char*, AnimDef*)
{
    return 0;
}

int ActorDef::attach_bones_from(Filemem*, AnimDef*)
{
    return 0;
}

void ActorDef::lookup_texture_transform() {}

int ActorDef::kind() const
{
    return 0;
}

void ActorDef::build_batches() {}

int ActorDef::batch_actor(Actor*, Camera*, int, PendingBatchList*)
{
    return 0;
}

void ActorDef::flush_batches(Camera*, int, int) {}

void ActorDef::unlink_pending() {}
void DefEntry::clear() {}
void DefEntry::set_names(const char*, const char*) {}
void DefEntry::release_all() {}
int32_t DefEntry::acquire()
{
    return 0;
}
void DefEntry::release() {}
void NamePairMap::init(StringPool*) {}
bool NamePairMap::add(const char*, const char*)
{
    return false;
}
bool NamePairMap::find(const char*, const char*, DefEntry** out) const
{
    *out = nullptr;
    return false;
}
void NamePairMap::free() {}
int NamePairMap::compare(const void*, const void*)
{
    return 0;
}
