/*
 * Turns a run and its view settings into the text of a state file, and such a text back into a
 * run. Writing builds a JSON value for each part and joins the parts by hand, which fixes the
 * order of the fields and puts a particle or a triangle on a line of its own. Reading checks the
 * shape of the text, parses it and hands each value to a reader together with the name of its
 * place; a reader that finds a mistake throws Problem, which parseStateFile turns into the error
 * text. The order in readRun matters: particle count, particles with their springs, the symmetry
 * of the springs, then the pull and the triangles, which rely on them. Particles and triangles
 * count from 1 in the state and from 0 in the JSON arrays.
 */
#include "files/state_file.h"

#include "files/atomic_write.h"
#include "files/message_text.h"
#include "files/parameters_json.h"
#include "files/read_file.h"
#include "files/state_file_shape.h"
#include "files/state_json.h"
#include "simulation/builder.h"
#include "simulation/parameters.h"
#include "simulation/shell_generator.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <utility>
#include <vector>

namespace files {

namespace {

using physik::SimulationState;
using Vektor::CoordFrame;
using Vektor::Vector3;

// Written into the file and compared on reading, so files saved under another name are refused.
constexpr std::string_view generatorName = "mt19937";
// std::mt19937 streams its 624 words and then its position among them.
constexpr std::size_t generatorWords = 624;
// Particles may be anywhere a float reaches: a run can take them there
// before its step stops at a value that is not finite. The views are
// bounded: the camera's eye stays at the distance it starts at, and the
// flat view's frame is set by the window's axis gauge, within a few hundred
// units; the bounds keep their drawing finite.
constexpr double anyFloat = 3.4028234663852886e38;
// The squares of this bound and the next, 1e18 and 1e12, lie far inside the range of a float, so a
// squared length does not overflow even in float.
constexpr double farthestEye = 1e9;
constexpr double largestFlatFrameComponent = 1e6;

// ---- writing ------------------------------------------------------------

StateJson vectorJson(const Vector3 &v) {
  // The components must be finite: the JSON library writes NaN and infinity as null, which
  // readFloat refuses when the file is opened.
  return StateJson::array({v.x, v.y, v.z});
}

// The keys are exactly those readFrame demands; one more here would be refused there as an unknown
// field.
StateJson frameJson(const CoordFrame &f) {
  StateJson frame = StateJson::object();
  frame["origin"] = vectorJson(f.origin);
  frame["ex"] = vectorJson(f.ex);
  frame["ey"] = vectorJson(f.ey);
  frame["ez"] = vectorJson(f.ez);
  return frame;
}

// The engine can only be had as a stream of numbers, so it is streamed out and split again at the
// spaces, giving 625 numbers in the order readRandom streams them back in.
StateJson randomJson(const SimulationState &sim) {
  std::ostringstream words;
  words << sim.ownRandomSource().engine();
  std::istringstream in(words.str());
  StateJson state = StateJson::array();
  std::uint64_t word = 0;
  // Extraction fails at the end of the text, and that ends the loop.
  while (in >> word)
    state.push_back(word);
  StateJson random = StateJson::object();
  random["generator"] = generatorName;
  random["state"] = std::move(state);
  return random;
}

// Both i and the partner numbers count from 1, as they do in the messages of the reader.
StateJson particleJson(const SimulationState &sim, int i) {
  const physik::Particle &p = sim.particles[i];
  StateJson particle = StateJson::object();
  particle["position"] = vectorJson(p.position);
  particle["velocity"] = vectorJson(p.velocity);
  particle["force"] = vectorJson(sim.forces[i]);
  particle["kind"] = static_cast<int>(p.kind);
  particle["marked"] = p.marked;
  // Version 2: only a pinned particle says so.
  if (p.pinned)
    particle["pinned"] = true;
  // Each spring is written at both of its ends: one between 2 and 5 puts 5 in the list of particle
  // 2 and 2 in the list of particle 5. checkSpringsSymmetric refuses a file that has only one of
  // the two.
  StateJson springs = StateJson::array();
  for (int j = 1; j <= sim.particleCount; ++j)
    if (j != i && sim.bonds[i][j])
      springs.push_back(j);
  particle["springs"] = std::move(springs);
  return particle;
}

// Looks at the live particles only, so a pin left in a slot beyond particleCount does not raise
// the format version.
bool anyPinned(const SimulationState &sim) {
  for (int i = 1; i <= sim.particleCount; ++i)
    if (sim.particles[i].pinned)
      return true;
  return false;
}

// The active flag is not written: the field's presence stands for it, so the caller must leave the
// field out when no pull is active.
StateJson pullJson(const physik::Pull &pull) {
  StateJson value = StateJson::object();
  value["particle"] = pull.particle;
  value["anchor"] = vectorJson(pull.anchor);
  value["start"] = vectorJson(pull.start);
  return value;
}

// JSON allows no comma after the last field, so the final call for an object must pass `last`. The
// key "paused" with the value false gives "paused": false, and a line break.
void appendField(std::string &text, const char *key, const StateJson &value,
                 bool last = false) {
  text += StateJson(key).dump();
  text += ": ";
  text += value.dump();
  text += last ? "\n" : ",\n";
}

// One array element per line, so that the file reads and compares well.
template <typename Element>
void appendList(std::string &text, const char *key, int count, Element element,
                bool last = false) {
  text += StateJson(key).dump();
  text += ": [";
  // The separator goes before an element, so no comma follows the last one. Two elements give [,
  // line, comma, line, ]; a count of 0 gives [] on a single line.
  for (int i = 1; i <= count; ++i) {
    text += i == 1 ? "\n" : ",\n";
    text += element(i).dump();
  }
  text += count == 0 ? "]" : "\n]";
  text += last ? "\n" : ",\n";
}

// ---- reading ------------------------------------------------------------

struct Problem {
  // The message without the file's name, which parseStateFile puts in front.
  std::string what;
};

// An empty `where` stands for the root object. As the call never returns, the code after a check
// may take the checked condition as given.
[[noreturn]] void fail(const std::string &where, const std::string &what) {
  throw Problem{where.empty() ? what : where + ": " + what};
}

// Builds the path shown in messages: "camera.frame" and "origin" give "camera.frame.origin", while
// a key of the root stands alone.
std::string join(const std::string &where, const std::string &key) {
  return where.empty() ? key : where + "." + key;
}

// A value of the file as a message repeats it: short and escaped.
std::string shown(const StateJson &value) {
  if (value.is_string())
    return quote(value.get_ref<const std::string &>());
  // A value of another type is repeated as JSON, cut before it is escaped, so that a long array
  // found where a number belongs does not fill the message.
  const std::string text = value.dump();
  return text.size() <= longestQuote
             ? printable(text)
             : printable(text.substr(0, longestQuote)) + "...";
}

// `keys` must all be there; `optionalKeys` may be.
void expectObject(const StateJson &value, const std::string &where,
                  std::initializer_list<const char *> keys,
                  std::initializer_list<const char *> optionalKeys = {}) {
  // Must come before the fields are read: the readers use [] on const objects, where the JSON
  // library leaves a missing key undefined.
  if (!value.is_object())
    fail(where, std::string("expected an object, found ") + value.type_name());
  // Unknown fields are looked for before missing ones, so a misspelt name is reported as it stands
  // in the file and not as the absence of the right one.
  for (const auto &item : value.items()) {
    bool known = false;
    for (const auto &list : {keys, optionalKeys})
      for (const char *key : list)
        known |= item.key() == key;
    if (!known)
      fail(where, "unknown field " + quote(item.key()));
  }
  for (const char *key : keys)
    if (!value.contains(key))
      fail(where, std::string("missing field \"") + key + "\"");
}

// Hands its argument back, so that a caller can check the type and go on to the size in one
// expression.
const StateJson &expectArray(const StateJson &value, const std::string &where) {
  if (!value.is_array())
    fail(where, std::string("expected an array, found ") + value.type_name());
  return value;
}

// Whole numbers pass as well, so 1 and 1.0 are both accepted for a float.
float readFloat(const StateJson &value, const std::string &where) {
  if (!value.is_number())
    fail(where, std::string("expected a number, found ") + value.type_name());
  const float v = value.get<float>();
  // The parser refuses floats beyond the range; a huge integer can still
  // round to infinity.
  if (!std::isfinite(v))
    fail(where, "a number beyond the range of a float");
  return v;
}

// Both bounds are included, and `highest` must not be negative, since it is compared as an
// unsigned number below. A number written with a point, such as 3.0, counts as a fraction and is
// refused.
std::int64_t readInteger(const StateJson &value, std::int64_t lowest,
                         std::int64_t highest, const std::string &where) {
  if (!value.is_number_integer())
    fail(where, std::string("expected a whole number, found ") +
                    (value.is_number() ? "a fraction" : value.type_name()));
  // The parser keeps large positive numbers as unsigned 64-bit values. Without this test
  // 18446744073709551615 would turn into -1 in the conversion below, and the limits would be
  // compared with the wrong number.
  const bool tooLarge =
      value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(highest);
  const std::int64_t v = tooLarge ? highest : value.get<std::int64_t>();
  if (tooLarge || v < lowest || v > highest)
    fail(where, "expected a whole number from " + std::to_string(lowest) +
                    " to " + std::to_string(highest) + ", found " +
                    shown(value));
  return v;
}

// Only the JSON words true and false pass; 0 and 1 do not.
bool readBool(const StateJson &value, const std::string &where) {
  if (!value.is_boolean())
    fail(where,
         std::string("expected true or false, found ") + value.type_name());
  return value.get<bool>();
}

// Components beyond ±largest are refused: the bound is stated in the
// message.
Vector3 readVector(const StateJson &value, const std::string &where,
                   double largest = anyFloat) {
  // The size is checked first because the loop below indexes three elements without looking.
  if (expectArray(value, where).size() != 3)
    fail(where, "expected 3 numbers, found " + std::to_string(value.size()));
  float v[3];
  for (int k = 0; k < 3; ++k) {
    const std::string component = where + "[" + std::to_string(k) + "]";
    v[k] = readFloat(value[k], component);
    if (largest < anyFloat && !(std::fabs(double(v[k])) <= largest))
      fail(component, "beyond the bound of " + shown(StateJson(largest)) +
                          " of this program, found " + shown(value[k]));
  }
  return {v[0], v[1], v[2]};
}

// A braced list is evaluated from left to right, so of several bad vectors the first in the order
// origin, ex, ey, ez is the one reported.
CoordFrame readFrame(const StateJson &value, const std::string &where,
                     double largest) {
  expectObject(value, where, {"origin", "ex", "ey", "ez"});
  return {readVector(value["origin"], join(where, "origin"), largest),
          readVector(value["ex"], join(where, "ex"), largest),
          readVector(value["ey"], join(where, "ey"), largest),
          readVector(value["ez"], join(where, "ez"), largest)};
}

// Formed in double because a float component near 3.4e38 has a square near 1e77, which a float
// cannot hold.
double length(const Vector3 &v) {
  return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}

// Neither vector may be zero, or the division gives NaN; readCameraFrame checks the lengths of the
// axes before it calls this.
double cosineBetween(const Vector3 &a, const Vector3 &b) {
  return (double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z) /
         (length(a) * length(b));
}

// The camera's axes stay of unit length and at right angles under its
// turns, and its eye keeps away from the centre it looks at; anything else
// cannot be looked through.
CoordFrame readCameraFrame(const StateJson &value, const std::string &where) {
  const CoordFrame frame = readFrame(value, where, farthestEye);
  const std::pair<const char *, Vector3> axes[] = {
      {"ex", frame.ex}, {"ey", frame.ey}, {"ez", frame.ez}};
  for (const auto &[name, axis] : axes) {
    // The limits are wide on purpose of rounding: lengths such as 0.9999 or 1.0001 pass, while 0.5
    // and 2 themselves are refused.
    const double l = length(axis);
    if (!(l > 0.5 && l < 2))
      fail(join(where, name), "a camera axis must be of about unit length");
  }
  // Visits the pairs ex-ey, ex-ez and ey-ez. A cosine between -0.5 and 0.5 means an angle between
  // 60 and 120 degrees, so axes that are parallel, opposite or nearly so are refused.
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b)
      if (!(std::fabs(cosineBetween(axes[a].second, axes[b].second)) < 0.5))
        fail(where, std::string("the camera axes ") + axes[a].first + " and " +
                        axes[b].first + " must be at about right angles");
  // The centre is the point (0, 0, 0), so the length of the origin is the eye's distance from it:
  // an eye at (0, 0, 0.5) is refused, one at (0, 0, 1) passes.
  if (!(length(frame.origin) >= 1))
    fail(join(where, "origin"), "the eye must not sit at the centre");
  return frame;
}

// The oldest format version that holds everything of the run: 1 unless
// its parameters differ from the defaults, a particle is pinned or a
// particle is pulled.
int formatVersionOf(const SimulationState &sim) {
  // Whatever version 1 cannot express has to be tested here, because the reader refuses the fields
  // parameters, pull and pinned in a file that calls itself version 1.
  return physik::differsFromDefaults(sim.laws) || anyPinned(sim) ||
                 sim.pull.active
             ? 2
             : 1;
}

// Runs before the root's fields are checked, so that some other JSON file is reported as not being
// a state file instead of by its first unknown field.
std::int64_t readFormat(const StateJson &root) {
  if (!root.is_object() || !root.contains("format"))
    fail("", "not a springshell state file (no \"format\" field)");
  const StateJson &format = root["format"];
  if (!format.is_string() || format.get<std::string>() != stateFormatName)
    fail("", "not a springshell state file (format " + shown(format) +
                 ", expected \"" + std::string(stateFormatName) + "\")");
  if (!root.contains("version"))
    fail("", "missing field \"version\"");
  // A higher version gets a message of its own; anything else that is not a whole number from 1 up
  // is left to readInteger.
  const StateJson &version = root["version"];
  if (version.is_number_integer() &&
      version.get<std::int64_t>() > stateFormatVersion)
    fail("version", "written by a newer springshell (format version " +
                        shown(version) + "; this program reads version " +
                        std::to_string(stateFormatVersion) + ")");
  return readInteger(version, 1, stateFormatVersion, "version");
}

// The parameters' own text gives their values as doubles.
void readParameters(const StateJson &value, std::string_view text,
                    SimulationState &sim) {
  if (!value.is_object())
    fail("parameters",
         std::string("expected an object, found ") + value.type_name());
  // The two calls report in opposite ways: an empty text from parameterValues means success,
  // whereas a result that is set from applyParameters means a refused value.
  std::vector<physik::ParameterValue> values;
  if (std::string problem = parameterValues(text, "parameters", values);
      !problem.empty())
    fail("parameters", problem);
  if (const auto invalid = physik::applyParameters(sim.laws, values))
    fail("parameters", invalid->message);
}

void readRandom(const StateJson &value, SimulationState &sim) {
  expectObject(value, "random", {"generator", "state"});
  const StateJson &generator = value["generator"];
  if (!generator.is_string() || generator.get<std::string>() != generatorName)
    fail("random.generator", "expected \"" + std::string(generatorName) +
                                 "\", found " + shown(generator));
  const StateJson &words = expectArray(value["state"], "random.state");
  // 624 words and one position make 625 entries.
  if (words.size() != generatorWords + 1)
    fail("random.state", "expected " + std::to_string(generatorWords + 1) +
                             " whole numbers, found " +
                             std::to_string(words.size()));
  // Puts the numbers back into the form the engine's stream operator reads, decimal with spaces
  // between.
  std::ostringstream text;
  for (std::size_t k = 0; k < generatorWords; ++k)
    text << readInteger(words[k], 0, 0xFFFFFFFF,
                        "random.state[" + std::to_string(k) + "]")
         << ' ';
  // The position may be 624 itself, one past the last word: all words are then used up and the
  // next draw makes new ones.
  text << readInteger(words[generatorWords], 0, generatorWords,
                      "random.state[" + std::to_string(generatorWords) + "]");
  std::istringstream in(text.str());
  std::mt19937 engine;
  if (!(in >> engine))
    fail("random.state", "not the state of a mt19937");
  // Reached only when the whole state was accepted, so the run's generator is never set from a
  // partly read engine.
  sim.ownRandomSource().setEngine(engine);
}

void readParticle(const StateJson &value, int i, int count,
                  std::int64_t version, SimulationState &sim) {
  const std::string where = "particle " + std::to_string(i);
  const std::initializer_list<const char *> fields = {
      "position", "velocity", "force", "kind", "marked", "springs"};
  // Version 1 has no pins.
  if (version == 1)
    expectObject(value, where, fields);
  else
    expectObject(value, where, fields, {"pinned"});
  // Fills slot i in place. A later failure leaves it half filled, which does no harm because
  // parseStateFile then drops the whole state.
  physik::Particle &p = sim.particles[i];
  p.position = readVector(value["position"], join(where, "position"));
  p.velocity = readVector(value["velocity"], join(where, "velocity"));
  sim.forces[i] = readVector(value["force"], join(where, "force"));
  const std::string kindWhere = join(where, "kind");
  // The range check makes the cast valid: only numbers from shellKind to faceCentreKind get
  // through.
  p.kind = static_cast<physik::ParticleKind>(
      readInteger(value["kind"], static_cast<int>(physik::shellKind),
                  static_cast<int>(physik::faceCentreKind), kindWhere));
  p.marked = readBool(value["marked"], join(where, "marked"));
  if (value.contains("pinned"))
    p.pinned = readBool(value["pinned"], join(where, "pinned"));
  const std::string springsWhere = join(where, "springs");
  const StateJson &springs = expectArray(value["springs"], springsWhere);
  // Partners may be any number up to `count`, including particles not read yet, so their own lists
  // cannot be compared here.
  for (std::size_t k = 0; k < springs.size(); ++k) {
    const std::string partnerWhere =
        springsWhere + "[" + std::to_string(k) + "]";
    const auto j =
        static_cast<int>(readInteger(springs[k], 1, count, partnerWhere));
    if (j == i)
      fail(partnerWhere, "a particle cannot be joined to itself");
    // The row of i has to be empty at the start, as an entry already set means a repeated partner.
    // Only [i][j] is set below and not [j][i]; otherwise the partner's own listing would look like
    // a repeat, and a one-sided spring would go unnoticed.
    if (sim.bonds[i][j])
      fail(partnerWhere, "particle " + std::to_string(j) + " is listed twice");
    sim.bonds[i][j] = true;
  }
}

// Walks both orders of each pair, so a spring listed at one end only is found whichever end that
// is.
void checkSpringsSymmetric(const SimulationState &sim) {
  for (int i = 1; i <= sim.particleCount; ++i)
    for (int j = 1; j <= sim.particleCount; ++j)
      if (sim.bonds[i][j] && !sim.bonds[j][i])
        fail("particle " + std::to_string(i) + ".springs",
             "joined to particle " + std::to_string(j) +
                 ", which does not list it among its springs");
}

void readTriangle(const StateJson &value, int t, SimulationState &sim) {
  const std::string where = "triangle " + std::to_string(t);
  if (expectArray(value, where).size() != 3)
    fail(where,
         "expected 3 particle numbers, found " + std::to_string(value.size()));
  std::int32_t corner[3];
  for (int k = 0; k < 3; ++k)
    corner[k] = static_cast<std::int32_t>(readInteger(
        value[k], 1, sim.particleCount, where + "[" + std::to_string(k) + "]"));
  // The pairs are corners 0-1, 1-2 and, through the remainder, 2-0. That covers all pairs of a
  // triangle, so its corners are distinct and joined. One direction of the bond is enough because
  // the springs are known to be symmetric by now.
  for (int k = 0; k < 3; ++k) {
    const int a = corner[k], b = corner[(k + 1) % 3];
    if (a == b)
      fail(where, "particle " + std::to_string(a) + " is two of its corners");
    if (!sim.bonds[a][b])
      fail(where, "its corners " + std::to_string(a) + " and " +
                      std::to_string(b) + " are not joined by a spring");
  }
  sim.triangles[t] = {corner[0], corner[1], corner[2]};
}

// The size (h, k) the assembly was built as.
physik::ShellSize readShellSize(const StateJson &value) {
  // Each number is bounded on its own first, which keeps the casts to int exact; shellSizeProblem
  // then judges the two together.
  expectObject(value, "shell", {"h", "k"});
  const physik::ShellSize size{
      static_cast<int>(
          readInteger(value["h"], 0, physik::maxParticles, "shell.h")),
      static_cast<int>(
          readInteger(value["k"], 0, physik::maxParticles, "shell.k"))};
  const std::string problem = physik::shellSizeProblem(size);
  if (!problem.empty())
    fail("shell", problem);
  return size;
}

// An active pull of a live particle.
physik::Pull readPull(const StateJson &value, const SimulationState &sim) {
  // Needs the particle count to be set. In a run without particles the range is 1 to 0, which no
  // number meets, so a pull is refused there.
  expectObject(value, "pull", {"particle", "anchor", "start"});
  physik::Pull pull;
  pull.active = true;
  pull.particle = static_cast<std::int32_t>(
      readInteger(value["particle"], 1, sim.particleCount, "pull.particle"));
  pull.anchor = readVector(value["anchor"], "pull.anchor");
  pull.start = readVector(value["start"], "pull.start");
  return pull;
}

// An array of at most `largest` records, named by its field.
const StateJson &expectTable(const StateJson &root, const char *name,
                             std::size_t largest) {
  // `name` is both the field and the noun of the message: with a limit of 1000, an array of 1001
  // gives "particles: 1001 particles, more than the 1000 the program holds".
  const StateJson &table = expectArray(root[name], name);
  if (table.size() > largest)
    fail(name, std::to_string(table.size()) + " " + name + ", more than the " +
                   std::to_string(largest) + " the program holds");
  return table;
}

void readRun(const StateJson &root, std::string_view text, SimulationState &sim,
             ViewSettings &view) {
  // Comes first because the version decides which optional fields are allowed below and whether a
  // particle may be pinned.
  const std::int64_t version = readFormat(root);
  const std::initializer_list<const char *> fields = {
      "format",      "version",        "stepCount", "paused",
      "pendingKick", "attractionMode", "random",    "camera",
      "flatFrame",   "particles",      "triangles"};
  // Version 1 has no parameters, pins or pull: its runs have the defaults.
  if (version == 1)
    expectObject(root, "", fields, {"shell"});
  else
    expectObject(root, "", fields, {"shell", "parameters", "pull"});
  if (root.contains("parameters"))
    readParameters(root["parameters"], text, sim);
  sim.stepCount =
      readInteger(root["stepCount"], 0, largestStepCount, "stepCount");
  // The field pendingKick holds shakeRequested; stateFileText uses the same pairing, and the two
  // have to change together.
  sim.paused = readBool(root["paused"], "paused");
  sim.shakeRequested = readBool(root["pendingKick"], "pendingKick");
  sim.attractionMode = static_cast<physik::AttractionMode>(
      readInteger(root["attractionMode"], 0, 2, "attractionMode"));
  readRandom(root["random"], sim);
  if (root.contains("shell"))
    sim.shellSize = readShellSize(root["shell"]);

  const StateJson &camera = root["camera"];
  expectObject(camera, "camera", {"frame", "fieldOfView"}, {"nearPlane"});
  view.cameraFrame = readCameraFrame(camera["frame"], "camera.frame");
  view.fieldOfView = readFloat(camera["fieldOfView"], "camera.fieldOfView");
  if (!(view.fieldOfView >= smallestFieldOfView &&
        view.fieldOfView <= largestFieldOfView))
    fail("camera.fieldOfView",
         "expected 10 to 160 degrees, found " + shown(camera["fieldOfView"]));
  // Files from before the plane was kept open with the start-up projection's.
  view.nearPlane = camera.contains("nearPlane")
                       ? readFloat(camera["nearPlane"], "camera.nearPlane")
                       : view::startUpNearPlane;
  if (!(view.nearPlane > 0 && view.nearPlane < view::startUpFarPlane))
    fail("camera.nearPlane",
         "expected more than 0 and less than 10000, found " +
             shown(camera["nearPlane"]));
  // Zero or parallel axes are what the axis gauge can make: they flatten
  // the picture, which is all they do.
  view.flatFrame =
      readFrame(root["flatFrame"], "flatFrame", largestFlatFrameComponent);

  const StateJson &particles =
      expectTable(root, "particles", physik::maxParticles);
  // Set before the loop, since the functions that follow take their ranges from it. expectTable
  // has already bounded the size.
  sim.particleCount = static_cast<std::int32_t>(particles.size());
  for (int i = 1; i <= sim.particleCount; ++i)
    readParticle(particles[i - 1], i, sim.particleCount, version, sim);
  checkSpringsSymmetric(sim);
  if (root.contains("pull"))
    sim.pull = readPull(root["pull"], sim);

  const StateJson &triangles =
      expectTable(root, "triangles", physik::maxTriangles);
  // Triangles are read after the symmetry check, on which the test of their edges depends.
  sim.triangleCount = static_cast<std::int32_t>(triangles.size());
  for (int t = 1; t <= sim.triangleCount; ++t)
    readTriangle(triangles[t - 1], t, sim);
}

} // namespace

std::string stateFileText(const SimulationState &sim,
                          const ViewSettings &view) {
  std::string text = "{\n";
  appendField(text, "format", stateFormatName);
  // Decided once for the whole text, as it governs both the version field and whether the
  // parameters are written.
  const int version = formatVersionOf(sim);
  appendField(text, "version", version);
  appendField(text, "stepCount", sim.stepCount);
  appendField(text, "paused", sim.paused);
  appendField(text, "pendingKick", sim.shakeRequested);
  appendField(text, "attractionMode", static_cast<int>(sim.attractionMode));
  // Only an assembly built as a shell of the family says which.
  if (sim.shellSize != physik::ShellSize{})
    appendField(text, "shell",
                StateJson{{"h", sim.shellSize.h}, {"k", sim.shellSize.k}});
  // A run that needs version 2 only for a pin or a pull writes its parameters too, even if they
  // are the defaults. They arrive as finished JSON text and are appended as they are, without
  // appendField.
  if (version >= 2) {
    text += "\"parameters\": ";
    text += parametersJson(sim.laws);
    text += ",\n";
  }
  // An active pull already makes the version 2, so this field does not appear in a file of version
  // 1.
  if (sim.pull.active)
    appendField(text, "pull", pullJson(sim.pull));
  appendField(text, "random", randomJson(sim));
  StateJson camera = StateJson::object();
  camera["frame"] = frameJson(view.cameraFrame);
  camera["fieldOfView"] = view.fieldOfView;
  camera["nearPlane"] = view.nearPlane;
  appendField(text, "camera", camera);
  appendField(text, "flatFrame", frameJson(view.flatFrame));
  appendList(text, "particles", sim.particleCount,
             [&](int i) { return particleJson(sim, i); });
  // Last field of the object, hence the `true` that leaves out the comma.
  appendList(
      text, "triangles", sim.triangleCount,
      [&](int t) {
        const physik::TriangleRef &r = sim.triangles[t];
        return StateJson::array({r.a, r.b, r.c});
      },
      true);
  text += "}\n";
  return text;
}

LoadedRun parseStateFile(std::string_view text, std::string_view fileName) {
  LoadedRun run;
  // Filled apart from `run` and moved in only at the end, so ok() stays false on every path that
  // returns an error.
  auto sim = std::make_unique<SimulationState>();
  try {
    // Has to look at the text itself: once parsed, an object no longer shows that a key was given
    // twice.
    if (std::string shape = checkStateFileShape(text); !shape.empty())
      throw Problem{std::move(shape)};
    // The text has passed the parser once, so this parse does not fail.
    const StateJson root = StateJson::parse(text.begin(), text.end());
    readRun(root, text, *sim, run.view);
  } catch (const Problem &problem) {
    // run.view may already hold some of the file's settings at this point, so a caller must go by
    // ok() and not by the view.
    run.error = printable(fileName) + ": " + problem.what;
    return run;
  } catch (const nlohmann::json::exception &e) {
    run.error = printable(fileName) +
                ": not readable JSON: " + quote(e.what(), 2 * longestQuote);
    return run;
  }
  // What the file does not hold is as start-up leaves it.
  Vektor::initUnitFrame(sim->unitFrame);
  sim->histogramBins = physik::startUpHistogramBins;
  run.sim = std::move(sim);
  return run;
}

LoadedRun readStateFile(const std::string &path) {
  std::string error;
  // The error tells whether reading worked, not the text: an empty file gives an empty text
  // without an error and is refused by the parser afterwards.
  const std::string text = readWholeFile(path, largestStateFile, error);
  if (!error.empty()) {
    LoadedRun run;
    // The message already names the file, so no name is added here.
    run.error = error;
    return run;
  }
  return parseStateFile(text, path);
}

std::string saveStateFile(const std::string &path, const SimulationState &sim,
                          const ViewSettings &view) {
  // The whole text exists before the writing begins, so the file's content is one consistent
  // picture of the run.
  return writeFileAtomically(path, stateFileText(sim, view));
}

} // namespace files
