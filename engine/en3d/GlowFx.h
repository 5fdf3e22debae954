// The object glow of a camera. A display-mode change asks every glow to
// make its targets again; the glow's own code fills the neutral body.
#pragma once

class GlowFx
{
public:
    static void request_recreate(int value);
};
