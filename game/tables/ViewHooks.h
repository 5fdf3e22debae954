// The hooks the game hands to the 3D engine. The actor hook runs after the
// engine has collected an actor's planes for a camera: a unit turns its
// head there; items and every other owner leave it alone.
#pragma once

class Actor;
class Camera;
class Frame;
class Plane;

void actor_collect_hook(Actor* actor, Camera* camera, int pass, Plane** list, int count,
                        Frame* frame);
