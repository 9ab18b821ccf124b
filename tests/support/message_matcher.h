// Asserts a message box that recording_port recorded in one line:
//
//   EXPECT_THAT(env.ui.messages().back(),
//               is_message({.text = "...", .title = "Gotowe...", .timeout_ms = 4000}));
//
// Only the fields given are compared; a failure names every field that differs. The text and
// the title are a string to equal or a matcher of one (`.text = HasSubstr("HLV_INST.MEM")`,
// `.text = StartsWith("Nie mogę zapisać pliku")`), for a check that asserts only a part.
#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <ostream>
#include <string>

#include "family/core/ui_port.h"

namespace hlv {

// The switch has no default, so a compiler can warn when an enumerator is added without a name;
// "?" is left for values outside the enumeration.
inline const char* name_of(buttons b) {
  switch (b) {
    case buttons::ok:
      return "ok";
    case buttons::ok_cancel:
      return "ok_cancel";
    case buttons::yes_no:
      return "yes_no";
    case buttons::yes_no_cancel:
      return "yes_no_cancel";
    case buttons::retry_cancel:
      return "retry_cancel";
    case buttons::abort_retry_ignore:
      return "abort_retry_ignore";
  }
  return "?";
}

inline const char* name_of(icon i) {
  switch (i) {
    case icon::none:
      return "none";
    case icon::information:
      return "information";
    case icon::exclamation:
      return "exclamation";
    case icon::question:
      return "question";
    case icon::stop:
      return "stop";
  }
  return "?";
}

// How GoogleTest shows a recorded message in a failure.
inline void PrintTo(const message& m, std::ostream* os) {
  *os << "{text \"" << m.text << "\", title \"" << m.title << "\", buttons " << name_of(m.buttons)
      << ", icon " << name_of(m.icon) << ", time-out " << m.timeout_ms << " ms, default button "
      << m.default_button << "}";
}

namespace test {

// The fields of a message a test expects; those left empty are not compared.
struct message_fields {
  // Designated initializers must follow the order of declaration, so moving a field here breaks
  // calls that name the fields in the present order.
  std::optional<::testing::Matcher<const std::string&>> text = std::nullopt;
  std::optional<::testing::Matcher<const std::string&>> title = std::nullopt;
  // Qualified because the member has the same name as the enumeration and hides it inside the
  // struct.
  std::optional<hlv::buttons> buttons = std::nullopt;
  std::optional<hlv::icon> icon = std::nullopt;
  std::optional<int> timeout_ms = std::nullopt;
  std::optional<int> default_button = std::nullopt;
};

// GoogleTest accepts the class as a matcher through the is_gtest_matcher alias and the three
// public methods below, without a base class. With no field given it matches every message.
class message_matcher {
 public:
  using is_gtest_matcher = void;
  explicit message_matcher(message_fields want) : want_(std::move(want)) {}

  // Checks the fields one after another without an early return, so that the explanation covers
  // them all. GoogleTest may pass a null os when it wants just the verdict, hence the tests before
  // writing.
  bool MatchAndExplain(const message& m, std::ostream* os) const {
    bool ok = true;
    // ok doubles as the mark for the separator: it is still true at the first difference, which
    // gets no "; " before it. It must therefore turn false after the writing, not before. A wrong
    // icon and time-out read "icon is stop instead of none; time-out is 0 instead of 4000".
    auto differs = [&](const char* field, const auto& got, const auto& want) {
      if (os) *os << (ok ? "" : "; ") << field << " is " << got << " instead of " << want;
      ok = false;
    };
    // Text and title need their own form, since the expectation may be a matcher such as
    // HasSubstr, which has no single value to print and describes itself instead.
    auto text_differs = [&](const char* field, const std::string& got,
                            const ::testing::Matcher<const std::string&>& want) {
      if (os) {
        *os << (ok ? "" : "; ") << field << " is " << quoted(got) << ", not one that ";
        want.DescribeTo(os);
      }
      ok = false;
    };
    if (want_.text && !want_.text->Matches(m.text)) text_differs("text", m.text, *want_.text);
    if (want_.title && !want_.title->Matches(m.title)) text_differs("title", m.title, *want_.title);
    if (want_.buttons && m.buttons != *want_.buttons)
      differs("buttons", name_of(m.buttons), name_of(*want_.buttons));
    if (want_.icon && m.icon != *want_.icon) differs("icon", name_of(m.icon), name_of(*want_.icon));
    if (want_.timeout_ms && m.timeout_ms != *want_.timeout_ms)
      differs("time-out", m.timeout_ms, *want_.timeout_ms);
    // Compared through the optional, so an expected 0 counts as given and is checked.
    if (want_.default_button && m.default_button != *want_.default_button)
      differs("default button", m.default_button, *want_.default_button);
    return ok;
  }
  void DescribeTo(std::ostream* os) const { describe(os, "is a message with"); }
  void DescribeNegationTo(std::ostream* os) const { describe(os, "is not a message with"); }

 private:
  static std::string quoted(const std::string& s) { return '"' + s + '"'; }
  // Serves both the plain and the negated description, which differ in the lead alone.
  void describe(std::ostream* os, const char* lead) const {
    *os << lead;
    const char* sep = " ";
    // Writes the separator and the name, then returns the stream so that the caller can append the
    // value. After the first field sep changes from a blank to a comma.
    auto field = [&](const char* name) -> std::ostream& {
      *os << sep << name;
      sep = ", ";
      return *os;
    };
    auto text = [&](const char* name, const ::testing::Matcher<const std::string&>& want) {
      field(name) << " that ";
      want.DescribeTo(os);
    };
    if (want_.text) text("text", *want_.text);
    if (want_.title) text("title", *want_.title);
    if (want_.buttons) field("buttons") << " " << name_of(*want_.buttons);
    if (want_.icon) field("icon") << " " << name_of(*want_.icon);
    if (want_.timeout_ms) field("time-out") << " " << *want_.timeout_ms << " ms";
    if (want_.default_button) field("default button") << " " << *want_.default_button;
  }
  message_fields want_;
};

inline message_matcher is_message(message_fields want) {
  return message_matcher(std::move(want));
}

}  // namespace test
}  // namespace hlv
