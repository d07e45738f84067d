// The physical parameters as JSON: an object of "name": value pairs, the
// names those of simulation/parameters.h. The state file holds one under
// "parameters"; a parameters file (--parameters FILE) is one, whole:
//   {"spring.compression_factor": 8, "attraction.depth": 0.3}
// Values are read as doubles (the state file's own numbers are floats), so
// that a value written by parametersJson reads back to the same bits.
#pragma once

#include "simulation/force_laws.h"
#include "simulation/parameters.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// Far larger than any parameters file needs (one line per parameter).
inline constexpr std::size_t largestParametersFile = 64u << 10;

// Every parameter of `laws`, one per line, in the table's order.
std::string parametersJson(const physik::ForceLaws &laws);

// The values of the object at `field` of the root object of `json`, or of
// the root object itself when `field` is empty. Each name must be a
// parameter's, given once, with a number in its own range; whether the
// values fit together is for physik::applyParameters. Returns "" or the
// problem (without a file's name); `values` then holds nothing.
std::string parameterValues(std::string_view json, std::string_view field,
                            std::vector<physik::ParameterValue> &values);

// A parameters file read: "" or the problem, naming the file.
std::string readParametersFile(const std::string &path,
                               std::vector<physik::ParameterValue> &values);

} // namespace files
