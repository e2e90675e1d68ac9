// The circuits the program designs, listed once. The main menu numbers them
// in this order, and the command line knows them by their names; each row
// names the circuit's entry form, calculation, schematic, results panel and
// netlist. A further circuit is one more row and its own form, calculation,
// parts, drawing, panel places and netlist.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "analysis/delivered.h"
#include "analysis/quantity.h"
#include "bom/bom.h"
#include "circuits/drawings.h"
#include "design/design.h"
#include "display/display.h"
#include "program/program.h"
#include "sim/netlist.h"

namespace trilloben {

enum class CircuitId { Astable, Monostable };

// A value the circuit's entry form asks for, as a command-line option.
struct CircuitInput {
  std::string_view option;     // "--frequency"
  std::string_view valueName;  // "HZ"
  std::string_view help;
  float DesignState::*field;
  std::string_view (*rejection)(float stored);  // the form's check: its message, or empty
  Unit unit;                   // what a number on the command line may carry
  float lowest;                // the form's range, for the command line's plain words
  std::string_view lowestText, highestText;
};

// A circuit's parts as numbers, designed, fitted or given.
struct CircuitNumbers {
  AstableParts astable;
  MonostableParts monostable;
};

// What each reference of the parts list does, for the bill of materials.
struct ReferenceRole {
  std::string_view reference;
  PartRole role;
};

// Which option of `analyse` takes a reference's value: the parts list and the
// analysis speak of the same parts.
struct ReferenceOption {
  std::string_view reference;
  std::string_view option;
};

struct CircuitKind {
  CircuitId id;
  std::string_view name;       // on the command line: "astable"
  std::string_view menuLabel;  // after "(1) " on the main menu
  void (*enter)(Program&);     // the entry form, filling p.design
  std::span<const CircuitInput> inputs;  // what the form asks, in its order
  Design (*calculate)(const DesignState& entered, ValueSource& files);
  const Schematic& (*schematic)();
  const ResultsPanel& (*panel)();
  // The drawn circuit with R3 at `pot` of its track, as an ngspice netlist.
  std::string (*netlist)(const CircuitNumbers& parts, double pot);
  std::span<const ReferenceRole> roles;
  // The tool's own schematic of the circuit with these parts.
  Drawing (*drawing)(const DrawingParts& parts);
  std::span<const ReferenceOption> analyseOptions;
};

// The role of `reference` in `circuit`; a figure where it names no part.
PartRole RoleOf(const CircuitKind& circuit, std::string_view reference);

std::span<const CircuitKind> Circuits();
// Nothing for a name that is no circuit's.
const CircuitKind* FindCircuit(std::string_view name);

// The parts as the simulator's circuits, R3 at `pot` of its track.
AstableCircuit AstableCircuitOf(const AstableParts& a, double pot);
MonostableCircuit MonostableCircuitOf(const MonostableParts& m, double pot);
// A stored value as the decimal it stands for (0.1 uF, not 0.100000001 uF).
double StoredDecimal(float value);

}  // namespace trilloben
