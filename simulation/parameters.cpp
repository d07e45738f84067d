/*
 * Holds one table of named parameters, each tied to a field of the laws through three plain
 * functions that read, write and print it. Changes go through applyParameters, which writes the
 * values into a copy, has validateLaws check the copy and then stores it over the caller's laws;
 * setParameter is the same path with one value found by name. validateLaws checks the table's own
 * ranges first and then the relations between laws, so the later checks can rely on the earlier
 * ones. A refusal comes back as a name and a finished message, and an empty optional means
 * success.
 */
#include "simulation/parameters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <type_traits>

namespace physik {

namespace {

// The field at the end of a path of members, e.g. spring then restLength.
// Float fields round the value as the step stores it.
template <auto... Path> double getPath(const ForceLaws &laws) {
  // A left fold over the member pointers: with F::spring and S::restLength it becomes
  // (laws.*spring).*restLength, and with a single pointer it is a direct field of the laws.
  return double((laws.*....*Path));
}
template <auto... Path> void setPath(ForceLaws &laws, double value) {
  // The reference matters: without it the assignment would change a copy and leave the laws as
  // they were.
  auto &field = (laws.*....*Path);
  // decltype(field) is a reference type here, so the reference is stripped to cast to the field's
  // own type.
  field = static_cast<std::remove_reference_t<decltype(field)>>(value);
}
template <auto... Path> std::string pathText(const ForceLaws &laws) {
  // Not routed through getPath: its double would choose the wrong valueText for a float field and
  // print the rounding error as extra digits.
  return valueText((laws.*....*Path));
}
template <auto... Path> constexpr FieldAccess field() {
  // Each path gives its own three functions, so a table row needs nothing but their addresses.
  return {getPath<Path...>, setPath<Path...>, pathText<Path...>};
}

// The spring's factors are stored with the sign that makes them a
// restoring force; the table gives their size (the sign flips exactly).
constexpr FieldAccess stretchFactor{
    [](const ForceLaws &laws) { return -laws.spring.stretchFactor; },
    [](ForceLaws &laws, double v) { laws.spring.stretchFactor = -v; },
    [](const ForceLaws &laws) {
      return valueText(-laws.spring.stretchFactor);
    }};
// Reading and writing must both flip the sign: a value of 3 is stored as -3 and read back as 3.
// With one flip missing, the range check from 0 to 20 would refuse the stored value.
constexpr FieldAccess compressionFactor{
    [](const ForceLaws &laws) { return -laws.spring.compressionFactor; },
    [](ForceLaws &laws, double v) { laws.spring.compressionFactor = -v; },
    [](const ForceLaws &laws) {
      return valueText(-laws.spring.compressionFactor);
    }};

using F = ForceLaws;
using S = SpringLaw;
using A = AttractionLaw;
using R = RepulsionLaw;

// A row added here is found by name and range-checked without further code. Names must be unique,
// since the search stops at the first match. The maxima of attraction.cap and space.period are
// also written out in the messages of validateLaws and have to be changed there too.
const std::array table{
    Parameter{"spring.rest_length", "Springs", "Rest length", "length",
              "The length at which a spring pulls and pushes with no force.",
              0.5, 200, field<&F::spring, &S::restLength>()},
    Parameter{"spring.stiffness", "Springs", "Stiffness", "force/length",
              "The force per length of stretch or compression, times the "
              "factor of the side the spring is on.",
              0, 2, field<&F::spring, &S::overall>()},
    Parameter{"spring.stretch_factor", "Springs", "Stretch factor", "1",
              "The stiffness of a stretched spring, in units of the "
              "stiffness.",
              0, 20, stretchFactor},
    Parameter{"spring.compression_factor", "Springs", "Compression factor", "1",
              "The stiffness of a compressed spring, in units of the "
              "stiffness.",
              0, 20, compressionFactor},
    Parameter{"spring.damping_time", "Springs", "Damping time", "steps",
              "Damping along the spring: its force is the stiffness times "
              "this time times the rate at which the ends separate.",
              0, 5, field<&F::spring, &S::damping>()},
    Parameter{"shell.velocity_kept", "Shell", "Velocity kept per step", "1",
              "The part of its velocity a shell particle keeps from one step "
              "to the next.",
              0, 1, field<&F::shellDamping>()},
    Parameter{"shell.mass", "Shell", "Mass", "mass",
              "The mass of every particle: a force F changes a velocity by "
              "F / mass per step.",
              0.01, 10000, field<&F::mass>()},
    Parameter{"shell.kick_strength", "Shell", "Kick strength", "force",
              "The largest force component of the \"Tilt\" kick.", 0.001, 100,
              field<&F::kickStrength>()},
    Parameter{"attraction.depth", "Attraction", "Depth", "force",
              "How strongly two attracting shell particles pull at the "
              "well's centre.",
              0, 10, field<&F::attraction, &A::depth>()},
    Parameter{"attraction.range", "Attraction", "Range", "length",
              "The distance from which two shell particles no longer "
              "attract.",
              1, 200, field<&F::attraction, &A::range>()},
    Parameter{"attraction.well_centre", "Attraction", "Well centre", "length",
              "The distance at which the attraction pulls hardest.", 0, 200,
              field<&F::attraction, &A::wellCentre>()},
    Parameter{"attraction.curvature", "Attraction", "Curvature",
              "force/length^2",
              "How fast the pull weakens away from the well's centre.", 0, 1,
              field<&F::attraction, &A::curvature>()},
    Parameter{"attraction.inner_cut", "Attraction", "Inner cut-off", "length",
              "The distance below which two shell particles no longer "
              "attract.",
              0, 200, field<&F::attraction, &A::innerCut>()},
    Parameter{"attraction.cap", "Attraction", "Cap", "force",
              "The largest push the attraction's law may give.", 0, 100,
              field<&F::attraction, &A::cap>()},
    Parameter{"repulsion.strength", "Repulsion", "Strength", "force",
              "The push between two shell particles closer than the "
              "plateau.",
              0, 100, field<&F::repulsion, &R::slope>()},
    Parameter{"repulsion.onset", "Repulsion", "Onset", "length",
              "The distance below which two shell particles push each other "
              "apart.",
              0.25, 200, field<&F::repulsion, &R::onset>()},
    Parameter{"repulsion.plateau", "Repulsion", "Plateau", "length",
              "The distance below which the push stays at its strength.", 0,
              200, field<&F::repulsion, &R::plateau>()},
    Parameter{"space.period", "Space", "Wrap period", "length",
              "x and y wrap around by this period.", 20, 100000,
              field<&F::wrapPeriod>()},
    Parameter{"pull.stiffness", "Pull", "Stiffness", "force/length",
              "The force per length between a pulled particle and the point "
              "it is pulled toward.",
              0, 2, field<&F::pullStiffness>()},
};

// The parts one after another (appended, which GCC 12's -Wrestrict does
// not misread as it does a literal's prepending).
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts)
    text += part;
  return text;
}

std::string named(std::string_view name, double value) {
  return joined({name, " = ", valueText(value)});
}

// For a rest length of 300 the message reads "spring.rest_length = 300 is out of range: it must
// lie in [0.5, 200] length".
InvalidParameter outOfRange(const Parameter &p, double value) {
  return {p.name, joined({named(p.name, value),
                          " is out of range: it must lie in ", rangeText(p)})};
}

// A relation between parameters: `name`'s value must lie between the given
// bounds, which other parameters set.
template <typename Real>
InvalidParameter notBetween(std::string_view name, Real value,
                            std::string_view bounds) {
  return {name, joined({name, " = ", valueText(value),
                        " is out of range: it must lie in ", bounds})};
}

// The law is a parabola in the distance, and its curvature is not negative once the own ranges
// have passed, so its largest value between the inner cut-off and the range lies at one of these
// two ends.
double largestAttraction(const AttractionLaw &law) {
  const auto at = [&](double r) {
    const double offset = r - law.wellCentre;
    // With depth 1, centre 10 and curvature 0.1, a distance of 5 gives 25 * 0.1 - 1 = 1.5 and a
    // distance of 20 gives 9; at the centre the value is -1, the full pull.
    return offset * law.curvature * offset - law.depth;
  };
  return std::max(at(law.innerCut), at(law.range));
}

} // namespace

std::span<const Parameter> parameters() { return table; }

// The match is exact, including case. The pointer stays valid for the whole run, because it points
// into the table.
const Parameter *findParameter(std::string_view name) {
  for (const Parameter &p : table)
    if (p.name == name)
      return &p;
  return nullptr;
}

namespace {

// Real stays the caller's type up to to_chars, which picks the shortest digits for that type.
template <typename Real> std::string shortestText(Real value) {
  // Without a precision, to_chars gives the shortest text that reads back
  // to the same value of the type; in fixed notation for the sizes a person
  // reads so (100000 rather than 1e+05), else in whichever notation is
  // shorter.
  std::array<char, 400> text{};
  const double size = std::fabs(double(value));
  // Zero is named separately because it lies below 1e-5. A value of 0.000001 falls outside the
  // fixed sizes and becomes 1e-06.
  const bool fixed = size == 0 || (size >= 1e-5 && size < 1e15);
  const auto end =
      fixed ? std::to_chars(text.data(), text.data() + text.size(), value,
                            std::chars_format::fixed)
            : std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), end.ptr);
}

} // namespace

std::string valueText(double value) { return shortestText(value); }

std::string valueText(float value) { return shortestText(value); }

std::string rangeText(const Parameter &p) {
  return joined(
      {"[", valueText(p.minimum), ", ", valueText(p.maximum), "] ", p.unit});
}

std::optional<InvalidParameter> validateLaws(const ForceLaws &laws) {
  for (const Parameter &p : table) {
    // The value is read back from the laws, so a float field is checked as it was rounded.
    const double value = p.get(laws);
    // A NaN fails this test, so none reaches the comparisons below. The first bad parameter in
    // table order is the one reported.
    if (!inOwnRange(p, value))
      return outOfRange(p, value);
  }
  const RepulsionLaw &repulsion = laws.repulsion;
  const AttractionLaw &attraction = laws.attraction;
  if (!(repulsion.plateau < repulsion.onset))
    return notBetween(
        "repulsion.plateau", repulsion.plateau,
        joined({"[0, repulsion.onset = ", valueText(repulsion.onset), ")"}));
  // The plateau is known to lie below the onset by now, so the interval in this message is bounded
  // by values in the right order.
  if (!(repulsion.onset <= attraction.innerCut))
    return notBetween(
        "repulsion.onset", repulsion.onset,
        joined({"(repulsion.plateau = ", valueText(repulsion.plateau),
                ", attraction.inner_cut = ", valueText(attraction.innerCut),
                "]"}));
  if (!(attraction.innerCut < attraction.range))
    return notBetween(
        "attraction.inner_cut", attraction.innerCut,
        joined({"[repulsion.onset = ", valueText(repulsion.onset),
                ", attraction.range = ", valueText(attraction.range), ")"}));
  if (!attractionCapNeverBinds(attraction))
    return notBetween("attraction.cap", attraction.cap,
                      joined({"(", valueText(largestAttraction(attraction)),
                              ", 100] force: above the attraction's largest "
                              "force at its inner cut-off and range"}));
  // The plateau and the inner cut-off need no place here, since the checks above put them below
  // the onset and the range.
  const double reach =
      std::max({double(attraction.range), double(repulsion.onset),
                laws.spring.restLength});
  // Images of a particle lie one period apart, so with more than twice the reach at most one of
  // them can be within reach along an axis. A reach of 30 refuses a period of 60 and accepts 61.
  if (!(laws.wrapPeriod > 2 * reach))
    return notBetween("space.period", laws.wrapPeriod,
                      joined({"(", valueText(float(2 * reach)),
                              ", 100000] length: more than twice the longest "
                              "reach of the laws"}));
  return std::nullopt;
}

std::optional<InvalidParameter> outOfOwnRange(const Parameter &p,
                                              double value) {
  if (inOwnRange(p, value))
    return std::nullopt;
  return outOfRange(p, value);
}

std::optional<InvalidParameter>
setParameter(ForceLaws &laws, std::string_view name, double value) {
  const Parameter *p = findParameter(name);
  // The returned name is a view of the caller's text and must not outlive it; the message holds
  // its own copy.
  if (p == nullptr)
    return InvalidParameter{name,
                            joined({"no parameter is called \"", name,
                                    "\" (--list-parameters names them)"})};
  const ParameterValue one{p, value};
  return applyParameters(laws, {&one, 1});
}

std::optional<InvalidParameter>
applyParameters(ForceLaws &laws, std::span<const ParameterValue> values) {
  // All writes go to this copy, so an early return leaves the caller's laws untouched.
  ForceLaws changed = laws;
  for (const ParameterValue &v : values) {
    // Checked before the write, because rounding to a float could move a value just past an end
    // onto that end. A value out of range is refused even if a later one for the same parameter
    // would replace it.
    if (auto invalid = outOfOwnRange(*v.parameter, v.value))
      return invalid;
    v.parameter->set(changed, v.value);
  }
  // Related values may pass through a state that does not fit: with an onset of 4, setting the
  // plateau to 5 and then the onset to 6 is accepted. An empty list still has the current laws
  // checked.
  if (auto invalid = validateLaws(changed))
    return invalid;
  laws = changed;
  return std::nullopt;
}

} // namespace physik
