// Every input kept in the fuzz corpus (the seeds and whatever the fuzzer
// once found) goes through the fuzz target's checks in the normal build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data,
                                      std::size_t size);

namespace {

std::vector<std::filesystem::path> corpus() {
  std::vector<std::filesystem::path> inputs;
  for (const auto &entry :
       std::filesystem::directory_iterator(SPRINGSHELL_FUZZ_CORPUS))
    inputs.push_back(entry.path());
  return inputs;
}

TEST(FuzzCorpus, EveryKeptInputPassesTheFuzzTargetsChecks) {
  const auto inputs = corpus();
  ASSERT_GE(inputs.size(), 5u);
  for (const auto &path : inputs) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(
            reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()),
        0);
  }
}

} // namespace
