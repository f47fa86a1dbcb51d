#pragma once
#include <set>
#include <string>

// Names of the global or weak symbols a shared object defines in its dynamic
// symbol table (what `nm -D --defined-only` lists), without version suffixes.
std::set<std::string> definedDynamicSymbols(const std::string& path);
