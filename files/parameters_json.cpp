#include "files/parameters_json.h"

#include "files/message_text.h"
#include "files/read_file.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <set>

namespace files {

namespace {

// One "name": value pair of the object read.
struct Entry {
  std::string name;
  // The value's JSON type; for a number, its value as a double.
  const char *type = "";
  double number = 0;
};

// One pass over the JSON text that keeps the pairs of one object: the root
// or the object under a field of the root. nlohmann's own types, whose
// numbers are doubles read with strtod.
class EntryCollector {
public:
  using json = nlohmann::json;
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  explicit EntryCollector(std::string_view field) : field_(field) {}

  bool null() { return value("null"); }
  bool boolean(bool) { return value("boolean"); }
  bool number_integer(number_integer_t v) {
    return value("number", static_cast<double>(v));
  }
  bool number_unsigned(number_unsigned_t v) {
    return value("number", static_cast<double>(v));
  }
  bool number_float(number_float_t v, const string_t &) {
    return value("number", v);
  }
  bool string(string_t &) { return value("string"); }
  bool binary(binary_t &) { return value("binary"); }
  bool start_object(std::size_t) {
    value("object");
    if (depth_ == 0)
      rootIsObject_ = true;
    if ((field_.empty() && depth_ == 0) ||
        (!field_.empty() && depth_ == 1 && rootKey_ == field_))
      targetDepth_ = depth_ + 1;
    ++depth_;
    return true;
  }
  bool key(string_t &key) {
    if (depth_ == 1)
      rootKey_ = key;
    if (depth_ == targetDepth_)
      key_ = key;
    return true;
  }
  bool end_object() { return leave(); }
  bool start_array(std::size_t) {
    value("array");
    ++depth_;
    return true;
  }
  bool end_array() { return leave(); }
  bool parse_error(std::size_t, const std::string &,
                   const nlohmann::json::exception &e) {
    error_ = jsonParserMessage(e);
    return false;
  }

  bool rootIsObject() const { return rootIsObject_; }
  const std::vector<Entry> &entries() const { return entries_; }
  const std::string &error() const { return error_; }

private:
  bool value(const char *type, double number = 0) {
    if (depth_ == targetDepth_)
      entries_.push_back({key_, type, number});
    return true;
  }
  bool leave() {
    if (depth_ == targetDepth_)
      targetDepth_ = -1;
    --depth_;
    return true;
  }

  std::string_view field_;
  int depth_ = 0;
  // The depth of the pairs kept while inside the object; -1 outside.
  int targetDepth_ = -1;
  std::string rootKey_;
  std::string key_;
  bool rootIsObject_ = false;
  std::vector<Entry> entries_;
  std::string error_;
};

std::string valuesOf(const std::vector<Entry> &entries,
                     std::vector<physik::ParameterValue> &values) {
  std::set<std::string> seen;
  for (const Entry &entry : entries) {
    const physik::Parameter *p = physik::findParameter(entry.name);
    if (p == nullptr)
      return "no parameter is called " + quote(entry.name) +
             " (--list-parameters names them)";
    if (!seen.insert(entry.name).second)
      return entry.name + " is given twice";
    if (std::string_view(entry.type) != "number")
      return entry.name + ": expected a number, found " + entry.type;
    if (auto invalid = physik::outOfOwnRange(*p, entry.number))
      return invalid->message;
    values.push_back({p, entry.number});
  }
  return {};
}

} // namespace

std::string parametersJson(const physik::ForceLaws &laws) {
  std::string text = "{";
  bool first = true;
  for (const physik::Parameter &p : physik::parameters()) {
    text += first ? "\n" : ",\n";
    first = false;
    const double v = p.get(laws);
    // "-0" would read back as the whole number 0: a negative zero is
    // written as a fraction, which keeps its sign.
    const std::string number =
        v == 0 && std::signbit(v) ? "-0.0" : physik::valueText(v);
    // Appended piece by piece, which GCC 12's -Wrestrict does not misread.
    text += '"';
    text += p.name;
    text += "\": ";
    text += number;
  }
  text += "\n}";
  return text;
}

std::string parameterValues(std::string_view json, std::string_view field,
                            std::vector<physik::ParameterValue> &values) {
  values.clear();
  EntryCollector collector(field);
  nlohmann::json::sax_parse(json.begin(), json.end(), &collector);
  if (!collector.error().empty()) {
    return "not valid JSON: " + collector.error();
  }
  if (field.empty() && !collector.rootIsObject())
    return "expected an object of \"name\": value pairs";
  std::string problem = valuesOf(collector.entries(), values);
  if (!problem.empty())
    values.clear();
  return problem;
}

std::string readParametersFile(const std::string &path,
                               std::vector<physik::ParameterValue> &values) {
  values.clear();
  std::string error;
  const std::string text = readWholeFile(path, largestParametersFile, error);
  if (!error.empty())
    return error;
  const std::string problem = parameterValues(text, {}, values);
  return problem.empty() ? problem : printable(path) + ": " + problem;
}

} // namespace files
