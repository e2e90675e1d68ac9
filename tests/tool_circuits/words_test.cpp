// The worked examples say what the design gives: each part the design
// chooses appears in the example's words with its value, and the words are
// one line each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/pwm/pwm.h"

namespace trilloben {
namespace {

// One circuit's published words beside the design they describe and its row in the circuits'
// table; all three must belong to the same circuit, or the test compares unrelated text. The words
// are held by reference, so they have to outlive the Example.
struct Example {
  const ToolCircuitWords& words;
  std::vector<BomPart> designed;  // for the example's ask
  CircuitKind row;
};

// The asks are set here by hand, not read from the words' example, so a changed example needs its
// ask changed here too. Duties are fractions: 0.05 is the 5 % that the command's option takes as
// 5.
std::vector<Example> Examples() {
  DatasheetAstableAsk astable;
  astable.frequency = 1e3;
  astable.duty = 0.3;
  CmosAstableAsk cmos;
  cmos.frequency = 1e3;
  PwmAsk pwm;
  pwm.frequency = 1e3;
  pwm.leastDuty = 0.05;
  pwm.mostDuty = 0.95;
  DatasheetMonostableAsk mono;
  mono.pulse = 0.1;
  // An ask that no design meets makes value() throw, which fails the test before any words are
  // compared.
  return {{kDatasheetAstableWords, DatasheetAstableRows(DesignDatasheetAstable(astable).value()), DatasheetAstableKind()},
          {kCmosAstableWords, CmosAstableRows(DesignCmosAstable(cmos).value()), CmosAstableKind()},
          {kPwmWords, PwmRows(DesignPwm(pwm).value()), PwmKind()},
          {kDatasheetMonostableWords, DatasheetMonostableRows(DesignDatasheetMonostable(mono).value()),
           DatasheetMonostableKind()}};
}

TEST(ToolCircuitsWords, ExamplesNameWhatTheDesignChooses) {
  for (const Example& e : Examples()) {
    const std::string gives(e.words.gives);
    for (const BomPart& part : e.designed) {
      // Rows in these three roles need not be named in the words; those in other roles must be.
      if (part.role == PartRole::Figure || part.role == PartRole::Timer || part.role == PartRole::ControlCapacitor)
        continue;
      EXPECT_NE(gives.find(part.reference), std::string::npos) << e.words.name << ": " << part.reference;
      // A row with a value needs its text one space after its reference, as in "R2 2.2 kΩ"; one
      // without passes on the reference alone.
      if (part.value) {
        EXPECT_NE(gives.find(part.reference + " " + part.text), std::string::npos)
            << e.words.name << ": " << part.reference << " " << part.text;
      }
    }
    // The spaces on both sides make the name match as a whole word, so it can be neither the first
    // nor the last thing in the example.
    EXPECT_NE(e.words.example.find(" " + std::string(e.words.name) + " "), std::string::npos) << e.words.name;
    // Every input and word the design asks is in the example.
    for (const CircuitInput& input : e.row.inputs)
      EXPECT_NE(e.words.example.find(std::string(input.option) + " "), std::string::npos) << input.option;
    // The trailing space keeps a longer option that begins with the same letters from matching,
    // and means the option cannot end the example.
    for (const CircuitChoice& choice : e.row.choices)
      EXPECT_NE(e.words.example.find(std::string(choice.option) + " "), std::string::npos) << choice.option;
    for (const std::string_view text : {e.words.summary, e.words.example, e.words.gives})
      EXPECT_EQ(text.find('\n'), std::string_view::npos) << e.words.name;
  }
}

}  // namespace
}  // namespace trilloben
