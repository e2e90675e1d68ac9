#include "circuits/circuits.h"

#include <charconv>
#include <cstdlib>

#include "circuits/astable/astable.h"
#include "circuits/monostable/monostable.h"

namespace trilloben {

std::span<const CircuitKind> Circuits() {
  static const CircuitKind table[] = {AstableKind(), MonostableKind()};
  return table;
}

std::span<const CircuitKind> FaithfulCircuits() {
  const std::span<const CircuitKind> all = Circuits();
  std::size_t n = 0;
  while (n < all.size() && all[n].enter != nullptr) ++n;
  return all.first(n);
}

const CircuitKind* FindCircuit(std::string_view name) {
  for (const CircuitKind& circuit : Circuits())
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

}  // namespace trilloben
