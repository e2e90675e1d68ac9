// The fit table across the model's spread: each design, at every corner of
// the timer's and the diode's parasitics (response time, pin capacitance,
// input currents, the diode's drop and recovery), lands within
// kFitLandingAcrossSpread of the ask (and as many points of the duty), or
// its warnings say it may not. Up to 15 kHz, and for every pulse, it lands;
// faster, the timer's own delay (50 to 200 ns each half) is a share of the
// period that no choice of parts takes out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/pwm/pwm.h"
#include "fit/limits.h"

namespace trilloben {
namespace {

struct Landing {
  double timing = 0;  // the largest |delivered / asked - 1| over the corners
  double duty = 0;    // the largest |delivered - asked| duty
};

template <typename Parts, typename Deliver>
Landing Worst(Parts p, TimerFamily timer, double asked, double duty, Deliver deliver) {
  Landing worst;
  const SpreadCornerList spread = SpreadCorners(timer);
  std::vector<ModelFigures> corners(spread.begin(), spread.end());
  corners.push_back(MaximumParasitics(timer));
  for (const ModelFigures& f : corners) {
    p.figures = f;
    const auto [ok, value, d] = deliver(p);
    if (!ok) return {HUGE_VAL, HUGE_VAL};
    worst.timing = std::max(worst.timing, std::abs(value / asked - 1));
    if (duty > 0) worst.duty = std::max(worst.duty, std::abs(d - duty));
  }
  return worst;
}

bool Warned(const std::vector<Warning>& warnings) {
  for (const Warning& w : warnings)
    if (w.code == WarningCode::SensitiveTiming) return true;
  return false;
}

constexpr double kLandsUpTo = 15e3;  // Hz

void ExpectLands(const Landing& l, bool warned, bool mustLand, const std::string& what) {
  const bool lands = l.timing <= kFitLandingAcrossSpread && l.duty <= kFitLandingAcrossSpread;
  EXPECT_TRUE(lands || warned) << what << ": " << 100 * l.timing << " %, " << 100 * l.duty << " points, no warning";
  if (mustLand) {
    EXPECT_TRUE(lands) << what << ": " << 100 * l.timing << " %, " << 100 * l.duty << " points";
  }
}

struct Result {
  bool ok;
  double value, duty;
};

TEST(ToolCircuitsAcrossSpread, DesignsLandAtEveryCorner) {
  for (const TimerFamily timer : {TimerFamily::NE555, TimerFamily::TLC555})
    for (const double frequency : {1.0, 12.0, 270.0, 4.4e3, 15e3, 60e3, 100e3}) {
      for (const double duty : {0.1, 0.25, 0.5, 0.75, 0.9}) {
        DatasheetAstableAsk ask;
        ask.frequency = frequency;
        ask.duty = duty;
        ask.timer = timer;
        const auto p = DesignDatasheetAstable(ask);
        if (!p) continue;
        const Landing l = Worst(*p, timer, frequency, duty, [](const DatasheetAstableParts& q) {
          const AstableFigures f = DeliveredDatasheetAstable(q);
          return Result{f.oscillates, f.frequency, f.duty};
        });
        ExpectLands(l, Warned(DatasheetAstableWarnings(*p, frequency)), frequency <= kLandsUpTo,
                    "datasheet astable " + std::to_string(frequency) + " Hz " + std::to_string(duty));
      }
      if (timer != TimerFamily::NE555) {
        CmosAstableAsk ask;
        ask.frequency = frequency;
        ask.timer = timer;
        if (const auto p = DesignCmosAstable(ask)) {
          const Landing l = Worst(*p, timer, frequency, 0, [](const CmosAstableParts& q) {
            const AstableFigures f = DeliveredCmosAstable(q);
            return Result{f.oscillates, f.frequency, f.duty};
          });
          ExpectLands(l, Warned(CmosAstableWarnings(*p, frequency)), frequency <= kLandsUpTo,
                      "CMOS astable " + std::to_string(frequency) + " Hz");
        }
      }
      PwmAsk ask;
      ask.frequency = frequency;
      ask.timer = timer;
      if (const auto p = DesignPwm(ask))
        for (const double setting : kPwmSettings) {
          const double asked = setting == 0 ? ask.leastDuty : setting == 1 ? ask.mostDuty : 0;
          const double typical = DeliveredPwm(*p, setting).frequency;
          const Landing l = Worst(*p, timer, setting == 0.5 ? frequency : typical, asked,
                                  [setting](const PwmParts& q) {
                                    const AstableFigures f = DeliveredPwm(q, setting);
                                    return Result{f.oscillates, f.frequency, f.duty};
                                  });
          ExpectLands(l, Warned(PwmWarnings(*p, frequency)), frequency <= kLandsUpTo,
                      "PWM " + std::to_string(frequency) + " Hz at " + std::to_string(setting));
        }
    }
  for (const TimerFamily timer : {TimerFamily::NE555, TimerFamily::TLC555})
    for (const double pulse : {10e-6, 33e-6, 150e-6, 1e-3, 0.05, 2.0, 120.0}) {
      DatasheetMonostableAsk ask;
      ask.pulse = pulse;
      ask.timer = timer;
      const auto p = DesignDatasheetMonostable(ask);
      ASSERT_TRUE(p);
      const Landing l = Worst(*p, timer, pulse, 0, [](const DatasheetMonostableParts& q) {
        const MonostableFigures f = DeliveredDatasheetMonostable(q);
        return Result{f.normal, f.pulse, 0};
      });
      ExpectLands(l, Warned(DatasheetMonostableWarnings(*p, pulse)), true,
                  "monostable " + std::to_string(pulse) + " s " + std::string(Timer(timer).name));
    }
}

}  // namespace
}  // namespace trilloben
