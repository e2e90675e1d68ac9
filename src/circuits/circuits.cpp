/*
 * Keeps the circuits' rows in one table and answers lookups on it by circuit name, part reference
 * or role. The rows are built on the first call of Circuits() and stay in place, so the spans and
 * pointers handed out remain valid afterwards.
 */
#include "circuits/circuits.h"

#include <charconv>
#include <cstdlib>

#include "circuits/astable/astable.h"
#include "text/plain.h"
#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/monostable/monostable.h"
#include "circuits/pwm/pwm.h"

namespace trilloben {

std::span<const CircuitKind> Circuits() {
  // The faithful screens' circuits first: the main menu lists those.
  static const CircuitKind table[] = {AstableKind(),     MonostableKind(), DatasheetAstableKind(),
                                      CmosAstableKind(), PwmKind(),        DatasheetMonostableKind()};
  return table;
}

std::span<const CircuitKind> FaithfulCircuits() {
  const std::span<const CircuitKind> all = Circuits();
  // Counting stops at the first row without an entry form, so a faithful circuit placed behind a
  // tool circuit would drop off the menu.
  std::size_t n = 0;
  while (n < all.size() && all[n].enter != nullptr) ++n;
  return all.first(n);
}

const CircuitKind* FindCircuit(std::string_view name) {
  for (const CircuitKind& circuit : Circuits())
    if (circuit.name == name) return &circuit;
  return nullptr;
}

namespace {
const ReferenceRole* PotOf(const CircuitKind& circuit) {
  for (const ReferenceRole& r : circuit.roles)
    if (r.role == PartRole::Trimmer || r.role == PartRole::Potentiometer) return &r;
  return nullptr;
}
}  // namespace

bool HasPot(const CircuitKind& circuit) { return PotOf(circuit) != nullptr; }

std::string SettingLabel(const CircuitKind& circuit, double pot) {
  const ReferenceRole* r = PotOf(circuit);
  return r ? std::string(r->reference) + " at " + Plain(pot) : "";
}

PartRole RoleOf(const CircuitKind& circuit, std::string_view reference) {
  for (const ReferenceRole& r : circuit.roles)
    if (r.reference == reference) return r.role;
  return PartRole::Figure;
}

double StoredDecimal(float value) {
  char text[32];
  // to_chars writes the shortest decimal that reads back as the same float, with no terminator,
  // hence the byte held back. 0.1f becomes "0.1" and then the double 0.1; a plain cast would keep
  // the float's error.
  const auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace trilloben
