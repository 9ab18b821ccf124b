#include "family/core/runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace hlv {
namespace {

// Sets an environment variable for the test's time and puts it back afterwards.
class env_var {
 public:
  env_var(const char* name, const char* v) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (v)
      ::setenv(name, v, 1);
    else
      ::unsetenv(name);
  }
  ~env_var() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  env_var(const env_var&) = delete;
  env_var& operator=(const env_var&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Without HOME the family folder is in the user's home folder from the user database, never
// in a temporary folder shared by every user.
TEST(DefaultFamilyFolder, WithoutHomeNotInTheTemporaryFolder) {
  env_var a("HALVIK_HOME", nullptr), b("XDG_DATA_HOME", nullptr), c("HOME", nullptr);
  std::filesystem::path f = default_family_folder();
  std::filesystem::path tmp = std::filesystem::temp_directory_path();
  EXPECT_NE(f.string().rfind(tmp.string(), 0), 0u) << f;
  if (!f.empty()) {
    EXPECT_EQ(f.filename(), "halvik");
  }
  env_var d("HOME", "/home/kto");
  EXPECT_EQ(default_family_folder(), "/home/kto/.local/share/halvik");
}

}  // namespace
}  // namespace hlv
