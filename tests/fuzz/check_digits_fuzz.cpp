// Check digits and checksums of codes from outside (scanned bar codes, typed codes): any
// bytes give an answer, and a code with its own check digit added passes the check.
#include "family/codes/check_digits.h"
#include "family/codes/crc16.h"
#include "fuzz/fuzz_support.h"

using namespace hlv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view code = fuzz::bytes(data, size);
  std::string digit = k_sum(code);
  bool ean = check_ean(code);
  if (code.size() == 7 || code.size() == 12) {
    fuzz::require(digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9', "one check digit");
    fuzz::require(check_ean(std::string(code) + digit), "a code with its check digit passes");
  } else {
    fuzz::require(digit == "!", "no check digit for other lengths");
  }
  if (code.size() != 8 && code.size() != 13) fuzz::require(!ean, "only 8 or 13 characters pass");
  std::string reversed = trans_9(code);
  fuzz::require(reversed.size() <= 9, "at most nine digits");
  fuzz::require(trans_9(trans_9(reversed)) == reversed, "reversing twice gives the digits back");
  (void)sum_16(code);
  (void)crc16_xmodem(code);
  (void)CharToBin(code.substr(0, 16));
  return 0;
}
