#include "cli/stop_message.h"

#include <charconv>
#include <string_view>

#include "design/lookup.h"
#include "files/printable.h"

namespace trilloben {
namespace {

std::string Ohms(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr) + " ohms";
}

std::string_view FileName(std::string_view dosPath) {
  const std::size_t cut = dosPath.rfind('\\');
  return cut == std::string_view::npos ? dosPath : dosPath.substr(cut + 1);
}

constexpr struct {
  std::string_view file;
  std::string_view need;
} kNeeds[] = {
    {kOnePercentFile, "tolerance class 1 needs it"},
    {kFivePercentFile, "tolerance class 5 needs it"},
    {kTenPercentFile, "tolerance class 10 needs it"},
    {kPotentiometerFile, "every design needs it"},
};

std::string_view Need(std::string_view dosPath) {
  for (const auto& n : kNeeds)
    if (n.file == dosPath) return n.need;
  return "the design needs it";
}

// The target the lookup was on when it found nothing to take. The nearest
// lookups on a resistor file look for the resistor first, then the pull-up.
std::string Target(const DesignStop& stop, const DesignState& d) {
  if (stop.file == kPotentiometerFile) return "the potentiometer target of " + Ohms(d.potentiometerTarget);
  if (d.chosenResistor == 0) return "the resistor target of " + Ohms(d.resistorTarget);
  return "the pull-up target of " + Ohms(d.pullUpTarget);
}

// What each cause of a stop says about the file and its folder.
std::string Wording(const std::string& f, const std::string& dir, const DesignStop& s,
                    const DesignState& d) {
  const std::string need = " (" + std::string(Need(s.file)) + ")";
  switch (s.cause) {
    case StopCause::NoFile: return f + " not found in " + dir + need;
    case StopCause::NoFolder: return f + " not found: there is no folder " + dir + need;
    case StopCause::PermissionDenied: return f + " in " + dir + " cannot be read: permission denied" + need;
    case StopCause::TooManyOpen: return f + " in " + dir + " cannot be opened: too many files are open";
    case StopCause::ReadFailed: return f + " in " + dir + " cannot be read: input/output error";
    case StopCause::NotReadable:
      return f + " in " + dir + " cannot be opened: it is not a regular file that can be read" + need;
    case StopCause::NothingAtOrBelow:
      return f + " in " + dir + " has no value at or below " + Target(s, d) +
             ": its first value is already above it";
    case StopCause::NothingAbove: return f + " in " + dir + " has no value above " + Target(s, d);
    case StopCause::NotANumber: return f + " in " + dir + " holds a record that is not a finite number";
    case StopCause::None: break;
  }
  return f + " in " + dir + " could not be used";
}

}  // namespace

std::string StopMessage(const DesignStop& stop, const DesignState& values) {
  const std::string file = PrintableText(FileName(stop.file), 80);
  const std::string folder = PrintableText(stop.folder, 200);
  return Wording(file, folder, stop, values);
}

}  // namespace trilloben
