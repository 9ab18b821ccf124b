#include "ui/program/qt_port.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include "ui/kit/qt_colour.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/screen.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {

struct button_def {
  const char* caption;
  QMessageBox::ButtonRole role;
  answer result;
};

// The order of the buttons matters to show_message(): the default button is given by its place,
// counted from 1, and the last one is what Escape answers. For yes_no, 2 makes "Nie" the default,
// and Escape answers no.
std::vector<button_def> buttons_of(buttons b) {
  switch (b) {
    case buttons::ok:
      return {{"OK", QMessageBox::AcceptRole, answer::ok}};
    case buttons::ok_cancel:
      return {{"OK", QMessageBox::AcceptRole, answer::ok},
              {"Anuluj", QMessageBox::RejectRole, answer::cancel}};
    case buttons::yes_no:
      return {{"Tak", QMessageBox::YesRole, answer::yes}, {"Nie", QMessageBox::NoRole, answer::no}};
    case buttons::yes_no_cancel:
      return {{"Tak", QMessageBox::YesRole, answer::yes},
              {"Nie", QMessageBox::NoRole, answer::no},
              {"Anuluj", QMessageBox::RejectRole, answer::cancel}};
    case buttons::retry_cancel:
      return {{"Ponów", QMessageBox::AcceptRole, answer::retry},
              {"Anuluj", QMessageBox::RejectRole, answer::cancel}};
    case buttons::abort_retry_ignore:
      return {{"Przerwij", QMessageBox::RejectRole, answer::abort},
              {"Ponów", QMessageBox::AcceptRole, answer::retry},
              {"Ignoruj", QMessageBox::AcceptRole, answer::ignore}};
  }
  return {{"OK", QMessageBox::AcceptRole, answer::ok}};
}

QMessageBox::Icon icon_of(icon i) {
  switch (i) {
    case icon::information:
      return QMessageBox::Information;
    case icon::exclamation:
      return QMessageBox::Warning;
    case icon::question:
      return QMessageBox::Question;
    case icon::stop:
      return QMessageBox::Critical;
    case icon::none:
      break;
  }
  return QMessageBox::NoIcon;
}

// A wait_for now running, as its work thread sees it.
struct wait_state {
  explicit wait_state(const qt_port* p) : port(p) {}
  const qt_port* port;
  int serial = 0;  // of its wait_entry
  std::mutex m;
  // What "Przerwij" sets: the wait's own stop and those of the waits its work began.
  std::vector<std::atomic<bool>*> stops;
  bool stopping = false;
};

// The wait whose work runs on this thread, if any.
thread_local wait_state* this_work = nullptr;

wait_state* work_of(const qt_port* port) {
  return this_work && this_work->port == port ? this_work : nullptr;
}

// Holds a work thread that was told to wait after a notice until `until`, or `gone`.
template <class Gone>
void sleep_until(std::chrono::steady_clock::time_point until, Gone gone) {
  using namespace std::chrono_literals;
  while (!gone() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
}

}  // namespace

qt_port::qt_port(main_window* window) : window_(window), notice_(new QLabel) {
  notice_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus);
  notice_->setAttribute(Qt::WA_ShowWithoutActivating);
  notice_->setFocusPolicy(Qt::NoFocus);
  notice_->setMargin(14);
  notice_->setStyleSheet(
      QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; }")
          .arg(qc(notice_background).name(), qc(notice_text).name(), qc(notice_frame).name()));
  keep_in_front(notice_);
  notice_timer_.setSingleShot(true);
  connect(&notice_timer_, &QTimer::timeout, this, &qt_port::clear_notice);
}

qt_port::~qt_port() {
  ending_ = true;
  finish_beside();
  qApp->removeEventFilter(this);
  delete notice_;
}

bool qt_port::on_screen_thread() const {
  return QThread::currentThread() == thread();
}

void qt_port::on_screen(const std::function<void()>& f) {
  QMetaObject::invokeMethod(
      this, [&f] { f(); }, Qt::BlockingQueuedConnection);
}

// May be null when no window is active and the port was made without a main window; the box or
// dialog then opens without a parent.
QWidget* qt_port::parent_window() const {
  if (QWidget* w = current_window()) return w;
  return window_;
}

answer qt_port::show_message(const message& m) {
  if (!on_screen_thread()) {
    answer a = answer::cancel;
    on_screen([&] { a = show_message(m); });
    return a;
  }
  QMessageBox box(parent_window());
  box.setWindowTitle(qs(m.title));
  // The family's texts break lines with CR as often as with CR LF or LF.
  QString text = qs(m.text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  box.setText(text);
  box.setIcon(icon_of(m.icon));
  box.setAccessibleName(qs(m.title));
  box.setAccessibleDescription(qs(m.text));
  std::vector<std::pair<QPushButton*, answer>> made;
  for (const auto& def : buttons_of(m.buttons)) {
    QPushButton* b = box.addButton(QString::fromUtf8(def.caption), def.role);
    make_touch_button(b);
    made.emplace_back(b, def.result);
  }
  std::size_t def = static_cast<std::size_t>(std::max(1, m.default_button)) - 1;
  if (def < made.size()) box.setDefaultButton(made[def].first);
  // Escape answers as the last button does (Anuluj, Nie), or OK where that is all there is.
  box.setEscapeButton(made.back().first);

  bool timed_out = false;
  QTimer timer;
  if (m.timeout_ms > 0) {
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &box, [&] {
      timed_out = true;
      box.done(-1);
    });
    timer.start(m.timeout_ms);
  }
  box.exec();
  if (timed_out) return answer::timeout;
  for (const auto& [b, a] : made)
    if (box.clickedButton() == b) return a;
  return made.back().second;
}

void qt_port::show_notice(const notice& n) {
  const bool waits = n.wait && n.timeout_ms > 0;
  if (on_screen_thread()) {
    notice_here(n);
    // A waiting notice holds the caller until its time is up or a key or click removes it.
    if (waits)
      while (notice_->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(n.timeout_ms);
  if (wait_state* w = work_of(this)) {
    // The work of a wait tells what it waits for in the wait window.
    QMetaObject::invokeMethod(
        this,
        [this, serial = w->serial, text = qs(n.text)] {
          if (wait_window* window = wait_by(serial)) window->show_text(text);
        },
        Qt::QueuedConnection);
    if (waits)
      sleep_until(until, [w] {
        std::lock_guard lock(w->m);
        return w->stopping;
      });
    return;
  }
  auto gone = waits ? std::make_shared<std::atomic<bool>>(false) : nullptr;
  QMetaObject::invokeMethod(
      this,
      [this, n, gone] {
        notice_here(n);
        if (gone) notice_gone_ = gone;
      },
      Qt::QueuedConnection);
  if (gone) sleep_until(until, [&gone] { return gone->load(); });
}

void qt_port::place_notice() {
  wait_window* wait = current_wait();
  // Over the window in front; while a wait runs, over the window under the wait window and
  // clear of it, which tells of its own work.
  QWidget* over = wait ? wait->parentWidget() : parent_window();
  const QRect room = QApplication::primaryScreen()->availableGeometry();
  QRect area = over ? over->frameGeometry() : room;
  // One line where it fits over the window; a longer text breaks into lines of the window's
  // width rather than being cut (a top-level window's adjustSize would stop at two thirds of
  // the screen).
  notice_->setWordWrap(false);
  QSize size = notice_->sizeHint();
  int width = std::max(200, area.width() - 40);
  if (size.width() > width) {
    notice_->setWordWrap(true);
    size = QSize(width, notice_->heightForWidth(width));
  }
  notice_->resize(size);
  QRect g(QPoint(0, 0), size);
  g.moveCenter(area.center());
  if (wait && wait->isVisible() && g.intersects(wait->frameGeometry())) {
    const QRect w = wait->frameGeometry();
    if (w.bottom() + 12 + g.height() <= room.bottom())
      g.moveTop(w.bottom() + 12);
    else
      g.moveBottom(w.top() - 12);
  }
  notice_->move(g.topLeft());
}

void qt_port::notice_here(const notice& n) {
  if (notice_gone_) *notice_gone_ = true;
  notice_gone_.reset();
  notice_->setText(qs(n.text));
  notice_->setAccessibleName(qs(n.text));
  notice_->setWindowTitle(qs(n.text));
  place_notice();
  notice_->show();
  notice_->raise();
  qApp->installEventFilter(this);
  // Callers go on with blocking work right away: paint the notice now.
  paint_before_blocking(notice_);
  if (n.timeout_ms > 0)
    notice_timer_.start(n.timeout_ms);
  else
    notice_timer_.stop();
}

void qt_port::clear_notice() {
  if (on_screen_thread()) {
    clear_notice_here();
    return;
  }
  // The wait window keeps its text until its wait ends.
  if (work_of(this)) return;
  QMetaObject::invokeMethod(
      this, [this] { clear_notice_here(); }, Qt::QueuedConnection);
}

void qt_port::clear_notice_here() {
  notice_timer_.stop();
  notice_->hide();
  if (notice_gone_) *notice_gone_ = true;
  notice_gone_.reset();
  qApp->removeEventFilter(this);
}

bool qt_port::eventFilter(QObject* watched, QEvent* event) {
  if (notice_->isVisible() &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
    clear_notice_here();
  return QObject::eventFilter(watched, event);
}

void qt_port::wait_for(const std::string& waiting, std::atomic<bool>& stop,
                       const std::function<void()>& work) {
  if (!on_screen_thread()) {
    wait_inline(waiting, stop, work);
    return;
  }
  wait_state state(this);
  state.serial = ++waits_made_;
  state.stops.push_back(&stop);
  QPointer<wait_window> window = new wait_window(parent_window(), qs(waiting), [&state] {
    std::lock_guard lock(state.m);
    state.stopping = true;
    for (std::atomic<bool>* s : state.stops) *s = true;
  });
  waits_.push_back({state.serial, window});
  window->show_over();
  if (notice_->isVisible()) place_notice();

  std::atomic<bool> ended = false;
  std::exception_ptr failure;
  std::thread worker([&] {
    this_work = &state;
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    ended = true;
    // Wakes the loop below, through the application: the port may be gone as soon as the
    // loop has seen `ended`.
    QMetaObject::invokeMethod(
        qApp, [] {}, Qt::QueuedConnection);
  });
  // Every window goes on being drawn, and the work's messages are answered, until it ends.
  // Not QEventLoop::exec: the application's quit would end it with the work still running.
  while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  worker.join();
  waits_.erase(std::find_if(waits_.begin(), waits_.end(),
                            [&](const wait_entry& e) { return e.serial == state.serial; }));
  if (window) {
    window->finish();
    delete window.data();
  }
  if (notice_->isVisible()) place_notice();
  if (failure) std::rethrow_exception(failure);
}

wait_window* qt_port::current_wait() const {
  for (auto it = waits_.rbegin(); it != waits_.rend(); ++it)
    if (it->window) return it->window.data();
  return nullptr;
}

wait_window* qt_port::wait_by(int serial) const {
  for (const wait_entry& e : waits_)
    if (e.serial == serial) return e.window.data();
  return nullptr;
}

void qt_port::wait_inline(const std::string& waiting, std::atomic<bool>& stop,
                          const std::function<void()>& work) {
  wait_state* w = work_of(this);
  // Beside the screens (an outbox round) nobody is there to press "Przerwij".
  if (!w) {
    work();
    return;
  }
  // A wait that the work of another begins: the same window tells of it, and its
  // "Przerwij" stops both.
  {
    std::lock_guard lock(w->m);
    w->stops.push_back(&stop);
    if (w->stopping) stop = true;
  }
  struct leave {
    wait_state* w;
    std::atomic<bool>* stop;
    ~leave() {
      std::lock_guard lock(w->m);
      w->stops.erase(std::find(w->stops.begin(), w->stops.end(), stop));
    }
  } left{w, &stop};
  show_notice({waiting});
  work();
}

void qt_port::run_beside(std::function<void()> work, std::function<void()> done) {
  std::lock_guard lock(beside_mutex_);
  beside_run& run = beside_.emplace_back();
  run.thread = std::thread([this, &run, work = std::move(work), done = std::move(done)]() mutable {
    try {
      work();
    } catch (const std::exception& e) {
      qWarning("Praca w tle przerwana: %s", e.what());
    } catch (...) {
      qWarning("Praca w tle przerwana");
    }
    // What the work held goes here, not on the screen's thread.
    work = nullptr;
    QMetaObject::invokeMethod(
        this, [this, &run, done = std::move(done)] { beside_ended(&run, done); },
        Qt::QueuedConnection);
  });
}

void qt_port::beside_ended(beside_run* run, const std::function<void()>& done) {
  std::thread ended;
  {
    std::lock_guard lock(beside_mutex_);
    ended = std::move(run->thread);
    beside_.remove_if([run](const beside_run& r) { return &r == run; });
  }
  // Its work has returned: only the thread's own end is left to wait for.
  ended.join();
  if (done && !ending_) done();
}

void qt_port::finish_beside() {
  auto running = [this] {
    std::lock_guard lock(beside_mutex_);
    return !beside_.empty();
  };
  if (!QCoreApplication::instance()) {
    std::lock_guard lock(beside_mutex_);
    for (beside_run& r : beside_) r.thread.join();
    beside_.clear();
    return;
  }
  while (running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::optional<std::string> qt_port::pick_folder(const std::string& start,
                                                const std::string& title) {
  if (!on_screen_thread()) {
    std::optional<std::string> picked;
    on_screen([&] { picked = pick_folder(start, title); });
    return picked;
  }
  QFileDialog dialog(parent_window(), qs(title), qs(start));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Qt's own dialog: the same on every desktop, and its controls carry accessible names.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAccessibleName(qs(title));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return cp(dialog.selectedFiles().front());
}

void qt_port::setup_main_window(const main_window_setup& w) {
  if (!on_screen_thread()) {
    QMetaObject::invokeMethod(
        this, [this, w] { setup_main_window(w); }, Qt::QueuedConnection);
    return;
  }
  if (window_) window_->apply(w);
}

std::optional<main_window_setup> qt_port::main_window_state() {
  if (!on_screen_thread()) {
    std::optional<main_window_setup> state;
    on_screen([&] { state = main_window_state(); });
    return state;
  }
  if (!window_) return std::nullopt;
  main_window_setup w;
  w.caption = cp(window_->windowTitle());
  QRect g = window_->geometry();
  w.top = g.top();
  w.left = g.left();
  w.height = g.height();
  w.width = g.width();
  w.min_height = window_->minimumHeight();
  w.min_width = window_->minimumWidth();
  w.visible = window_->isVisible();
  return w;
}

}  // namespace hlv::ui
