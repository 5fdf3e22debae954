// The hooks the game hands to the 3D engine. The actor hook runs after the
// engine has collected an actor's planes for a camera: a unit turns its
// head there; items and every other owner leave it alone. The view hooks
// are given to every camera of the world view: before each frame the water
// surfaces lose their drawn flag, the fog takes the horizon's scattered
// sky colour, and the shadow pass is fitted to the camera's zoom.
#pragma once

class Actor;
class Camera;
class Frame;
class Plane;
struct CameraView;
struct Color;

void actor_collect_hook(Actor* actor, Camera* camera, int pass, Plane** list, int count,
                        Frame* frame);

// Clears the drawn flag of every pool's water surface and of the focused
// floor's surface.
void view_water_hook(Camera* camera);
// The horizon colour of the scattering sky along the camera's heading;
// all four bytes 0 unless the camera's scene has the scattering sky.
void view_scatter_colour_hook(Camera* camera, Color* colour);
// Fits the shadow view's scale and angles to the camera's zoom.
void view_shadow_hook(Camera* camera, Camera* shadow_camera, CameraView* shadow_view);
