// Fixture files of the intake tests, under tests/data/intake.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace hlv::test {

inline std::filesystem::path intake_data(std::string_view name) {
  const char* root = std::getenv("HLV_TEST_DATA");
  return std::filesystem::path(root ? root : "tests/data") / "intake" / name;
}

}  // namespace hlv::test
