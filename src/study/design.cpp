// A study from the faithful calculation, the parts as built, and what they deliver.
#include "circuits/circuits.h"
#include "design/lookup.h"
#include "screen/cp437.h"
#include "study/study.h"
#include "text/notation.h"
#include "text/plain.h"

namespace trilloben {

// A part with a value is shown by that value and its unit; one without keeps the panel's own text,
// an empty value and no unit.
std::vector<PanelLine> PanelLines(const std::vector<Part>& parts) {
  std::vector<PanelLine> lines;
  for (const Part& part : parts) {
    PanelLine line{std::string(part.part), Trim(Cp437ToUtf8(part.shown)), std::nullopt, "", ""};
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

// Rewrites the lines that depend on the choices made at build time and passes the others through
// unchanged. Without a diode the D1 line is dropped, so it does not reach the bill of materials
// either.
std::vector<PanelLine> BuiltParts(std::vector<PanelLine> lines, TimerFamily timer, DiodeKind diode, double supply) {
  std::vector<PanelLine> built;
  for (PanelLine& line : lines) {
    if (line.part == "D1") {
      if (diode == DiodeKind::None) continue;
      line.text = std::string(Diode(diode).name);
    } else if (line.part == "IC1") {
      line.text = std::string(Timer(timer).name);
    } else if (line.part == "Vcc") {
      line.value = supply;
      line.unit = std::string(1, 'V');
      line.text = PartValueText(supply, "V");
    }
    built.push_back(std::move(line));
  }
  return built;
}

Study RunDesign(const CircuitKind& circuit, const DesignState& inputs, ValueSource& files) {
  const Design design = circuit.calculate(inputs, files);
  // A halted calculation leaves by exception, carrying the values it had reached, before a Study
  // exists.
  if (design.stop) throw DesignHalted{*design.stop, design.values};
  Study s;
  s.kind = &circuit;
  s.design = design.values;
  s.title = std::string(circuit.panel().title);
  s.panelParts = design.parts;
  s.parts.lines = PanelLines(design.parts);
  s.timingResistance = design.timingResistance;
  s.resistorFile = std::string(design.resistorFile);
  s.potentiometerFile = std::string(kPotentiometerFile);
  // The figure asked is the form's first.
  s.delivered.asked = StoredDecimal(design.values.*circuit.inputs.front().field);
  return s;
}

// The circuit's design function delivers finished parts here, so the ask is stored whole.
Study RunToolDesign(const CircuitKind& circuit, const DesignAsk& ask) {
  Study s;
  s.kind = &circuit;
  s.title = std::string(circuit.menuLabel);
  s.parts = circuit.design(ask);
  s.resistorTolerance = ask.resistorTolerance;
  s.delivered.asked = ask.inputs.front().value;
  s.ask = ask;
  return s;
}

void Build(Study& s, TimerFamily timer, DiodeKind diode, double supply) {
  // A design of the tool's own was built for its ask already.
  if (s.kind->calculate == nullptr) return;
  // A circuit whose wording has no place for a diode gets none, whatever the caller chose.
  if (s.kind->words.diodeAcross.empty()) diode = DiodeKind::None;
  // A supply entered on the circuit's own form takes precedence over the argument.
  for (const CircuitInput& input : s.kind->inputs)
    if (input.option == "--supply" && input.field != nullptr) supply = StoredDecimal(s.design.*input.field);
  s.parts.timer = timer;
  s.parts.diode = diode;
  s.parts.supply = supply;
  s.parts.lines = BuiltParts(std::move(s.parts.lines), timer, diode, supply);
}

// Runs after Build, whose supply it copies. It appends one run for each entry in pots, so a second
// call on the same study would add them again. Without an ask the warnings are given 0.
void Deliver(Study& s) {
  Delivered& delivered = s.delivered;
  delivered.supply = s.parts.supply;
  for (const double pot : s.pots) delivered.runs.push_back(s.kind->deliver(s.parts, pot));
  s.warnings = s.kind->warnings(s.parts, delivered.asked.value_or(0));
}

// Reads the supply that Deliver stores, so Deliver has to come first.
std::vector<BomRow> BomOf(const Study& s) {
  std::vector<BomPart> parts;
  for (const PanelLine& line : s.parts.lines)
    parts.push_back({line.part, RoleOf(*s.kind, line.part), line.value, line.unit, line.text});
  return BillOfMaterials(parts, {s.resistorTolerance, HighestSupply(s.delivered.supply), s.parts.timer, s.parts.diode});
}

}  // namespace trilloben
