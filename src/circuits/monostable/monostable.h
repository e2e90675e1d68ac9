// The monostable as the program draws it: R1 from the supply to pins 6 and
// 7, R3 below them, C2 to ground; the trigger's pull-up R2 and coupling C1
// on pin 2.
#pragma once

#include "circuits/monostable/netlist.h"
#include "circuits/circuit.h"

namespace trilloben {

CircuitKind MonostableKind();

// The parts as the models and the simulator take them.
MonostableParts MonostableOf(const CircuitParts& parts);
MonostableCircuit MonostableCircuitOf(const MonostableParts& m, double pot);

DeliveredRun MonostableDelivered(const CircuitParts& parts, double pot);
std::vector<Warning> MonostableWarningsOf(const CircuitParts& parts, double asked);
Spread MonostableSpreadOf(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                          const std::vector<double>& pots, std::optional<double> asked, double aimPot);
Leakage MonostableLeakageOf(const CircuitParts& parts, CapacitorKind kind, double ratedVolts);
Recovery MonostableRecoveryOf(const CircuitParts& parts, double pot, double pressWidth);
std::vector<DrawnBuild> MonostableBuildsOf(const CircuitParts& parts, const SpreadParts& kinds,
                                           const SpreadBands& bands, int count, std::uint64_t seed);

FitOutcome MonostableFit(const FitAskOf& ask, const CircuitParts& designed, const FitStock& stock);
std::optional<double> MonostableTrimmedWorst(const CircuitParts& parts, const SpreadParts& kinds,
                                        const SpreadBands& bands, double asked, double aimPot);

std::string MonostableNetlistOf(const CircuitParts& parts, double pot);
SimulationRow SimulatedMonostable(const CircuitParts& parts, double pot, SimDeadline deadline, RunDetail detail);
PlotRun MonostablePlot(const CircuitParts& parts, double pot, SimDeadline deadline);
HeldTrigger MonostableHeld(const CircuitParts& parts, double width, SimDeadline deadline);

void MonostableFindings(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                        std::vector<std::string>& said);

}  // namespace trilloben
