// How soon after a pulse a monostable gives the full pulse again.
#pragma once

namespace trilloben {

struct Recovery {
  double discharge = 0;  // s for C2 to empty through R3 and pin 7 far enough
  double tau = 0;        // s, that discharge's time constant
  double trigger = 0;    // s for the trigger network R2 C1 to settle after a press ends
  double time = 0;       // s, the longer: the shortest gap after a pulse that still gives it whole
};

// The full pulse within this share of it: how soon after a pulse the
// next one comes whole.
inline constexpr double kFullPulse = 0.01;

}  // namespace trilloben
