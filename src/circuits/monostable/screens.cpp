// The monostable's schematic steps, its results panel's places and the rows of
// its parts list, as the panel shows them.
#include <array>

#include "circuits/monostable/faithful.h"

namespace trilloben {
namespace {

constexpr std::array kMonostableCircuit = JoinSteps(std::array{
    Stroke(400, 125, "R90 D150 L90 U150"),  // IC1 body
    Stroke(490, 200, "R60"),                // output lead
    Stroke(468, 125, "U30 L41 D30"),        // pin 4 to pin 8
    Stroke(427, 95, "U70 L127"),            // supply lead and rail
    Stroke(427, 25, "R50"),
    // Timing chain: R1, R3 and the lead to C2.
    Stroke(300, 25, "D30 " TRILLOBEN_ZIGZAG_DOWN " D68 " TRILLOBEN_ZIGZAG_DOWN " D48"),
    Stroke(290, 291, "R20"),  // C2
    Stroke(290, 296, "R20"),
    Stroke(300, 296, "D40"),
    Stroke(290, 336, "R20"),  // ground under C2
    Stroke(293, 341, "R14"),
    Stroke(296, 346, "R8"),
    Stroke(300, 243, "R20 U35 L14"),  // R3 wiper
    Stroke(305, 208, "E5"),
    Stroke(305, 208, "F5"),
    // Pin 2, the trigger line and R2 up to the rail.
    Stroke(400, 247, "L20 D160 L150 U250 " TRILLOBEN_ZIGZAG_UP " U72 R70"),
    Stroke(229, 247, "L40"),  // C1
    Stroke(189, 237, "D20"),
    Stroke(184, 237, "D20"),
    Stroke(184, 247, "L40"),
    Stroke(400, 200, "L20 U49"),  // pin 6
    Stroke(400, 150, "L102"),     // pin 7
}, kTimerFeet, std::array{
    Circle(553, 200, kRingRadius),  // "Out"
    Circle(427, 95, kDotRadius),
    Circle(427, 25, kDotRadius),
    Circle(480, 25, kRingRadius),  // "+Vcc"
    Circle(230, 247, kDotRadius),  // trigger node
    Circle(140, 247, kRingRadius),  // "Trigger"
    Circle(380, 150, kDotRadius),
    Circle(300, 150, kDotRadius),
    Circle(300, 25, kDotRadius),
});

constexpr std::array<SchematicLabel, 18> kMonostableLabels{{
    {10, 52, "7"},  {11, 55, "IC1"}, {9, 54, "8"},   {9, 59, "4"},   {17, 54, "1"},
    {17, 59, "5"},  {13, 61, "3"},   {13, 52, "6"},  {16, 52, "2"},  {13, 71, "Out"},
    {3, 60, "+Vcc"}, {6, 40, "R1"},  {14, 42, "R3"}, {19, 41, "C2"}, {20, 62, "C3"},
    {8, 31, "R2"},  {14, 23, "C1"},  {16, 11, "Trigger"},
}};

constexpr PartRow kMonostableRows[] = {
    {"R1", Shows::Resistance, &DesignState::chosenResistor, "ohm"},
    {"R2", Shows::Resistance, &DesignState::chosenPullUp, "ohm"},
    {"R3", Shows::Resistance, &DesignState::chosenPotentiometer, "ohm"},
    {"C1", Shows::Fixed, nullptr, "F", "1 uf", 1e-6f},
    {"C2", Shows::Capacitance, &DesignState::monostableCapacitor, "F"},
    {"C3", Shows::Fixed, nullptr, "F", ".1 uf", 1e-7f},
    {"IC1", Shows::Fixed, nullptr, {}, "555"},
    {"Time", Shows::Plain, &DesignState::pulseDuration, "s", "sec"},
    {"Vcc", Shows::Plain, &DesignState::supplyVoltage, "V", "Vdc"},
};

// A computed value starts with its sign position, one column left of the
// fixed texts.
constexpr std::array<PanelPlace, 9> kMonostablePlaces{{
    {"R1", 3, 4, 10}, {"R2", 4, 4, 10},  {"R3", 5, 4, 10},   {"C1", 6, 4, 11},  {"C2", 7, 4, 10},
    {"C3", 8, 4, 11}, {"IC1", 9, 4, 11}, {"Time", 10, 4, 10}, {"Vcc", 11, 4, 10},
}};

}  // namespace

const FaithfulScreens kMonostableScreens{
    {SchematicFrame(), kMonostableCircuit, kMonostableLabels, true},
    {"ZEVA - TRILLOBEN MONOSTABLE MULTIVIBRATOR", kMonostablePlaces, "Press <ENTER> to return to thew MAIN MENU."},
    kMonostableRows};

}  // namespace trilloben
