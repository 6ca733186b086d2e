#pragma once
// A native parameter value for messages to the Java side: a dictionary with string keys, an
// array, a string, or something that has no JSON form here (null, a number).
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace bridge {

class Param {
 public:
  using Dict = std::map<std::string, Param>;
  using List = std::vector<Param>;
  struct Null {};

  Param() = default;
  Param(const char* text) : value_(std::string(text)) {}
  Param(std::string text) : value_(std::move(text)) {}
  Param(Dict dict) : value_(std::move(dict)) {}
  Param(List list) : value_(std::move(list)) {}
  explicit Param(double number) : value_(number) {}

  const std::string* string() const { return std::get_if<std::string>(&value_); }
  const Dict* dict() const { return std::get_if<Dict>(&value_); }
  const List* list() const { return std::get_if<List>(&value_); }

 private:
  std::variant<Null, double, std::string, List, Dict> value_;
};

}  // namespace bridge
