// The small dialogs of the sign-in's class library, on their common base maly_form (a window
// in the middle of the screen, on top of the others, captioned "..." until the caller says
// otherwise): the password confirmation tak_nie, the timed information box short_info and
// the small list window hist_zam.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"

namespace hlv {

class signin_screens;

class maly_form {
 public:
  const std::string& caption() const { return caption_; }
  void set_caption(std::string c) { caption_ = std::move(c); }
  bool closed() const { return closed_; }

 protected:
  void close_form() { closed_ = true; }

 private:
  std::string caption_ = "...";
  bool closed_ = false;
};

// The password confirmation: accepted when what is typed, upper-cased, begins with the
// expected phrase upper-cased. glob_tak holds the answer, false from the moment the dialog
// is made. A phrase kept only as a hash is checked by a function the caller gives instead.
class tak_nie : public maly_form {
 public:
  using phrase_check = std::function<bool(std::string_view typed)>;
  tak_nie(runtime& rt, std::string caption, std::string phrase);
  tak_nie(runtime& rt, std::string caption, phrase_check check);

  static std::string label();
  static std::string done_caption();
  static std::string cancel_caption();

  const std::string& typed() const { return typed_; }
  void set_typed(std::string_view t) { typed_ = t; }

  // "Gotowe": accepts and closes, or does nothing when the phrase is wrong.
  void done();
  // "Rezygnacja" (and Escape).
  void cancel();
  bool accepted() const { return accepted_; }

 private:
  runtime& rt_;
  phrase_check check_;
  std::string typed_;
  bool accepted_ = false;
};

// Shows the confirmation and leaves the answer in glob_tak.
bool ask_tak_nie(runtime& rt, signin_screens& screens, std::string caption, std::string phrase);
bool ask_tak_nie(runtime& rt, signin_screens& screens, std::string caption,
                 tak_nie::phrase_check check);

// One read-only line of text that goes by itself after 6 seconds, or on Escape or Enter.
class short_info : public maly_form {
 public:
  static constexpr int timeout_ms = 6000;
  const std::string& text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }
  void close() { close_form(); }

 private:
  std::string text_;
};

// One list grid that the caller fills: column headings and rows of texts.
class hist_zam : public maly_form {
 public:
  struct column {
    std::string heading;
    int width = 10;  // characters
  };
  void set_columns(std::vector<column> c) { columns_ = std::move(c); }
  void add_row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
  const std::vector<column>& columns() const { return columns_; }
  const std::vector<std::vector<std::string>>& rows() const { return rows_; }
  void close() { close_form(); }

 private:
  std::vector<column> columns_;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace hlv
