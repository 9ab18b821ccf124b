// The user-interface port on Qt: message boxes that close by themselves after their time,
// notices that take no focus, the folder picker and the main window.
#pragma once

#include <QLabel>
#include <QObject>
#include <QTimer>

#include "family/core/ui_port.h"
#include "ui/program/main_window.h"

namespace hlv::ui {

class qt_port : public QObject, public ui_port {
  Q_OBJECT
 public:
  explicit qt_port(main_window* window = nullptr);
  ~qt_port() override;

  answer show_message(const message& m) override;
  void show_notice(const notice& n) override;
  void clear_notice() override;
  std::optional<std::string> pick_folder(const std::string& start,
                                         const std::string& title) override;
  void setup_main_window(const main_window_setup& w) override;
  std::optional<main_window_setup> main_window_state() override;

  // The notice window, for tests.
  QWidget* notice_window() const { return notice_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* parent_window() const;
  main_window* window_;
  QLabel* notice_;
  QTimer notice_timer_;
};

}  // namespace hlv::ui
