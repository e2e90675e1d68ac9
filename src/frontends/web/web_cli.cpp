// The command line inside the page: the design panel runs the same
// commands, on the same code, as `trilloben design ...` does, with the
// value files built into the page (or the user's own, in the page's memory)
// as drive C:, and its outputs as files in memory.
#include <emscripten.h>
#include <sys/stat.h>

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/quantity.h"
#include "circuits/circuits.h"
#include "cli/cli.h"
#include "cli/report.h"
#include "files/printable.h"
#include "host/error_line.h"
#include "host/exit_status.h"

namespace {

std::string out, err;

// `"key": "value"` after `lead`.
void CircuitsJsonField(std::string& json, const char* lead, const char* key, std::string_view value) {
  json.append(lead).append("\"").append(key).append("\": ").append(trilloben::Json(value));
}

// The circuits as the panel builds its form from them, in the menu's order.
std::string CircuitsJson() {
  std::string json = "[";
  for (const trilloben::CircuitKind& c : trilloben::Circuits()) {
    CircuitsJsonField(json, json.size() > 1 ? ",\n{" : "{", "name", c.name);
    CircuitsJsonField(json, ", ", "label", c.menuLabel);
    json.append(", \"inputs\": [");
    for (const trilloben::CircuitInput& i : c.inputs) {
      CircuitsJsonField(json, &i == c.inputs.data() ? "{" : ", {", "option", i.option);
      CircuitsJsonField(json, ", ", "value_name", i.valueName);
      CircuitsJsonField(json, ", ", "help", i.help);
      CircuitsJsonField(json, ", ", "unit", trilloben::UnitSymbol(i.unit));
      CircuitsJsonField(json, ", ", "lowest", i.lowestText);
      CircuitsJsonField(json, ", ", "highest", i.highestText);
      json.append("}");
    }
    json.append("], \"choices\": [");
    for (const trilloben::CircuitChoice& ch : c.choices) {
      CircuitsJsonField(json, &ch == c.choices.data() ? "{" : ", {", "option", ch.option);
      CircuitsJsonField(json, ", ", "value_name", ch.valueName);
      CircuitsJsonField(json, ", ", "help", ch.help);
      json.append(", \"words\": [");
      for (const std::string_view& w : ch.words) json.append(&w == ch.words.data() ? "" : ", ").append(trilloben::Json(w));
      json.append("]}");
    }
    json.append("]}");
  }
  return json.append("]");
}

}  // namespace

extern "C" {

// argv as the command line has it, without the program's name. Returns the
// exit status; what the command printed is then trilloben_cli_out and
// trilloben_cli_err, until the next command.
EMSCRIPTEN_KEEPALIVE int trilloben_cli(int argc, char** argv) {
  // This Emscripten starts with a umask of 0777, under which every file the
  // command writes would be unreadable.
  ::umask(022);
  out.clear();
  err.clear();
  try {
    return trilloben::RunCliCommand(std::vector<std::string>(argv, argv + argc), out, err, "/drive-c");
  } catch (const std::exception& e) {
    err += trilloben::ErrorLine("", trilloben::FailureReason(e));
    return trilloben::kExitFailed;
  }
}

EMSCRIPTEN_KEEPALIVE const char* trilloben_cli_out() { return out.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* trilloben_cli_err() { return err.c_str(); }

// The circuits the panel offers, as JSON: each one's name on the command
// line, its label, the values its design asks for and the words it takes
// (the first of each choice its default).
EMSCRIPTEN_KEEPALIVE const char* trilloben_circuits() {
  try {
    static const std::string json = CircuitsJson();
    return json.c_str();
  } catch (const std::exception&) {
    return "[]";
  }
}

}  // extern "C"
