// The whole pelmora-run command: options, every file, reports, exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pelmora::batch {

// args are the arguments after the program name, in UTF-8. Reports go to
// out, messages about the command line and unreadable files to err.
// Returns the exit status.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// RunBatch, with any failure that escapes it reported on err as an internal
// error, status 70.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelmora::batch
