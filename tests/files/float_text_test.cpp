// Every finite float goes to text and back to the same bits: through the
// state file's JSON and through the trajectory's shortest text.
#include "files/float_text.h"
#include "files/state_json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<float> testFloats() {
  std::vector<float> values = {
      0.0f,         -0.0f,         1.0f,        -1.0f,       0.1f,
      1.0f / 3,     FLT_MIN,       -FLT_MIN,    FLT_MAX,     -FLT_MAX,
      FLT_TRUE_MIN, -FLT_TRUE_MIN, 16777216.0f, 16777217.0f, 3.4028234e38f,
      1e-40f,       123456.789f};
  std::mt19937 bits(7);
  while (values.size() < 300000) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
    if (std::isfinite(v))
      values.push_back(v);
  }
  return values;
}

TEST(FloatText, JsonWritesEveryFloatSoThatItReadsBackToTheSameBits) {
  for (const float v : testFloats()) {
    const std::string text = files::StateJson(v).dump();
    const float back = files::StateJson::parse(text).get<float>();
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back),
              std::bit_cast<std::uint32_t>(v))
        << text;
  }
}

TEST(FloatText, ShortestTextReadsBackToTheSameBitsAndIsNoLongerThanNeeded) {
  for (const float v : testFloats()) {
    files::FloatText buffer;
    const std::string text(files::shortestFloat(v, buffer));
    const float back = std::strtof(text.c_str(), nullptr);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back),
              std::bit_cast<std::uint32_t>(v))
        << text;
    // Read as a double (as Python and ASE do) and rounded to a float.
    const double wide = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(wide)),
              std::bit_cast<std::uint32_t>(v))
        << text;
  }
  files::FloatText buffer;
  EXPECT_EQ(files::shortestFloat(0.1f, buffer), "0.1");
  EXPECT_EQ(files::shortestFloat(-0.0f, buffer), "-0");
  EXPECT_EQ(files::shortestFloat(500.0f, buffer), "500");
}

} // namespace
