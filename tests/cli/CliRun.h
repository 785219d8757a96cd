#pragma once
// Runs folivra-convert as a user would: a child process with its own settings folder (XDG_CONFIG_HOME), its
// own working folder, standard output and error captured (standard error optionally on a terminal).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/ScratchFolder.h"

extern char** environ;

namespace folivra::testing {

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CliRun {
  int status = -1;  // the exit status, or 128 + the signal that ended the program
  std::string out;
  std::string err;
};

struct CliCall {
  CliCall(std::vector<std::string> a, std::string home, std::string folder = "")
      : args(std::move(a)), configHome(std::move(home)), cwd(std::move(folder)) {}

  std::vector<std::string> args;
  std::string configHome;                 // XDG_CONFIG_HOME of the child
  std::string cwd;                        // working folder; empty: the test's
  bool stderrOnTerminal = false;          // standard error on a pseudo-terminal
  std::function<bool()> interruptWhen;    // polled while the child runs; true sends it one SIGINT
  uint64_t addressSpace = 0;              // bytes the child may map (ulimit -v); 0: no limit
  std::string program = FOLIVRA_CONVERT;  // the converter to run (an installed copy, say)
  std::string stdinPath = "/dev/null";    // what the child reads on standard input
  bool stdinOnTerminal = false;           // standard input on a pseudo-terminal instead
  std::string stdoutPath;                 // where standard output goes (/dev/full, say); empty: into CliRun::out
};

// A new pseudo-terminal: its master in `master`, the open terminal end returned; -1 when there is none.
inline int OpenTerminal(int& master) {
  master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
  return ::open(::ptsname(master), O_RDWR | O_NOCTTY);
}

inline CliRun RunConvert(const CliCall& call) {
  CliRun run;
  char outPattern[] = "/tmp/folivra-cli-out-XXXXXX";
  char errPattern[] = "/tmp/folivra-cli-err-XXXXXX";
  const int outFd = call.stdoutPath.empty() ? ::mkstemp(outPattern) : ::open(call.stdoutPath.c_str(), O_WRONLY);
  int master = -1;
  const int errFd = call.stderrOnTerminal ? OpenTerminal(master) : ::mkstemp(errPattern);
  int inMaster = -1;
  const int inFd = call.stdinOnTerminal ? OpenTerminal(inMaster) : ::open(call.stdinPath.c_str(), O_RDONLY);
  if (outFd < 0 || errFd < 0 || inFd < 0) return run;

  // Everything the child needs is made before fork: between fork and exec only system calls are made.
  std::vector<std::string> argStrings = {call.program};
  argStrings.insert(argStrings.end(), call.args.begin(), call.args.end());
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) envStrings.emplace_back(*e);
  }
  envStrings.push_back("XDG_CONFIG_HOME=" + call.configHome);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    if (inFd >= 0) ::dup2(inFd, 0);
    if (!call.cwd.empty() && ::chdir(call.cwd.c_str()) != 0) ::_exit(127);
    if (call.addressSpace > 0) {
      const rlimit limit{call.addressSpace, call.addressSpace};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  bool interrupted = false;
  for (;;) {
    if (master >= 0) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) run.err.append(buffer, static_cast<size_t>(n));
      }
    } else {
      ::usleep(5000);
    }
    if (!interrupted && call.interruptWhen && call.interruptWhen()) {
      ::kill(pid, SIGINT);
      interrupted = true;
    }
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return run;
  }
  if (master >= 0) {
    // What is left on the terminal after the end.
    ::close(errFd);
    char buffer[4096];
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      run.err.append(buffer, static_cast<size_t>(n));
    }
    ::close(master);
  } else {
    ::close(errFd);
    run.err = ReadText(errPattern);
    ::unlink(errPattern);
  }
  ::close(outFd);
  if (call.stdoutPath.empty()) {
    run.out = ReadText(outPattern);
    ::unlink(outPattern);
  }
  if (inFd >= 0) ::close(inFd);
  if (inMaster >= 0) ::close(inMaster);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace folivra::testing
