// The bill of materials of a design: one row per distinct part, with the
// tolerance, rating, type and description an order needs.
//
// Ratings, by rule rather than by catalogue:
// - a resistor or trimmer: the smallest standard power rating of at least
//   twice the most it can dissipate here, the whole highest supply across
//   it (no node of these circuits swings wider);
// - a capacitor: the smallest standard rating of its type of at least 1.5
//   times the highest supply;
// - capacitor types by role and value: a timing capacitor is C0G ceramic up
//   to 10 nF, film up to 4.7 uF and aluminium electrolytic above (polarised);
//   control and coupling capacitors are X7R ceramic.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/parts.h"

namespace trilloben {

// What a part does in its circuit, which decides its type.
enum class PartRole {
  TimingResistor,
  PullUp,
  Trimmer,
  Potentiometer,  // a panel control with both ends and the wiper wired
  TimingCapacitor,
  ControlCapacitor,   // pin 5 to ground
  CouplingCapacitor,  // the trigger's
  Diode,
  SteeringDiode,  // one of two that part the charge's path from the discharge's
  PushButton,     // pin 2 to ground while pressed
  Timer,
  Figure,  // a row of the parts list that is no part: the frequency, the supply
};

struct BomPart {
  std::string reference;  // "R1"
  PartRole role = PartRole::Figure;
  std::optional<double> value;  // ohms or farads
  std::string unit;             // "ohm", "F"
  std::string text;             // the value in the tool's notation, or the part's name
};

struct BomContext {
  double resistorTolerance = 0.01;  // a fraction
  double highestSupply = 9;         // V
  TimerFamily timer = TimerFamily::NE555;
  DiodeKind diode = DiodeKind::D1N4001;
};

struct BomRow {
  std::vector<std::string> references;
  int quantity = 0;
  std::optional<double> value;
  std::string unit;
  std::string text;
  std::optional<double> tolerance;  // a fraction
  std::optional<double> powerW;     // resistors and trimmers
  std::optional<double> voltageV;   // capacitors
  std::string type;
  std::string description;
  std::optional<std::string> partNumber;  // where the part is one device
  bool polarised = false;
};

// In the parts' order; parts alike in every column share a row.
std::vector<BomRow> BillOfMaterials(const std::vector<BomPart>& parts, const BomContext& context);

// The highest supply a design's parts are rated for: its supply with the
// usual 10 % above it.
double HighestSupply(double supply);

// "0.25 W", "16 V": a row's rating as the CSV and the text print it.
std::string RatingText(const BomRow& row);

// The CSV file: one header row and RFC 4180 quoting and line ends.
std::string BomCsv(const std::vector<BomRow>& rows);

}  // namespace trilloben
