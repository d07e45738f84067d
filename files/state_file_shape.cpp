#include "files/state_file_shape.h"

#include "files/message_text.h"
#include "files/state_json.h"
#include "simulation/parameters.h"
#include "simulation/state.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace files {

namespace {

// Deeper than root → camera → frame → origin means the file is not ours.
constexpr std::size_t deepestNesting = 5;
// The root has the most fields of any object of a state file but the
// parameters, 13; a few more are let through so that the loader can name
// an unknown one.
constexpr std::size_t mostFields = 16;
// The parameters have a field each, with the same room.
std::size_t mostParameters() { return physik::parameters().size() + 3; }
// The longest array at a place where a state file has no array at all:
// the random generator's state, the longest of fixed length.
constexpr std::size_t longestOtherArray = 625;
// Far longer than any text or number a state file has ("springshell-state"
// and numbers of at most 20 characters), so that the full reading never
// copies a long one again.
constexpr std::size_t longestToken = 256;

// How a field name of the file shows in the name of a place: a name a state
// file could have as it is, any other quoted short, so that a message stays
// one short line whatever the keys hold.
std::string shownFieldName(const std::string &key) {
  constexpr std::size_t longestPlainName = 32;
  const bool plain = !key.empty() && key.size() <= longestPlainName &&
                     std::all_of(key.begin(), key.end(), [](char c) {
                       return (c >= 'a' && c <= 'z') ||
                              (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '_' || c == '.';
                     });
  return plain ? key : quote(key, 12);
}

struct Container {
  bool isArray = false;
  std::size_t count = 0;
  std::size_t limit = 0;
  // How the loader names this container and its elements.
  std::string where;
  // For arrays: what to say when there are too many elements.
  std::string tooMany;
  // For objects: the keys so far, and the last one.
  std::vector<std::string> keys;
};

class ShapeCheck {
public:
  using number_integer_t = StateJson::number_integer_t;
  using number_unsigned_t = StateJson::number_unsigned_t;
  using number_float_t = StateJson::number_float_t;
  using string_t = StateJson::string_t;
  using binary_t = StateJson::binary_t;

  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(number_integer_t) { return value(); }
  bool number_unsigned(number_unsigned_t) { return value(); }
  bool number_float(number_float_t, const string_t &text) {
    return fits(text, "a number") && value();
  }
  bool string(string_t &text) { return fits(text, "a text") && value(); }
  bool binary(binary_t &) { return value(); }

  bool start_object(std::size_t) {
    if (!value() || !enter())
      return false;
    Container &object = stack_.back();
    object.isArray = false;
    object.limit = object.where == "parameters" && stack_.size() == 2
                       ? mostParameters()
                       : mostFields;
    return true;
  }
  bool key(string_t &key) {
    if (!fits(key, "a field name"))
      return false;
    Container &object = stack_.back();
    for (const std::string &seen : object.keys)
      if (seen == key)
        return refuse(object.where,
                      "the field " + quote(key) + " is given twice");
    if (++object.count > object.limit)
      return refuse(object.where,
                    "more fields than any object of a state file has");
    object.keys.push_back(key);
    return true;
  }
  bool end_object() { return leave(); }

  bool start_array(std::size_t) {
    if (!value() || !enter())
      return false;
    Container &array = stack_.back();
    array.isArray = true;
    setArrayLimit(array);
    return true;
  }
  bool end_array() { return leave(); }

  bool parse_error(std::size_t, const std::string &,
                   const nlohmann::json::exception &e) {
    if (dynamic_cast<const nlohmann::json::out_of_range *>(&e) != nullptr) {
      // A number beyond the range of a float, for one.
      problem_ = "not readable JSON: " + jsonParserMessage(e);
      return false;
    }
    const bool atEnd = std::string_view(e.what()).find(
                           "unexpected end of input") != std::string_view::npos;
    problem_ = (atEnd ? "ends before its JSON does (truncated?): "
                      : "not valid JSON: ") +
               jsonParserMessage(e);
    return false;
  }

  const std::string &problem() const { return problem_; }

private:
  bool refuse(const std::string &where, const std::string &what) {
    problem_ = where.empty() ? what : where + ": " + what;
    return false;
  }

  bool fits(const string_t &text, const char *what) {
    if (text.size() <= longestToken)
      return true;
    return refuse(
        nameOfNext(),
        std::string(what) + " of more than " + std::to_string(longestToken) +
            " characters, longer than any a state file has: " + quote(text));
  }

  // Every value, also a container's start, is one more element of the
  // array it is in.
  bool value() {
    if (stack_.empty() || !stack_.back().isArray)
      return true;
    Container &array = stack_.back();
    if (++array.count > array.limit)
      return refuse(array.where, array.tooMany);
    return true;
  }

  // The name the loader gives to the value that is starting.
  std::string nameOfNext() const {
    if (stack_.empty())
      return {};
    const Container &parent = stack_.back();
    if (parent.isArray) {
      if (parent.where == "particles")
        return "particle " + std::to_string(parent.count);
      if (parent.where == "triangles")
        return "triangle " + std::to_string(parent.count);
      return parent.where + "[" + std::to_string(parent.count - 1) + "]";
    }
    const std::string key =
        parent.keys.empty() ? "" : shownFieldName(parent.keys.back());
    return parent.where.empty() ? key : parent.where + "." + key;
  }

  bool enter() {
    if (stack_.size() == deepestNesting)
      return refuse({}, "nested deeper than a state file is");
    Container next;
    next.where = nameOfNext();
    stack_.push_back(std::move(next));
    return true;
  }

  bool leave() {
    stack_.pop_back();
    return true;
  }

  void setArrayLimit(Container &array) const {
    const std::string &where = array.where;
    const auto endsWith = [&](std::string_view end) {
      return where.size() >= end.size() &&
             where.compare(where.size() - end.size(), end.size(), end) == 0;
    };
    const std::size_t depth = stack_.size();
    const std::string parentName =
        depth >= 2 ? stack_[depth - 2].where : std::string();
    if (where == "particles") {
      array.limit = physik::maxParticles;
      array.tooMany = "at least " + std::to_string(array.limit + 1) +
                      " particles, more than the " +
                      std::to_string(array.limit) + " the program holds";
    } else if (where == "triangles") {
      array.limit = physik::maxTriangles;
      array.tooMany = "at least " + std::to_string(array.limit + 1) +
                      " triangles, more than the " +
                      std::to_string(array.limit) + " the program holds";
    } else if (parentName == "triangles") {
      array.limit = 3;
      array.tooMany = "expected 3 particle numbers, found more";
    } else if (where == "random.state") {
      array.limit = longestOtherArray;
      array.tooMany = "expected 625 whole numbers, found more";
    } else if (depth == 3 && stack_[1].where == "particles" &&
               endsWith(".springs")) {
      array.limit = physik::maxParticles - 1;
      array.tooMany = "more springs than the " + std::to_string(array.limit) +
                      " a particle can have";
    } else if (endsWith(".origin") || endsWith(".ex") || endsWith(".ey") ||
               endsWith(".ez") || endsWith(".position") ||
               endsWith(".velocity") || endsWith(".force")) {
      array.limit = 3;
      array.tooMany = "expected 3 numbers, found more";
    } else {
      array.limit = longestOtherArray;
      array.tooMany = "an array longer than any a state file has";
    }
  }

  std::vector<Container> stack_;
  std::string problem_;
};

} // namespace

std::string checkStateFileShape(std::string_view text) {
  // JSON text never holds a NUL byte; the parser would take one for the
  // end of the text and ignore what follows.
  if (const void *nul = std::memchr(text.data(), '\0', text.size()))
    return "holds a NUL byte (at byte " +
           std::to_string(static_cast<const char *>(nul) - text.data()) +
           "), which JSON text never does";
  ShapeCheck check;
  StateJson::sax_parse(text.begin(), text.end(), &check);
  return check.problem();
}

} // namespace files
