// Whether the display a window would open on answers at all. A display
// server that takes the connection and then says nothing (a stalled
// forwarded X, a hung compositor) would hold the display library's first
// call for ever; asked here first, with a time limit, it costs that limit.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace trilloben {

inline constexpr std::chrono::milliseconds kDisplayAnswerTime{5000};

// Why the display the window would use does not answer within `limit`
// ("the X display :5 does not answer ..."); nothing when it answers, or
// when it cannot even be reached (the display library then says why).
std::optional<std::string> SilentDisplay(std::chrono::milliseconds limit = kDisplayAnswerTime);

}  // namespace trilloben
