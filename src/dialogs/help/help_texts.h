// The texts of the help topics, one per topic key, kept in the source files by subject.
#pragma once

namespace hlv::help_text {

extern const char* const grafik;
extern const char* const monit;
extern const char* const abc;
extern const char* const abcxyz;
extern const char* const rozlicz;
extern const char* const zamow;
extern const char* const prd;
extern const char* const dlr1;
extern const char* const dlr2;
extern const char* const hasla;
extern const char* const mnx;
extern const char* const wks1;
extern const char* const wks2;
extern const char* const rem;
extern const char* const cfc;
extern const char* const blat;
extern const char* const qrb1;
extern const char* const taryfa1;

}  // namespace hlv::help_text
