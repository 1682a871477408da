// Runs a built program as a child with its output captured, no terminal
// and a UTF-8 locale.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace zztest {

// What the boot tool of the build says when it runs with no DOSBox.
inline const std::string NO_DOSBOX_MESSAGE =
    "ZKV: DOSBox not found: /nonexistent (install the dosbox package, or set ZIVIZUZ_DOSBOX to the DOSBox program)\n";

struct ProgramResult {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out, err;
};

// The test's environment with the program's own variables cleared and
// extra set over it.
inline std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& extra) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    size_t eq = kv.find('=');
    if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  for (const char* name :
       {"ZIVIZUZ_DRIVES", "ZIVIZUZ_IMAGE_FD", "ZIVIZUZ_MACHINE", "ZIVIZUZ_DOSBOX_CONF", "ZKVEXT", "LANGUAGE"})
    env.erase(name);
  env["LC_ALL"] = "C.UTF-8";
  // No test starts DOSBox by accident: the boot tool among the program's
  // helpers refuses (NO_DOSBOX_MESSAGE) unless a test names one.
  env["ZIVIZUZ_DOSBOX"] = "/nonexistent";
  for (const auto& [k, v] : extra) env[k] = v;
  std::vector<std::string> out;
  for (const auto& [k, v] : env) out.push_back(k + "=" + v);
  return out;
}

// Starts program with stdin from /dev/null and stdout, stderr on the given
// descriptors; the child's pid, or -1.
inline pid_t spawnProgram(const std::string& program, const std::vector<std::string>& args, int outFd, int errFd,
                          const std::map<std::string, std::string>& extraEnv = {}) {
  std::vector<std::string> argStore{program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = childEnvironment(extraEnv);
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

inline int waitForExit(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

inline std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// How often needle stands in haystack, overlapping ones counted.
inline size_t occurrences(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// Runs program to its end with stdout and stderr in files under dir.
inline ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& dir, const std::map<std::string, std::string>& extraEnv = {}) {
  std::string outPath = dir + "/stdout.txt", errPath = dir + "/stderr.txt";
  int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ProgramResult r;
  r.status = waitForExit(spawnProgram(program, args, out, err, extraEnv));
  close(out);
  close(err);
  r.out = readWhole(outPath);
  r.err = readWhole(errPath);
  return r;
}

}  // namespace zztest
