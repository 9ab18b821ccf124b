/*
 * Runs the confirmation that asks for a special phrase before an action. The dialog is made, shown
 * through the screens object and closed by done or cancel, and the ask functions then read the
 * answer from glob_tak, so the screen must have finished with the dialog when it returns.
 */
#include "dialogs/signin/small_forms.h"

#include "dialogs/signin/get_user.h"
#include "family/text/letter_case.h"

namespace hlv {

// The phrase is upper-cased once and kept inside the check. For "Tak", typing "takie" passes and
// "ta" does not, being too short.
tak_nie::tak_nie(runtime& rt, std::string caption, std::string phrase)
    : tak_nie(rt, std::move(caption), [want = upper_1250(phrase)](std::string_view typed) {
        std::string got = upper_1250(typed);
        return got.size() >= want.size() && got.compare(0, want.size(), want) == 0;
      }) {}

tak_nie::tak_nie(runtime& rt, std::string caption, phrase_check check)
    : rt_(rt), check_(std::move(check)) {
  set_caption(std::move(caption));
  // Cleared before the window shows, so a dialog left without either button reads as a refusal.
  rt_.vars().set("glob_tak", false);
}

std::string tak_nie::label() {
  return "Jeśli chcesz to zrobić to musisz wpisać poniżej (bez błędów) specjalne hasło...";
}
std::string tak_nie::done_caption() {
  return "Gotowe";
}
std::string tak_nie::cancel_caption() {
  return "Rezygnacja";
}

void tak_nie::done() {
  // The first test matters because calling an empty std::function throws.
  if (!check_ || !check_(typed_)) return;
  accepted_ = true;
  rt_.vars().set("glob_tak", true);
  close_form();
}

void tak_nie::cancel() {
  accepted_ = false;
  rt_.vars().set("glob_tak", false);
  close_form();
}

bool ask_tak_nie(runtime& rt, signin_screens& screens, std::string caption, std::string phrase) {
  tak_nie dialog(rt, std::move(caption), std::move(phrase));
  screens.open_tak_nie(dialog);
  return rt.vars().logical("glob_tak");
}

bool ask_tak_nie(runtime& rt, signin_screens& screens, std::string caption,
                 tak_nie::phrase_check check) {
  tak_nie dialog(rt, std::move(caption), std::move(check));
  screens.open_tak_nie(dialog);
  return rt.vars().logical("glob_tak");
}

}  // namespace hlv
