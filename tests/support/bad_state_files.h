// State files that must be refused, each made from a good one, with the
// words the loader's message must contain. Shared by the loader's tests and
// the window's, which check that opening one changes nothing.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// Turns one good state text into a table of refused ones, pairing each with a fragment of the
// error to look for. badStateFiles builds the table; a caller hands the good text to an entry's
// make and feeds the returned text to the loader. Entries that must break the text itself cut it,
// extend it or patch it through replaceFirst, while those that break a value or a rule go through
// edited, which parses, changes and writes the JSON again. The good text is never altered, so
// entries can be used in any order.
struct BadStateFile {
  // Made of letters alone, so it can also serve as part of a parameterized test's name.
  const char *name;
  std::function<std::string(const std::string &good)> make;
  // A fragment to search for, not the whole message; some entries give just a field name such as
  // "stepCount", which leaves the rest of the wording free.
  const char *expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadStateFile. Without it a failing parameter would be printed as raw bytes.
inline void PrintTo(const BadStateFile &c, std::ostream *out) {
  *out << c.name;
}

// Works on its own copy of the text and changes the first match alone. The pattern must match the
// good file's spacing exactly: the callers below look for "position":[ without a space but for
// "stepCount": 0 with one.
inline std::string replaceFirst(std::string text, const std::string &from,
                                const std::string &to) {
  const auto at = text.find(from);
  // std::string::replace throws out_of_range when given npos, so a text without the pattern is
  // returned as it came.
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

// The good file changed as JSON.
inline std::function<std::string(const std::string &)>
edited(std::function<void(nlohmann::ordered_json &)> change) {
  // The change is captured by value because the returned function outlives this call.
  return [change](const std::string &good) {
    // Every call parses afresh, so one entry's change cannot reach another. The ordered type keeps
    // the fields in the order of the file; a plain nlohmann::json would sort them by name.
    auto json = nlohmann::ordered_json::parse(good);
    change(json);
    // Written without indentation or spaces after colons, so the layout differs from the good
    // file's even where the values do not. Control characters in keys come out escaped, which
    // keeps the text valid JSON.
    return json.dump();
  };
}

inline std::function<std::string(const std::string &)>
literally(std::string text) {
  return [text](const std::string &) { return text; };
}

// The good file made a version 2 file with these parameters.
inline std::function<std::string(const std::string &)>
withParameters(nlohmann::ordered_json parameters) {
  return edited([parameters](nlohmann::ordered_json &j) {
    // Version 1 refuses the field "parameters" as unknown, as the entry ParametersInVersionOne
    // expects. Without this line the entries would fail for that reason and never reach the check
    // of the parameters themselves.
    j["version"] = 2;
    j["parameters"] = parameters;
  });
}

// The good file is the start-up assembly: 92 particles, particle 1 a shell
// particle joined to others, 240 triangles.
inline std::vector<BadStateFile> badStateFiles() {
  using J = nlohmann::ordered_json;
  // Particle numbers start at 1 and the array at 0, so particle 7 is element 6. The explicit J &
  // return type matters: a deduced one would return a copy, and the edits would be lost.
  auto particle = [](J &j, int number) -> J & {
    return j["particles"][number - 1];
  };
  return {
      {"Empty", literally(""), "truncated"},
      {"NotJson", literally("hello"), "not valid JSON"},
      {"Truncated",
       [](const std::string &good) { return good.substr(0, good.size() / 2); },
       "truncated"},
      {"TrailingGarbage", [](const std::string &good) { return good + "x"; },
       "not valid JSON"},
      {"NaNLiteral",
       [](const std::string &good) {
         // Patched as text because JSON has no such literal and dump would write a NaN value as
         // null. The parser stops at the word itself, before the extra fourth element can matter.
         return replaceFirst(good, "\"position\":[", "\"position\":[NaN,");
       },
       "not valid JSON"},
      {"InfinityLiteral",
       [](const std::string &good) {
         return replaceFirst(good, "\"position\":[", "\"position\":[Infinity,");
       },
       "not valid JSON"},
      {"BeyondFloatRange",
       [](const std::string &good) {
         // 1e39 is above the largest float, about 3.4e38, but well inside the range of a double,
         // so this entry fails if numbers are checked against double alone.
         return replaceFirst(good, "\"position\":[", "\"position\":[1e39,");
       },
       "number overflow"},
      // Refused at the first count beyond a state file's, however large.
      {"MillionEmptyParticles",
       [](const std::string &) {
         // The text opens with one empty particle and the loop adds 999999 more. The particles
         // lack every field, so the expected words also require that the count is refused before a
         // missing field is reported.
         std::string text = R"({"format":"springshell-state","particles":[{})";
         for (int k = 1; k < 1000000; ++k)
           text += ",{}";
         return text + "]}";
       },
       "more than the 1000 the program holds"},
      {"TrailingNul",
       [](const std::string &good) { return good + std::string(1, '\0'); },
       "NUL byte"},
      {"StepCountOfTwoToTheFiftyThree",
       edited([](J &j) { j["stepCount"] = std::int64_t{1} << 53; }),
       "stepCount: expected a whole number from 0 to 9007199254740991"},
      {"CameraOfParallelAxes", edited([](J &j) {
         // Copying ey leaves both axes with a usable length, so the angle between them is what
         // remains to refuse.
         j["camera"]["frame"]["ez"] = j["camera"]["frame"]["ey"];
       }),
       "the camera axes ey and ez must be at about right angles"},
      {"DeepNesting",
       literally(std::string(100000, '[') + std::string(100000, ']')),
       "nested deeper"},
      {"LongTextUnderAKeyOfControlCharacters",
       edited([](J &j) { j["pa\nu\x1b[31m"] = std::string(300, 'x'); }),
       "\"pa\\nu\\x1b[31m\": a text of more than 256 characters"},
      {"TopLevelArray", literally("[1, 2, 3]"), "not a springshell state file"},
      {"NoFormat", edited([](J &j) { j.erase("format"); }),
       "not a springshell state file"},
      {"OtherFormat", edited([](J &j) { j["format"] = "other-program"; }),
       "not a springshell state file"},
      {"NewerVersion", edited([](J &j) { j["version"] = 3; }),
       "newer springshell"},
      {"OlderVersion", edited([](J &j) { j["version"] = 0; }), "version"},
      {"VersionAsText", edited([](J &j) { j["version"] = "1"; }),
       "version: expected a whole number"},
      {"PullInVersionOne", edited([](J &j) {
         // The pull is well formed and names an existing particle; the version, left at 1, is the
         // reason for the refusal. The braces become a JSON object because every element is a pair
         // that starts with a string, while {0, 0, 0} becomes an array.
         j["pull"] = {
             {"particle", 3}, {"anchor", {0, 0, 0}}, {"start", {0, 0, 0}}};
       }),
       "unknown field \"pull\""},
      {"PinnedInVersionOne",
       edited([&](J &j) { particle(j, 7)["pinned"] = true; }),
       "particle 7: unknown field \"pinned\""},
      {"PinnedAsNumber", edited([&](J &j) {
         // Pinned is unknown in version 1, so the version has to rise for the type of the value to
         // be examined.
         j["version"] = 2;
         particle(j, 7)["pinned"] = 1;
       }),
       "particle 7.pinned: expected true or false"},
      {"PullAsArray", edited([](J &j) {
         j["version"] = 2;
         // None of these elements is a pair starting with a string, so the braces make an array
         // here, not an object.
         j["pull"] = {1, 2, 3};
       }),
       "pull: expected an object"},
      {"PullOfNoParticle", edited([](J &j) {
         j["version"] = 2;
         // 93 is one past the last of the 92 particles; the next entry tries 0, one below the
         // first.
         j["pull"] = {
             {"particle", 93}, {"anchor", {0, 0, 0}}, {"start", {0, 0, 0}}};
       }),
       "pull.particle: expected a whole number from 1 to 92, found 93"},
      {"PullOfParticleZero", edited([](J &j) {
         j["version"] = 2;
         j["pull"] = {
             {"particle", 0}, {"anchor", {0, 0, 0}}, {"start", {0, 0, 0}}};
       }),
       "pull.particle: expected a whole number from 1 to 92, found 0"},
      {"PullAnchorOfTwoNumbers", edited([](J &j) {
         j["version"] = 2;
         j["pull"] = {
             {"particle", 5}, {"anchor", {0, 0}}, {"start", {0, 0, 0}}};
       }),
       "pull.anchor: expected 3 numbers, found 2"},
      {"PullStartOfText", edited([](J &j) {
         j["version"] = 2;
         // The wrong element sits in the middle to check the index in the message, which counts
         // from 0, unlike particle numbers.
         j["pull"] = {
             {"particle", 5}, {"anchor", {0, 0, 0}}, {"start", {0, "x", 0}}};
       }),
       "pull.start[1]: expected a number, found string"},
      {"PullWithoutStart", edited([](J &j) {
         j["version"] = 2;
         j["pull"] = {{"particle", 5}, {"anchor", {0, 0, 0}}};
       }),
       "pull: missing field \"start\""},
      {"PullWithUnknownField", edited([](J &j) {
         j["version"] = 2;
         // The three required fields are all present and valid, so the fourth is the sole cause of
         // refusal.
         j["pull"] = {{"particle", 5},
                      {"anchor", {0, 0, 0}},
                      {"start", {0, 0, 0}},
                      {"stiffness", 1}};
       }),
       "pull: unknown field \"stiffness\""},
      {"DuplicateField",
       [](const std::string &good) {
         // The first brace opens the top-level object, whose own "paused" follows later, so the
         // key occurs twice. This must be done in the text: assigning through the JSON object
         // would overwrite the value.
         return replaceFirst(good, "{", "{\"paused\": true, ");
       },
       "\"paused\" is given twice"},
      {"UnknownField", edited([](J &j) { j["colour"] = "red"; }),
       "unknown field \"colour\""},
      {"MissingField", edited([](J &j) { j.erase("triangles"); }),
       "missing field \"triangles\""},
      {"PausedAsNumber", edited([](J &j) { j["paused"] = 1; }),
       "paused: expected true or false"},
      {"NegativeStepCount", edited([](J &j) { j["stepCount"] = -1; }),
       "stepCount"},
      {"FractionalStepCount", edited([](J &j) { j["stepCount"] = 1.5; }),
       "stepCount: expected a whole number, found a fraction"},
      {"HugeStepCount",
       [](const std::string &good) {
         // The number is 2^64 - 1, which fits an unsigned 64-bit integer but would turn into -1 if
         // converted to a signed one. The pattern relies on the good file having a step count of
         // 0.
         return replaceFirst(good, "\"stepCount\": 0",
                             "\"stepCount\": 18446744073709551615");
       },
       "stepCount"},
      {"AttractionModeThree", edited([](J &j) { j["attractionMode"] = 3; }),
       "attractionMode"},
      {"ShellSizeBothZero", edited([](J &j) {
         j["shell"] = {{"h", 0}, {"k", 0}};
       }),
       "shell: The shell size 0,0 is not valid"},
      {"ShellSizeTooLarge", edited([](J &j) {
         // Both numbers are acceptable by themselves; the size fails because its 1082 particles
         // exceed the limit of 1000.
         j["shell"] = {{"h", 6}, {"k", 0}};
       }),
       "shell: The shell size 6,0 (T = 36) has 1082 particles"},
      {"ShellSizeNegative", edited([](J &j) {
         j["shell"] = {{"h", -1}, {"k", 2}};
       }),
       "shell.h"},
      {"ShellSizeWithoutK", edited([](J &j) {
         j["shell"] = {{"h", 1}};
       }),
       "missing field \"k\""},
      {"ShellSizeNotAnObject", edited([](J &j) { j["shell"] = "5,1"; }),
       "shell: expected an object"},
      {"ParametersInVersionOne", edited([](J &j) {
         j["parameters"] = {{"attraction.depth", 0.3}};
       }),
       "unknown field \"parameters\""},
      {"ParametersNotAnObject", withParameters(J::array({1, 2})),
       "parameters: expected an object, found array"},
      {"UnknownParameter", withParameters({{"spring.colour", 1}}),
       "parameters: no parameter is called \"spring.colour\""},
      {"UnknownParameterOfControlCharacters",
       withParameters({{"spring\n\x1b[31m", 1}}),
       "parameters: no parameter is called \"spring\\n\\x1b[31m\""},
      {"ParameterAsText", withParameters({{"attraction.depth", "0.3"}}),
       "parameters: attraction.depth: expected a number, found string"},
      {"ParameterBelowItsRange", withParameters({{"space.period", 5}}),
       "parameters: space.period = 5 is out of range: it must lie in [20, "
       "100000] length"},
      {"ParameterAboveItsRange", withParameters({{"shell.mass", 1e30}}),
       "parameters: shell.mass = 1e+30 is out of range: it must lie in "
       "[0.01, 10000] mass"},
      {"ParametersThatDoNotFitTogether",
       withParameters({{"repulsion.onset", 15}}),
       "parameters: repulsion.onset = 15 is out of range: it must lie in "
       "(repulsion.plateau = 9, attraction.inner_cut = 10]"},
      {"TooManyParameters",
       [](const std::string &good) {
         J j = J::parse(good);
         J parameters = J::object();
         // The 40 keys run from "0p" to "39p" and are distinct, so none collapses into another.
         // They are no parameter names either, so the expected words require the count to be
         // checked before the names.
         for (int k = 0; k < 40; ++k)
           parameters[std::to_string(k) + "p"] = k;
         j["version"] = 2;
         j["parameters"] = parameters;
         return j.dump();
       },
       "parameters: more fields than any object of a state file has"},
      {"OtherGenerator", edited([](J &j) { j["random"]["generator"] = "pcg"; }),
       "random.generator"},
      {"ShortRandomState", edited([](J &j) { j["random"]["state"].erase(0); }),
       "random.state"},
      {"RandomWordTooLarge",
       edited([](J &j) { j["random"]["state"][5] = 4294967296LL; }),
       "random.state[5]"},
      {"RandomPositionBeyondState",
       edited([](J &j) { j["random"]["state"][624] = 625; }),
       "random.state[624]"},
      {"FieldOfViewTooNarrow",
       edited([](J &j) { j["camera"]["fieldOfView"] = 5.0; }),
       "camera.fieldOfView"},
      {"FieldOfViewTooWide",
       edited([](J &j) { j["camera"]["fieldOfView"] = 200.0; }),
       "camera.fieldOfView"},
      {"NearPlaneAtTheEye",
       edited([](J &j) { j["camera"]["nearPlane"] = 0.0; }),
       "camera.nearPlane"},
      {"NearPlaneBeyondTheFarPlane",
       edited([](J &j) { j["camera"]["nearPlane"] = 20000.0; }),
       "camera.nearPlane"},
      {"CameraAxisOfZeroLength", edited([](J &j) {
         j["camera"]["frame"]["ey"] = {0.0, 0.0, 0.0};
       }),
       "camera.frame.ey"},
      {"CameraEyeAtCentre", edited([](J &j) {
         // Three finite numbers of the right type, so a check of the position itself has to refuse
         // them.
         j["camera"]["frame"]["origin"] = {0.0, 0.0, 0.0};
       }),
       "camera.frame.origin"},
      {"FlatFrameAxisNotAVector",
       edited([](J &j) { j["flatFrame"]["ex"] = "right"; }), "flatFrame.ex"},
      {"ParticlesNotAnArray",
       edited([](J &j) { j["particles"] = J::object(); }),
       "particles: expected an array"},
      {"TooManyParticles", edited([](J &j) {
         // 1001 copies of the first particle, one more than allowed. The copies repeat the same
         // spring list and so break the spring rules too; the expected words hold if the count is
         // reported first.
         J particles = J::array();
         for (int i = 0; i < 1001; ++i)
           particles.push_back(j["particles"][0]);
         j["particles"] = particles;
       }),
       "1001 particles, more than the 1000"},
      {"TooManyTriangles", edited([](J &j) {
         J triangles = J::array();
         for (int t = 0; t < 30001; ++t)
           triangles.push_back(j["triangles"][0]);
         j["triangles"] = triangles;
       }),
       "30001 triangles, more than the 30000"},
      {"ParticleWithoutKind",
       edited([&](J &j) { particle(j, 4).erase("kind"); }),
       "particle 4: missing field \"kind\""},
      {"ParticleOfThirdKind", edited([&](J &j) { particle(j, 4)["kind"] = 3; }),
       "particle 4.kind"},
      {"PositionOfTwoNumbers", edited([&](J &j) {
         particle(j, 2)["position"] = {1.0, 2.0};
       }),
       "particle 2.position: expected 3 numbers"},
      {"VelocityAsText",
       edited([&](J &j) { particle(j, 2)["velocity"][1] = "fast"; }),
       "particle 2.velocity[1]: expected a number"},
      {"MarkAsNumber", edited([&](J &j) { particle(j, 2)["marked"] = 0; }),
       "particle 2.marked"},
      {"SpringToParticleZero",
       edited([&](J &j) { particle(j, 1)["springs"].push_back(0); }),
       "particle 1.springs"},
      {"SpringBeyondTheParticles",
       edited([&](J &j) { particle(j, 1)["springs"].push_back(93); }),
       "particle 1.springs"},
      {"SpringToItself",
       edited([&](J &j) { particle(j, 1)["springs"].push_back(1); }),
       "joined to itself"},
      {"SpringListedTwice", edited([&](J &j) {
         J &springs = particle(j, 1)["springs"];
         // Repeats a partner already in the list, so the number is in range and not the particle
         // itself, leaving the repetition as the error.
         springs.push_back(springs[0]);
       }),
       "listed twice"},
      {"SpringsNotSymmetric", edited([&](J &j) {
         const int partner = particle(j, 1)["springs"][0];
         // A reference, so that the erasure reaches the file. Particle 1 goes on listing the
         // partner while the partner no longer lists particle 1.
         J &back = particle(j, partner)["springs"];
         // The size is read again on each pass, so the index stays in range after an erasure. With
         // [5, 1, 8] the pass k = 1 leaves [5, 8], and the loop ends at k = 2.
         for (std::size_t k = 0; k < back.size(); ++k)
           if (back[k] == 1)
             back.erase(k);
       }),
       "does not list it"},
      {"TriangleCornerBeyondTheParticles",
       edited([](J &j) { j["triangles"][0][2] = 93; }), "triangle 1[2]"},
      {"TriangleOfTwoCorners", edited([](J &j) { j["triangles"][0].erase(2); }),
       "triangle 1: expected 3 particle numbers"},
      {"TriangleWithARepeatedCorner",
       edited([](J &j) { j["triangles"][0][2] = j["triangles"][0][1]; }),
       "two of its corners"},
      {"TriangleCornersNotJoined", edited([&](J &j) {
         // Find a particle not joined to triangle 1's first corner.
         const int a = j["triangles"][0][0];
         const J &springs = particle(j, a)["springs"];
         for (int other = 1; other <= 92; ++other)
           if (other != a && std::find(springs.begin(), springs.end(), other) ==
                                 springs.end()) {
             // The triangle's third corner is joined to a in the good file, so a particle not
             // joined to a cannot equal it. The triangle therefore keeps three different corners
             // and is not refused for a repeated one.
             j["triangles"][0][1] = other;
             // The first such particle is enough; going on would overwrite the corner with each
             // later match.
             return;
           }
       }),
       "not joined by a spring"},
  };
}

} // namespace testsupport
