/*
 * Looks the timing capacitor up in the bill of materials, turns timing figures into warnings and
 * makes the Monte Carlo's builds. OrderedCapacitorOf gives ToolSpreadParts the capacitor's kind
 * and tolerance, and gives AddLeakageWarnings in the header its rating as well. CheckParasiticMove
 * judges what MoveAcrossSpread found, where infinity marks a corner that does not time.
 */
#include "circuits/tool/account.h"

#include <algorithm>
#include <cstdio>

#include "fit/limits.h"

namespace trilloben {

OrderedCapacitor OrderedCapacitorOf(const std::vector<BomPart>& rows, const std::string& capacitor,
                                    TimerFamily timer, double supply) {
  OrderedCapacitor o;
  // The loop does not stop at a match, so where several rows hold the capacitor the last one wins.
  // Kind and tolerance keep their earlier value when a row gives none, but the rating falls back
  // to 0. With no match the struct's defaults stand: polyester film, 10 %, 0 V.
  for (const BomRow& row : BillOfMaterials(rows, {0.01, HighestSupply(supply), timer, DiodeKind::D1N4148})) {
    if (std::find(row.references.begin(), row.references.end(), capacitor) == row.references.end()) continue;
    o.kind = CapacitorKindNamed(row.type).value_or(o.kind);
    o.tolerance = row.tolerance.value_or(o.tolerance);
    o.ratedVolts = row.voltageV.value_or(0);
  }
  return o;
}

SpreadParts ToolSpreadParts(const std::vector<BomPart>& rows, const std::string& capacitor, TimerFamily timer,
                            double supply, double resistorTolerance) {
  const OrderedCapacitor o = OrderedCapacitorOf(rows, capacitor, timer, supply);
  SpreadParts parts;
  parts.resistorTolerance = resistorTolerance;
  parts.resistorType = resistorTolerance <= 0.01 ? "metal film" : "carbon film";
  parts.capacitor = o.kind;
  parts.capacitorTolerance = o.tolerance;
  return parts;
}

void CheckTimed(std::vector<Warning>& out, const Timed& t, TimerFamily timer, bool rate, const std::string& unstable) {
  if (!t.ok)
    out.push_back({WarningCode::UnstableTiming, unstable});
  else if (rate)
    CheckFrequency(out, timer, t.value);
  else
    CheckPulse(out, timer, t.value);
}

void CheckParasiticMove(std::vector<Warning>& out, const ParasiticMove& move, double typicalError) {
  // The typical error and the spread's move are added as if both went the same way: 0.01 and 0.015
  // count as 0.025. An infinite move fails the comparison and so reaches the warning.
  if (typicalError + move.timing <= kFitLandingAcrossSpread && move.duty <= kFitLandingAcrossSpread) return;
  std::string text = "The timer's own spread from part to part (its delay, its pins' capacitance and input currents";
  // Either branch closes the parenthesis opened above, and the test keeps an infinite move out of
  // PercentText.
  text += std::isfinite(move.timing) ? ", and the diodes' drop and recovery) moves the timing by up to " +
                                           PercentText(move.timing, 2) +
                                           (move.duty > 0.005 ? " and the duty by " + FigureText(move.duty * 100, "points", 2) : "") +
                                           ", so a build may land more than 3 % from this figure: a slower "
                                           "circuit, or a trim, holds it."
                                     : ") stops it timing cleanly in some builds.";
  out.push_back({WarningCode::SensitiveTiming, text});
}

std::vector<DrawnBuild> ToolBuilds(const CircuitParts& parts, const SpreadPartNames& names, TimerMode mode,
                                   const SpreadParts& kinds, const SpreadBands& bands, int count, std::uint64_t seed) {
  std::vector<DrawnBuild> builds;
  for (const CircuitBuild& b : CircuitBuilds(names, mode, parts.timer, kinds, bands, count, seed)) {
    std::vector<PartValue> values;
    // Turns a build's factor into an absolute value: 10000 at 1.02 becomes 10200. An empty
    // reference, for a part the circuit lacks, adds nothing.
    const auto scaled = [&](const std::string& reference, double factor) {
      if (reference.empty()) return;
      for (const PanelLine& line : parts.lines)
        if (line.part == reference && line.value) values.push_back({line.part, *line.value * factor});
    };
    scaled(names.r1, b.build.r1);
    scaled(names.r2, b.build.r2);
    scaled(names.r3, b.build.r3);
    scaled(names.c, b.build.c);
    CircuitParts built = WithPartValues(parts, values);
    built.supply = b.build.supply;
    built = WithPartValues(built, {{"Vcc", b.build.supply}});
    builds.push_back({std::move(built), b.timerFactor});
  }
  return builds;
}

std::string SettingText(double setting) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", setting);
  return text;
}

}  // namespace trilloben
