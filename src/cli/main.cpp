// pelmora-run: assembles and runs program files from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_run.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return pelmora::batch::RunCommandLine(args, std::cout, std::cerr);
}
