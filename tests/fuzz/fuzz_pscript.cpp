// A particle script: compiled whole and cut short, and the events of every
// compiled sequence run on a particle for a few seconds of event clock.
#include "FuzzSupport.h"

#include "enfx/ParticleTemplate.h"
#include "ilib/Misc.h"

#include <cstring>
#include <string>

namespace {

void run_sequences(const ParticleEmitter& e)
{
    for (int32_t i = 1; i <= e.sequence_count(); ++i) {
        const EventSequence* s = e.sequence(i);
        Particle p;
        std::memset(static_cast<void*>(&p), 0, sizeof p);
        p.reset();
        s->run_spawn_events(p);
        for (int f = 0; f < 90; ++f) {
            p.event_clock += 1.0f / 30.0f;
            s->run_events(p);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        misc.set_seed(1);
        const std::string text(reinterpret_cast<const char*>(data), size);
        ParticleEmitter e;
        e.init();
        if (e.compile(text.c_str()))
            run_sequences(e);
        // The same script cut short, as a damaged entry would be.
        e.compile(text.substr(0, size / 2).c_str());
        run_sequences(e);
    });
    return 0;
}
