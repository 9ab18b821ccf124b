// crm_old: the form on which a user records how a planned customer contact ended. It shows
// the task of the contact task table CRM by its record number and closes it ("OLD") with
// the closing description, the way the contact took place and the customer's satisfaction.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"

namespace hlv {

inline constexpr const char* crm_alias = "CRM";

class crm_old {
 public:
  crm_old(runtime& rt, long record);

  static std::string customer_label() { return "Kontrahent"; }
  static std::string task_label();
  static std::string closing_label();
  static std::string method_label();
  static std::string satisfaction_label() { return "Poziom satysfakcji klienta"; }
  static std::string save_caption() { return "Zapisz"; }
  static std::string cancel_caption() { return "Rezygnacja"; }
  static const std::vector<std::string>& methods();       // "telefon" ..., 1 to 5
  static const std::vector<std::string>& satisfaction();  // "1 - bardzo niezadowolony" ...

  // Reads the task: caption, customer and task text; the choices preselected.
  void open();

  long record() const { return record_; }
  const std::string& caption() const { return caption_; }
  const std::string& customer() const { return customer_; }
  const std::string& task() const { return task_; }
  const std::string& closing() const { return closing_; }
  void set_closing(std::string_view text) { closing_ = text; }
  int method() const { return method_; }  // 1 to 5
  void set_method(int n);
  int level() const { return level_; }  // 1 to 5
  void set_level(int n);

  // "Zapisz": a new or running task is closed and the form closes; a task closed already is
  // left as it is and the form stays open; with no task nothing happens.
  void save();
  // "Rezygnacja" and Escape.
  void cancel() { closed_ = true; }
  bool closed() const { return closed_; }

 private:
  runtime& rt_;
  long record_;
  std::string caption_ = "Zapis", customer_, task_, closing_;
  int method_ = 1, level_ = 3;
  bool closed_ = false;
};

}  // namespace hlv
