// The run's physical parameters by name: every constant of the step's laws
// and of its update (ForceLaws), each with its unit in the program's units,
// its default and the range in which the step keeps its meaning. The one
// table that the files, the command line and the parameters panel read.
//
// Units: lengths in the program's unit of length, time in steps, mass in
// the unit that makes a force F change a velocity by F / mass per step.
// A force is then mass x length / step^2.
//
// Each parameter reads and writes one field of ForceLaws exactly as the
// step uses it; float fields round the value to a float, and their range's
// ends are floats, so that the ends themselves can be set. Beyond each
// parameter's own range, a set is valid only if the laws fit together
// (validateLaws): the repulsion's plateau lies below its onset, which lies
// at or below the attraction's inner cut-off, which lies below its range;
// the attraction's cap never binds; the wrap period is more than twice any
// reach of the laws.
#pragma once

#include "simulation/force_laws.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace physik {

// How a parameter reads and writes its field of the laws.
struct FieldAccess {
  double (*get)(const ForceLaws &);
  void (*set)(ForceLaws &, double);
  // The field's value as the shortest text that reads back to it in the
  // field's own type.
  std::string (*text)(const ForceLaws &);
};

struct Parameter {
  // As a user types it: "group.name".
  std::string_view name;
  // The panel's group and label.
  std::string_view group;
  std::string_view label;
  std::string_view unit;
  std::string_view description;
  double minimum;
  double maximum;
  FieldAccess field;

  double get(const ForceLaws &laws) const { return field.get(laws); }
  void set(ForceLaws &laws, double value) const { field.set(laws, value); }
  std::string text(const ForceLaws &laws) const { return field.text(laws); }
};

// Every parameter, grouped, in the panel's order.
std::span<const Parameter> parameters();

// The parameter called `name`, or none.
const Parameter *findParameter(std::string_view name);

inline double defaultValue(const Parameter &p) { return p.get(standardLaws); }

// Whether `value` lies in p's own range (not a NaN).
inline bool inOwnRange(const Parameter &p, double value) {
  return value >= p.minimum && value <= p.maximum;
}

// p's own range as "[minimum, maximum]" with the unit.
std::string rangeText(const Parameter &p);

// A value as the program writes it: the shortest text that reads back to
// the same double, without an exponent from 1e-5 to 1e15.
std::string valueText(double value);
// A stored value (every parameter is a float) as a person would have typed
// it: the shortest text that reads back to the same float (0.3, not
// 0.30000001192092896), in the same notation.
std::string valueText(float value);

// Why a set of laws cannot run: the parameter at fault and a line that
// names it, its value and the range it must lie in.
struct InvalidParameter {
  std::string_view name;
  std::string message;
};

std::optional<InvalidParameter> validateLaws(const ForceLaws &laws);

// Why `value` is not in p's own range; none when it is.
std::optional<InvalidParameter> outOfOwnRange(const Parameter &p, double value);

// Sets `name` to `value` in `laws` if the name is known and the result is
// valid; otherwise leaves `laws` as it was and says why.
std::optional<InvalidParameter>
setParameter(ForceLaws &laws, std::string_view name, double value);

// One value for one parameter, as a file or a command line gives it.
struct ParameterValue {
  const Parameter *parameter;
  double value;
};

// Sets every value in order (a later one for the same parameter wins), then
// checks the whole set, so that the order in which related parameters are
// given does not matter. On any fault `laws` stays as it was.
std::optional<InvalidParameter>
applyParameters(ForceLaws &laws, std::span<const ParameterValue> values);

// Whether any parameter differs from its default.
inline bool differsFromDefaults(const ForceLaws &laws) {
  return !(laws == standardLaws);
}

} // namespace physik
