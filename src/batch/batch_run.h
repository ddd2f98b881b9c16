// The whole pelmora-run command: options, every file, reports, exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pelmora::batch {

// args are the arguments after the program name, in UTF-8. Reports go to
// out, each file's as soon as it is done, messages about the command line
// and unreadable files to err. showProgress (standard error is a terminal)
// adds a progress line "12/200" on err, cleared at the end. Returns the exit
// status.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool showProgress = false);

// RunBatch, with any failure that escapes it reported on err as an internal
// error, status 70.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool showProgress = false);

}  // namespace pelmora::batch
