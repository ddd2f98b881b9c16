#include "batch/usage_text.h"

// PELMORA_VERSION is the project's version, defined by the build.

namespace pelmora::batch {

std::string_view UsageText() {
  return R"(Usage: pelmora-run [OPTION]... FILE...
Assemble and run Pelmora program files as the window does, and report.

For each FILE: read it as the open command does, assemble it as the assemble
button does, apply the memory patches, then press start once (or step N times)
from the program counter field "0000000000000000".

Options:
  --pc TEXT               program counter field text before the first start
                          or step (binary digits, any decimal digit is taken,
                          empty is 0)
  --patch TEXT            memory patch field text, e.g. 0010:0000000000000101;
                          repeatable, applied in order after assembly
  --steps N               press step N times instead of start once; stops
                          early at a stop, a code-0 word or an invalid program
                          counter
  --max-instructions N    instruction limit of start (default 100000000);
                          not used with --steps
  --json                  one JSON object per file and line: file, status,
                          outcome, instructions, accumulator, programCounter,
                          memory (8192 signed 32-bit values)
  -h, --help              show this text and exit
      --version           show the version and exit
  --                      end of options; every later argument is a FILE

Outcomes: stopped, assembly-error, no-instruction, limit, invalid-pc,
invalid-patch, stepped (--steps completed).

Exit status (the most serious over all files, in this order):
  74  standard output could not be written
  66  a FILE could not be read (message on standard error; the other files
      are still processed)
   1  a FILE did not assemble
   2  a run ended other than at a stop (no-instruction, limit, invalid-pc,
      invalid-patch)
   0  every FILE stopped at a stop or completed its steps
  64  bad usage (nothing is processed)
  70  an internal error
)";
}

std::string_view VersionText() { return "pelmora-run " PELMORA_VERSION "\n"; }

}  // namespace pelmora::batch
