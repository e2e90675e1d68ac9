// Each tool circuit designed for twenty asks across its range: the design
// lands within 2 % of the ask (and 2 points of a duty), its netlist runs on
// its own in `ngspice -b` and prints its measurements, and those agree with
// the model within 2 % in timing and 2 points in duty.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "batch.h"
#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/pwm/pwm.h"

namespace trilloben {
namespace {

// kTiming bounds a ratio and kDuty a difference of fractions. A model of 1 kHz lets a run give 980
// to 1020 Hz, while a duty of 0.05 lets it give 0.03 to 0.07.
constexpr double kTiming = 0.02, kDuty = 0.02;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper and the test would go on to run ngspice. It has to come
// before anything that simulates.
#define SKIP_WITHOUT_NGSPICE() \
  if (!NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed"

// Each ask designed (every one must find a design), each design's
// `netlists(ask, design)` run on their own, and `check(ask, design, its
// runs)` for each design, its runs in its netlists' order.
template <typename Ask, typename Design, typename Netlists, typename Check>
void SweepInNgspice(std::span<const Ask> asks, Design design, Netlists netlists, Check check) {
  // The design type comes from dereferencing what `design` returns. The call sits in decltype and
  // never runs; remove_cvref_t strips the reference that the dereference yields, which a vector
  // could not hold.
  std::vector<std::remove_cvref_t<decltype(*design(asks.front()))>> designs;
  std::vector<std::string> all;
  // Offsets into `all`: design i owns the netlists from from[i] up to, but not including, from[i +
  // 1]. With three netlists a design the offsets go 0, 3, 6 and so on.
  std::vector<std::size_t> from;
  for (std::size_t i = 0; i < asks.size(); ++i) {
    const auto p = design(asks[i]);
    // A missing design ends the whole sweep here, before ngspice has run anything. An ASSERT
    // inside `check` leaves only that call, so the remaining designs are still checked.
    ASSERT_TRUE(p) << "no design for ask " << i + 1;
    designs.push_back(*p);
    from.push_back(all.size());
    for (std::string& netlist : netlists(asks[i], *p)) all.push_back(std::move(netlist));
  }
  // The closing offset, without which the last design would have no from[i + 1] to end its range.
  from.push_back(all.size());
  // All netlists go out as one batch once every design is made. The subspans below need one run
  // for each netlist, in the same order, failed runs included.
  const std::vector<BatchRun> runs = RunEachOnItsOwn(all);
  for (std::size_t i = 0; i < designs.size(); ++i)
    check(asks[i], designs[i], std::span(runs).subspan(from[i], from[i + 1] - from[i]));
}

// An astable's run against its model: it ran, printed its frequency and
// duty, and they agree with the model's within kTiming and kDuty.
void ExpectAstableRun(const BatchRun& run, const AstableFigures& model) {
  // Only an expectation, so that a run that fails but still printed its figures has them compared
  // as well.
  EXPECT_EQ(run.status, 0) << run.output;
  // Guards the at() calls below, which throw on a missing key. The return leaves only this
  // function, so a caller that reads the values afterwards has to look for them again.
  ASSERT_TRUE(run.values.count("frequency") && run.values.count("duty")) << run.output;
  // Callers assert that the model oscillates before they come here, since its frequency is the
  // divisor.
  EXPECT_NEAR(run.values.at("frequency") / model.frequency, 1, kTiming);
  EXPECT_NEAR(run.values.at("duty"), model.duty, kDuty);
}

// A monostable's run against the pulse it should give.
void ExpectPulseRun(const BatchRun& run, double pulse) {
  EXPECT_EQ(run.status, 0) << run.output;
  ASSERT_TRUE(run.values.count("pulse")) << run.output;
  EXPECT_NEAR(run.values.at("pulse") / pulse, 1, kTiming);
}

// What each run found against the model, for reading the sweep's log.
void Print(const char* what, const AstableFigures& model, const BatchRun& run) {
  // A run without its measurements has already been reported by ExpectAstableRun, whose ASSERT
  // does not stop the caller, so it is passed over here.
  if (!run.values.count("frequency") || !run.values.count("duty")) return;
  // The frequency's deviation is relative and the duty's is not: a model of 100 Hz at 0.50 against
  // a run of 101 Hz at 0.51 prints +1.00 % and +1.00 points.
  std::printf("%s: model %10.5g Hz %.4f  ngspice %10.5g Hz %.4f  (%+.2f %%, %+.2f points)\n", what, model.frequency,
              model.duty, run.values.at("frequency"), run.values.at("duty"),
              100 * (run.values.at("frequency") / model.frequency - 1), 100 * (run.values.at("duty") - model.duty));
}

// Hertz, the high share of the period as a fraction from 0 to 1, and volts.
struct AstableAsk {
  double frequency, duty, supply;
  TimerFamily timer;
};

// Both the sweep and the corner test below read this table, so a new row is simulated in each. A
// row must have a design, which rules out very short halves: the shortest asked here is 0.3 / 75
// kHz = 4 us.
const AstableAsk kDatasheetAstableAsks[] = {
    {1, 0.5, 9, TimerFamily::NE555},        {2.2, 0.7, 12, TimerFamily::NE555},
    {5, 0.1, 9, TimerFamily::TLC555},       {10, 0.9, 5, TimerFamily::NE555},
    {22, 0.3, 9, TimerFamily::NE555},       {50, 0.6, 15, TimerFamily::ICM7555},
    {100, 0.5, 9, TimerFamily::NE555},      {220, 0.2, 5, TimerFamily::TLC555},
    {440, 0.75, 9, TimerFamily::NE555},     {1e3, 0.5, 12, TimerFamily::NE555},
    {1e3, 0.05, 9, TimerFamily::NE555},     {2.5e3, 0.95, 9, TimerFamily::TLC555},
    {4.7e3, 0.4, 9, TimerFamily::NE555},    {10e3, 0.5, 9, TimerFamily::NE555},
    {10e3, 0.8, 15, TimerFamily::ICM7555},  {20e3, 0.25, 9, TimerFamily::NE555},
    {38e3, 0.5, 5, TimerFamily::TLC555},    {50e3, 0.65, 9, TimerFamily::NE555},
    {75e3, 0.3, 12, TimerFamily::NE555},    {100e3, 0.5, 9, TimerFamily::NE555},
};

TEST(ToolCircuitsInNgspice, DatasheetAstable) {
  SKIP_WITHOUT_NGSPICE();
  // Only the four fields of the row are set; the stock of parts and the rest keep the ask's
  // defaults.
  const auto design = [](const AstableAsk& a) {
    DatasheetAstableAsk ask;
    ask.frequency = a.frequency;
    ask.duty = a.duty;
    ask.supply = a.supply;
    ask.timer = a.timer;
    return DesignDatasheetAstable(ask);
  };
  // One netlist a design, which is why the check reads runs[0] alone.
  const auto netlists = [](const AstableAsk&, const DatasheetAstableParts& p) {
    return std::vector{DatasheetAstableNetlist(p)};
  };
  // The ask type is named because a template cannot deduce the span's element type from an array;
  // the other three are deduced.
  SweepInNgspice<AstableAsk>(kDatasheetAstableAsks, design, netlists,
                             [](const AstableAsk& a, const DatasheetAstableParts& p, std::span<const BatchRun> runs) {
    SCOPED_TRACE(testing::Message() << a.frequency << " Hz, duty " << a.duty << ", " << a.supply << " V, "
                                    << Timer(a.timer).name << ": RA " << p.ra << " RB " << p.rb << " C " << p.c);
    // The model is worked out from the chosen standard values, not from the ask, so the run is
    // compared with the circuit it simulates.
    const AstableFigures model = DeliveredDatasheetAstable(p);
    ASSERT_TRUE(model.oscillates);
    // Two separate tolerances, design against ask and run against model. They can add up: a run
    // may sit 1.02 * 1.02 = 1.0404 times the ask and still pass both.
    EXPECT_NEAR(model.frequency / a.frequency, 1, kTiming);
    EXPECT_NEAR(model.duty, a.duty, kDuty);
    ExpectAstableRun(runs[0], model);
    char what[64];
    std::snprintf(what, sizeof what, "datasheet astable %8g Hz %4.2f", a.frequency, a.duty);
    Print(what, model, runs[0]);
  });
}

// Seconds, volts, the timer, and how pin 2 is triggered.
struct PulseAsk {
  double pulse, supply;
  TimerFamily timer;
  MonostableTrigger trigger;
};

// kPulse names a kind of trigger, not a length of time.
constexpr MonostableTrigger kButton = MonostableTrigger::Button, kPulse = MonostableTrigger::Pulse;
// Shared with the corner test below. The 1000 s row needs a CMOS timer, since an NE555 gets no
// design for that pulse; the longest asked of an NE555 is 300 s.
const PulseAsk kDatasheetMonostableAsks[] = {
    {10e-6, 9, TimerFamily::NE555, kPulse},     {22e-6, 12, TimerFamily::NE555, kButton},
    {47e-6, 5, TimerFamily::TLC555, kPulse},    {100e-6, 9, TimerFamily::NE555, kButton},
    {330e-6, 15, TimerFamily::ICM7555, kPulse}, {1e-3, 9, TimerFamily::NE555, kPulse},
    {2.7e-3, 9, TimerFamily::NE555, kButton},   {10e-3, 5, TimerFamily::NE555, kPulse},
    {33e-3, 9, TimerFamily::TLC555, kButton},   {0.1, 9, TimerFamily::NE555, kButton},
    {0.25, 12, TimerFamily::NE555, kPulse},     {1, 9, TimerFamily::NE555, kButton},
    {3, 15, TimerFamily::NE555, kPulse},        {10, 9, TimerFamily::NE555, kButton},
    {30, 9, TimerFamily::ICM7555, kPulse},      {60, 12, TimerFamily::NE555, kButton},
    {100, 9, TimerFamily::TLC555, kButton},     {300, 9, TimerFamily::NE555, kPulse},
    {600, 15, TimerFamily::ICM7555, kButton},    {1000, 9, TimerFamily::TLC555, kButton},
};

TEST(ToolCircuitsInNgspice, DatasheetMonostable) {
  SKIP_WITHOUT_NGSPICE();
  const auto design = [](const PulseAsk& a) {
    DatasheetMonostableAsk ask;
    ask.pulse = a.pulse;
    ask.supply = a.supply;
    ask.timer = a.timer;
    ask.trigger = a.trigger;
    return DesignDatasheetMonostable(ask);
  };
  // The press length is left at the netlist's default here; the held-trigger test below passes its
  // own.
  const auto netlists = [](const PulseAsk&, const DatasheetMonostableParts& p) {
    return std::vector{DatasheetMonostableNetlist(p)};
  };
  SweepInNgspice<PulseAsk>(kDatasheetMonostableAsks, design, netlists,
                           [](const PulseAsk& a, const DatasheetMonostableParts& p, std::span<const BatchRun> runs) {
    SCOPED_TRACE(testing::Message() << a.pulse << " s, " << a.supply << " V, " << Timer(a.timer).name
                                    << (a.trigger == kButton ? ", button" : ", pulse") << ": R " << p.r << " C "
                                    << p.c << " R2 " << p.pullUp << " C2 " << p.coupling);
    const MonostableFigures model = DeliveredDatasheetMonostable(p);
    ASSERT_TRUE(model.normal);
    EXPECT_NEAR(model.pulse / a.pulse, 1, kTiming);
    // The factor 1.0001 leaves room for rounding, so a design whose trigger time lies exactly on
    // the allowed share passes the strict comparison.
    EXPECT_LT(model.triggerLow, model.pulse * kTriggerLowShare * 1.0001);
    ExpectPulseRun(runs[0], model.pulse);
    // ExpectPulseRun's ASSERT returns only from itself, so the value is looked for again before
    // at() reads it.
    if (!runs[0].values.count("pulse")) return;
    std::printf("datasheet monostable %8g s: model %10.5g s  ngspice %10.5g s  (%+.2f %%)\n", a.pulse, model.pulse,
                runs[0].values.at("pulse"), 100 * (runs[0].values.at("pulse") / model.pulse - 1));
  });
}

// Held for twice the pulse: the button stretches it to the press, the
// pulse trigger lets pin 2 go and keeps the timing.
TEST(ToolCircuitsInNgspice, DatasheetMonostableHeldTrigger) {
  SKIP_WITHOUT_NGSPICE();
  // Supply and timer are not part of the row: they stay at the ask's defaults, and the four rows
  // vary only the pulse and the trigger.
  const struct Held {
    double pulse;
    MonostableTrigger trigger;
  } held[] = {{1e-3, kButton}, {1e-3, kPulse}, {1.0, kButton}, {1.0, kPulse}};
  const auto design = [](const Held& h) {
    DatasheetMonostableAsk ask;
    ask.pulse = h.pulse;
    ask.trigger = h.trigger;
    return DesignDatasheetMonostable(ask);
  };
  const auto netlists = [](const Held& h, const DatasheetMonostableParts& p) {
    // The netlist's press is twice the pulse asked, while the check below works with twice the
    // pulse delivered. For the button, kTiming therefore covers the design's own error too: with
    // 1.01 ms delivered for 1 ms, a 2 ms press is compared with 2.02 ms.
    return std::vector{DatasheetMonostableNetlist(p, 2 * h.pulse)};
  };
  SweepInNgspice<Held>(held, design, netlists,
                       [](const Held&, const DatasheetMonostableParts& p, std::span<const BatchRun> runs) {
    const double press = 2 * DeliveredDatasheetMonostable(p).pulse;
    const double expected = PressedDatasheetMonostable(p, press);
    SCOPED_TRACE(testing::Message() << (p.trigger == kButton ? "button" : "pulse") << ", held " << press << " s");
    ExpectPulseRun(runs[0], expected);
    // Checks the model by itself, so a wrong expectation cannot pass by agreeing with a wrong run.
    // The button's output lasts the whole press, a ratio of 1; the pulse trigger's ends after one
    // pulse of the two, a ratio of 0.5.
    EXPECT_NEAR(expected / press, p.trigger == kButton ? 1 : 0.5, 0.01);
  });
}

// No duty is asked: R1 and C1 alone set the period, and the duty follows from the timer's output
// levels.
struct FrequencyAsk {
  double frequency, supply;
  TimerFamily timer;
};

// CMOS timers only, since no design is made with an NE555. A high supply limits the speed, to
// about 65 kHz at 15 V, so the 15 V rows stop at 16 kHz and the fastest ones run at 9 V. The
// corner test below reads this table too.
const FrequencyAsk kCmosAstableAsks[] = {
    {1, 9, TimerFamily::TLC555},      {1.8, 5, TimerFamily::ICM7555},  {4, 12, TimerFamily::TLC555},
    {10, 9, TimerFamily::TLC555},     {25, 15, TimerFamily::ICM7555},  {60, 3.3, TimerFamily::TLC555},
    {100, 9, TimerFamily::TLC555},    {240, 5, TimerFamily::TLC555},   {500, 9, TimerFamily::ICM7555},
    {1e3, 9, TimerFamily::TLC555},    {1.5e3, 12, TimerFamily::TLC555}, {3.3e3, 5, TimerFamily::ICM7555},
    {5e3, 9, TimerFamily::TLC555},    {10e3, 9, TimerFamily::TLC555},  {16e3, 15, TimerFamily::TLC555},
    {25e3, 5, TimerFamily::ICM7555},  {40e3, 9, TimerFamily::TLC555},  {60e3, 12, TimerFamily::TLC555},
    {80e3, 9, TimerFamily::ICM7555},  {100e3, 9, TimerFamily::TLC555},
};

TEST(ToolCircuitsInNgspice, CmosAstable) {
  SKIP_WITHOUT_NGSPICE();
  const auto design = [](const FrequencyAsk& a) {
    CmosAstableAsk ask;
    ask.frequency = a.frequency;
    ask.supply = a.supply;
    ask.timer = a.timer;
    return DesignCmosAstable(ask);
  };
  const auto netlists = [](const FrequencyAsk&, const CmosAstableParts& p) {
    return std::vector{CmosAstableNetlist(p)};
  };
  SweepInNgspice<FrequencyAsk>(kCmosAstableAsks, design, netlists,
                               [](const FrequencyAsk& a, const CmosAstableParts& p, std::span<const BatchRun> runs) {
    SCOPED_TRACE(testing::Message() << a.frequency << " Hz, " << a.supply << " V, " << Timer(a.timer).name
                                    << ": R " << p.r << " C " << p.c);
    const AstableFigures model = DeliveredCmosAstable(p);
    ASSERT_TRUE(model.oscillates);
    EXPECT_NEAR(model.frequency / a.frequency, 1, kTiming);
    // The run's duty is still held to the model's here, though there is no asked duty to compare
    // either with.
    ExpectAstableRun(runs[0], model);
    char what[64];
    std::snprintf(what, sizeof what, "CMOS astable %8g Hz", a.frequency);
    Print(what, model, runs[0]);
  });
}

// `least` is the duty with the wiper at 0 and `most` the duty with it at 1, both as fractions.
struct DutyRangeAsk {
  double frequency, least, most, supply;
  TimerFamily timer;
};

// The duty ranges narrow towards the top frequencies to keep the shorter half long enough: 0.3 /
// 100 kHz = 3 us is the shortest here. The corner test below uses the same rows.
const DutyRangeAsk kPwmAsks[] = {
    {1, 0.1, 0.9, 9, TimerFamily::NE555},        {2, 0.05, 0.95, 12, TimerFamily::NE555},
    {5, 0.2, 0.8, 9, TimerFamily::TLC555},       {10, 0.1, 0.9, 5, TimerFamily::NE555},
    {30, 0.3, 0.7, 9, TimerFamily::NE555},       {60, 0.1, 0.95, 15, TimerFamily::ICM7555},
    {100, 0.1, 0.9, 9, TimerFamily::NE555},      {250, 0.05, 0.5, 12, TimerFamily::NE555},
    {500, 0.5, 0.95, 9, TimerFamily::TLC555},    {1e3, 0.1, 0.9, 9, TimerFamily::NE555},
    {2e3, 0.15, 0.85, 5, TimerFamily::TLC555},   {4e3, 0.1, 0.9, 12, TimerFamily::NE555},
    {8e3, 0.2, 0.9, 9, TimerFamily::NE555},      {10e3, 0.1, 0.9, 9, TimerFamily::ICM7555},
    {16e3, 0.25, 0.75, 15, TimerFamily::NE555},  {20e3, 0.1, 0.9, 9, TimerFamily::NE555},
    {30e3, 0.2, 0.8, 9, TimerFamily::TLC555},    {45e3, 0.3, 0.8, 12, TimerFamily::NE555},
    {70e3, 0.25, 0.75, 9, TimerFamily::NE555},   {100e3, 0.3, 0.7, 9, TimerFamily::NE555},
};

// At the wiper's two ends and halfway.
constexpr double kPwmSettings[] = {0, 0.5, 1};

TEST(ToolCircuitsInNgspice, Pwm) {
  SKIP_WITHOUT_NGSPICE();
  const auto design = [](const DutyRangeAsk& a) {
    PwmAsk ask;
    ask.frequency = a.frequency;
    ask.leastDuty = a.least;
    ask.mostDuty = a.most;
    ask.supply = a.supply;
    ask.timer = a.timer;
    return DesignPwm(ask);
  };
  // Three netlists a design, in the order of kPwmSettings, so that runs[k] in the check belongs to
  // kPwmSettings[k].
  const auto netlists = [](const DutyRangeAsk&, const PwmParts& p) {
    std::vector<std::string> out;
    for (const double setting : kPwmSettings) out.push_back(PwmNetlist(p, setting));
    return out;
  };
  SweepInNgspice<DutyRangeAsk>(kPwmAsks, design, netlists,
                               [](const DutyRangeAsk& a, const PwmParts& p, std::span<const BatchRun> runs) {
    SCOPED_TRACE(testing::Message() << a.frequency << " Hz, " << a.least << " to " << a.most << ", " << a.supply
                                    << " V, " << Timer(a.timer).name << ": R1 " << p.r1 << " R3 " << p.pot << " R2 "
                                    << p.r2 << " C " << p.c);
    // The asked frequency is checked at halfway only, and the asked duties at the ends they belong
    // to. At the other settings the figures are compared with the model alone.
    EXPECT_NEAR(DeliveredPwm(p, 0.5).frequency / a.frequency, 1, kTiming);
    EXPECT_NEAR(DeliveredPwm(p, 0).duty, a.least, kDuty);
    EXPECT_NEAR(DeliveredPwm(p, 1).duty, a.most, kDuty);
    for (std::size_t k = 0; k < std::size(kPwmSettings); ++k) {
      SCOPED_TRACE(testing::Message() << "wiper at " << kPwmSettings[k]);
      const AstableFigures model = DeliveredPwm(p, kPwmSettings[k]);
      // A setting that does not oscillate ends this design's loop, but not the sweep.
      ASSERT_TRUE(model.oscillates);
      ExpectAstableRun(runs[k], model);
      char what[64];
      std::snprintf(what, sizeof what, "PWM %8g Hz at %.1f", a.frequency, kPwmSettings[k]);
      Print(what, model, runs[k]);
    }
  });
}

// The runs --simulate and --plot make, one design of each circuit: they
// measure what the netlist's own measuring does, within the model's 2 %
// and 2 points, and the plot shows the output, the capacitor and (for the
// monostable) pin 2.
TEST(ToolCircuitsInNgspice, RunsForSimulateAndPlot) {
  SKIP_WITHOUT_NGSPICE();
  // One deadline, fixed before the first run and handed to every simulation and plot below.
  const SimDeadline deadline = SimDeadlineAfter(std::chrono::seconds(120));
  // Only the number of traces is kept from a plot. The simulations run while the list below is
  // being built, so all of them have finished before the first check.
  struct Astable {
    const char* what;
    AstableFigures model;
    SimulationRow simulated;
    std::size_t traces;
  };
  const DatasheetAstableParts datasheet{10e3, 47e3, 100e-9};
  const CmosAstableParts cmos{10e3, 100e-9};
  const PwmParts pwm{1e3, 100e3, 1e3, 10e-9, 10e-9, 12, TimerFamily::NE555, DiodeKind::D1N4148};
  // The PWM's model, simulation and plot must be given the same wiper setting, here 0.25, or the
  // comparison means nothing.
  const std::vector<Astable> astables{
      {"datasheet astable", DeliveredDatasheetAstable(datasheet), DatasheetAstableSimulated(datasheet, deadline),
       DatasheetAstablePlot(datasheet, deadline).layout.traces.size()},
      {"CMOS astable", DeliveredCmosAstable(cmos), CmosAstableSimulated(cmos, deadline),
       CmosAstablePlot(cmos, deadline).layout.traces.size()},
      {"PWM at 0.25", DeliveredPwm(pwm, 0.25), PwmSimulated(pwm, 0.25, deadline),
       PwmPlot(pwm, 0.25, deadline).layout.traces.size()},
  };
  for (const Astable& a : astables) {
    // A failed simulation has no figures worth comparing. It ends the whole test, the monostable's
    // part included.
    ASSERT_TRUE(a.simulated.worked) << a.what << ": " << a.simulated.error;
    EXPECT_NEAR(a.simulated.measured / a.model.frequency, 1, kTiming) << a.what;
    EXPECT_NEAR(a.simulated.duty, a.model.duty, kDuty) << a.what;
    EXPECT_EQ(a.simulated.glitches, 0) << a.what;
    EXPECT_EQ(a.traces, 2u) << a.what;
  }
  // By the hand-worked example's formula, 100 k and 100 nF give a pulse of about 10.94 ms, so the
  // three pulses held below last about 32.8 ms, against the 36.9 us for which the pulse trigger
  // keeps pin 2 low.
  DatasheetMonostableParts mono{100e3, 100e-9, 91e3, 1e-9, 10e-9, 9, TimerFamily::NE555, MonostableTrigger::Button};
  const double pulse = DeliveredDatasheetMonostable(mono).pulse;
  const SimulationRow fired = DatasheetMonostableSimulated(mono, deadline);
  ASSERT_TRUE(fired.worked) << fired.error;
  EXPECT_NEAR(fired.measured / pulse, 1, kTiming);
  // A button held for three pulses holds the output high until it lets go;
  // the pulse trigger lets pin 2 go and the timing ends it, and the input's
  // end kicks pin 2 towards twice the supply.
  const HeldTrigger button = DatasheetMonostableHeld(mono, 3 * pulse, deadline);
  ASSERT_TRUE(button.worked) << button.error;
  EXPECT_NEAR(button.pulse / (3 * pulse), 1, kTiming);
  // The same parts with the other trigger. `pulse` stays valid, since R1 and C1 set it and not the
  // trigger; the plot further down shows this pulse-triggered version.
  mono.trigger = MonostableTrigger::Pulse;
  const HeldTrigger input = DatasheetMonostableHeld(mono, 3 * pulse, deadline);
  ASSERT_TRUE(input.worked) << input.error;
  EXPECT_NEAR(input.pulse / pulse, 1, kTiming);
  // At 9 V this asks for more than 13.5 V, which a pin 2 that merely returned to the rail would
  // not reach. The 91 us of 91 k and 1 nF have long settled when the input ends, so the kick is
  // nearly the full supply.
  EXPECT_GT(input.pin2Highest, 1.5 * mono.supply);
  const PlotRun plot = DatasheetMonostablePlot(mono, deadline);
  EXPECT_EQ(plot.layout.traces.size(), 3u);
  EXPECT_LT(plot.layout.from, plot.layout.to);
}

}  // namespace
}  // namespace trilloben

namespace trilloben {
namespace {

// The twenty designs again at every corner of the model's spread (the
// comparator's response 50 and 200 ns, 2 and 10 pF a pin, the input
// currents typical and at the datasheet's maximum, the diode's recovery
// where a diode times) and with every parasitic at its maximum: in ngspice
// each lands within 3 % of the ask (and 3 points of each duty asked), or
// its design says sensitive-timing, as it promises.
constexpr double kAcrossSpread = 0.03;

// The duties are fractions, although the ask's own inputs give them in percent. Each pot here must
// equal one of the settings simulated, as they are compared exactly; a duty at any other setting
// is never checked. The list stays empty where no duty is asked.
struct CornerAsk {
  DesignAsk ask;
  std::vector<std::pair<double, double>> duties;  // {pot, the duty asked there}
};

// The frequency or pulse must come first in `inputs`: ExpectWithinOrWarned takes inputs[0] as the
// value the runs are measured against. An empty trigger adds no option at all.
DesignAsk AskOf(std::vector<PartValue> inputs, double supply, TimerFamily timer, std::string trigger = "") {
  DesignAsk ask;
  ask.inputs = std::move(inputs);
  ask.supply = supply;
  ask.timer = timer;
  ask.timerGiven = true;
  if (!trigger.empty()) ask.words.push_back({"--trigger", std::move(trigger)});
  return ask;
}

// The corners to simulate for one design. Without a diode the transit scale changes nothing, so
// only the corners with a scale of 1 are kept, which saves repeated runs. The maximum parasitics
// are added last, whatever the filter dropped.
std::vector<ModelFigures> CornersOf(TimerFamily timer, bool diode) {
  std::vector<ModelFigures> corners;
  for (const ModelFigures& f : SpreadCorners(timer))
    if (diode || f.transitScale == 1) corners.push_back(f);
  corners.push_back(MaximumParasitics(timer));
  return corners;
}

// Designs everything first, then simulates all corners as one batch, then judges each design by
// its worst corner. The netlists are built and the runs read back in the same nesting: design,
// corner, pot.
void ExpectWithinOrWarned(const CircuitKind& kind, const std::vector<CornerAsk>& asks, const std::vector<double>& pots) {
  struct Design {
    CircuitParts parts;
    std::vector<ModelFigures> corners;
    bool warned = false;
  };
  std::vector<Design> designs;
  std::vector<std::string> netlists;
  for (const CornerAsk& a : asks) {
    Design d{kind.design(a.ask), {}, false};
    // The corners depend on the finished design, because the design decides whether a diode is
    // fitted.
    d.corners = CornersOf(d.parts.timer, d.parts.diode != DiodeKind::None);
    for (const Warning& w : kind.warnings(d.parts, a.ask.inputs[0].value))
      d.warned = d.warned || w.code == WarningCode::SensitiveTiming;
    for (const ModelFigures& f : d.corners) {
      // A copy with only the timer's figures replaced: the resistors and capacitors stay as
      // designed, so the runs show how one built circuit shifts from corner to corner.
      CircuitParts at = d.parts;
      at.figures = f;
      for (const double pot : pots) netlists.push_back(kind.netlist(at, pot));
    }
    designs.push_back(std::move(d));
  }
  const std::vector<BatchRun> runs = RunEachOnItsOwn(netlists);
  // The circuit's word for its main figure is also the key under which a run's measurement is
  // found, such as frequency or pulse.
  const std::string figure(kind.figure.word);
  // `run` counts through the flat list of runs and must advance exactly once for each design,
  // corner and pot, or every later run is judged against the wrong ask.
  std::size_t run = 0, warned = 0;
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const Design& d = designs[i];
    const double asked = asks[i].ask.inputs[0].value;
    warned += d.warned;
    double worstTiming = 0, worstDuty = 0;
    for (std::size_t c = 0; c < d.corners.size(); ++c) {
      for (const double pot : pots) {
        const BatchRun& r = runs[run++];
        SCOPED_TRACE(testing::Message() << kind.name << " asked " << asked << ", " << Timer(d.parts.timer).name
                                        << ", corner " << c << " (response " << d.corners[c].response << " s, "
                                        << d.corners[c].pinCapacitance << " F a pin, transit x"
                                        << d.corners[c].transitScale << "), pot " << pot);
        // These two return from the whole function, so one failed run leaves the remaining designs
        // unjudged.
        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_TRUE(r.values.count(figure)) << r.output;
        // Timing is judged at the middle setting only, so `pots` must contain 0.5, or the worst
        // error would stay 0 and pass. With 1000 Hz asked, a run of 1025 Hz counts as 0.025,
        // inside the 0.03 allowed.
        if (pot == 0.5) worstTiming = std::max(worstTiming, std::abs(r.values.at(figure) / asked - 1));
        for (const auto& [at, duty] : asks[i].duties)
          if (at == pot) worstDuty = std::max(worstDuty, std::abs(r.values.at("duty") - duty));
      }
    }
    // A warned design may miss by any amount and is only counted. A warning on a design that stays
    // within the limits is no failure either.
    if (!d.warned) {
      EXPECT_LE(worstTiming, kAcrossSpread) << kind.name << " asked " << asked << ": not warned sensitive-timing";
      EXPECT_LE(worstDuty, kAcrossSpread) << kind.name << " asked " << asked << ": not warned sensitive-timing";
    }
    // The name is copied into a string for printf, which needs a terminated one; the temporary
    // lives until the call returns.
    std::printf("%s %10g: worst corner %+.2f %% of the ask, %.2f points of duty%s\n", std::string(kind.name).c_str(),
                asked, 100 * worstTiming, 100 * worstDuty, d.warned ? " (warned sensitive-timing)" : "");
  }
  std::printf("%s: %zu of %zu designs warned sensitive-timing\n", std::string(kind.name).c_str(), warned,
              designs.size());
}

TEST(ToolCircuitsAtTheSpreadsCorners, DatasheetAstable) {
  SKIP_WITHOUT_NGSPICE();
  std::vector<CornerAsk> asks;
  // The ask takes the duty in percent and the check takes it as a fraction: 0.05 goes in as 5 and
  // is compared as 0.05. This circuit has no pot, so 0.5 is there only because timing is judged at
  // that setting.
  for (const AstableAsk& a : kDatasheetAstableAsks)
    asks.push_back({AskOf({{"--frequency", a.frequency}, {"--duty", 100 * a.duty}}, a.supply, a.timer),
                    {{0.5, a.duty}}});
  ExpectWithinOrWarned(DatasheetAstableKind(), asks, {0.5});
}

TEST(ToolCircuitsAtTheSpreadsCorners, CmosAstable) {
  SKIP_WITHOUT_NGSPICE();
  std::vector<CornerAsk> asks;
  // Without a duty to check, the worst duty error stays 0 and timing alone decides.
  for (const FrequencyAsk& a : kCmosAstableAsks) asks.push_back({AskOf({{"--frequency", a.frequency}}, a.supply, a.timer), {}});
  ExpectWithinOrWarned(CmosAstableKind(), asks, {0.5});
}

TEST(ToolCircuitsAtTheSpreadsCorners, Pwm) {
  SKIP_WITHOUT_NGSPICE();
  std::vector<CornerAsk> asks;
  for (const DutyRangeAsk& a : kPwmAsks)
    asks.push_back({AskOf({{"--frequency", a.frequency}, {"--least-duty", 100 * a.least}, {"--most-duty", 100 * a.most}},
                          a.supply, a.timer),
                    {{0, a.least}, {1, a.most}}});
  // The two ends carry the asked duties and the middle carries the frequency, so all three
  // settings are needed.
  ExpectWithinOrWarned(PwmKind(), asks, {0, 0.5, 1});
}

TEST(ToolCircuitsAtTheSpreadsCorners, DatasheetMonostable) {
  SKIP_WITHOUT_NGSPICE();
  std::vector<CornerAsk> asks;
  // The trigger is passed as the option's word and not as the enum. No duty is asked, so only the
  // pulse is judged.
  for (const PulseAsk& a : kDatasheetMonostableAsks)
    asks.push_back({AskOf({{"--pulse", a.pulse}}, a.supply, a.timer, a.trigger == kButton ? "button" : "pulse"), {}});
  ExpectWithinOrWarned(DatasheetMonostableKind(), asks, {0.5});
}

}  // namespace
}  // namespace trilloben
