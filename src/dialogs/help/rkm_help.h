// rkm_help: the family's help window "Informacje pomocnicze", one fixed text chosen by a topic
// key. It is not modal: the caller goes on working beside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hlv {

struct help_topic {
  const char* key;
  const char* caption;
  const char* text;
};

// The eighteen topics, in the family's order.
const std::vector<help_topic>& help_topics();

class rkm_help {
 public:
  // Looks the key up exactly as given (letter case counts).
  explicit rkm_help(std::string_view key);

  static std::string caption();
  static std::string close_caption();
  const std::string& topic_label() const { return label_; }
  const std::string& text() const { return text_; }

  // "Koniec" or Escape.
  void close() { closed_ = true; }
  bool closed() const { return closed_; }

 private:
  std::string label_;
  std::string text_;
  bool closed_ = false;
};

// Opens the help window on a topic and returns at once; a help window opened before through
// the same port is closed first (the family keeps it in help_obj).
class help_screens {
 public:
  virtual ~help_screens() = default;
  virtual void open_help(std::string_view key) = 0;
};

}  // namespace hlv
