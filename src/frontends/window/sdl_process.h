// What the window module does to the process around it: the stop signals
// and Xlib's handlers noted instead of acted on at once, stderr kept quiet
// while the display and sound libraries start, and the drivers tried.
#pragma once

#include <csignal>
#include <string>
#include <vector>

namespace trilloben {

// From here on SIGTERM and SIGHUP are only noted, for the window's thread
// to act on at the next turn of its event loop.
void CatchStopSignals();
// The stop signal noted, 0 when none.
int StopSignal();

// Xlib's handlers, through the copy SDL has loaded if it has: another
// program destroying the window makes it count as lost (WindowLost) instead
// of ending the process with Xlib's report.
void QuietXlib();
bool WindowLost();

// The display and sound libraries print their own complaints (a display
// that is not there, a sound card that is missing) straight to stderr; what
// matters of them reaches the user as one line of ours. Stderr points
// elsewhere while one of these lives.
class QuietStderr {
 public:
  QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr();

 private:
  int saved_ = -1;
};

// The drivers that show a window on a display that is there: SDL would
// otherwise fall back to drawing off screen, and run unseen until killed.
// A driver the user names in SDL_VIDEODRIVER is theirs to choose.
struct VideoDriver {
  std::string name;
  std::string display;  // as the user knows it, for the message
};
std::vector<VideoDriver> VideoDrivers();

}  // namespace trilloben
