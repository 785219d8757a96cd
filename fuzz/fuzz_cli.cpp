// The converter's command line: any arguments give options or a usage error, never a crash, and a good
// parse never asks for a page range that ends before it starts.
#include <cstdint>
#include <string>
#include <vector>

#include "CliOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Arguments are the input split at NUL bytes, the program name left out as the parser expects.
  std::vector<std::string> args;
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg.push_back(static_cast<char>(data[i]));
    }
  }
  args.push_back(arg);
  const folivra::CliParse parse = folivra::ParseCommandLine(args);
  if (parse.error.empty()) {
    const folivra::CliOptions& o = parse.options;
    if (o.firstPage < 1 || (o.lastPage != 0 && o.lastPage < o.firstPage)) __builtin_trap();
    if (o.jobs < 0 || o.jobs > folivra::kMaxJobs) __builtin_trap();
    if (!o.NeedsNoInput() && o.input.empty()) __builtin_trap();
  }
  return 0;
}
