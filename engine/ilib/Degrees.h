// The factor that turns degrees into radians, in single precision: map,
// table and settings files give degrees, every record holds radians.
#pragma once

constexpr float radians_per_degree = 0.017453292f;
