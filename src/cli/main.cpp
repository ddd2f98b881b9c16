// pelmora-run: assembles and runs program files from the command line.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_run.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A progress line only where a person watches it.
  return pelmora::batch::RunCommandLine(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
