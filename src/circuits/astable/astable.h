// The astable as the program draws it: R1 from the supply to pin 7, R2 from
// pin 7 to pins 2 and 6 with a diode across it, R3 below them, C1 to ground.
#pragma once

#include "circuits/astable/netlist.h"
#include "circuits/circuit.h"

namespace trilloben {

CircuitKind AstableKind();

// The parts as the models and the simulator take them.
AstableParts AstableOf(const CircuitParts& parts);
AstableCircuit AstableCircuitOf(const AstableParts& a, double pot);

DeliveredRun AstableDelivered(const CircuitParts& parts, double pot);
std::vector<Warning> AstableWarningsOf(const CircuitParts& parts, double asked);
Spread AstableSpreadOf(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                       const std::vector<double>& pots, std::optional<double> asked, double aimPot);
Leakage AstableLeakageOf(const CircuitParts& parts, CapacitorKind kind, double ratedVolts);
std::vector<DrawnBuild> AstableBuildsOf(const CircuitParts& parts, const SpreadParts& kinds,
                                        const SpreadBands& bands, int count, std::uint64_t seed);

FitOutcome AstableFit(const FitAskOf& ask, const CircuitParts& designed, const FitStock& stock);
std::optional<double> AstableTrimmedWorst(const CircuitParts& parts, const SpreadParts& kinds,
                                        const SpreadBands& bands, double asked, double aimPot);

std::string AstableNetlistOf(const CircuitParts& parts, double pot);
SimulationRow SimulatedAstable(const CircuitParts& parts, double pot, SimDeadline deadline, RunDetail detail);
PlotRun AstablePlot(const CircuitParts& parts, double pot, SimDeadline deadline);

void AstableFindings(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                     std::vector<std::string>& said);

}  // namespace trilloben
