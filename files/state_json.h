// The JSON type of the state file: floats are stored as 32-bit floats, so
// they are read with strtof and written as the shortest text that reads back
// to the same bits; keys keep the order they were written in.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace files {

using StateJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                         std::int64_t, std::uint64_t, float>;

} // namespace files
