#pragma once

namespace hb {

// Where the power gauge's swinging pointer is. Each swing is a parabola in time: rot = a t^2
// / 2 + v0 t from the start of the swing, turning back at either end of the dial.
struct PowerGaugeState {
    float rot = 0;        // the pointer's angle, degrees
    float a = 0;          // angular acceleration, degrees per second squared
    float v0 = 0;         // angular speed at the start of the current swing
    float halfcycle = 0;  // seconds of one half swing
    float t0 = 0;         // game time at which the current swing began
    int power = 0;        // the band the pointer was stopped in
};

}  // namespace hb
