// Whole intakes over the local share.
#include <gtest/gtest.h>

#include "support/typical_intake.h"

namespace hlv {
namespace {

// The office's side as plain files in the share's folder: bytes pass unchanged both ways, so
// unlike ftp_side it leaves keeps_line_ends() to the base.
struct share_side : test::exchange_side {
  explicit share_side(const std::filesystem::path& f) : folder(f) {}
  std::filesystem::path folder;
  void put(const std::string& name, const std::string& bytes) override {
    test::write_bytes(folder / name, bytes);
  }
  std::optional<std::string> get(const std::string& name) override {
    // Keeps a file that is absent (nullopt) apart from one that is empty ("").
    if (!std::filesystem::exists(folder / name)) return std::nullopt;
    return test::read_bytes(folder / name);
  }
};

TEST(IntakeFlow, TypicalIntakeOverTheShare) {
  test::intake_env env;
  env.use_share();
  share_side office(env.share.path());
  test::typical_intake(env, office);
  // Only message boxes count here; notices may still have been shown.
  EXPECT_TRUE(env.ui.messages().empty());
}

}  // namespace
}  // namespace hlv
