#pragma once
// Runs the game's own binary as a person would, for the command-line tests.
#include <cstdio>
#include <string>

namespace test_support {

// Runs a shell command and returns what it printed on stdout; empty when it could not be started.
inline std::string CommandOutput(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

}  // namespace test_support
