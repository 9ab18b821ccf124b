/*
 * Decides what happens after a run-time error, chiefly by its number. The installed handler passes
 * the error to P_ErrHandle, which may stay silent, show a message, or set was_err, rep_this or
 * glob_out for the interrupted code to test once it resumes. Severe cases close the tables and
 * request the end of the program. err_fix is separate: it only shows a message for a failure that
 * its caller has already noticed.
 */
#include "family/program/error_handler.h"

#include <memory>

#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"

namespace hlv {

namespace {

bool in_force(const runtime& rt, std::string_view name) {
  // Outside an attempt glob_err is true; a runtime that never created it is outside one.
  return rt.vars().has(name) ? rt.vars().logical(name) : true;
}

void say(runtime& rt, std::string text, std::string title, int timeout_ms, icon i = icon::none) {
  rt.ui().show_message({std::move(text), std::move(title), buttons::ok, i, timeout_ms});
}

// Tables are closed before the end is requested. Control then comes back to the caller, so
// P_ErrHandle still returns a reaction after this.
void end_program(runtime& rt) {
  rt.tables().close_all();
  rt.request_end();
}

}  // namespace

std::string error_report_block(const runtime& rt, int number, std::string_view message,
                               std::string_view line_text, std::string_view routine, int line) {
  const std::string dashes(25, '-');
  // The block opens with a CR, so it can be added straight after a message text.
  return "\r" + dashes + "\r" + ttoc(rt.clock().now()) + "\r" +
         "Halvik-HLV_K22 v.1.08f 2008.01.10\r" + dashes + "\r" +
         "Numer błędu: " + std::to_string(number) + "\r" + "Opis błędu: " + std::string(message) +
         "\r" + "Linia kodu: " + std::string(line_text) + "\r" +
         "Numer linii błędu: " + std::to_string(line) + "\r" +
         "Procedura programu: " + std::string(routine);
}

error_reaction P_ErrHandle(runtime& rt, int number, std::string_view message,
                           std::string_view line_text, std::string_view routine, int line,
                           const error_handler* previous) {
  auto& v = rt.vars();
  const bool err_on = in_force(rt, "glob_err");
  const std::string msg(message);
  // A lambda, so the report with its clock reading is built only in the branches that show it.
  auto block = [&] { return error_report_block(rt, number, message, line_text, routine, line); };
  auto is = [&](std::initializer_list<int> list) {
    for (int n : list)
      if (n == number) return true;
    return false;
  };
  if (number == 24) {
    // glob_elp counts these errors. Starting from 0, the first ten pass silently and raise it to
    // 10; from the eleventh on the message appears, and the count stays at 10.
    double elp = v.number("glob_elp");
    if (elp > 9)
      say(rt,
          "Błąd wywołania - zgłoś autorowi (" + v.text("err_info") + "/" + v.text("glob_file") +
              ")",
          "Sugeruję ponowne uruchomienie programu...", 4000);
    else
      v.set("glob_elp", elp + 1);
  } else if (number == 1231) {
    // The old text of glob_er_ops belongs in the message, so it is shown before the variable is
    // overwritten with the error mark that the calling code can test.
    say(rt, "Error: 1231 > " + v.text("glob_er_ops"), "", 0);
    v.set("glob_er_ops", std::string("error 1231"));
  } else if (number == 108) {
    say(rt, "Niestety nie udało się, spróbuj ponownie za kilka sekund...", "Przykro mi...", 4000);
    v.set("was_err", true);
  } else if (number == 109 || number == 1924) {
    // The same flag as for 108 but without a message, which leaves it to the calling code to tell
    // the user or to try again.
    v.set("was_err", true);
  } else if (number == 2091) {
    // The repair gets the error message as its only clue to the damaged table. It runs before the
    // tables are closed, and the program then ends so that the user starts it afresh.
    napraw(rt, message);
    say(rt, "Teraz program zostanie zamknięty - uruchom go ponownie...", "Zamykanie po awarii...",
        4000);
    end_program(rt);
  } else if (number == 3) {
    // err_on is tested inside the branch, so during an attempt error 3 passes silently.
    if (err_on)
      say(rt,
          "Error number: " + msg +
              "\rA form cannot simultaneously be open in design mode and running." + block(),
          "", 0, icon::exclamation);
  } else if (is({1429, 1683})) {
  } else if (number == 1705) {
    rt.ui().show_notice({"Nie mogę otworzyć tabeli: [" + v.text("glob_file") + "]", 1000, true});
  } else if (number == 1723) {
    v.set("glob_out", false);
  } else if (number == 1661 && err_on) {
    // Here err_on is part of the branch condition, unlike for error 3: when it is false, 1661 runs
    // on down the chain to the general dialog at the end. The two later conditions with err_on
    // work the same way.
    tell_failure(rt.ui(), "Plik XLS ma błędny format - nie można go wczytać...", icon::none);
  } else if (is({39, 1558, 202}) && err_on) {
  } else if (number == 3833) {
    say(rt, "Drobny błąd ale chyba bez znaczenia...", "Są problemy...", 4000);
  } else if (is({1561, 2066, 1976}) && err_on) {
    v.set("rep_this", true);
  } else if (is({41, 1550, 1552, 1522, 1})) {
    // These numbers set rep_this whatever glob_err says, while the group before needs it to be
    // true.
    v.set("rep_this", true);
  } else if (number == 1426) {
    say(rt, "Nie mogę utworzyć pliku, prawdopodobnie już istnieje i nie jest dostępny...",
        "Są problemy...", 4000);
  } else if (number == 1951) {
  } else if (number == 1718) {
    say(rt,
        "Error number: " + msg +
            "\rJeden z plików jest 'tylko do odczytu'\rUpewnij się, czy masz pełny dostęp do "
            "plików." +
            block(),
        "", 0, icon::exclamation);
    // The one branch that asks for a retry: the user can free the file while the message is open,
    // and the failed operation is then run again.
    return error_reaction::retry;
  } else if (is({1733, 1881, 4277, 4279})) {
    v.set("was_err", true);
  } else {
    // Any number not handled above is left to the user: OK resumes after the error, Cancel ends
    // the program.
    answer a =
        rt.ui().show_message({"Error number: " + std::to_string(number) + "\r" + msg + block(), "",
                              buttons::ok_cancel, icon::exclamation, 0});
    if (a == answer::cancel) {
      // The earlier handler goes back first, so that errors raised while tables close and
      // variables are erased no longer come here. With no earlier handler, an empty one is set.
      rt.set_error_handler(previous ? *previous : error_handler{});
      end_program(rt);
      for (const auto& name : v.names_with_prefix("")) v.erase(name);
    }
  }
  return error_reaction::resume;
}

void install_P_ErrHandle(runtime& rt) {
  // The old handler is known only when set_error_handler returns, but the new lambda must already
  // hold it. Both therefore share this slot, which is filled after the lambda was handed over and
  // lives as long as the lambda does.
  auto previous = std::make_shared<error_handler>();
  *previous = rt.set_error_handler([&rt, previous](const run_error& e) {
    return P_ErrHandle(rt, e.number, e.message, e.line_text, e.routine, e.line, previous.get());
  });
}

void err_fix(runtime& rt, int number, std::string_view text) {
  std::string first, second;
  if (number == 108) {
    first = "File cannot be locked.";
    second = "Try again later...";
  } else if (number == 109 || number == 130) {
    first = "Record cannot be locked.";
    second = "Try again later.";
  } else {
    // For other numbers the caller's text opens the message, and a space separates it from the
    // fixed second sentence.
    first = std::string(text) + " ";
    second = "See your system administrator.";
  }
  rt.ui().show_message({first + second, "Error!", buttons::ok, icon::exclamation, 0});
}

}  // namespace hlv
