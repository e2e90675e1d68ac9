#include "app/app.h"
#include "screen/program_end.h"
#include "test_support.h"

namespace trilloben::testing {

std::unique_ptr<Run> RunKeys(std::string_view keyFileText, const std::filesystem::path& driveC) {
  auto run = std::make_unique<Run>();
  run->host = std::make_unique<ScriptedHost>(ParseKeyFile(keyFileText));
  run->program.driveC = driveC;
  run->program.screen.host = run->host.get();
  try {
    RunProgram(run->program);
  } catch (const ProgramEnd& end) {
    run->outcome = RunOutcome{true, end.status};
  } catch (const KeysExhausted&) {
    run->outcome = RunOutcome{false, 3};
  }
  return run;
}

}  // namespace trilloben::testing
