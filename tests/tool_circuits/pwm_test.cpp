// The PWM circuit: its model against the symmetric relation, designs
// across the range, the parts rows and the drawing's nets against the
// netlist's.
#include <gtest/gtest.h>

#include <cmath>

#include "batch.h"
#include "circuits/pwm/pwm.h"
#include "circuits/tool/drawing.h"
#include "wiring.h"

namespace trilloben {
namespace {

// R1 10 k, R3 100 k, R2 10 k, C1 10 nF at 9 V, NE555 and 1N4148s. With the
// wiper halfway each half has 60 k and a diode; the charge's current runs
// from (9 - 0.485 - 3) / 60 k = 92 uA down to (9 - 0.447 - 6) / 60 k
// = 42.5 uA, where the 1N4148 (its Shockley and recombination currents)
// drops 0.485 V and 0.447 V: about 0.46 V over the half. The charge then
// takes ln((6 - 0.46) / (3 - 0.46)) = 0.7798 per ohm-farad; the discharge
// runs towards the diode's drop over pin 7's
// V0 = (9 * 10 + 0.05 * 10 k) / 10010 = 59 mV, ln((6 - 0.519) / (3 - 0.519))
// = 0.7926. The period is 60 k * 10.01 nF * (0.7798 + 0.7926) = 0.944 ms
// (1059 Hz), the duty near 50 %, and 10 / 120 = 8.3 % at one end and
// 110 / 120 = 91.7 % at the other.
TEST(Pwm, FollowsTheSymmetricRelation) {
  const PwmParts p{10e3, 100e3, 10e3, 10e-9, 10e-9, 9, TimerFamily::NE555, DiodeKind::D1N4148};
  const AstableFigures mid = DeliveredPwm(p, 0.5), least = DeliveredPwm(p, 0), most = DeliveredPwm(p, 1);
  ASSERT_TRUE(mid.oscillates && least.oscillates && most.oscillates);
  EXPECT_NEAR(mid.frequency / 1059, 1, 0.02);
  EXPECT_NEAR(mid.duty, 0.5, 0.01);
  EXPECT_NEAR(least.duty, 10.0 / 120, 0.015);
  EXPECT_NEAR(most.duty, 110.0 / 120, 0.015);
  // the frequency hardly moves with the wiper
  EXPECT_NEAR(least.frequency / mid.frequency, 1, 0.03);
  EXPECT_NEAR(most.frequency / mid.frequency, 1, 0.03);
}

// The ends land within 2 points and the frequency halfway within 2 %, in
// 1 % resistors and pots of 1, 2 and 5 of each decade.
TEST(Pwm, DesignsLandOnTheAsk) {
  const struct {
    double frequency, least, most;
  } asks[] = {{1, 0.1, 0.9},     {20, 0.05, 0.95}, {150, 0.3, 0.7},  {1e3, 0.1, 0.9},
              {5e3, 0.2, 0.95},  {20e3, 0.1, 0.6}, {60e3, 0.25, 0.75}};
  for (const auto& a : asks) {
    SCOPED_TRACE(testing::Message() << a.frequency << " Hz " << a.least << " to " << a.most);
    PwmAsk ask;
    ask.frequency = a.frequency;
    ask.leastDuty = a.least;
    ask.mostDuty = a.most;
    const auto p = DesignPwm(ask);
    ASSERT_TRUE(p);
    EXPECT_NEAR(DeliveredPwm(*p, 0.5).frequency / a.frequency, 1, 0.02);
    EXPECT_NEAR(DeliveredPwm(*p, 0).duty, a.least, 0.02);
    EXPECT_NEAR(DeliveredPwm(*p, 1).duty, a.most, 0.02);
    EXPECT_NE(std::find(ask.pots.begin(), ask.pots.end(), p->pot), ask.pots.end());
    EXPECT_GE(std::min(p->r1, p->r2), kLeastTimingOhms);
  }
}

TEST(Pwm, NoDesignForEndsOutOfOrder) {
  PwmAsk ask;
  ask.frequency = 1e3;
  ask.leastDuty = 0.6;
  ask.mostDuty = 0.4;
  EXPECT_FALSE(DesignPwm(ask));
}

TEST(Pwm, PartsRowsAndDrawnNets) {
  const PwmParts p{1e3, 50e3, 2.2e3, 100e-9, 10e-9, 12, TimerFamily::NE555, DiodeKind::D1N4148};
  std::vector<std::pair<std::string, std::string>> seen;
  for (const BomPart& r : PwmRows(p)) seen.push_back({r.reference, r.text});
  const std::vector<std::pair<std::string, std::string>> expected{
      {"R1", "1 kΩ"},   {"R2", "2.2 kΩ"}, {"R3", "50 kΩ"},   {"C1", "100 nF"}, {"C2", "10 nF"},
      {"D1", "1N4148"}, {"D2", "1N4148"}, {"IC1", "NE555"}, {"Vcc", "12 V"}};
  EXPECT_EQ(seen, expected);
  const Drawing d = PwmDrawing(DrawingPartsOf(PwmRows(p), "test"));
  ExpectCleanWiring(d, "PWM");
  EXPECT_EQ(DrawnNets(d), NetlistNets(PwmNetlist(p, 0.5)));
}

}  // namespace
}  // namespace trilloben
