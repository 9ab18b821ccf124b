// Help texts of the workshop service module and of the user register.
#include "dialogs/help/help_texts.h"

namespace hlv::help_text {

// Reached through the key GRAFIK, which help_topics() pairs with this constant. The letters in the
// last section (R, S and D for planning visits, M and D for handing work to mechanics) get their
// meaning in hasla, so a changed permission has to be carried into both texts. Names in quotes,
// such as "Do rozdzielenia", recur in several sections and must stay spelled alike for the reader
// to follow them. The quarter-hour step is a figure the reader counts with: a reception talk of 45
// minutes fills three cells. The one-minute refresh is stated in monit as well.
const char* const grafik = R"(GRAFIK PLANOWANYCH ZLECEŃ

Grafik służy do planowania wizyt klientów w serwisie i do rozdzielania pracy między doradców serwisowych i mechaników. Każda zaplanowana wizyta staje się później zleceniem, więc dobrze prowadzony grafik oszczędza pracy przy przyjmowaniu samochodu i pozwala klientowi usłyszeć od razu, kiedy jego samochód będzie gotowy.

KALENDARZ
Po otwarciu grafiku widać kalendarz bieżącego miesiąca. Dni, na które są już zaplanowane wizyty, mają inny kolor tła, a liczba w rogu dnia mówi, ile wizyt na ten dzień zapisano. Dni wolne od pracy (niedziele i święta z tabeli dni wolnych) są wyszarzone; można na nie planować, ale program o tym przypomni. Strzałkami nad kalendarzem przechodzi się do poprzedniego i następnego miesiąca, a przyciskiem "Dziś" wraca się do dnia bieżącego. Kliknięcie dnia otwiera jego rozkład.

ROZKŁAD DNIA DORADCÓW
Rozkład dnia ma kolumnę dla każdego doradcy serwisowego, który w tym dniu pracuje, i wiersze co 15 minut od początku do końca pracy serwisu (godziny ustawia się w parametrach modułu). W kratkach widać zaplanowane przyjęcia samochodów: numer rejestracyjny, nazwisko klienta i krótki opis prac. Przyjęcie zajmuje domyślnie 15 minut; przy dłuższej rozmowie z klientem (np. przy szkodach komunikacyjnych) można je przeciągnąć na kilka kratek. Doradca, który danego dnia jest nieobecny (urlop, szkolenie), nie ma kolumny - nieobecności wpisuje się w rejestrze czasu pracy.

ROZKŁAD DNIA MECHANIKÓW
Druga zakładka rozkładu dnia pokazuje mechaników i stanowiska warsztatowe. Tu planuje się samą pracę przy samochodzie: ile godzin normatywnych zajmie naprawa i na którym stanowisku się odbędzie. Suma zaplanowanych godzin mechanika jest widoczna w nagłówku jego kolumny; gdy przekroczy czas pracy z grafiku, nagłówek robi się czerwony. Prace, których nie przypisano jeszcze do mechanika, czekają w pasku "Do rozdzielenia" po prawej stronie i można je przeciągnąć myszą do wybranej kolumny.

DODAWANIE WIZYTY
Nową wizytę dodaje się przyciskiem "Nowa wizyta" albo podwójnym kliknięciem wolnej kratki w rozkładzie doradcy. W oknie wizyty podaje się:
- klienta (wyszukiwanego w kartotece kontrahentów po nazwie, telefonie lub numerze NIP; nowego klienta można dopisać od razu),
- samochód (z listy samochodów klienta albo nowy: numer rejestracyjny, VIN, marka i model),
- zakres prac słownie oraz, jeśli są znane, operacje z cennika robocizny,
- przewidywany czas naprawy i termin odbioru,
- uwagi dla doradcy i informację, czy klient czeka na miejscu, czy potrzebuje samochodu zastępczego.
Po zapisaniu wizyta pojawia się w rozkładzie doradcy, a jej prace w pasku "Do rozdzielenia" u mechaników. Program sprawdza, czy samochód nie ma już wizyty w tym samym dniu, i ostrzega o podwójnej rezerwacji.

GRAFIK SZCZEGÓŁOWY
Grafik szczegółowy to wydruk i podgląd jednego dnia dla całego serwisu: lista wizyt w kolejności godzin, z doradcą, mechanikiem, stanowiskiem, zakresem prac i uwagami. Drukuje się go zwykle wieczorem dnia poprzedniego albo rano, dla kierownika i dla brygadzisty. Z grafiku szczegółowego można zaznaczyć wizytę jako odwołaną (klient nie przyjechał) - zostaje wtedy w historii klienta z adnotacją, ale zwalnia czas doradcy i mechanika.

ZMIANY I PRZESUNIĘCIA
Wizytę przesuwa się, przeciągając ją w inne miejsce rozkładu albo zmieniając datę i godzinę w jej oknie. Przesunięcie na inny dzień przenosi także zaplanowane prace mechaników; jeśli w nowym dniu zabraknie czasu, prace trafiają z powrotem do paska "Do rozdzielenia". Każda zmiana zapisuje się od razu, więc inni użytkownicy widzą ją po odświeżeniu rozkładu (przycisk "Odśwież" albo co minutę samoczynnie).

OD WIZYTY DO ZLECENIA
W dniu przyjazdu klienta doradca otwiera wizytę i przyciskiem "Utwórz zlecenie" zakłada zlecenie z danymi klienta, samochodu i planowanych prac. Od tej chwili wizyta jest oznaczona jako zrealizowana, a dalsza praca toczy się już w module bieżących zleceń. Wizyty, z których nie utworzono zlecenia, można po kilku dniach przejrzeć na liście "Wizyty niezrealizowane" i oddzwonić do klientów.

UPRAWNIENIA
Planować wizyty mogą użytkownicy z uprawnieniem R (recepcja), S (doradca) lub D (kierownik); rozdzielać pracę mechanikom - M (mistrz) i D. Pozostali użytkownicy oglądają grafik bez możliwości zmian.
)";

// A raw string keeps its source line breaks, so each paragraph stands on one long source line;
// wrapping it here would put a hard break into the text. The colour list mixes two things: white,
// yellow, orange and green follow the stage of the work, while red follows the date. By this text
// an order in repair is yellow until its pick-up date passes and red afterwards, but a finished
// one stays green. The paragraph after the list names the events that move an order between the
// states, so a state added to the list needs its event there too.
const char* const monit = R"(MONITOR STANU ZLECEŃ

Monitor pokazuje na jednym ekranie wszystkie otwarte zlecenia serwisu i etap, na którym każde z nich się znajduje. Przeznaczony jest dla kierownika serwisu, doradców i brygadzisty; może też działać na osobnym monitorze na hali, odświeżając się samoczynnie.

Każde zlecenie to jeden wiersz: numer zlecenia, numer rejestracyjny, klient, doradca, mechanik, planowany termin odbioru i stan. Kolor wiersza mówi o stanie:
- biały - przyjęte, czeka na rozpoczęcie prac,
- żółty - w naprawie,
- pomarańczowy - wstrzymane (czeka na części, na decyzję klienta albo na zgodę ubezpieczyciela),
- zielony - naprawa zakończona, samochód gotowy do wydania,
- czerwony - termin odbioru minął, a samochód nie jest gotowy.

Stan zmienia się samoczynnie: rozpoczęcie pracy przez mechanika w rejestracji czasu pracy przestawia zlecenie na "w naprawie", zamówienie części na zlecenie - na "wstrzymane", a zamknięcie ostatniej operacji - na "gotowe". Doradca może też zmienić stan ręcznie, klikając prawym przyciskiem myszy na wierszu i wpisując powód, który pojawi się w kolumnie uwag.

Nad listą są filtry: doradca, mechanik, stan i zakres dat przyjęcia. Kliknięcie nagłówka kolumny porządkuje listę według tej kolumny. Podwójne kliknięcie wiersza otwiera zlecenie w module bieżących zleceń (jeśli użytkownik ma do niego uprawnienia).

W dolnej części ekranu widać podsumowanie: liczbę zleceń w każdym stanie, sumę godzin zaplanowanych i przepracowanych w dniu oraz liczbę samochodów, które mają być wydane do końca dnia. Monitor odświeża się co minutę; przycisk "Odśwież" robi to od razu.

Przycisk "Drukuj" drukuje listę w układzie widocznym na ekranie, z filtrami wypisanymi w nagłówku, co pozwala np. rozdać brygadzistom listę samochodów do wydania na popołudnie. Ustawienia filtrów i kolejności zapamiętują się dla każdego użytkownika osobno.
)";

// The literal ends at the first closing parenthesis directly followed by a double quote, so an
// edit must not bring those two characters together inside the text; standing apart they need no
// escaping. The text follows an order until it is settled or cancelled and wks2 takes over from
// there, so both must agree on when an order reaches the archive. Cancelling has two conditions
// that must hold together: an order with no hours worked but one part issued does not qualify
// until that part is back in stock. The permission G named under settlement is explained in hasla.
const char* const wks1 = R"(OBSŁUGA BIEŻĄCYCH ZLECEŃ

Bieżące zlecenia to wszystkie zlecenia serwisu, które nie zostały jeszcze rozliczone fakturą lub paragonem. Lista otwiera się w kolejności numerów; wyszukuje się w niej po numerze zlecenia, numerze rejestracyjnym, nazwisku klienta lub numerze VIN, wpisując kilka pierwszych znaków w polu szukania.

NOWE ZLECENIE
Zlecenie zakłada się z grafiku (z zaplanowanej wizyty) albo przyciskiem "Nowe". Podaje się klienta, samochód, stan licznika, zakres prac zgłoszony przez klienta i planowany termin odbioru. Program nadaje kolejny numer i drukuje zlecenie do podpisu klienta. Jeśli samochód przyjęto na tablecie w recepcji, stan licznika, paliwa, uszkodzenia i wynik kontroli wypełniają się same z karty przyjęcia.

PRACE I CZĘŚCI
Na zakładce "Robocizna" dopisuje się operacje z cennika albo opisane słownie, z czasem normatywnym i mechanikiem. Na zakładce "Części" wydaje się części z magazynu na zlecenie (wydanie od razu zmniejsza stan magazynu) albo zamawia brakujące. Rabaty na towary i usługi nie mogą przekroczyć limitów zapisanych dla użytkownika w rejestrze użytkowników.

ZAMKNIĘCIE I ROZLICZENIE
Gdy prace są zakończone, doradca sprawdza zlecenie, drukuje kosztorys do akceptacji klienta i przyciskiem "Rozlicz" wystawia fakturę albo paragon. Zlecenie rozliczone przechodzi do archiwum i znika z listy bieżących. Zlecenie gwarancyjne rozlicza się osobno, przez moduł gwarancji (uprawnienie G).

ANULOWANIE
Zlecenie bez wydanych części i bez przepracowanych godzin można anulować; w innym wypadku trzeba najpierw zwrócić części do magazynu i skorygować czas pracy. Anulowane zlecenie zostaje w archiwum z adnotacją, kto i kiedy je anulował.
)";

// Takes up where wks1 ends, with orders that are settled or cancelled. One rule carries the whole
// text: an archived document can be read and printed but not changed, so what is altered after
// settlement goes through a correcting invoice linked to the first. The search paragraph leans on
// the one in wks1 and only adds the sales document number, the date range and the adviser, so the
// two need changing together. A const at namespace scope is private to its file in C++ unless
// declared extern beforehand; the declaration from help_texts.h is what lets help_topics.cpp refer
// to this definition.
const char* const wks2 = R"(OBSŁUGA DOKUMENTÓW ARCHIWALNYCH

Archiwum zawiera zlecenia rozliczone i anulowane wraz z ich fakturami, paragonami i dokumentami wydania części. Dokumenty archiwalne można oglądać i drukować ponownie, ale nie można ich zmieniać - każda zmiana po rozliczeniu wymaga korekty.

Wyszukiwanie działa jak na liście bieżących zleceń: po numerze zlecenia, numerze dokumentu sprzedaży, numerze rejestracyjnym, VIN lub nazwisku klienta. Dodatkowo można zawęzić listę do zakresu dat rozliczenia i do jednego doradcy.

Historia samochodu: przycisk "Historia" pokazuje wszystkie zlecenia danego samochodu od najnowszego, z przebiegiem, wykonanymi pracami i wymienionymi częściami. Przydaje się przy reklamacjach i przy ustalaniu terminu następnego przeglądu.

Ponowny wydruk: faktura wydrukowana z archiwum ma napis "DUPLIKAT" i datę wystawienia duplikatu. Zlecenie i kosztorys drukują się bez zmian.

Korekty: fakturę korygującą wystawia się z archiwum przyciskiem "Korekta"; dokument korygujący zostaje powiązany z korygowanym i oba są widoczne w historii zlecenia.

Archiwum starsze niż pięć lat można przenieść do osobnej bazy opcją narzędzi; dokumenty przeniesione są nadal dostępne do odczytu.
)";

// The key to the permission letters used by the other texts here: R, S, D and M in grafik, G in
// wks1. Each entry is one letter except KL, and by this text order and commas do not matter, so
// "S,M" and "MS" grant the same. The four-character limit of the login and the letter-case rule
// for passwords are stated as prose only, so a change of either in the program has to be carried
// over by hand. The button names in quotes likewise repeat captions of the user register and have
// to be kept equal to them.
const char* const hasla = R"(DEFINIOWANIE IDENTYFIKATORÓW I UPRAWNIEŃ

Każdy użytkownik programu ma swój identyfikator (login) o długości do czterech znaków, pisany wielkimi literami, oraz hasło, które wybiera sam przy pierwszym logowaniu: program prosi wtedy o podanie hasła dwa razy. Hasła nie są rozróżniane według wielkości liter; administrator może je tylko usunąć przyciskiem "Usuń hasło", a użytkownik poda nowe przy następnym logowaniu.

Nowego użytkownika dopisuje się przyciskiem "Dopisz nowego", podając identyfikator, imię i nazwisko, uprawnienia, numer kasy (jeśli korzysta z kasy) i folder bazowy, a potem "Zapisz do bazy". Dane istniejącego użytkownika zmienia się przyciskiem "Edytuj".

Uprawnienia to ciąg liter, w dowolnej kolejności, z przecinkami lub bez:
A - administrator, D - dyspozytor (kierownik), S - sprzedaż (doradca), Z - zakupy (magazynier), K - kasa, B - bank, M - mistrz, R - recepcja, U - uczeń, G - gwarancje, KL - zarządzanie klientami.

Przycisk "BLOKADA" blokuje użytkownika: jego logowanie jest odrzucane, a na liście jest wyróżniony ciemniejszym tłem. Odblokowuje się go, wpisując uprawnienia na nowo i zapisując.
)";

}  // namespace hlv::help_text
