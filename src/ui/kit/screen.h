// The plumbing every screen's view shares: the window's frame, the caption from the model,
// rendering from the model's state, and closing in the model's own terms.
//
// A view derives from model_dialog (a screen that opens over another and holds its caller
// until it closes) or model_window (a main screen), implements render_state(), and runs every
// tap through after(): once the model says closed() the window goes. Escape and the close
// box are model operations too, named in the view's `closing`; the model decides whether
// Escape closes, a close box always closes the window once its operation has run.
//
// A model that blocks (an FTP transfer, a connection test) offers before_blocking(hook); the
// view's hook sets what the user is to see and calls paint_before_blocking().
#pragma once

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QShowEvent>
#include <QWidget>
#include <string>

class QLabel;

namespace hlv::ui {

// The title bar a screen's window has.
enum class title_bar {
  system,  // the window system's usual one, with its close box
  // No window buttons at all: the screen closes by its own buttons. Window managers draw the
  // buttons of any title bar they draw whatever the window asks, so the window asks for no
  // frame; its caption stays its title for task lists and screen readers.
  caption_only,
  caption_maximize,  // the caption and a maximise box, no close box
};

// Gives `w` the frame of a top-level window of `kind` (Qt::Dialog or Qt::Window).
void frame_window(QWidget* w, Qt::WindowType kind, title_bar bar);
// The caption (Windows-1250) as the window's title and its accessible name.
void show_caption(QWidget* w, const std::string& caption);
// The caption of a window without a frame (title_bar::caption_only), drawn as its title bar
// would be: the top line of the window.
QLabel* caption_strip(QWidget* window, const std::string& caption);
// Shows at once what `w` now holds: the view calls it when its model is about to block (an
// FTP transfer, a connection test) and the event loop will not run until it is done.
void paint_before_blocking(QWidget* w);
// The window in front, over which the next screen opens.
QWidget* current_window();
// Raises `w` and gives it the keyboard, then puts back over it what a window manager keeps
// above it: the modal windows opened over it (its screens, message boxes, the wait for a
// transfer), in the order they opened, the keyboard going to the last of them, and then the
// windows kept in front of all. Without a window manager nothing else restacks them, and a
// screen that raises itself would hide them.
void bring_to_front(QWidget* w);
// `w` (the notice) stays over every other window: raised again whenever a window is shown or
// brought to the front, also where no window manager honours Qt::WindowStaysOnTopHint.
void keep_in_front(QWidget* w);
// Makes a main screen known to screen readers as a window (a plain widget is a filler).
void expose_as_window(QWidget* w);
// A window no larger than the screen it opens on, and on it.
void fit_to_screen(QWidget* w);
// Enter or Return in a text field of `window` that does not act on Enter itself (see
// enter_acts) and with no default button in the window: moves the focus to the next control.
// True when it did.
bool enter_moves_on(QWidget* window, QKeyEvent* e);
// Marks a field whose Enter does something of its own (a search that opens what it found).
void enter_acts(QWidget* field);
// From now on Enter or Return on any push button of `window` that has the focus presses it,
// as Space does (a button that does not take Enter itself would pass the key on to the
// window). Buttons added later are taken at the window's next showing.
void enter_presses_buttons(QWidget* window);

template <class Model, class Base>
class model_view : public Base {
 public:
  using operation = void (Model::*)();

  // What the keyboard and the window system do to the screen, as model operations.
  struct closing {
    operation escape = nullptr;  // Escape, whichever control has the focus
    // The close box, or the window system asking the window to close; nullptr leaves the
    // request to the window system.
    operation close_request = nullptr;
  };

 protected:
  model_view(Model& model, QWidget* parent, Qt::WindowType kind, title_bar bar, closing c)
      : Base(parent), model_(model), closing_(c) {
    frame_window(this, kind, bar);
    show_caption(this, model_.caption());
    if (!closing_.escape) return;
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    QObject::connect(esc, &QShortcut::activated, this,
                     [this] { after(closing_.escape, QDialog::Rejected); });
  }

  // Runs a model operation and shows what it left; `result` is the dialog's answer should
  // the model close.
  void after(operation op, int result = QDialog::Accepted) {
    (model_.*op)();
    result_ = result;
    render();
  }
  // Closes the window when the model has closed, else shows the model's state.
  void render() {
    if (model_.closed()) {
      finish(result_);
      return;
    }
    show_caption(this, model_.caption());
    render_state();
  }
  virtual void render_state() = 0;
  // The model has closed: the window goes.
  virtual void finish(int result) = 0;

  // Escape reaches the window itself where no shortcut took it (the window not active).
  // Enter on a focused button presses it; Enter in a text field that has no use for it moves
  // on to the next control, as the family's programs do, unless the screen has a default
  // button that Enter presses.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && closing_.escape) {
      e->accept();
      after(closing_.escape, QDialog::Rejected);
      return;
    }
    if (enter_moves_on(this, e)) return;
    Base::keyPressEvent(e);
  }
  void showEvent(QShowEvent* e) override {
    fit_to_screen(this);
    enter_presses_buttons(this);
    Base::showEvent(e);
  }

  Model& model_;
  closing closing_;
  int result_ = QDialog::Accepted;
};

// A modal screen over the window that opened it.
template <class Model>
class model_dialog : public model_view<Model, QDialog> {
  using base = model_view<Model, QDialog>;

 protected:
  model_dialog(Model& model, QWidget* parent, title_bar bar, typename base::closing c)
      : base(model, parent, Qt::Dialog, bar, c) {
    // Modal before it is first shown: the window may be shown (and loaded) before exec().
    this->setModal(true);
  }
  // Every way out that Qt knows (reject() from the close box, accept()) asks the model first.
  void done(int r) override {
    if (!this->model_.closed() && this->closing_.close_request)
      (this->model_.*(this->closing_.close_request))();
    QDialog::done(r);
  }
  void finish(int result) override { QDialog::done(result); }
};

// A main screen: a top-level window of its own.
template <class Model>
class model_window : public model_view<Model, QWidget> {
  using base = model_view<Model, QWidget>;

 protected:
  model_window(Model& model, QWidget* parent, title_bar bar, typename base::closing c)
      : base(model, parent, Qt::Window, bar, c) {
    expose_as_window(this);
  }
  void closeEvent(QCloseEvent* e) override {
    if (this->closing_.close_request && !this->model_.closed()) {
      (this->model_.*(this->closing_.close_request))();
      if (!this->model_.closed()) {
        e->ignore();
        this->render();
        return;
      }
      // The model ends here: this close event is the window's closing.
      this->finish(QDialog::Accepted);
    }
    QWidget::closeEvent(e);
  }
  void finish(int) override { this->close(); }
};

// What a navigator does to open a screen: the View of `model` over the window in front, modal;
// returns once it has closed. A view that loads its model when shown (one with start()) is
// shown and started first, and not waited for when the loading closed it already.
template <class View, class Model>
void open_screen(Model& model) {
  View view(model, current_window());
  if constexpr (requires { view.start(); }) {
    view.show();
    view.start();
    if (model.closed()) return;
  }
  view.exec();
}

}  // namespace hlv::ui
