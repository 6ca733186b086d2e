// The table of script verbs against docs/scripts-and-trace.md, and the parser against the
// table: every usage the document lists is a verb of the table and the other way round, and a
// line written after each usage reads back as its verb.
#include "host/script_verbs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "host/script.h"

namespace {

// The usages in the first column of the document's table of commands.
std::set<std::string> documented_usages() {
  std::ifstream in(std::string(STATION_SOURCE_DIR) + "/docs/scripts-and-trace.md");
  std::set<std::string> usages;
  std::string line;
  bool in_table = false;
  const std::regex usage("`([^`]+)`");
  while (std::getline(in, line)) {
    if (line == "| command | meaning |") in_table = true;
    if (!in_table) continue;
    if (line.empty()) break;
    std::string first = line.substr(0, line.find(" | ", 1));
    for (std::sregex_iterator it(first.begin(), first.end(), usage), end; it != end; ++it)
      usages.insert(std::regex_replace((*it)[1].str(), std::regex(R"(\\\|)"), "|"));
  }
  return usages;
}

TEST(ScriptVerbs, TheTableAndTheDocumentListTheSameUsages) {
  std::set<std::string> table;
  for (const auto& info : host::kVerbs) table.insert(std::string(info.usage));
  EXPECT_EQ(documented_usages(), table);
}

// A line after a usage: each placeholder given a value that fits it, an optional part left out.
std::string example_of(std::string_view usage) {
  static const std::map<std::string, std::string> kValues = {{"S", "1"},
                                                             {"CLASS", "MainMenu"},
                                                             {"P", "1,2"},
                                                             {"Q", "3,4"},
                                                             {"N", "2"},
                                                             {"TEXT", "{}"},
                                                             {"NAME", "a"},
                                                             {"@path", "@a/b"},
                                                             {"bool|int|string", "int"}};
  std::string line;
  std::string text(usage);
  std::regex word(R"(\S+)");
  for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) {
    std::string w = it->str();
    if (w.front() == '[') continue;
    auto value = kValues.find(w);
    line += (line.empty() ? "" : " ") + (value == kValues.end() ? w : value->second);
  }
  return line;
}

TEST(ScriptVerbs, ALineAfterEachUsageReadsBackAsItsVerbAndAWrongOneNamesTheUsage) {
  for (const auto& info : host::kVerbs) {
    SCOPED_TRACE(std::string(info.usage));
    std::optional<host::ScriptError> error;
    auto script = host::parse_script(example_of(info.usage) + "\n", error);
    ASSERT_FALSE(error) << error->message;
    host::Script::Cursor at;
    auto command = script.next(at);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->verb, info.verb == host::Verb::javaesc ? host::Verb::java : info.verb);
    EXPECT_EQ(host::verb_named(info.name), info.verb);
    if (info.shape == host::Shape::text || info.shape == host::Shape::escapedText) continue;
    host::parse_script(std::string(info.name) + " 1,2 1,2 1,2 1,2\n", error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message.rfind(std::string(info.name) + " takes", 0), 0u) << error->message;
  }
}

}  // namespace
