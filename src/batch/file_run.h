// One program file's text taken through the window's commands as
// pelmora-run's options ask: assemble, the memory patches and word settings,
// then start once or step a number of times.
#pragma once

#include <string_view>

#include "batch/batch_options.h"
#include "core/grading/assembled_program.h"

namespace pelmora::batch {

// Assembled, edited, then run as the options say.
ProgramResult RunProgramText(std::u16string_view sourceText, const BatchOptions& options);

}  // namespace pelmora::batch
