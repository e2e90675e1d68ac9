#include "circuits/circuits.h"

#include <charconv>
#include <cstdlib>

#include "entry/entry.h"

namespace trilloben {
namespace {

std::string AstableNetlist(const CircuitNumbers& n, double pot) {
  const AstableCircuit c = AstableCircuitOf(n.astable, pot);
  return WriteAstableNetlist(c, AstableTransientFor(c));
}

std::string MonostableNetlist(const CircuitNumbers& n, double pot) {
  const MonostableCircuit c = MonostableCircuitOf(n.monostable, pot);
  return WriteMonostableNetlist(c, MonostableTransientFor(c));
}

constexpr CircuitInput kAstableInputs[] = {
    {"--frequency", "HZ", "output frequency, 0.09 Hz to 108 MHz", &DesignState::frequency,
     FrequencyRejection, Unit::Hertz, 0.09f, "0.09 Hz", "108 MHz"},
};

constexpr CircuitInput kMonostableInputs[] = {
    {"--pulse", "SECONDS", "pulse duration, 1 µs to 90000 s", &DesignState::pulseDuration,
     PulseDurationRejection, Unit::Seconds, 0.000001f, "1 µs", "90000 s"},
    {"--supply", "VOLTS", "supply voltage, 5 V to 15 V", &DesignState::supplyVoltage,
     SupplyVoltageRejection, Unit::Volts, 5.0f, "5 V", "15 V"},
};

constexpr ReferenceRole kAstableRoles[] = {
    {"R1", PartRole::TimingResistor},   {"R2", PartRole::TimingResistor},
    {"R3", PartRole::Trimmer},          {"C1", PartRole::TimingCapacitor},
    {"C2", PartRole::ControlCapacitor}, {"D1", PartRole::Diode},
    {"IC1", PartRole::Timer},
};

constexpr ReferenceRole kMonostableRoles[] = {
    {"R1", PartRole::TimingResistor},    {"R2", PartRole::PullUp},
    {"R3", PartRole::Trimmer},           {"C1", PartRole::CouplingCapacitor},
    {"C2", PartRole::TimingCapacitor},   {"C3", PartRole::ControlCapacitor},
    {"IC1", PartRole::Timer},
};

constexpr ReferenceOption kAstableOptions[] = {
    {"R1", "--r1"}, {"R2", "--r2"},      {"R3", "--r3"},     {"C1", "--c"},
    {"D1", "--diode"}, {"IC1", "--timer"}, {"Vcc", "--supply"},
};

constexpr ReferenceOption kMonostableOptions[] = {
    {"R1", "--r1"}, {"R2", "--r2"},   {"R3", "--r3"},      {"C1", "--c1"},
    {"C2", "--c"},  {"IC1", "--timer"}, {"Vcc", "--supply"},
};

constexpr CircuitKind kCircuits[] = {
    {CircuitId::Astable, "astable", "Astable Multivibrator.", EnterAstableParameters,
     kAstableInputs, CalculateAstable, AstableSchematic, AstablePanel, AstableNetlist, kAstableRoles,
     AstableDrawing, kAstableOptions},
    {CircuitId::Monostable, "monostable", "Monostable Multivibrator.", EnterMonostableParameters,
     kMonostableInputs, CalculateMonostable, MonostableSchematic, MonostablePanel,
     MonostableNetlist, kMonostableRoles, MonostableDrawing,
     kMonostableOptions},
};

}  // namespace

std::span<const CircuitKind> Circuits() { return kCircuits; }

const CircuitKind* FindCircuit(std::string_view name) {
  for (const CircuitKind& circuit : kCircuits)
    if (circuit.name == name) return &circuit;
  return nullptr;
}

PartRole RoleOf(const CircuitKind& circuit, std::string_view reference) {
  for (const ReferenceRole& r : circuit.roles)
    if (r.reference == reference) return r.role;
  return PartRole::Figure;
}

double StoredDecimal(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

AstableCircuit AstableCircuitOf(const AstableParts& a, double pot) {
  return {a.r1, a.r2, a.r3, pot, a.c1, 1e-7, a.supply, a.timer, a.diode};
}

MonostableCircuit MonostableCircuitOf(const MonostableParts& m, double pot) {
  return {m.r1, m.r2, m.r3, pot, m.c1, m.c2, 1e-7, m.supply, m.timer};
}

}  // namespace trilloben
