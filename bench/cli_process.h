#pragma once
// What the benchmarks that time torvane-cli as whole processes share: the optimised tool beside
// the benchmark program, a scratch folder, and commands run through the shell.
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace torvane::bench {

inline std::string Quote(const std::string& text) {
    return "'" + text + "'";
}

inline bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// The torvane-cli of the build this program belongs to.
inline std::string CliBesideThisProgram() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string exe(self, n > 0 ? static_cast<size_t>(n) : 0);
    return exe.substr(0, exe.rfind('/') + 1) + "torvane-cli";
}

// A new folder under /tmp whose name starts with prefix; empty when none could be made.
inline std::string MakeScratchFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

}  // namespace torvane::bench
