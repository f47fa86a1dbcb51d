#pragma once
// Runs a program with an argument vector (no shell) and waits for it.
#include <string>
#include <vector>

namespace mmstest {

// Exit status of the program, or -1 when it could not be started. Standard
// output goes to outFile when one is given.
int runTool(const std::vector<std::string>& argv, const std::string& outFile = "");

} // namespace mmstest
