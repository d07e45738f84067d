// The springshell Python module: a Run, as the window and the headless run
// drive it, with its arrays handed to NumPy without copies.
//
// The arrays are read-only views of the run's own state. The state keeps
// its address for the run's whole life (opening a file or resetting copies
// into it), and every view holds a reference to the run, so a view never
// reads freed memory. A view has the shape the particle count had when it
// was read: after an action that changes the count (removing a particle,
// opening a file, reset), read it again; reading a view of the wrong shape
// through the run's own functions (view_is_current) says so.
#include "display/colour_scheme.h"
#include "files/state_file.h"
#include "headless/headless_screenshot.h"
#include "run/run.h"
#include "run/start.h"
#include "simulation/energy.h"
#include "simulation/parameters.h"
#include "simulation/state.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// What the state says while it runs (the builder's complaints, for one),
// kept for the script to read.
class KeptMessages final : public physik::Messages {
public:
  // The text is copied into a string of its own, since a string_view need not outlive the call.
  // Lines are only ever added, so the list covers the run from its start.
  void showMessage(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// A file operation's error as Python's OSError; an empty one is success.
void throwIfFileError(const std::string &error) {
  if (error.empty())
    return;
  // error_already_set picks up the Python error that is pending at the moment it is made, so the
  // error must be set first. Both need the GIL.
  PyErr_SetString(PyExc_OSError, error.c_str());
  throw py::error_already_set();
}

// A row beyond the range of a float is not written: a ValueError, the file
// kept open and whole.
void throwIfNotWritten(const run::Row &row) {
  // The kind is tested before the message: a row beyond the float range carries a message too, and
  // would otherwise come out as an OSError.
  if (row.kind == run::Row::beyondFloat)
    throw py::value_error("the row is not written: " + row.message);
  throwIfFileError(row.message);
}

// Either throws or returns a value, never an empty optional. The optional type only matches
// StartOptions::mode, and the mode setter relies on this when it dereferences the result
// unchecked.
std::optional<physik::AttractionMode> modeFrom(int mode) {
  if (mode < 0 || mode > 2)
    throw py::value_error("mode must be 0, 1 or 2, not " +
                          std::to_string(mode));
  return static_cast<physik::AttractionMode>(mode);
}

// A dict of parameter names and numbers as values to set; a name that is
// none, a value that is not a number or not in its own range raises
// ValueError with the program's own message.
std::vector<physik::ParameterValue> parameterValues(const py::dict &given) {
  // Nothing is applied here: the values are only collected, so an error at the third name leaves
  // no trace of the first two. How the values fit together is judged later, by the caller's own
  // step.
  std::vector<physik::ParameterValue> values;
  for (const auto &[key, value] : given) {
    const std::string name = py::str(key);
    const physik::Parameter *p = physik::findParameter(name);
    if (p == nullptr)
      throw py::value_error("no parameter is called \"" + name +
                            "\" (--list-parameters names them)");
    // The test is by Python type, not by convertibility: a string such as "1.5" is refused instead
    // of parsed. Subclasses pass, so NumPy's float64 is accepted as a float, and True, a subclass
    // of int, counts as 1.
    if (!py::isinstance<py::float_>(value) && !py::isinstance<py::int_>(value))
      throw py::value_error(name + ": expected a number, found " +
                            std::string(py::str(py::type::of(value))));
    const double v = value.cast<double>();
    if (const auto invalid = physik::outOfOwnRange(*p, v))
      throw py::value_error(invalid->message);
    // The entry keeps the pointer that findParameter returned, not a copy of the parameter's
    // description.
    values.push_back({p, v});
  }
  return values;
}

// What Python holds as a Run: the simulation run together with the messages it produces.
// Construction alone does not begin a run; makeRun and openRun call start() before they hand the
// object out, so a script never sees one that has not begun.
class PyRun {
public:
  PyRun() : run_(messages_) {}

  // Reads the start first and begins the run only when that gave no error. fromFile chooses the
  // exception: with a file, a failure is an OSError unless badParameters says the parameters were
  // at fault; without one it is a ValueError in each case.
  void start(run::StartOptions options, bool fromFile) {
    run::Start start = run::readStart(options);
    if (!start.error.empty()) {
      // throwIfFileError does not return here, because the error is known not to be empty; the
      // ValueError below is for the remaining cases.
      if (fromFile && !start.badParameters)
        throwIfFileError(start.error);
      throw py::value_error(start.error);
    }
    run_.begin(std::move(start));
  }

  run::Run &run() { return run_; }
  const physik::SimulationState &state() const { return run_.state(); }
  const std::vector<std::string> &messages() const { return messages_.lines; }

  // Takes up to n steps in one go and counts those completed. Both arguments are checked before
  // the first step, so a bad call moves nothing; n = 0 is allowed and returns 0.
  std::int64_t steps(std::int64_t n, std::int64_t kickEvery) {
    if (n < 0)
      throw py::value_error("the number of steps must not be negative, not " +
                            std::to_string(n));
    if (kickEvery < 0)
      throw py::value_error("kick_every must not be negative, not " +
                            std::to_string(kickEvery));
    // Both live outside the block below, so the outcome can be reported after the GIL has been
    // taken back.
    std::int64_t taken = 0;
    bool stopped = false;
    {
      // Other Python threads may run during the loop, so nothing inside it may touch a Python
      // object. Messages shown meanwhile go to KeptMessages, which stores plain C++ strings.
      py::gil_scoped_release release;
      // taken counts the finished steps, so the step about to be taken is number taken + 1. With
      // kickEvery = 3 and n = 7, kicks come at taken = 2 and 5, before steps 3 and 6. The count
      // starts again with each call: two calls of 2 steps with kickEvery = 3 give no kick. A
      // kickEvery of 0 ends the test before the remainder is formed, which would divide by zero.
      for (; taken < n; ++taken) {
        // As the headless run's --kick-every: before steps K, 2K, ...
        if (kickEvery > 0 && (taken + 1) % kickEvery == 0)
          run_.kick();
        // The break skips the loop's ++taken, so the refused step is not counted: if the fifth
        // step is refused, the error says 4 steps.
        if (run_.step() == physik::StepOutcome::stoppedNonFinite) {
          stopped = true;
          break;
        }
      }
    }
    if (stopped)
      throw std::runtime_error(
          "The run stopped after " + std::to_string(taken) +
          " steps: the next step would have given a particle a position or a "
          "velocity that is not a finite number.");
    // Reached only when the loop ran to its end, so this equals n.
    return taken;
  }

  // Particle numbers run from 1 to particleCount, both included, so 0 and negative numbers are
  // refused as well. The bindings that take a number call this before they pass it to the run;
  // with no particles left, every number is refused.
  void requireParticle(std::int32_t i) const {
    if (i < 1 || i > state().particleCount)
      throw py::value_error("no particle " + std::to_string(i) +
                            ": the particles are numbered 1 to " +
                            std::to_string(state().particleCount));
  }

private:
  // Declared before run_, which is constructed with a reference to it: members are built in this
  // order and destroyed in the reverse, so the messages are there for the run's whole life.
  KeptMessages messages_;
  run::Run run_;
};

// A point given as three numbers, each finite as a float.
Vektor::Vector3 pointFrom(const std::array<double, 3> &xyz, const char *what) {
  // The finiteness test comes after the narrowing, because a finite double can be too large for a
  // float: 1e39 is a fine double, but lies beyond the largest float, about 3.4e38, and becomes
  // infinite.
  const Vektor::Vector3 p{static_cast<float>(xyz[0]),
                          static_cast<float>(xyz[1]),
                          static_cast<float>(xyz[2])};
  for (const float c : {p.x, p.y, p.z})
    if (!std::isfinite(c))
      throw py::value_error(std::string(what) +
                            " must be three finite numbers within the range "
                            "of a float");
  return p;
}

py::tuple tupleOf(const Vektor::Vector3 &v) {
  return py::make_tuple(v.x, v.y, v.z);
}

// A read-only (n, 3) float32 view of `first` onwards, `stride` bytes apart,
// that keeps `owner` alive.
py::array vectorView(const float *first, std::int32_t n, std::size_t stride,
                     py::handle owner) {
  // Handing over an owner makes pybind11 wrap the memory and hold a reference to that owner;
  // without one it would copy the data. The row stride may be larger than three floats, so that
  // the other fields of a struct are stepped over, while the columns are always one float apart.
  py::array view(py::dtype::of<float>(),
                 {static_cast<py::ssize_t>(n), py::ssize_t{3}},
                 {static_cast<py::ssize_t>(stride),
                  static_cast<py::ssize_t>(sizeof(float))},
                 first, owner);
  // An array over foreign memory with such an owner is created writeable, so the flag is cleared
  // afterwards. Without this a script could change the state behind the back of the run and its
  // history.
  py::detail::array_proxy(view.ptr())->flags &=
      ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return view;
}

// Takes the Python object and not a PyRun, because the view needs that object as its owner. The
// view starts at element 1, where the particles begin, and relies on x, y and z lying next to each
// other as floats.
py::array positionsOf(py::object self) {
  const physik::SimulationState &s = self.cast<PyRun &>().state();
  return vectorView(&s.particles[1].position.x, s.particleCount,
                    sizeof(physik::Particle), self);
}
// The same rows as positionsOf, offset to the velocity within each particle, so row k of both
// arrays belongs to the same particle.
py::array velocitiesOf(py::object self) {
  const physik::SimulationState &s = self.cast<PyRun &>().state();
  return vectorView(&s.particles[1].velocity.x, s.particleCount,
                    sizeof(physik::Particle), self);
}
// Forces lie in an array of their own, also filled from element 1, so the rows are one vector
// apart and not one particle apart.
py::array forcesOf(py::object self) {
  const physik::SimulationState &s = self.cast<PyRun &>().state();
  return vectorView(&s.forces[1].x, s.particleCount, sizeof(Vektor::Vector3),
                    self);
}

// Everything that can be refused is checked while the options are filled or in start(). An
// exception on the way destroys the unfinished PyRun, and Python gets no object.
std::unique_ptr<PyRun> makeRun(std::optional<std::pair<int, int>> shell,
                               std::optional<std::uint32_t> seed, int mode,
                               std::optional<py::dict> parameters) {
  auto run = std::make_unique<PyRun>();
  run::StartOptions options;
  if (shell)
    options.shell = physik::ShellSize{shell->first, shell->second};
  options.seed = seed;
  // Always set here, since the Python argument defaults to 0; openRun sets it only when the caller
  // named a mode.
  options.mode = modeFrom(mode);
  if (parameters)
    options.parameters = parameterValues(*parameters);
  // No file is involved, so a start that fails is a ValueError.
  run->start(options, false);
  return run;
}

// As makeRun, but from a state file. Seed, mode and parameters that were not given stay unset in
// the options, which lets readStart tell "not given" from a given value such as mode 0.
std::unique_ptr<PyRun> openRun(const std::string &path,
                               std::optional<std::uint32_t> seed,
                               std::optional<int> mode,
                               std::optional<py::dict> parameters) {
  auto run = std::make_unique<PyRun>();
  run::StartOptions options;
  options.stateFile = path;
  options.seed = seed;
  if (mode)
    options.mode = modeFrom(*mode);
  if (parameters)
    options.parameters = parameterValues(*parameters);
  // With true, an unreadable file becomes an OSError, while a bad parameter set over it remains a
  // ValueError.
  run->start(options, true);
  return run;
}

// Reads each value out of the run's current laws into a new dict; changing that dict does not
// reach the run, which takes new values only through setParameters.
py::dict parametersOf(const PyRun &self) {
  py::dict values;
  for (const physik::Parameter &p : physik::parameters())
    values[py::str(std::string(p.name))] = p.get(self.state().laws);
  return values;
}

void setParameters(PyRun &self, const py::dict &given) {
  // A copy of the laws, on which the new values are tried. Parameters not named in the dict keep
  // their present values this way, and any failure before setLaws leaves the run as it was.
  physik::ForceLaws laws = self.state().laws;
  if (const auto invalid =
          physik::applyParameters(laws, parameterValues(given)))
    throw py::value_error(invalid->message);
  // The whole set goes to the run in a single call, so several changed parameters are undone
  // together.
  if (const std::string error = self.run().setLaws(laws); !error.empty())
    throw py::value_error(error);
}

py::list parameterTable() {
  py::list table;
  for (const physik::Parameter &p : physik::parameters()) {
    py::dict row;
    row["name"] = std::string(p.name);
    row["group"] = std::string(p.group);
    row["label"] = std::string(p.label);
    row["unit"] = std::string(p.unit);
    row["description"] = std::string(p.description);
    // The built-in default, independent of any run; the values in force come from parametersOf.
    row["default"] = physik::defaultValue(p);
    row["minimum"] = p.minimum;
    row["maximum"] = p.maximum;
    table.append(row);
  }
  return table;
}

// Draws one picture with a context of its own, made and given up within the call. Palette and size
// are checked first, so a bad argument costs no drawing.
py::array screenshotOf(PyRun &self, std::int32_t width, std::int32_t height,
                       const std::string &palette) {
  const std::optional<ogl::ColourScheme> scheme = ogl::schemeNamed(palette);
  if (!scheme)
    throw py::value_error("no palette \"" + palette +
                          "\": the palettes are default, viridis and cividis");
  // The upper bound also limits the memory: 8192 x 8192 pixels at 3 bytes each are 201,326,592
  // bytes, held once in pixels and once more in the returned array.
  if (width < 10 || height < 10 || width > 8192 || height > 8192)
    throw py::value_error("the picture must be 10 to 8192 pixels wide and "
                          "high, not " +
                          std::to_string(width) + " x " +
                          std::to_string(height));
  glBasic::FramePixels pixels;
  std::string error;
  {
    // Drawing uses C++ data only, so other Python threads can run meanwhile. The error is carried
    // out in a string, and the NumPy array is made after the block, when the GIL is held again.
    py::gil_scoped_release release;
    error = headless::drawOffscreen(self.state(), self.run().views(), width,
                                    height, *scheme, pixels);
  }
  if (!error.empty())
    throw std::runtime_error(error);
  // NumPy wants rows first, hence height before width. The new array is packed row by row, just as
  // the frame's bytes are, so one straight copy fills it.
  py::array_t<std::uint8_t> image(
      {py::ssize_t{pixels.height}, py::ssize_t{pixels.width}, py::ssize_t{3}});
  std::copy(pixels.rgb.begin(), pixels.rgb.end(), image.mutable_data());
  return image;
}

py::list springsOf(const PyRun &self) {
  const physik::SimulationState &s = self.state();
  py::list springs;
  // Only the half of the table with i < j is read, so a spring appears once and never as (j, i).
  // For n particles that is n(n - 1)/2 entries: 4950 for 100 particles, on every read of the
  // property.
  for (int i = 1; i <= s.particleCount; ++i)
    for (int j = i + 1; j <= s.particleCount; ++j)
      if (s.bonds[i][j])
        springs.append(py::make_tuple(i, j));
  return springs;
}

// One flag of every particle, as a copy.
py::array flagsOf(const PyRun &self, bool physik::Particle::*flag) {
  // The member pointer names the flag to read, so marked and pinned share this loop. The result is
  // a snapshot: unlike the position views, it does not follow later steps or actions.
  const physik::SimulationState &s = self.state();
  py::array_t<bool> flags(py::ssize_t{s.particleCount});
  for (int i = 1; i <= s.particleCount; ++i)
    flags.mutable_at(i - 1) = s.particles[i].*flag;
  return flags;
}

py::array kindsOf(const PyRun &self) {
  const physik::SimulationState &s = self.state();
  py::array_t<std::uint8_t> kinds(py::ssize_t{s.particleCount});
  // Particles count from 1 and the array from 0, hence i - 1; the enum's number is narrowed to one
  // byte.
  for (int i = 1; i <= s.particleCount; ++i)
    kinds.mutable_at(i - 1) = static_cast<std::uint8_t>(s.particles[i].kind);
  return kinds;
}

} // namespace

PYBIND11_MODULE(springshell, m) {
  m.doc() =
      "A closed shell of spring-connected particles, simulated exactly as the "
      "springshell program does.\n\n"
      "A Run owns one run: its state, its history (step back, undo, redo), "
      "the start it resets to, its files and recorders. Particles are "
      "numbered from 1, as in the program; array row k is particle k + 1.";
  m.attr("__version__") = SPRINGSHELL_VERSION;
  m.attr("max_particles") = physik::maxParticles;
  m.def("parameter_table", &parameterTable,
        "Every physical parameter as a dict: name, group, label, unit, "
        "description, default, minimum and maximum (as --list-parameters "
        "prints them). A set must also fit together; Run and "
        "set_parameters say what does not.");

  // The fields are read-only in Python because an Energies is a result computed for one state;
  // assigning to it could not change the run.
  py::class_<physik::Energies>(m, "Energies",
                               "The energies of one state, in the program's "
                               "units (as the energy plot shows them).")
      .def_readonly("kinetic", &physik::Energies::kinetic)
      .def_readonly("spring", &physik::Energies::spring)
      .def_readonly("attraction", &physik::Energies::attraction)
      .def_readonly("repulsion", &physik::Energies::repulsion)
      .def_readonly("pair", &physik::Energies::pair, "attraction + repulsion")
      .def_readonly("total", &physik::Energies::total,
                    "kinetic + spring + pair")
      .def("__eq__", [](const physik::Energies &a,
                        const physik::Energies &b) { return a == b; })
      .def("__repr__", [](const physik::Energies &e) {
        // std::to_string prints six decimals, so two Energies that compare unequal can still print
        // alike. The pair energy is left out, being the sum of two values shown.
        return "Energies(kinetic=" + std::to_string(e.kinetic) +
               ", spring=" + std::to_string(e.spring) +
               ", attraction=" + std::to_string(e.attraction) +
               ", repulsion=" + std::to_string(e.repulsion) +
               ", total=" + std::to_string(e.total) + ")";
      });

  // Most entries below are thin: they check what comes from Python, call the run and turn its
  // error strings into exceptions. The run's own functions get particle numbers and points only
  // after these checks.
  py::class_<PyRun>(m, "Run", "One run of the simulation.")
      .def(py::init(&makeRun), py::kw_only(), py::arg("shell") = py::none(),
           py::arg("seed") = py::none(), py::arg("mode") = 0,
           py::arg("parameters") = py::none(),
           "Starts with the start-up assembly, paused, as the program does, "
           "or with the icosahedral shell shell=(h, k) as --shell H,K; "
           "`seed` seeds the random source (the kicks and random removals), "
           "`mode` is the attraction mode (0: none, 1: between marked "
           "particles, 2: between all), `parameters` a dict of physical "
           "parameters set over the defaults, as --set NAME=VALUE (names, "
           "units and ranges in parameter_table()). A bad name or value "
           "raises ValueError.")
      .def_static("open", &openRun, py::arg("path"), py::kw_only(),
                  py::arg("seed") = py::none(), py::arg("mode") = py::none(),
                  py::arg("parameters") = py::none(),
                  "Starts from a state file, as `springshell FILE` does, "
                  "with `parameters` set over the file's own; raises OSError "
                  "when it cannot be read or is not a state file, ValueError "
                  "for a bad parameter.")
      // ---- Steps and the history
      .def("step", &PyRun::steps, py::arg("n") = 1, py::kw_only(),
           py::arg("kick_every") = 0,
           "Takes n running steps, as the headless run takes them, whatever "
           "the pause says; returns n. kick_every=K kicks before every K-th "
           "of them, as --kick-every. The steps run without the GIL. A step "
           "that would not be finite stops the run there (nothing moves) "
           "and raises RuntimeError.")
      .def(
          "back",
          [](PyRun &r, int n) {
            if (n < 0)
              throw py::value_error("n must not be negative");
            // Stops at the first step back that the run refuses. Asked for 5 with 3 in the
            // history, it goes back 3 and returns 3; for a running run it returns 0 and raises
            // nothing.
            int done = 0;
            while (done < n && r.run().stepBack())
              ++done;
            return done;
          },
          py::arg("n") = 1,
          "Steps back through up to n steps of the history (paused runs "
          "only, as in the window); returns how many it went back.")
      .def(
          "forward",
          [](PyRun &r) {
            // Replaying a step from the history and taking a new one both give True; the caller is
            // not told which it was.
            return r.run().stepForward() != run::Forward::nothing;
          },
          "Paused: the next step of the history, or a new step. Returns "
          "False when running (nothing done).")
      .def(
          "undo", [](PyRun &r) { return r.run().undo(); },
          "Back to just before the newest action; False when there is none.")
      .def(
          "redo", [](PyRun &r) { return r.run().redo(); },
          "Forward through the action undone last; False when there is "
          "none.")
      .def(
          "reset", [](PyRun &r) { r.run().reset(); },
          "The start-up state again, paused, with the history cleared.")
      .def(
          "toggle_pause", [](PyRun &r) { r.run().togglePause(); },
          "Pauses a running run or sets a paused one running (only steps "
          "taken with forward() and the window's clock heed it).")
      // ---- Actions
      .def(
          "kick", [](PyRun &r) { r.run().kick(); },
          "Gives every particle one random kick at the next running step.")
      .def(
          "join", [](PyRun &r) { r.run().joinByDistance(); },
          "Joins by a spring every pair of particles between 10 and 45 units "
          "apart.")
      .def(
          "remove",
          [](PyRun &r, std::int32_t i) {
            // Checked against the count as it is now: after a removal the last number of before is
            // no longer valid, and the numbers above the removed one mean other particles.
            r.requireParticle(i);
            r.run().removeParticle(i);
          },
          py::arg("i"),
          "Removes particle i; the particles after it move down by one.")
      .def(
          "remove_random",
          [](PyRun &r) { return r.run().removeRandomParticle(); },
          "Removes a particle drawn from the random source; returns its "
          "number, 0 when none was left.")
      .def(
          "mark",
          [](PyRun &r, std::int32_t i) {
            r.requireParticle(i);
            return r.run().markPartners(i);
          },
          py::arg("i"),
          "Marks the spring partners of particle i (not i itself); returns "
          "whether any was not marked yet.")
      .def(
          "pin",
          [](PyRun &r, std::int32_t i) {
            // Pin and unpin share setPinned and differ only in the flag passed.
            r.requireParticle(i);
            r.run().setPinned(i, true);
          },
          py::arg("i"),
          "Pins particle i: it keeps its position, its velocity stays 0, "
          "and the forces on it are still formed. An action (undone by "
          "undo) when it was not pinned.")
      .def(
          "unpin",
          [](PyRun &r, std::int32_t i) {
            r.requireParticle(i);
            r.run().setPinned(i, false);
          },
          py::arg("i"), "Lets particle i move again.")
      .def(
          "begin_pull",
          [](PyRun &r, std::int32_t i, const std::array<double, 3> &anchor) {
            // Number and anchor are both checked before beginPull is called, so a refused call
            // starts no drag.
            r.requireParticle(i);
            r.run().beginPull(i, pointFrom(anchor, "the anchor"));
          },
          py::arg("i"), py::arg("anchor"),
          "Pulls particle i by a spring (of stiffness pull.stiffness) toward "
          "the point anchor = (x, y, z), as a Ctrl + drag in the window "
          "begins; the drag up to end_pull() is one action.")
      .def(
          "move_pull",
          [](PyRun &r, const std::array<double, 3> &anchor) {
            // The point is checked first, so a bad anchor is reported even when there is no pull.
            const Vektor::Vector3 point = pointFrom(anchor, "the anchor");
            // Moving without a pull is an error for the script, unlike end_pull, which may be
            // called at any time.
            if (!physik::pulling(r.state()))
              throw py::value_error(
                  "no pull to move: begin_pull(i, anchor) first");
            r.run().movePull(point);
          },
          py::arg("anchor"), "Moves the anchor of the pull on.")
      .def(
          "end_pull", [](PyRun &r) { r.run().endPull(); },
          "Lets go of the pulled particle (nothing without a pull).")
      .def_property_readonly(
          "pull",
          [](const PyRun &r) -> py::object {
            // The pull's fields are read only while a pull is on; otherwise the script gets None
            // and not leftover numbers.
            if (!physik::pulling(r.state()))
              return py::none();
            const physik::Pull &pull = r.state().pull;
            // The numbers are copied into tuples, so a value read earlier does not follow a later
            // move_pull.
            return py::make_tuple(pull.particle, tupleOf(pull.anchor),
                                  tupleOf(pull.start));
          },
          "None, or (particle, anchor, start) of the pull: the pulled "
          "particle, the point it is pulled toward and where it was when "
          "the pull began.")
      .def_property_readonly(
          "pull_force",
          [](const PyRun &r) { return tupleOf(physik::pullForce(r.state())); },
          "The force (x, y, z) the pull gives its particle in the next "
          "step; zeros without a pull.")
      .def_property_readonly(
          "pull_displacement",
          [](const PyRun &r) {
            return tupleOf(physik::pullDisplacement(r.state()));
          },
          "The pulled particle's offset (x, y, z) from where the pull "
          "began; zeros without a pull.")
      .def_property(
          "mode",
          [](const PyRun &r) {
            return static_cast<int>(r.state().attractionMode);
          },
          [](PyRun &r, int mode) {
            // The dereference needs no test, as modeFrom has thrown for anything but 0, 1 and 2.
            r.run().setAttractionMode(*modeFrom(mode));
          },
          "The attraction mode, 0, 1 or 2; setting it is an action.")
      .def(
          "cycle_mode", [](PyRun &r) { r.run().cycleAttractionMode(); },
          "The attraction mode 0 → 1 → 2 → 0, as the window's button.")
      .def_property_readonly("parameters", &parametersOf,
                             "Every physical parameter of the run by name, "
                             "a copy (names in parameter_table()).")
      .def("set_parameters", &setParameters, py::arg("parameters"),
           "Sets the physical parameters a dict names from the next step on, "
           "the others kept, as one action (undo gives the old ones back). "
           "The whole set must be valid: a bad name or value raises "
           "ValueError and changes nothing.")
      // ---- Reading the state
      .def_property_readonly("positions", &positionsOf,
                             "(n, 3) float32, read-only: a view of the "
                             "particles' positions in the run's memory.")
      .def_property_readonly("velocities", &velocitiesOf,
                             "(n, 3) float32, read-only: a view of the "
                             "particles' velocities in the run's memory.")
      .def_property_readonly("forces", &forcesOf,
                             "(n, 3) float32, read-only: a view of the "
                             "forces of the last step in the run's memory.")
      .def(
          "view_is_current",
          [](py::object self, const py::array &view) {
            // Compares the row count, not the contents. A view of 100 rows is out of date once a
            // particle is removed and 99 are left; when an undo brings the count back to 100, it
            // is current again, because it still looks at the same memory.
            const PyRun &r = self.cast<const PyRun &>();
            return view.ndim() == 2 && view.shape(0) == r.state().particleCount;
          },
          py::arg("view"),
          "Whether an array read from this run before still has the shape "
          "of the particle count now.")
      .def_property_readonly(
          "particle_count",
          [](const PyRun &r) { return r.state().particleCount; })
      .def_property_readonly("step_count",
                             [](const PyRun &r) { return r.state().stepCount; })
      .def_property_readonly("paused",
                             [](const PyRun &r) { return r.state().paused; })
      .def_property_readonly(
          "kick_pending",
          [](const PyRun &r) { return r.state().shakeRequested; })
      .def_property_readonly("kinds", &kindsOf,
                             "(n,) uint8, a copy: 1 for a shell particle, 2 "
                             "for a face centre.")
      .def_property_readonly(
          "marked",
          [](const PyRun &r) { return flagsOf(r, &physik::Particle::marked); },
          "(n,) bool, a copy: which particles are marked.")
      .def_property_readonly(
          "pinned",
          [](const PyRun &r) { return flagsOf(r, &physik::Particle::pinned); },
          "(n,) bool, a copy: which particles are pinned.")
      .def_property_readonly("springs", &springsOf,
                             "The springs as (i, j) pairs, i < j, a copy.")
      .def_property_readonly(
          "messages", &PyRun::messages,
          "What the state has said so far (the window shows these in message "
          "boxes).")
      .def(
          "energies",
          [](const PyRun &r) { return physik::computeEnergies(r.state()); },
          "The energies of the state now.")
      // ---- Files and recorders
      .def(
          "save",
          [](PyRun &r, const std::string &path) {
            // The run reports a failure as text, which becomes an OSError here; the trajectory
            // functions below work the same way.
            throwIfFileError(r.run().save(path));
          },
          py::arg("path"),
          "Saves the run as a state file (atomically); raises OSError.")
      .def(
          "start_trajectory",
          [](PyRun &r, const std::string &path) {
            throwIfFileError(r.run().startTrajectory(path));
          },
          py::arg("path"),
          "Starts an extended-XYZ trajectory with the state now as its first "
          "frame.")
      .def(
          "record_frame",
          [](PyRun &r) { throwIfFileError(r.run().recordFrame()); },
          "Appends the state as a frame when it has stepped since the last.")
      .def(
          "stop_trajectory",
          [](PyRun &r) { throwIfFileError(r.run().stopTrajectory()); },
          "Closes the trajectory.")
      .def(
          "start_energies",
          [](PyRun &r, const std::string &path) {
            // The energies' functions that write a row return a run::Row and not a plain string,
            // so a value out of range can be told from a failed write: ValueError for the one,
            // OSError for the other.
            throwIfNotWritten(r.run().startEnergies(path));
          },
          py::arg("path"),
          "Starts a CSV of the energies, as --energies writes it, with the "
          "state now as its first row; energies beyond the range of a float "
          "are no row (ValueError, the file kept open).")
      .def(
          "record_energies",
          [](PyRun &r) { throwIfNotWritten(r.run().recordEnergies()); },
          "Appends a row of the energies of the state now; energies beyond "
          "the range of a float are not written (ValueError).")
      .def(
          "stop_energies",
          [](PyRun &r) { throwIfFileError(r.run().stopEnergies()); },
          "Closes the energies' CSV.")
      .def("screenshot", &screenshotOf, py::kw_only(),
           py::arg("width") = headless::screenshotWidth,
           py::arg("height") = headless::screenshotHeight,
           py::arg("palette") = "default",
           "The 3-D view drawn off-screen, as --screenshot draws it (with "
           "--palette): an (height, width, 3) uint8 array, rows from the "
           "top.");
}
