/*
 * Turns a circuit's parts into the rows of a bill of materials and writes those rows as CSV. RowOf
 * picks by the part's role how a row gets its type, tolerance, rating and description, and
 * BillOfMaterials folds it into an earlier row when Alike finds the two equal. Ratings are the
 * first table entry that covers the need, worked out from the context's highest supply, which is
 * used as given with no headroom added here. A need beyond its table leaves the rating empty, and
 * the CSV field with it.
 */
#include "bom/bom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "text/notation.h"

namespace trilloben {
namespace {

constexpr double kPowerMargin = 2;      // rating over the worst dissipation
constexpr double kVoltageMargin = 1.5;  // rating over the highest supply
constexpr double kSupplyHeadroom = 1.1;

// Each ratings table has to stay in ascending order, because Smallest returns the first entry that
// is large enough.
constexpr std::array<double, 7> kResistorPowers{0.125, 0.25, 0.5, 1, 2, 3, 5};
constexpr std::array<double, 4> kTrimmerPowers{0.25, 0.5, 1, 2};
constexpr std::array<double, 6> kCeramicVolts{16, 25, 50, 100, 200, 500};
constexpr std::array<double, 5> kFilmVolts{63, 100, 250, 400, 630};
constexpr std::array<double, 9> kElectrolyticVolts{6.3, 10, 16, 25, 35, 50, 63, 100, 160};

constexpr double kLargestC0g = 10e-9;   // F; larger C0G parts are rare and dear
constexpr double kLargestFilm = 4.7e-6;  // F; above it film is bulky, electrolytics usual

// The usual tolerances of each kind of part.
constexpr double kTrimmerTolerance = 0.10;  // cermet track
constexpr double kC0gTolerance = 0.05;
constexpr double kFilmTolerance = 0.10;  // polyester
constexpr double kX7rTolerance = 0.10;
constexpr double kElectrolyticTolerance = 0.20;

// The smallest of `ratings` of at least `need`; nothing when none is.
std::optional<double> Smallest(std::span<const double> ratings, double need) {
  // An infinite need, as a minute resistance can give, or a NaN gets no rating.
  if (!std::isfinite(need)) return std::nullopt;
  for (const double r : ratings)
    if (r >= need) return r;
  return std::nullopt;
}

std::string ResistorType(double tolerance) {
  // The tolerance is a share: 0.01 (1 %) and tighter is metal film, anything wider carbon film.
  return tolerance <= 0.01 ? "metal film" : "carbon film";
}

void Resistor(BomRow& row, const BomPart& part, const BomContext& c, bool trimmer) {
  // Takes the whole highest supply as standing across this one part, whatever is in series with
  // it: 9.9 V on 1 kohm gives 0.098 W, doubled by the margin to 0.196 W, so a 0.25 W part is
  // chosen. A missing or non-positive value counts as no dissipation and gets the smallest rating.
  const double worst = part.value && *part.value > 0
                           ? c.highestSupply * c.highestSupply / *part.value
                           : 0;
  row.powerW = Smallest(trimmer ? std::span<const double>(kTrimmerPowers)
                                : std::span<const double>(kResistorPowers),
                        kPowerMargin * worst);
  // A potentiometer arrives with `trimmer` true as well, so it shares the trimmers' power table
  // and has to be tested first to get its own wording.
  if (part.role == PartRole::Potentiometer) {
    row.tolerance = kTrimmerTolerance;
    row.type = "cermet potentiometer";
    row.description = "panel potentiometer, linear, its wiper and both ends wired";
  } else if (trimmer) {
    row.tolerance = kTrimmerTolerance;
    row.type = "cermet trimmer";
    row.description = "trimming potentiometer, single turn, wired as a variable resistor";
  } else {
    row.tolerance = c.resistorTolerance;
    row.type = ResistorType(c.resistorTolerance);
    row.description = part.role == PartRole::PullUp ? "resistor, the trigger's pull-up"
                                                    : "resistor, timing";
  }
}

void Capacitor(BomRow& row, const BomPart& part, const BomContext& c) {
  const double value = part.value.value_or(0);
  // At a highest supply of 9.9 V this is 14.85 V, which gives 16 V for a ceramic or an
  // electrolytic and 63 V for a film part.
  const double need = kVoltageMargin * c.highestSupply;
  std::span<const double> ratings = kCeramicVolts;
  if (part.role == PartRole::TimingCapacitor) {
    // The slack of one part in ten thousand keeps a value that rounding has put just above 10 nF
    // among the ceramics; the film limit below has the same. The limits are tried from the
    // smallest up, so 100 nF becomes film and 10 uF electrolytic.
    if (value <= kLargestC0g * 1.0001) {
      row.type = "C0G (NP0) ceramic";
      row.tolerance = kC0gTolerance;
    } else if (value <= kLargestFilm * 1.0001) {
      row.type = "polyester film";
      row.tolerance = kFilmTolerance;
      ratings = kFilmVolts;
    } else {
      row.type = "aluminium electrolytic";
      row.tolerance = kElectrolyticTolerance;
      row.polarised = true;
      ratings = kElectrolyticVolts;
    }
    row.description = std::string("capacitor, timing") +
                      (row.polarised ? "; polarised: + to pins 2 and 6 side, - to ground" : "");
  } else {
    row.type = "X7R ceramic";
    row.tolerance = kX7rTolerance;
    row.description = part.role == PartRole::ControlCapacitor ? "capacitor, control pin 5 to ground"
                                                              : "capacitor, trigger coupling";
  }
  row.voltageV = Smallest(ratings, need);
}

// One device, known by its part number rather than by a value.
void Device(BomRow& row, std::string_view name, const char* type, const char* description) {
  // The value and unit copied from the part are dropped, so the name alone stands in the value
  // column and tells devices apart in Alike.
  row.value.reset();
  row.unit.clear();
  row.text = std::string(name);
  row.partNumber = std::string(name);
  row.type = type;
  row.description = description;
}

std::optional<BomRow> RowOf(const BomPart& part, const BomContext& c) {
  BomRow row;
  row.references = {part.reference};
  row.quantity = 1;
  row.value = part.value;
  row.unit = part.unit;
  row.text = part.text;
  switch (part.role) {
    // A figure is no part to buy; the empty result makes BillOfMaterials pass over it.
    case PartRole::Figure: return std::nullopt;
    case PartRole::TimingResistor:
    case PartRole::PullUp: Resistor(row, part, c, false); break;
    case PartRole::Trimmer:
    case PartRole::Potentiometer: Resistor(row, part, c, true); break;
    case PartRole::TimingCapacitor:
    case PartRole::ControlCapacitor:
    case PartRole::CouplingCapacitor: Capacitor(row, part, c); break;
    case PartRole::Diode: {
      const DiodeData& d = Diode(c.diode);
      Device(row, d.name, "diode",
             c.diode == DiodeKind::D1N4148 ? "small-signal switching diode, across R2" : "rectifier diode, across R2");
      break;
    }
    case PartRole::SteeringDiode:
      Device(row, Diode(c.diode).name, "diode", "small-signal switching diode, steering the charge or the discharge");
      break;
    case PartRole::PushButton:
      Device(row, part.text, "push button", "momentary push button, normally open");
      // Device has just copied the button's text into the part number, but that text is only a
      // label, so it is taken out again.
      row.partNumber.reset();
      break;
    case PartRole::Timer: {
      const TimerData& t = Timer(c.timer);
      Device(row, t.name, t.cmos ? "CMOS timer" : "bipolar timer", "555 timer, 8-pin");
      break;
    }
  }
  return row;
}

// Leaves out the references and the quantity, which merging gathers. The description counts, so a
// pull-up and a timing resistor of the same value stay on separate rows. Values are compared
// exactly: two that differ in the last bit are not merged.
bool Alike(const BomRow& a, const BomRow& b) {
  return a.value == b.value && a.unit == b.unit && a.text == b.text && a.tolerance == b.tolerance &&
         a.powerW == b.powerW && a.voltageV == b.voltageV && a.type == b.type &&
         a.description == b.description && a.partNumber == b.partNumber;
}

std::string CsvField(const std::string& text) {
  // A field is quoted only when it has a comma, a quote or a line break, and quotes inside it are
  // doubled. Two references joined as R1, R2 therefore come out in quotes and stay one column.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char ch : text) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

}  // namespace

std::vector<BomRow> BillOfMaterials(const std::vector<BomPart>& parts, const BomContext& context) {
  std::vector<BomRow> rows;
  for (const BomPart& part : parts) {
    // Tested before RowOf, so a circuit without a diode gets no row for one.
    if ((part.role == PartRole::Diode || part.role == PartRole::SteeringDiode) && context.diode == DiodeKind::None)
      continue;
    auto row = RowOf(part, context);
    if (!row) continue;
    // Searches the rows from the front, so they keep the order in which their first parts appear
    // and each merged reference goes to the end of its row's list.
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const BomRow& r) { return Alike(r, *row); });
    if (same == rows.end()) {
      rows.push_back(std::move(*row));
    } else {
      same->references.push_back(part.reference);
      ++same->quantity;
    }
  }
  return rows;
}

// Adds a tenth to the nominal supply: 9 V becomes 9.9 V.
double HighestSupply(double supply) { return supply * kSupplyHeadroom; }

std::string RatingText(const BomRow& row) {
  // Resistor sets only the power and Capacitor only the voltage, so at most one is there; devices
  // have neither and give an empty text.
  if (row.powerW) return PartValueText(*row.powerW, "W");
  if (row.voltageV) return PartValueText(*row.voltageV, "V");
  return "";
}

std::string BomCsv(const std::vector<BomRow>& rows) {
  // The eight names have to keep the order in which the loop below writes the fields.
  std::string out = "References,Quantity,Value,Tolerance,Rating,Type,Description,Part number\r\n";
  for (const BomRow& row : rows) {
    std::string refs;
    for (const std::string& r : row.references) refs += (refs.empty() ? "" : ", ") + r;
    const std::string tolerance = row.tolerance ? "±" + PercentText(*row.tolerance) : "";
    out += CsvField(refs) + "," + std::to_string(row.quantity) + "," + CsvField(row.text) + "," +
           CsvField(tolerance) + "," + CsvField(RatingText(row)) + "," + CsvField(row.type) + "," +
           CsvField(row.description) + "," + CsvField(row.partNumber.value_or("")) + "\r\n";
  }
  return out;
}

}  // namespace trilloben
