// Small text helpers the end-to-end tests share: a file's whole text, a part in a
// text, and a widget's enabled state as the test hook reports it.
#pragma once

#include "PemdashSession.h"

#include <fstream>
#include <iterator>
#include <string>

namespace pemtest {

inline std::string fileText(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

inline bool enabled(PemdashSession &s, const std::string &name) { return s.Get(name, "enabled") == "true"; }

} // namespace pemtest
