#include "cli/report.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <optional>
#include <sstream>

#include "analysis/delivered.h"
#include "analysis/parts.h"
#include "analysis/warnings.h"
#include "cli/error_line.h"
#include "cli/options.h"
#include "cli/svg.h"
#include "display/display.h"
#include "files/output_checks.h"
#include "files/output_file.h"
#include "host/exit_status.h"
#include "host/no_case.h"
#include "picture/png.h"
#include "screen/cp437.h"
#include "sim/plot.h"
#include "sim/simulate.h"
#include "screen/number_format.h"
#include "text/notation.h"
#include "fit/fit.h"
#include "cli/spread_report.h"

namespace trilloben {

namespace fs = std::filesystem;

std::string Trim(std::string s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Utf8(std::string_view cp437) { return Cp437ToUtf8(cp437); }

std::vector<PanelLine> PanelLines(const std::vector<Part>& parts) {
  std::vector<PanelLine> lines;
  for (const Part& part : parts) {
    PanelLine line{std::string(part.part), Trim(Utf8(part.shown)), std::nullopt, "", ""};
    line.text = line.shown;
    if (part.value) {
      line.value = StoredDecimal(*part.value);
      line.unit = std::string(part.unit);
      line.text = PartValueText(*line.value, line.unit);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<PanelLine> BuiltParts(std::vector<PanelLine> lines, TimerFamily timer, DiodeKind diode,
                                  double supply) {
  std::vector<PanelLine> built;
  for (PanelLine& line : lines) {
    if (line.part == "D1") {
      if (diode == DiodeKind::None) continue;
      line.text = std::string(Diode(diode).name);
    } else if (line.part == "IC1") {
      line.text = std::string(Timer(timer).name);
    } else if (line.part == "Vcc") {
      line.value = supply;
      line.unit = "V";
      line.text = PartValueText(supply, "V");
    }
    built.push_back(std::move(line));
  }
  return built;
}

void ShowBuilt(std::vector<Part>& panel, TimerFamily timer, DiodeKind diode, double supply) {
  for (Part& part : panel) {
    if (part.part == "D1") part.shown = std::string(Diode(diode).name);
    else if (part.part == "IC1" && timer != TimerFamily::NE555) part.shown = std::string(Timer(timer).name);
    else if (part.part == "Vcc") part.shown = Trim(FormatNumber(static_cast<float>(supply))) + " Vdc";
  }
}

std::vector<BomRow> BomOf(const DesignResult& r) {
  std::vector<BomPart> parts;
  for (const PanelLine& line : r.parts)
    parts.push_back({line.part, RoleOf(*r.kind, line.part), line.value, line.unit, line.text});
  return BillOfMaterials(parts, {r.resistorTolerance, HighestSupply(r.delivered.supply), r.timer, r.diode});
}

// The pictures of the results screen are drawn without a user: nothing in
// them waits for a key, and a drawing that stopped says so.
struct PictureHost : Host {
  Key WaitKey(const Screen&) override { throw std::runtime_error("the schematic could not be drawn"); }
  void Bell() override {}
  void DiscardTypedKeys() override {}
};

// A stored single-precision value, as the shortest decimal that reads back
// as the same float.
std::string Plain(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string Shortest(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string Plain(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// "astable or monostable"
std::string CircuitNames() {
  std::string names;
  const auto circuits = Circuits();
  for (std::size_t i = 0; i < circuits.size(); ++i)
    names += (i == 0 ? "" : i + 1 == circuits.size() ? " or " : ", ") + std::string(circuits[i].name);
  return names;
}

// A number with units; anything left over is a usage error naming the option.
double Number(const std::string& text, Unit unit, const std::string& option) {
  const Quantity q = ParseQuantity(text, unit, option);
  if (!q.value) throw UsageError{q.error};
  return *q.value;
}

double SingleNumber(const std::string& text, Unit unit, const std::string& option) {
  const double value = Number(text, unit, option);
  if (const std::string_view outside = OutsideSingle(value); !outside.empty())
    throw UsageError{QuotedOption(text, option) + std::string(outside)};
  return value;
}

double SimTimeoutSeconds(const std::string& text) {
  const double seconds = Number(text, Unit::Seconds, "--sim-timeout");
  if (!(seconds > 0)) throw UsageError{"--sim-timeout must be greater than zero"};
  if (!(seconds <= kMostSimTimeoutSeconds)) throw UsageError{"--sim-timeout must be at most 86400 seconds (a day)"};
  return seconds;
}

// --- what the parts deliver -------------------------------------------------

AstableParts AstablePartsOf(const DesignResult& r, double supply) {
  const DesignState& d = r.design;
  return {StoredDecimal(d.chosenResistor), StoredDecimal(d.chosenResistor),
          StoredDecimal(d.chosenPotentiometer), StoredDecimal(d.astableCapacitor), supply,
          r.timer, r.diode};
}

MonostableParts MonostablePartsOf(const DesignResult& r) {
  const DesignState& d = r.design;
  return {StoredDecimal(d.chosenResistor), StoredDecimal(d.chosenPotentiometer),
          StoredDecimal(d.monostableCapacitor), StoredDecimal(d.supplyVoltage),
          StoredDecimal(d.chosenPullUp), 1e-6, r.timer};
}

void Deliver(DesignResult& r) {
  Delivered& delivered = r.delivered;
  if (r.circuit == Circuit::Astable) {
    delivered.supply = r.astable.supply;
    if (!r.analysed) delivered.asked = StoredDecimal(r.design.frequency);
    for (const double pot : r.pots) {
      const AstableDelivery at = DeliveredAstable(r.astable, pot);
      const bool clean = AstableTiming(r.astable, pot) == TimingCause::Clean;
      delivered.runs.push_back({pot, clean, clean ? at.frequency : 0, clean ? at.duty : 0, !clean});
    }
    r.warnings = AstableWarnings(r.astable, delivered.asked.value_or(0));
  } else {
    delivered.supply = r.monostable.supply;
    if (!r.analysed) delivered.asked = StoredDecimal(r.design.pulseDuration);
    for (const double pot : r.pots) {
      const MonostableDelivery at = DeliveredMonostable(r.monostable, pot);
      delivered.runs.push_back({pot, at.normal, at.pulse, 0, !at.normal});
    }
    r.warnings = MonostableWarnings(r.monostable, delivered.asked.value_or(0));
  }
}

// --- the simulation check ---------------------------------------------------

AstableCircuit AstableFor(const DesignResult& r, double pot, double supply) {
  AstableParts a = r.astable;
  a.supply = supply;
  return AstableCircuitOf(a, pot);
}

MonostableCircuit MonostableFor(const DesignResult& r, double pot) {
  return MonostableCircuitOf(r.monostable, pot);
}




SimulationRow SimulatedRow(const DesignResult& r, double astableSupply, SimDeadline deadline, double pot) {
  SimulationRow row;
  row.pot = pot;
  if (r.circuit == Circuit::Astable) {
    const AstableCircuit circuit = AstableFor(r, pot, astableSupply);
    const AstableRun run = SimulateAstable(circuit, deadline);
    row.error = run.error;
    row.keepsSwitching = run.keepsSwitching;
    if (run.keepsSwitching) row.switching = SwitchingCauseText(circuit, run.switchingCause);
    if (run.measured && run.error.empty()) {
      row.worked = true;
      row.measured = run.measured->frequency;
      row.duty = run.measured->duty;
      row.glitches = run.measured->glitches;
    }
  } else {
    const MonostableRun run = SimulateMonostable(MonostableFor(r, pot), deadline);
    row.error = run.error;
    if (run.pulse && run.error.empty()) {
      row.worked = true;
      row.measured = run.pulse->width;
      row.glitches = run.pulse->glitches;
    }
  }
  return row;
}

// The runs go side by side, each ngspice on a core of its own, so the whole
// takes about as long as the slowest.
Simulation Simulate(const DesignResult& r, double astableSupply, SimDeadline deadline,
                    double triggerWidth) {
  Simulation sim;
  sim.asked = r.delivered.asked.value_or(0);
  sim.supply = r.circuit == Circuit::Astable ? astableSupply : r.monostable.supply;
  std::vector<std::future<SimulationRow>> rows;
  for (const double pot : r.pots)
    rows.push_back(std::async(std::launch::async, SimulatedRow, std::cref(r), astableSupply, deadline, pot));
  std::optional<std::future<HeldTriggerRun>> held;
  if (r.circuit == Circuit::Monostable)
    held = std::async(std::launch::async, [&] { return SimulateHeldTrigger(MonostableFor(r, 0.5), triggerWidth, deadline); });
  for (std::future<SimulationRow>& row : rows) sim.rows.push_back(row.get());
  if (held) {
    const HeldTriggerRun run = held->get();
    HeldTrigger h{triggerWidth, false, 0, run.pin2Highest, run.error};
    if (run.pulse && run.error.empty()) {
      h.worked = true;
      h.pulse = run.pulse->width;
    }
    sim.held = h;
  }
  return sim;
}

// A report with a run the simulator could not finish is printed whole, and
// the command says so and fails.
int SimulationStatus(const std::optional<Simulation>& sim, std::string_view command, std::string& err) {
  if (!sim) return 0;
  int failed = 0, runs = 0;
  for (const SimulationRow& row : sim->rows) {
    ++runs;
    failed += row.error.empty() ? 0 : 1;
  }
  if (sim->held) {
    ++runs;
    failed += sim->held->error.empty() ? 0 : 1;
  }
  if (failed == 0) return 0;
  err += ErrorLine(command, "the simulator could not finish " + std::to_string(failed) + " of the " +
                                std::to_string(runs) + " runs; the report says why");
  return kExitFailed;
}

std::string Percent(double fraction) { return PercentText(fraction, 3); }

std::string Ratio(double ratio) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", ratio);
  return text;
}

std::string WithUnit(double value, std::string_view unit) { return FigureText(value, unit); }

// What the numbers mean, in a hobbyist's words.
// What the held trigger did, in a sentence.
std::string HeldFinding(const HeldTrigger& held, double asked, double supply) {
  const std::string press = "Held for " + WithUnit(held.width, "s") + ", the trigger ";
  if (!held.error.empty()) return press + "run could not be simulated: " + held.error;
  if (!held.worked) return press + "gave no output pulse in the simulation.";
  std::string said = press + "gives a pulse of " + WithUnit(held.pulse, "s");
  if (asked > 0 && held.pulse > asked * 1.1)
    said += ", longer than the " + WithUnit(asked, "s") + " designed: while pin 2 is held low the pulse cannot end";
  else
    said += ", as designed";
  said += ". When the press ends, pin 2 rises to " + FigureText(held.pin2Highest, "V", 3);
  return said + (held.pin2Highest > supply * 1.05
                     ? ", above the " + FigureText(supply, "V") + " supply, which pin 2 is not rated for."
                     : ".");
}

// What the duty was meant to be: the asked duty of a fit, the drawn
// circuit's 50 % otherwise; given parts had no aim.
std::string DutyAim(const DesignResult& r) {
  if (r.analysed) return "";
  if (r.fit && r.fit->duty) return " (" + Percent(*r.fit->duty) + " was asked)";
  return " (50 % was the aim)";
}

std::vector<std::string> Findings(const DesignResult& r, const Simulation& sim) {
  const Circuit circuit = r.circuit;
  std::vector<std::string> said;
  std::vector<const SimulationRow*> worked;
  for (const SimulationRow& row : sim.rows) {
    const std::string at = "With R3 at " + Plain(row.pot) + " of its track ";
    if (row.worked) worked.push_back(&row);
    else if (!row.error.empty())
      said.push_back(at + "the simulator failed, so this says nothing about the circuit: " + row.error);
    else if (row.keepsSwitching)
      said.push_back(at + row.switching);
    else
      said.push_back(at + (circuit == Circuit::Astable ? "the circuit did not oscillate in the simulation."
                                                        : "no output pulse came out in the simulation."));
  }
  if (sim.held) said.push_back(HeldFinding(*sim.held, sim.asked, sim.supply));
  if (worked.empty()) return said;
  if (!(sim.asked > 0)) {
    // Given parts: nothing was asked, so the findings say what came out.
    double lo = worked.front()->measured, hi = lo;
    for (const SimulationRow* row : worked) {
      lo = std::min(lo, row->measured);
      hi = std::max(hi, row->measured);
    }
    const std::string unit = circuit == Circuit::Astable ? "Hz" : "s";
    said.push_back("In the simulation these parts give " + WithUnit(lo, unit) +
                   (lo == hi ? "" : " to " + WithUnit(hi, unit)) + ".");
    return said;
  }
  double lo = worked.front()->measured / sim.asked, hi = lo;
  for (const SimulationRow* row : worked) {
    lo = std::min(lo, row->measured / sim.asked);
    hi = std::max(hi, row->measured / sim.asked);
  }
  bool rises = worked.size() > 1, falls = worked.size() > 1;
  for (std::size_t i = 1; i < worked.size(); ++i) {
    rises = rises && worked[i]->measured > worked[i - 1]->measured * 1.005;
    falls = falls && worked[i]->measured < worked[i - 1]->measured * 0.995;
  }
  const std::string asked = circuit == Circuit::Astable ? WithUnit(sim.asked, "Hz")
                                                        : WithUnit(sim.asked, "s");
  const std::string range = Ratio(lo) == Ratio(hi) ? Ratio(lo) : Ratio(lo) + " to " + Ratio(hi);
  if (circuit == Circuit::Astable) {
    std::string why = " The 1.44 / (R C) rule the design uses belongs to a different circuit";
    why += hi < 0.7 ? "; in this one R1 and R2 each carry the charge or the discharge, so a "
                      "period takes about twice as long."
                    : ".";
    if (sim.asked > 20000)
      why += " At this speed the 555's switching delays and the slow recovery of the 1N4001 "
             "take their share too.";
    if (hi < 0.97)
      said.push_back("The circuit runs slower than asked at every setting of R3: " + range +
                     " times the " + asked + " asked." + why);
    else if (lo > 1.03)
      said.push_back("The circuit runs faster than asked at every setting of R3: " + range +
                     " times the " + asked + " asked.");
    else
      said.push_back("Somewhere on R3's track the circuit reaches the " + asked + " asked (" +
                     range + " times it over the track).");
    if (rises)
      said.push_back("Turning R3 up makes it run faster, not slower: pins 2 and 6 sit above R3, "
                     "so they see the capacitor plus the voltage across R3 and switch early." +
                     std::string(hi < 0.97 ? " R3 cannot bring the frequency down onto the "
                                             "asked value; it only moves it."
                                           : ""));
    else if (falls)
      said.push_back("Turning R3 up makes it run slower.");
    else if (worked.size() > 1)
      said.push_back("Turning R3 moves the frequency unevenly, up and down.");
    double dutyLo = worked.front()->duty, dutyHi = dutyLo;
    for (const SimulationRow* row : worked) {
      dutyLo = std::min(dutyLo, row->duty);
      dutyHi = std::max(dutyHi, row->duty);
    }
    said.push_back("The output is high for " + Percent(dutyLo) +
                   (Percent(dutyLo) == Percent(dutyHi) ? "" : " to " + Percent(dutyHi)) +
                   " of each period" + DutyAim(r) + ".");
  } else {
    if (hi < 0.97)
      said.push_back("The pulse is shorter than asked: " + range + " times the " + asked +
                     " asked. R1 was picked for only part of the timing resistance, and R3 was "
                     "meant to add the rest.");
    else if (lo > 1.03)
      said.push_back("The pulse is longer than asked: " + range + " times the " + asked +
                     " asked." +
                     std::string(sim.asked < 20e-6 ? " At such short pulses the 555's own "
                                                     "switching delays add to the pulse."
                                                   : ""));
    else
      said.push_back("The pulse comes out close to the " + asked + " asked (" + range +
                     " times it).");
    if (hi - lo < 0.03)
      said.push_back("Turning R3 changes the pulse by less than 3 %: pins 6 and 7 sit above R3, "
                     "so the threshold trips about as much earlier as R3 adds, and R3 cannot "
                     "trim the pulse onto the asked length.");
    else if (rises)
      said.push_back("Turning R3 up lengthens the pulse.");
    else if (falls)
      said.push_back("Turning R3 up shortens the pulse.");
    else
      said.push_back("Turning R3 moves the pulse unevenly, up and down.");
  }
  int glitches = 0;
  for (const SimulationRow* row : worked) glitches += row->glitches;
  bool slowDiode = false;
  for (const Warning& w : r.warnings) slowDiode = slowDiode || w.code == WarningCode::SlowDiode;
  if (glitches > 0)
    said.push_back("The output also shows short spikes at its switching edges (" +
                   std::to_string(glitches) + " in the runs), each shorter than a fiftieth of the " +
                   (circuit == Circuit::Astable ? "period" : "pulse") +
                   "; a counter fed from Out may count them." +
                   (slowDiode ? " They come from the " + std::string(Diode(r.diode).name) +
                                    "'s slow reverse recovery; " +
                                    (r.diode == DiodeKind::D1N4148
                                         ? "a circuit without the diode (--diode none) does not make them."
                                         : "a fast diode such as the 1N4148 (--diode 1N4148) does not make them.")
                              : ""));
  if (r.analysed)
    said.push_back("These are the simulated circuit's facts for the parts given.");
  else if (r.fit)
    said.push_back("These are the simulated facts of the fitted parts; the program's own "
                   "design is listed beside them unchanged.");
  else
    said.push_back("The design itself is left as the program makes it; these are the "
                   "simulated circuit's facts, not changes to it.");
  return said;
}

// --- output -----------------------------------------------------------------

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string Csv(std::string_view text) {
  if (text.find_first_of(",\"\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

struct Figure {
  std::string name;  // for text and csv
  std::string key;   // for json
  std::string value;
  std::string unit;
  std::string text;  // for a person: the tool's notation
};

std::vector<Figure> Intermediates(const DesignResult& r) {
  if (r.analysed) return {};
  const auto ohms = [](const char* name, const char* key, float value) {
    return Figure{name, key, Plain(value), "ohm", FigureText(StoredDecimal(value), "ohm")};
  };
  std::vector<Figure> q{
      ohms("timing resistance", "timing_resistance", r.timingResistance),
      ohms("resistor target", "resistor_target", r.design.resistorTarget),
      ohms("potentiometer target", "potentiometer_target", r.design.potentiometerTarget),
  };
  if (r.circuit == Circuit::Monostable)
    q.push_back(ohms("pull-up target", "pull_up_target", r.design.pullUpTarget));
  q.push_back({"tolerance class", "tolerance_class", Plain(r.design.toleranceClass), "%",
               Plain(r.design.toleranceClass) + " %"});
  q.push_back({"resistor file", "resistor_file", r.resistorFile, "", r.resistorFile});
  q.push_back({"potentiometer file", "potentiometer_file", r.potentiometerFile, "", r.potentiometerFile});
  return q;
}

std::string SimUnit(Circuit c) { return c == Circuit::Astable ? "Hz" : "s"; }

// "kHz", "µF,", "%)": a unit in the tool's notation, with what follows it.
bool IsUnitWord(std::string word) {
  while (!word.empty() && std::string_view(",.;:)").find(word.back()) != std::string_view::npos)
    word.pop_back();
  for (const std::string_view prefix : {"G", "M", "k", "m", "\u00b5", "n", "p", ""}) {
    if (!word.starts_with(prefix)) continue;
    const std::string_view unit = std::string_view(word).substr(prefix.size());
    for (const std::string_view u : {"\u03a9", "F", "Hz", "s", "V", "A", "W", "%"})
      if (unit == u) return true;
  }
  return false;
}

// A finding as a bullet, wrapped to fit 80 columns.
std::string Wrapped(const std::string& text) {
  constexpr std::size_t kWidth = 78;
  std::string out = "-", line;
  std::istringstream split(text);
  std::vector<std::string> words;
  for (std::string word; split >> word;) {
    // A figure keeps its unit on its line: "20 kHz", never "20" and "kHz".
    if (!words.empty() && std::isdigit(static_cast<unsigned char>(words.back().back())) &&
        IsUnitWord(word))
      words.back() += " " + word;
    else
      words.push_back(word);
  }
  for (const std::string& word : words) {
    if (!line.empty() && DisplayWidth(line) + 1 + DisplayWidth(word) > kWidth - 2) {
      out += " " + line + "\n ";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + " " + line + "\n";
}

std::string What(Circuit c) { return c == Circuit::Astable ? "frequency" : "pulse"; }

std::string Bullet(const Warning& w) { return w.text + " [" + std::string(WarningCodeName(w.code)) + "]"; }

std::string DiodeWords(DiodeKind diode) {
  return diode == DiodeKind::None ? "no diode across R2"
                                  : std::string(Diode(diode).name) + " across R2";
}

// Where the panel's figure and what the parts give part ways, in one sentence.
std::string DeliveredSummary(const DesignResult& r) {
  const Delivered& d = r.delivered;
  std::vector<const DeliveredRun*> working;
  for (const DeliveredRun& run : d.runs)
    if (run.works) working.push_back(&run);
  const std::string what = What(r.circuit), unit = SimUnit(r.circuit);
  if (working.empty())
    return r.circuit == Circuit::Astable
               ? "These parts do not oscillate anywhere on R3's track."
               : "These parts give no proper pulse anywhere on R3's track.";
  double lo = working.front()->value, hi = lo;
  for (const DeliveredRun* run : working) {
    lo = std::min(lo, run->value);
    hi = std::max(hi, run->value);
  }
  const std::string range = WithUnit(lo, unit) + (lo == hi ? "" : " to " + WithUnit(hi, unit));
  if (!d.asked) return "These parts give " + range + " over R3's track.";
  const std::string asked = WithUnit(*d.asked, unit);
  std::string said = "The panel shows the " + what + " asked, " + asked + "; these parts give " +
                     range + " over R3's track";
  if (*d.asked >= lo * 0.999 && *d.asked <= hi * 1.001) return said + ", so R3 can set it.";
  const std::string low = Ratio(lo / *d.asked), high = Ratio(hi / *d.asked);
  return said + " (" + low + (low == high ? "" : " to " + high) +
         " times what was asked), so R3 cannot reach it.";
}

void WriteDeliveredText(std::ostream& out, const DesignResult& r) {
  const Delivered& d = r.delivered;
  out << "\nDelivered (" << Timer(r.timer).name;
  if (r.circuit == Circuit::Astable) out << ", " << DiodeWords(r.diode);
  out << ", " << FigureText(d.supply, "V") << " supply)\n";
  for (const DeliveredRun& run : d.runs) {
    const std::string at = "  R3 at " + Plain(run.pot);
    std::string text = at + std::string(at.size() < 13 ? 13 - at.size() : 1, ' ');
    if (!run.works) {
      text += r.circuit == Circuit::Astable ? "no clean oscillation" : "no proper pulse";
    } else {
      text += What(r.circuit) + " " + PadRight(WithUnit(run.value, SimUnit(r.circuit)), 12);
      if (d.asked) text += " " + Ratio(run.value / *d.asked) + " x asked";
      if (r.circuit == Circuit::Astable) text += "   duty " + Percent(run.duty);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
  out << Wrapped(DeliveredSummary(r));
}

void WritePartsText(std::ostream& out, const std::vector<PanelLine>& parts) {
  for (const PanelLine& p : parts) out << PadRight(p.part, 7) << p.text << "\n";
}

std::string SignedPercent(double fraction) {
  char text[24];
  std::snprintf(text, sizeof text, "%+.2f %%", fraction * 100);
  return text;
}

void WriteFitText(std::ostream& out, const DesignResult& r) {
  const FitReport& f = *r.fit;
  out << "\nThe program's own design, for comparison\n";
  WritePartsText(out, r.faithfulParts);
  if (!f.meetsGoal)
    out << Wrapped("No combination of these stocks meets the goal (within 2 % at half track, "
                   "R3's trim across the asked value); the parts above come closest.");
  else if (!f.coversSpread)
    out << Wrapped("R3's trim reaches the asked value, but not with the resistors off by their "
                   "whole tolerance: the drawn circuit cannot cover the spread with these stocks.");
  for (std::size_t i = 0; i < f.alternatives.size(); ++i) {
    const FitAlternative& a = f.alternatives[i];
    std::string parts;
    for (const PanelLine& p : a.parts)
      if (p.value && (p.part.starts_with("R") || p.part.starts_with("C")) && p.part != "C3" &&
          !(r.circuit == Circuit::Astable && p.part == "C2"))
        parts += (parts.empty() ? "" : ", ") + p.part + " " + p.text;
    out << (i == 0 ? "\nAlternatives (error at half track)\n" : "") << "  " << i + 1 << ". " << parts
        << "   " << SignedPercent(a.error) << "\n";
  }
}

// "R3 at 0, 0.5 and 1 of its track", or at the one setting run.
std::string SettingsWords(const std::vector<SimulationRow>& rows) {
  std::string words = "R3 at ";
  for (std::size_t i = 0; i < rows.size(); ++i)
    words += (i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + Plain(rows[i].pot);
  return words + " of its track";
}

// A design of the program's own that misses what was asked by more than its
// tolerance class anywhere on R3's track: the closing line names the fit.
std::optional<std::string> FitHint(const DesignResult& r) {
  const Delivered& d = r.delivered;
  if (r.fit || r.analysed || !d.asked || !(*d.asked > 0)) return std::nullopt;
  double lo = 0, hi = 0;
  bool any = false;
  for (const DeliveredRun& run : d.runs) {
    if (!run.works) continue;
    lo = any ? std::min(lo, run.value) : run.value;
    hi = any ? std::max(hi, run.value) : run.value;
    any = true;
  }
  const double tolerance = r.design.toleranceClass / 100.0;
  if (any && *d.asked >= lo * (1 - tolerance) && *d.asked <= hi * (1 + tolerance)) return std::nullopt;
  return "This design misses what was asked by more than its " + Plain(r.design.toleranceClass) +
         " % class; add --fit to choose standard values for the same circuit that deliver it.";
}

void WriteText(std::ostream& out, const DesignResult& r, const std::optional<Simulation>& sim) {
  out << r.title << "\n\n";
  if (r.fit) {
    out << Wrapped("Fitted: standard values for the circuit as drawn that deliver what was asked, "
                   "with R3 at " + Plain(r.fit->aimPot) + " of its track (" +
                   SignedPercent(r.fit->error) + " there); the program's own design below.");
    if (!r.fit->diodeChoice.empty()) out << Wrapped(r.fit->diodeChoice);
    if (r.fit->guarantee)
      out << Wrapped("Guaranteed: every build stays within ±" + Percent(*r.fit->guarantee) +
                     " of the ask once R3 has trimmed it at the nominal supply and temperature (these " +
                     "parts: ±" + PercentText(r.fit->guaranteedWorst) + " at worst over the supply and " +
                     "temperature bands).");
    out << "\n";
  }
  char line[256];
  WritePartsText(out, r.parts);
  if (r.fit) WriteFitText(out, r);
  const std::vector<Figure> figures = Intermediates(r);
  if (!figures.empty()) out << "\n";
  for (const Figure& q : figures) out << PadRight(q.name, 23) << q.text << "\n";
  WriteDeliveredText(out, r);
  WriteSpreadText(out, r);
  if (!r.warnings.empty()) {
    out << "\nWarnings\n";
    for (const Warning& w : r.warnings) out << Wrapped(Bullet(w));
  }
  const std::optional<std::string> hint = FitHint(r);
  if (!sim) {
    if (hint) out << "\n" << Wrapped(*hint);
    return;
  }
  out << "\nSimulation (ngspice, " << FigureText(sim->supply, "V") << " supply, " << SettingsWords(sim->rows)
      << ")\n";
  for (const SimulationRow& row : sim->rows) {
    if (!row.error.empty()) {
      std::snprintf(line, sizeof line, "  R3 at %-4s the simulator failed: %s\n",
                    Plain(row.pot).c_str(), row.error.c_str());
    } else if (!row.worked) {
      std::snprintf(line, sizeof line, "  R3 at %-4s %s\n", Plain(row.pot).c_str(),
                    row.keepsSwitching ? "keeps switching, no period"
                    : r.circuit == Circuit::Astable ? "no oscillation"
                                                    : "no pulse");
    } else {
      const std::string ratio =
          sim->asked > 0 ? " " + Ratio(row.measured / sim->asked) + " x asked" : "";
      const std::string at = "  R3 at " + PadRight(Plain(row.pot), 5);
      const std::string text =
          r.circuit == Circuit::Astable
              ? at + "frequency " + PadRight(WithUnit(row.measured, "Hz"), 12) + ratio + "   duty " +
                    Percent(row.duty)
              : at + "pulse " + PadRight(WithUnit(row.measured, "s"), 12) + ratio;
      std::snprintf(line, sizeof line, "%s\n", text.c_str());
    }
    out << line;
  }
  if (sim->held) {
    const HeldTrigger& held = *sim->held;
    const std::string press = "  trigger held " + WithUnit(held.width, "s") + ": ";
    out << press << (!held.error.empty() ? "the simulator failed: " + held.error
                     : held.worked        ? "pulse " + WithUnit(held.pulse, "s")
                                          : std::string("no pulse"))
        << "\n";
  }
  WriteMonteCarloText(out, r, *sim);
  out << "\n";
  for (const std::string& finding : Findings(r, *sim)) out << Wrapped(finding);
  if (hint) out << "\n" << Wrapped(*hint);
}

std::string JsonNumber(bool present, double value) { return present ? Plain(value) : "null"; }

void WriteJsonParts(std::ostream& out, const std::vector<PanelLine>& parts) {
  out << "[\n";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const PanelLine& p = parts[i];
    out << "    {\"part\": " << Json(p.part) << ", \"value\": "
        << (p.value ? Shortest(*p.value) : "null")
        << ", \"unit\": " << (p.value ? Json(p.unit) : "null") << ", \"text\": " << Json(p.text)
        << ", \"shown\": " << Json(p.shown) << "}" << (i + 1 < parts.size() ? "," : "") << "\n";
  }
  out << "  ]";
}

void WriteJsonDelivered(std::ostream& out, const DesignResult& r, const Delivered& d) {
  out << "{\"method\": \"analytic\", \"supply\": " << Plain(d.supply)
      << ", \"asked\": " << JsonNumber(d.asked.has_value(), d.asked.value_or(0)) << ", \"runs\": [\n";
  for (std::size_t i = 0; i < d.runs.size(); ++i) {
    const DeliveredRun& run = d.runs[i];
    out << "    {\"pot\": " << Plain(run.pot) << ", " << Json(What(r.circuit)) << ": "
        << JsonNumber(run.works, run.value) << ", \"unit\": " << Json(SimUnit(r.circuit))
        << ", \"ratio\": " << JsonNumber(run.works && d.asked, d.asked ? run.value / *d.asked : 0);
    if (r.circuit == Circuit::Astable) out << ", \"duty\": " << JsonNumber(run.works, run.duty);
    out << ", \"status\": " << (run.works ? "\"clean\"" : "\"unstable\"") << "}"
        << (i + 1 < d.runs.size() ? "," : "") << "\n";
  }
  out << "  ]}";
}

void WriteJsonFit(std::ostream& out, const DesignResult& r) {
  const FitReport& f = *r.fit;
  out << "{\"asked\": " << Plain(f.asked) << ", \"duty\": " << JsonNumber(f.duty.has_value(), f.duty.value_or(0))
      << ", \"aim_pot\": " << Plain(f.aimPot) << ", \"error\": " << Plain(f.error)
      << ", \"rule\": " << Json(kFitRankingRule)
      << ", \"meets_goal\": " << (f.meetsGoal ? "true" : "false")
      << ", \"covers_spread\": " << (f.coversSpread ? "true" : "false")
      << ", \"guarantee\": " << JsonNumber(f.guarantee.has_value(), f.guarantee.value_or(0))
      << ", \"alternatives\": [";
  for (std::size_t i = 0; i < f.alternatives.size(); ++i) {
    const FitAlternative& a = f.alternatives[i];
    out << (i == 0 ? "\n  " : ",\n  ") << "{\"parts\": ";
    WriteJsonParts(out, a.parts);
    out << ",\n  \"delivered\": ";
    WriteJsonDelivered(out, r, a.delivered);
    out << ",\n  \"error\": " << Plain(a.error) << "}";
  }
  out << (f.alternatives.empty() ? "]}" : "\n  ]}");
}

void WriteJsonSimulation(std::ostream& out, const DesignResult& r, const Simulation& sim) {
  const std::string unit = SimUnit(r.circuit);
  const std::string what = What(r.circuit);
  out << "{\n    \"supply\": " << Plain(sim.supply)
      << ",\n    \"asked\": " << JsonNumber(sim.asked > 0, sim.asked)
      << ",\n    \"runs\": [\n";
  for (std::size_t i = 0; i < sim.rows.size(); ++i) {
    const SimulationRow& row = sim.rows[i];
    out << "      {\"pot\": " << Plain(row.pot) << ", " << Json(what) << ": "
        << JsonNumber(row.worked, row.measured) << ", \"unit\": " << Json(unit)
        << ", \"ratio\": " << JsonNumber(row.worked && sim.asked > 0, row.measured / sim.asked);
    if (r.circuit == Circuit::Astable) out << ", \"duty\": " << JsonNumber(row.worked, row.duty);
    out << ", \"glitches\": " << JsonNumber(row.error.empty(), row.glitches)
        << ", \"error\": " << (row.error.empty() ? "null" : Json(row.error)) << "}"
        << (i + 1 < sim.rows.size() ? "," : "") << "\n";
  }
  out << "    ],\n";
  if (sim.held) {
    const HeldTrigger& held = *sim.held;
    out << "    \"held_trigger\": {\"width\": " << Plain(held.width)
        << ", \"pulse\": " << JsonNumber(held.worked, held.pulse) << ", \"unit\": \"s\", \"error\": "
        << (held.error.empty() ? "null" : Json(held.error)) << "},\n";
  }
  if (sim.monteCarlo) {
    out << "    \"monte_carlo\": ";
    WriteMonteCarloJson(out, r, *sim.monteCarlo);
    out << ",\n";
  }
  out << "    \"findings\": [\n";
  const std::vector<std::string> findings = Findings(r, sim);
  for (std::size_t i = 0; i < findings.size(); ++i)
    out << "      " << Json(findings[i]) << (i + 1 < findings.size() ? "," : "") << "\n";
  out << "    ]\n  }";
}

std::string JsonOptional(const std::optional<double>& v) { return v ? Plain(*v) : "null"; }

void WriteJsonBom(std::ostream& out, const std::vector<BomRow>& rows) {
  out << "[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BomRow& b = rows[i];
    std::string refs;
    for (const std::string& ref : b.references) refs += (refs.empty() ? "" : ", ") + Json(ref);
    out << (i == 0 ? "\n" : ",\n") << "    {\"references\": [" << refs << "], \"quantity\": " << b.quantity
        << ", \"value\": " << JsonOptional(b.value) << ", \"unit\": " << (b.value ? Json(b.unit) : "null")
        << ", \"text\": " << Json(b.text) << ", \"tolerance\": " << JsonOptional(b.tolerance)
        << ", \"rating\": "
        << (b.powerW     ? "{\"power_w\": " + Plain(*b.powerW) + "}"
            : b.voltageV ? "{\"voltage_v\": " + Plain(*b.voltageV) + "}"
                         : std::string("null"))
        << ", \"type\": " << Json(b.type) << ", \"description\": " << Json(b.description)
        << ", \"part_number\": " << (b.partNumber ? Json(*b.partNumber) : "null") << "}";
  }
  out << (rows.empty() ? "]" : "\n  ]");
}

void WriteJson(std::ostream& out, const DesignResult& r, const std::optional<Simulation>& sim) {
  out << "{\n  \"schema\": 3,\n  \"circuit\": " << Json(r.kind->name) << ",\n  \"title\": "
      << Json(r.title) << ",\n  \"fitted\": " << (r.fit ? "true" : "false") << ",\n  \"parts\": ";
  WriteJsonParts(out, r.parts);
  out << ",\n  \"faithful_parts\": ";
  if (r.fit) WriteJsonParts(out, r.faithfulParts);
  else out << "null";
  out << ",\n  \"bom\": ";
  WriteJsonBom(out, BomOf(r));
  out << ",\n  \"design\": ";
  const std::vector<Figure> q = Intermediates(r);
  if (q.empty()) out << "null";
  else out << "{\n";
  for (std::size_t i = 0; i < q.size(); ++i)
    out << "    " << Json(q[i].key) << ": "
        << (q[i].unit.empty() ? Json(q[i].value) : q[i].value) << (i + 1 < q.size() ? "," : "")
        << "\n";
  out << (q.empty() ? "" : "  }") << ",\n  \"delivered\": ";
  WriteJsonDelivered(out, r, r.delivered);
  out << ",\n  \"spread\": ";
  WriteSpreadJson(out, r);
  out << ",\n  \"warnings\": [";
  for (std::size_t i = 0; i < r.warnings.size(); ++i)
    out << (i == 0 ? "\n" : ",\n") << "    {\"code\": " << Json(WarningCodeName(r.warnings[i].code))
        << ", \"text\": " << Json(r.warnings[i].text) << "}";
  out << (r.warnings.empty() ? "]" : "\n  ]") << ",\n  \"simulation\": ";
  if (sim) WriteJsonSimulation(out, r, *sim);
  else out << "null";
  out << ",\n  \"fit\": ";
  if (r.fit) WriteJsonFit(out, r);
  else out << "null";
  out << ",\n  \"timer\": " << Json(Timer(r.timer).name)
      << ",\n  \"diode\": " << Json(Diode(r.diode).name) << "\n}\n";
}

void WriteCsv(std::ostream& out, const DesignResult& r, const std::optional<Simulation>& sim) {
  out << "name,value,unit,text\n";
  const auto part = [&](const std::string& prefix, const PanelLine& p) {
    out << prefix << Csv(p.part) << "," << (p.value ? Shortest(*p.value) : "") << ","
        << (p.value ? p.unit : "") << "," << Csv(p.text) << "\n";
  };
  for (const PanelLine& p : r.parts) part("", p);
  out << "timer,,," << Timer(r.timer).name << "\n";
  if (r.circuit == Circuit::Astable) out << "diode,,," << Diode(r.diode).name << "\n";
  for (const Figure& q : Intermediates(r))
    out << Csv(q.name) << "," << Csv(q.value) << "," << q.unit << "," << Csv(q.text) << "\n";
  if (r.fit) {
    out << "fitted,true,,\n";
    out << "fit aimed setting," << Plain(r.fit->aimPot) << ",,\n";
    out << "fit error," << Plain(r.fit->error) << ",," << SignedPercent(r.fit->error) << "\n";
    for (const PanelLine& p : r.faithfulParts) part("faithful ", p);
    for (std::size_t i = 0; i < r.fit->alternatives.size(); ++i) {
      const FitAlternative& a = r.fit->alternatives[i];
      const std::string n = "alternative " + std::to_string(i + 1);
      for (const PanelLine& p : a.parts)
        if (p.value) part(n + " ", p);
      out << n << " error," << Plain(a.error) << ",,\n";
    }
  }
  const std::string what = What(r.circuit);
  const Delivered& d = r.delivered;
  for (const DeliveredRun& run : d.runs) {
    const std::string at = " at pot " + Plain(run.pot);
    out << "delivered " << what << at << "," << (run.works ? Plain(run.value) : "") << ","
        << SimUnit(r.circuit) << ",\n";
    if (d.asked)
      out << "delivered ratio to asked" << at << "," << (run.works ? Plain(run.value / *d.asked) : "")
          << ",,\n";
    if (r.circuit == Circuit::Astable)
      out << "delivered duty" << at << "," << (run.works ? Plain(run.duty) : "") << ",,\n";
  }
  WriteSpreadCsv(out, r);
  for (const Warning& w : r.warnings)
    out << "warning," << WarningCodeName(w.code) << ",," << Csv(w.text) << "\n";
  if (!sim) return;
  for (const SimulationRow& row : sim->rows) {
    const std::string at = " at pot " + Plain(row.pot);
    out << "simulated " << what << at << "," << (row.worked ? Plain(row.measured) : "") << ","
        << SimUnit(r.circuit) << "," << Csv(row.error) << "\n";
    if (sim->asked > 0)
      out << "ratio to asked" << at << "," << (row.worked ? Plain(row.measured / sim->asked) : "")
          << ",,\n";
    if (r.circuit == Circuit::Astable)
      out << "duty" << at << "," << (row.worked ? Plain(row.duty) : "") << ",,\n";
  }
  if (sim->held)
    out << "simulated pulse with the trigger held " << Plain(sim->held->width) << " s,"
        << (sim->held->worked ? Plain(sim->held->pulse) : "") << ",s," << Csv(sim->held->error) << "\n";
  if (sim->monteCarlo) WriteMonteCarloCsv(out, r, *sim->monteCarlo);
}

// --- exports ----------------------------------------------------------------

void WriteWholeFile(const fs::path& file, const std::string& text) { WriteOutputFile(file, text); }

// The tool's own drawing of a design the screens never drew.
Drawing ToolDrawing(const DesignResult& r) {
  DrawingParts parts;
  std::string name(r.kind->name);
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  parts.title = name + (r.fit ? ", fitted for " + WithUnit(r.fit->asked, SimUnit(r.circuit)) : ", the parts given") +
                ", " + FigureText(r.delivered.supply, "V") + " supply";
  const std::vector<BomRow> bom = BomOf(r);
  for (const PanelLine& line : r.parts) {
    bool polarised = false;
    for (const BomRow& row : bom)
      if (std::find(row.references.begin(), row.references.end(), line.part) != row.references.end())
        polarised = row.polarised;
    parts.parts.push_back({line.part, line.text, polarised});
  }
  return r.kind->drawing(parts);
}

void WriteSchematic(const DesignResult& r, const fs::path& file) {
  if (r.fit || r.analysed) {
    const Drawing drawing = ToolDrawing(r);
    if (EndsWithNoCase(file.string(), ".svg")) WriteWholeFile(file, DrawingSvg(drawing));
    else WritePng(DrawingPicture(drawing, 2), file);
    return;
  }
  PictureHost host;
  Screen screen;
  screen.host = &host;
  const Schematic& drawing = r.kind->schematic();
  DrawSchematic(screen, drawing);
  // The key prompt belongs to the screen, not to a document.
  PrintResults(screen, r.kind->panel(), r.panelParts, false);
  if (EndsWithNoCase(file.string(), ".svg"))
    WriteWholeFile(file, SchematicSvg(drawing, screen));
  else
    WritePng(RenderPicture(screen), file);
}

std::string Netlist(const DesignResult& r, double pot, double astableSupply) {
  CircuitNumbers numbers{r.astable, r.monostable};
  numbers.astable.supply = astableSupply;
  return r.kind->netlist(numbers, pot);
}

void RequireFinished(const std::string& error) {
  if (!error.empty()) throw std::runtime_error("the simulator failed: " + error);
}

void WritePlot(const DesignResult& r, double pot, double astableSupply, SimDeadline deadline,
               const fs::path& file) {
  PlotLayout plot;
  const Rgb outColour{0, 70, 200}, capColour{200, 30, 30}, pinColour{0, 140, 60};
  const std::string potText = "R3 at " + Plain(pot) + " of its track";
  Waveform w;
  if (r.circuit == Circuit::Astable) {
    const AstableRun run = SimulateAstable(AstableFor(r, pot, astableSupply), deadline);
    RequireFinished(run.error);
    w = run.waveform;
    plot.title = "Astable, " + potText;
    plot.supply = astableSupply;
    plot.to = w.time.back();
    const double shown = run.measured ? 3 / run.measured->frequency : plot.to;
    plot.from = std::max(0.0, plot.to - shown);
    plot.traces = {{kOutNode, "output (pin 3)", outColour},
                   {kCapacitorNode, "capacitor C1", capColour},
                   {kAstableWatchNode, "pins 2 and 6", pinColour}};
  } else {
    const MonostableRun run = SimulateMonostable(MonostableFor(r, pot), deadline);
    RequireFinished(run.error);
    w = run.waveform;
    plot.title = "Monostable, " + potText + ", triggered at " +
                 WithUnit(run.triggerAt, "s");
    plot.supply = r.monostable.supply;
    plot.from = 0;
    plot.to = w.time.back();
    plot.traces = {{kOutNode, "output (pin 3)", outColour},
                   {kCapacitorNode, "capacitor C2", capColour},
                   {kMonostableWatchNode, "pins 6 and 7", pinColour}};
  }
  WritePng(PlotWaveform(w, plot), file);
}

// The exports are looked at before anything is written: none may be
// another, nor a file inside drive C:.
std::optional<std::string> ExportsProblem(const std::optional<fs::path>& schematic,
                                          const std::optional<fs::path>& spice,
                                          const std::optional<fs::path>& plot,
                                          const std::optional<fs::path>& bom,
                                          const std::optional<fs::path>& driveC) {
  std::vector<NamedPath> outputs;
  if (schematic) outputs.push_back({"--schematic", *schematic});
  if (spice) outputs.push_back({"--spice", *spice});
  if (plot) outputs.push_back({"--plot", *plot});
  if (bom) outputs.push_back({"--bom", *bom});
  return OutputsProblem(outputs, {}, driveC);
}

}  // namespace trilloben
