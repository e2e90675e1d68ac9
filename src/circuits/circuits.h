// The circuits the program designs, listed once. The main menu numbers them
// in this order, and the command line knows them by their names. A further
// circuit is one more row (circuits/circuit.h) in its own folder.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "circuits/circuit.h"

namespace trilloben {

std::span<const CircuitKind> Circuits();
// The rows the faithful screens draw, which the main menu lists: the
// table's first, those with an entry form.
std::span<const CircuitKind> FaithfulCircuits();
// Nothing for a name that is no circuit's.
const CircuitKind* FindCircuit(std::string_view name);

// Whether the circuit has a pot (a trimmer or a potentiometer) whose
// setting its runs are told at; one without has a single run.
bool HasPot(const CircuitKind& circuit);
// "R3 at 0.5" for a setting of its pot; empty for a circuit without one.
std::string SettingLabel(const CircuitKind& circuit, double pot);

// The role of `reference` in `circuit`; a figure where it names no part.
PartRole RoleOf(const CircuitKind& circuit, std::string_view reference);

// A stored value as the decimal it stands for (0.1 uF, not 0.100000001 uF).
double StoredDecimal(float value);

}  // namespace trilloben
