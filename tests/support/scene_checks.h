#pragma once
// Checks of built scene files shared by the jobs' asset tests: tables of names and the rule
// that what a job plays is there and every key can be reached.
#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support {

// prefix + first .. prefix + last.
std::vector<std::string> numbered(const std::string& prefix, int first, int last);
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts);

// A scene file and names in it: nodes, or animations.
struct FileNames {
  std::string file;
  std::vector<std::string> names;
};

// Each row's animations are in its file, and every key of the file lies inside one of its
// animations: a key outside every animation is never reached, or is reached by the wrong one.
void expectAnimationsAndReachableKeys(const std::vector<FileNames>& rows);

}  // namespace testing_support
