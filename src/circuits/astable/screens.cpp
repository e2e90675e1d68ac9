// The astable's schematic steps, its results panel's places and the rows of
// its parts list, as the panel shows them.
#include <array>

#include "circuits/astable/faithful.h"

namespace trilloben {
namespace {

constexpr std::array kAstableCircuit = JoinSteps(std::array{
    Stroke(400, 125, "R90 D150 L90 U150"),  // IC1 body
    Stroke(490, 200, "R60"),                // output lead
    Circle(553, 200, kRingRadius),          // "Out"
    Stroke(468, 125, "U30 L41 D30"),        // pin 4 to pin 8
    Circle(427, 95, kDotRadius),
    Stroke(427, 95, "U70 L127"),  // supply lead and rail
    Circle(427, 25, kDotRadius),
    Stroke(427, 25, "R50"),
    Circle(480, 25, kRingRadius),  // "+Vcc"
    // Timing chain: R1, R2, R3 and the lead to C1.
    Stroke(300, 25,
           "D30 " TRILLOBEN_ZIGZAG_DOWN " D68 " TRILLOBEN_ZIGZAG_DOWN " D48 " TRILLOBEN_ZIGZAG_DOWN " D39"),
    Stroke(290, 390, "R20"),  // C1
    Stroke(290, 395, "R20"),
    Stroke(300, 396, "D40"),
    Stroke(290, 436, "R20"),  // ground under C1
    Stroke(293, 441, "R14"),
    Stroke(296, 446, "R8"),
    Stroke(300, 351, "R20 U35 L14"),  // R3 wiper
    Stroke(305, 316, "E5"),
    Stroke(305, 316, "F5"),
    Stroke(400, 247, "L20 D19 L150 U44"),  // pin 2
    Circle(300, 266, kDotRadius),
    Stroke(230, 212, "U61"),  // D1 anode
    Stroke(400, 200, "L20 D46"),  // pin 6
    Circle(380, 247, kDotRadius),
    Stroke(220, 222, "R20"),  // D1 bar and triangle
    Stroke(230, 222, "H10"),
    Stroke(230, 222, "E10"),
    Stroke(220, 212, "R20"),
    Stroke(400, 150, "L170"),  // pin 7
    Circle(300, 150, kDotRadius),
}, kTimerFeet);

constexpr std::array<SchematicLabel, 17> kAstableLabels{{
    {10, 52, "7"},  {11, 55, "IC1"}, {9, 54, "8"},   {9, 59, "4"},   {17, 54, "1"},
    {17, 59, "5"},  {13, 61, "3"},   {13, 52, "6"},  {16, 52, "2"},  {13, 71, "Out"},
    {3, 60, "+Vcc"}, {14, 32, "D1"}, {6, 40, "R1"},  {14, 40, "R2"}, {21, 42, "R3"},
    {25, 41, "C1"}, {20, 62, "C2"},
}};

constexpr PartRow kAstableRows[] = {
    {"R1", Shows::Resistance, &DesignState::chosenResistor, "ohm"},
    {"R2", Shows::Resistance, &DesignState::chosenResistor, "ohm"},
    {"R3", Shows::Resistance, &DesignState::chosenPotentiometer, "ohm"},
    {"C1", Shows::Capacitance, &DesignState::astableCapacitor, "F"},
    {"C2", Shows::Fixed, nullptr, "F", ".1uf", 1e-7f},
    {"D1", Shows::Fixed, nullptr, {}, "1N4001"},
    {"IC1", Shows::Fixed, nullptr, {}, "555"},
    {"Freq", Shows::Frequency, &DesignState::frequency, "Hz"},
    {"Vcc", Shows::Fixed, nullptr, {}, "5 to 15 Vdc"},
};

// A computed value starts with its sign position, one column left of the
// fixed texts.
constexpr std::array<PanelPlace, 9> kAstablePlaces{{
    {"R1", 3, 4, 10}, {"R2", 4, 4, 10}, {"R3", 5, 4, 10},   {"C1", 6, 4, 10},  {"C2", 7, 4, 11},
    {"D1", 8, 4, 11}, {"IC1", 9, 4, 11}, {"Freq", 10, 3, 10}, {"Vcc", 11, 4, 11},
}};

}  // namespace

const FaithfulScreens kAstableScreens{
    {SchematicFrame(), kAstableCircuit, kAstableLabels, true},
    {"ZEVA - TRILLOBEN ASTABLE MULTIVIBRATOR", kAstablePlaces, "Press <ENTER> to return to the MAIN MENU."},
    kAstableRows};

}  // namespace trilloben
