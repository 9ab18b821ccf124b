/*
 * Checks that a result holds either a value or a failure with a number and a message, also when
 * there is no value to carry.
 */
#include "family/core/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hlv {
namespace {

result<std::unique_ptr<int>> make(bool good) {
  if (!good) return failure{1105, "tabela KODY"};
  return std::make_unique<int>(7);
}

TEST(Result, CarriesAValueOrItsFailure) {
  auto good = make(true);
  ASSERT_TRUE(good);
  EXPECT_EQ(**good, 7);
  // A unique_ptr can't be copied, so the result is moved to let the pointer out.
  std::unique_ptr<int> taken = std::move(good).value();
  EXPECT_EQ(*taken, 7);

  auto bad = make(false);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().number, 1105);
  EXPECT_EQ(bad.error().message, "tabela KODY");

  // A failure given by its message alone has number 0.
  result<int> none = fail("brak pliku");
  EXPECT_EQ(none.value_or(-1), -1);
  EXPECT_EQ(none.error().number, 0);
}

TEST(Result, OfNothingIsSuccessUntilAFailureIsGiven) {
  result<> done = ok();
  EXPECT_TRUE(done);
  result<> failed = fail("dysk pełny");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "dysk pełny");
}

}  // namespace
}  // namespace hlv
