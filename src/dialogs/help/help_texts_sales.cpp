// Help texts of the vehicle sales, invoicing, cash-desk and accounting modules.
#include "dialogs/help/help_texts.h"

namespace hlv::help_text {

// Stores the Polish help pages for car sales, contract templates, the cash desk, VAT rates and the
// pairing of ledger entries as constant, null-terminated strings, with no logic. Code that uses a
// page just reads characters through its pointer. The pointers are constant-initialised and refer
// to static storage, so they can be used at any time, even while other globals are being
// constructed, and must never be freed. A namespace-scope const has internal linkage by default,
// so another source file can reach a page only if an extern declaration is visible here first.
// Every page has a capitalised title, a blank line, then the body.
const char* const dlr1 = R"(DEFINIOWANIE UMOWY I OŚWIADCZENIA

Teksty umowy sprzedaży samochodu i oświadczenia kupującego są wzorami, które program wypełnia danymi transakcji przy wydruku. Wzory edytuje się w oknie definicji jak zwykły tekst; w miejscach, gdzie mają się znaleźć dane, wpisuje się nazwy pól w nawiasach klamrowych.

Dostępne pola:
{NR_UMOWY} - numer umowy, {DATA} - data zawarcia,
{SPRZEDAWCA} - nazwa i adres firmy z nagłówka,
{KUPUJACY}, {ADRES}, {PESEL}, {NIP}, {DOWOD} - dane kupującego,
{MARKA}, {MODEL}, {VIN}, {NR_SILNIKA}, {ROK}, {KOLOR}, {NR_REJ} - dane samochodu,
{CENA}, {CENA_SLOWNIE}, {ZALICZKA}, {DO_ZAPLATY}, {TERMIN} - warunki zapłaty,
{DORADCA} - imię i nazwisko sprzedawcy.

Pole, którego nie da się wypełnić, drukuje się jako wykropkowane miejsce do wpisania ręcznie. Wzór oświadczenia może mieć kilka wariantów (np. dla osoby fizycznej i dla firmy); wariant wybiera się przy wydruku.
)";

// Sections are numbered by hand, so inserting one means renumbering those after it; the prose
// never refers to a section by number. Sections 1 to 11 follow a car from its card to handover,
// and several rules are told in more than one place and must change together. The discount limit
// is in sections 4 and 16, both giving approval to the manager (D). Release before full payment is
// in sections 8, 11 and 16. Section 7 sends the reader to the contract template option that dlr1
// describes, so renaming that option affects both pages.
const char* const dlr2 = R"(PROCEDURY PROGRAMU

Moduł sprzedaży samochodów prowadzi samochód od zamówienia u producenta lub przyjęcia od poprzedniego właściciela, przez ofertę i umowę z klientem, po wydanie samochodu i rozliczenie. Poniżej opisano kolejne procedury w takiej kolejności, w jakiej zwykle po sobie następują.

1. KARTOTEKA SAMOCHODÓW
Każdy samochód ma swoją kartę: marka, model, wersja, VIN, numer silnika, rok produkcji, kolor nadwozia i tapicerki, wyposażenie dodatkowe, stan licznika, lokalizacja (plac, salon, magazyn zewnętrzny) oraz stan handlowy. Stany handlowe to: zamówiony u producenta, w drodze, na stanie, zarezerwowany, sprzedany (umowa zawarta), wydany, rozliczony. Karta pokazuje też historię: kto i kiedy zmieniał stan, ceny i rezerwacje.

2. ZAMÓWIENIA U PRODUCENTA
Samochody nowe zamawia się u producenta lub importera. Zamówienie zawiera model, wersję, kolor, wyposażenie, przewidywany termin dostawy i cenę zakupu. Zamówienie może być złożone na magazyn (bez klienta) albo pod konkretnego klienta; w tym drugim przypadku od razu wiąże się z jego umową. Potwierdzenie producenta z numerem VIN i terminem dostawy wpisuje się do zamówienia; samochód pojawia się w kartotece ze stanem "zamówiony", a po wysyłce - "w drodze".

3. PRZYJĘCIE SAMOCHODU
Dostarczony samochód przyjmuje się dokumentem przyjęcia na podstawie faktury zakupu. Sprawdza się zgodność VIN, wyposażenia i koloru z zamówieniem, wpisuje stan licznika i ewentualne uszkodzenia transportowe (do reklamacji u przewoźnika). Od chwili przyjęcia samochód jest "na stanie", a jego wartość zakupu trafia do ewidencji magazynu samochodów. Samochody używane przyjmuje się umową kupna od osoby prywatnej albo fakturą od firmy; dla nich wpisuje się także wynik oceny technicznej i cenę wyceny.

4. CENNIK I KALKULACJA
Cena sprzedaży samochodu nowego wynika z cennika producenta dla modelu i wersji, powiększonego o ceny wyposażenia dodatkowego. Program pokazuje kalkulację: cenę zakupu, koszty przygotowania, bonusy producenta, marżę i cenę katalogową. Rabat udzielany klientowi nie może przekroczyć limitu sprzedawcy; większy rabat wymaga zgody kierownika (uprawnienie D), który zatwierdza go w programie swoim identyfikatorem i hasłem.

5. OFERTA
Ofertę dla klienta przygotowuje się z karty samochodu albo z konfiguracji modelu, gdy samochodu jeszcze nie ma. Oferta zawiera dane samochodu, cenę, rabat, warunki płatności, termin dostawy i ważność oferty. Drukuje się ją lub wysyła pocztą elektroniczną. Oferty zapisują się w kartotece klienta, co pozwala później sprawdzić, co i kiedy mu proponowano.

6. REZERWACJA
Samochód na stanie można zarezerwować dla klienta na określony czas (domyślnie trzy dni). Zarezerwowany samochód nie może być sprzedany innemu klientowi; po upływie terminu rezerwacja wygasa sama, a sprzedawca dostaje przypomnienie w dniu wygaśnięcia. Rezerwację może przedłużyć lub zdjąć sprzedawca, który ją założył, albo kierownik.

7. UMOWA SPRZEDAŻY
Umowę zawiera się po uzgodnieniu warunków. W umowie podaje się kupującego (z kartoteki klientów albo nowego), samochód, cenę, formę płatności (gotówka, przelew, kredyt, leasing), zaliczkę i termin wydania. Umowę i oświadczenie drukuje się według wzorów zdefiniowanych w opcji "Definiowanie umowy i oświadczenia". Zawarcie umowy zmienia stan samochodu na "sprzedany". Umowę można aneksować (zmiana koloru, wyposażenia, terminu); każdy aneks zapisuje się przy umowie.

8. ZALICZKI I PŁATNOŚCI
Zaliczkę przyjmuje się w kasie albo rejestruje jako przelew; program wystawia fakturę zaliczkową zgodnie z przepisami. Przy kredycie lub leasingu wpisuje się instytucję finansującą, numer umowy finansowania i kwotę, która wpłynie od finansującego; samochód można wydać dopiero po potwierdzeniu tej wpłaty albo za zgodą kierownika. Zestawienie "Należności ze sprzedaży samochodów" pokazuje umowy z niezapłaconą częścią ceny.

9. REJESTRACJA
Jeśli salon rejestruje samochód w imieniu klienta, w karcie samochodu wpisuje się daty złożenia wniosku i odbioru dowodu rejestracyjnego, numer rejestracyjny oraz opłaty, które doliczy się do faktury. Dla samochodów rejestrowanych na czasowych numerach program prowadzi ewidencję tablic tymczasowych.

10. PRZYGOTOWANIE DO WYDANIA
Przed wydaniem samochód przechodzi przegląd przedsprzedażny w serwisie: program zakłada zlecenie wewnętrzne z listą czynności określoną dla modelu. Wyposażenie montowane dodatkowo (np. hak, alarm, opony zimowe) zamawia się z tego samego zlecenia. Koszty zlecenia wewnętrznego doliczają się do kosztu samochodu w kalkulacji.

11. FAKTURA I WYDANIE
Fakturę sprzedaży wystawia się z umowy: pozycje, ceny i rabaty przenoszą się same, a wpłacone zaliczki są rozliczane. Po zapłacie całości (lub potwierdzeniu finansowania) samochód wydaje się klientowi protokołem wydania, na którym klient potwierdza odbiór samochodu, kluczyków, dokumentów i wyposażenia. Stan samochodu zmienia się na "wydany".

12. SAMOCHODY UŻYWANE W ROZLICZENIU
Gdy klient oddaje swój samochód w rozliczeniu, wycenia się go i przyjmuje umową kupna; kwota wyceny pomniejsza należność za samochód nowy. Samochód przyjęty w rozliczeniu trafia do kartoteki samochodów używanych i dalej przechodzi te same procedury co inne samochody.

13. PROWIZJE
Po rozliczeniu sprzedaży program wylicza prowizję sprzedawcy według zasad z parametrów (od marży, od liczby sztuk, z premią za sprzedaż wyposażenia i finansowania). Zestawienie prowizji za miesiąc drukuje kierownik; po zatwierdzeniu przekazuje się je do modułu płac.

14. ZESTAWIENIA
Najczęściej używane zestawienia to: stan samochodów według modeli i stanów handlowych, samochody na stanie dłużej niż zadany czas, sprzedaż sprzedawców w okresie, marża na sprzedanych samochodach, rezerwacje i oferty w toku, umowy do wydania w najbliższych dniach, należności. Każde zestawienie można zawęzić do lokalizacji i marki oraz wyeksportować do arkusza kalkulacyjnego.

15. ZAMKNIĘCIE MIESIĄCA
Na koniec miesiąca sprawdza się zgodność magazynu samochodów z księgowością: wartość samochodów na stanie, przyjętych i wydanych w miesiącu. Różnice zwykle wynikają z nierozliczonych korekt faktur zakupu albo z dokumentów z datą z innego miesiąca. Po uzgodnieniu miesiąc zamyka się opcją narzędzi; dokumenty z zamkniętego miesiąca można tylko oglądać.

16. UPRAWNIENIA
Sprzedawca (uprawnienie S) prowadzi oferty, rezerwacje, umowy i faktury swoich klientów. Kierownik (D) zatwierdza rabaty ponad limit, wydanie samochodu bez pełnej zapłaty i zamknięcie miesiąca. Kasa (K) przyjmuje zaliczki i płatności gotówkowe, bank (B) rejestruje przelewy. Zarządzanie klientami (KL) pozwala łączyć i porządkować karty klientów. Lokalizacja użytkownika z rejestru użytkowników decyduje, które samochody widzi na liście domyślnie.

17. WSKAZÓWKI
Przed zawarciem umowy warto sprawdzić w karcie samochodu, czy nie ma na nim rezerwacji innego sprzedawcy. VIN wpisany ręcznie program sprawdza pod względem długości i cyfry kontrolnej. Umowy nie da się usunąć, gdy wystawiono do niej fakturę zaliczkową - można ją tylko rozwiązać, co wymaga wystawienia korekty zaliczki. Kopię bazy danych modułu robi się codziennie opcją narzędzi, a przed zamknięciem miesiąca koniecznie.

18. SAMOCHODY DEMONSTRACYJNE I ZASTĘPCZE
Samochody używane przez salon do jazd próbnych oraz samochody zastępcze serwisu prowadzi się w tej samej kartotece ze stanem "demonstracyjny" albo "zastępczy". Dla każdego z nich zapisuje się jazdy: kto, kiedy, z jakim stanem licznika wyjechał i wrócił, a przy jeździe próbnej także dane klienta i jego zgodę na warunki jazdy. Po zakończeniu używania samochód przechodzi do sprzedaży jako używany, a jego cena uwzględnia przebieg z ewidencji jazd.

19. KOMIS
Samochód przyjęty w komis nie jest własnością salonu: przyjmuje się go umową komisową z ceną, za którą właściciel chce go sprzedać, i prowizją salonu. Przy sprzedaży program rozlicza należność właściciela i prowizję, a po zapłacie przez kupującego przygotowuje wypłatę dla właściciela. Samochody komisowe są na zestawieniach stanu wyróżnione i nie wchodzą do wartości magazynu.

20. GWARANCJA I PAKIETY SERWISOWE
Przy wydaniu samochodu nowego zapisuje się datę rozpoczęcia gwarancji; moduł serwisu widzi ją przy przyjęciu samochodu do naprawy. Pakiety serwisowe i przedłużone gwarancje sprzedane razem z samochodem dopisuje się do umowy jako osobne pozycje; ich warunki (liczba przeglądów, limit przebiegu) przenoszą się do karty samochodu w serwisie.

21. KONTAKTY Z KLIENTEM
Każda oferta, jazda próbna i umowa tworzy notatkę kontaktu w kartotece klienta. Sprzedawca planuje w niej następny kontakt (telefon, spotkanie) i dostaje przypomnienie w wyznaczonym dniu. Po wydaniu samochodu program planuje sam kontakt po miesiącu, z pytaniem o zadowolenie, oraz przypomnienie o pierwszym przeglądzie.

22. DOKUMENTY DO PRODUCENTA
Producent lub importer wymaga zgłoszenia sprzedaży samochodu nowego (data wydania, dane nabywcy, rodzaj klienta). Zgłoszenia przygotowuje opcja "Raport sprzedaży dla importera" w formacie pliku, jaki importer przyjmuje; wysłane zgłoszenie oznacza się w karcie samochodu, co chroni przed wysłaniem go drugi raz.
)";

// The reports form a chain: each opens with the closing balance of the one before. Opening at 500,
// with 300 paid in and 200 paid out, a report closes at 600, and the next starts at 600. That is
// why a closed report cannot be changed and a mistake is corrected in the following one; altering
// an old total would break every later opening balance. A withdrawal may not exceed the cash held,
// so a balance cannot go below zero. A transfer creates KW and KP together, which keeps the total
// over both desks unchanged.
const char* const mnx = R"(OBSŁUGA MODUŁU KASOWEGO

Moduł kasowy rejestruje wpłaty i wypłaty gotówki w kasie firmy i drukuje dokumenty KP (kasa przyjmie) i KW (kasa wypłaci). Każdy kasjer pracuje na swojej kasie, której numer jest zapisany przy nim w rejestrze użytkowników; wyróżnik do faktur z rejestru trafia do numerów dokumentów jego kasy.

Otwarcie dnia: pierwszy dokument dnia otwiera raport kasowy ze stanem początkowym równym stanowi końcowemu poprzedniego raportu.

Wpłaty: wpłatę do faktury wybiera się z listy nierozliczonych dokumentów klienta; program proponuje kwotę pozostałą do zapłaty i od razu rozlicza należność. Wpłatę bez dokumentu (np. zaliczkę) opisuje się słownie.

Wypłaty: wypłata nie może przekroczyć stanu kasy. Wypłata zaliczki pracownikowi wymaga podania jego nazwiska z kartoteki pracowników.

Zamknięcie dnia: raport kasowy drukuje się z listą dokumentów, sumą wpłat i wypłat i stanem końcowym. Zamkniętego raportu nie można zmienić; pomyłki poprawia się dokumentem korygującym w następnym raporcie.

Kilka walut: kasa walutowa prowadzi osobny raport w każdej walucie; wpłata w walucie do faktury w złotych jest przeliczana po kursie z tabeli kursów z dnia wpłaty.

Przekazania: przekazanie gotówki między kasami (np. do kasy głównej na koniec dnia) tworzy jednocześnie KW w kasie wydającej i KP w kasie przyjmującej. Wpłatę do banku dokumentuje się wypłatą KW z opisem i numerem dowodu wpłaty.
)";

// No percentages are quoted, so a change in the rates does not make this page wrong; the rate
// follows the document date, and a document dated before a change keeps the older rate. The quotes
// around "zw" and "np" need no escaping inside a raw string, but a closing parenthesis directly
// followed by a quote would end the literal early. Here the parentheses are followed by a space or
// a full stop, and edits must keep it so. Overriding a rate on an invoice needs the manager's
// permission, listed as D in dlr2.
const char* const qrb1 = R"(STAWKI VAT

Program stosuje stawki podatku VAT obowiązujące w dniu sprzedaży: stawkę podstawową, stawki obniżone i stawkę zero, a także oznaczenia "zw" (zwolnione) i "np" (nie podlega). Stawki zmienione przepisami od określonego dnia program przyjmuje sam według daty dokumentu. Stawkę towaru lub usługi ustawia się w kartotece; na fakturze można ją zmienić tylko z uprawnieniem kierownika.
)";

// Pairing settles the smaller of the two amounts. An invoice of 1000 paired with a payment of 600
// settles 600: the payment leaves the open list, and the invoice stays on it with 400. Undoing the
// pair gives both entries their 600 back, so the invoice is open for 1000 again; this is refused
// once the period is closed. Automatic pairing looks first for a document number in the payment
// title and only without one for equal amounts, oldest first, so its result is a list of proposals
// the user can reject one by one.
const char* const rozlicz = R"(PAROWANIE ZAPISÓW - ROZLICZENIA

Parowanie zapisów służy do rozliczania należności i zobowiązań: łączy fakturę z zapłatą (albo z kilkoma zapłatami), korektę z fakturą korygowaną, a wpłatę nadpłaconą z kolejną fakturą. Zapis rozliczony w całości znika z listy nierozliczonych i nie pojawia się w wezwaniach do zapłaty ani w potwierdzeniach sald.

LISTA ZAPISÓW
Po wybraniu kontrahenta program pokazuje dwie listy: po lewej zapisy po stronie Winien (faktury sprzedaży, noty obciążeniowe, wypłaty), po prawej zapisy po stronie Ma (wpłaty, korekty zmniejszające, noty uznaniowe). Każdy zapis ma datę, numer dokumentu, kwotę, kwotę już rozliczoną i pozostałą do rozliczenia.

PAROWANIE RĘCZNE
Zaznacza się zapis po lewej i zapis (albo kilka zapisów) po prawej i naciska "Paruj". Program rozlicza mniejszą z kwot; zapis rozliczony częściowo zostaje na liście z pozostałą kwotą. Można rozliczyć kwotę mniejszą od proponowanej, wpisując ją ręcznie.

PAROWANIE AUTOMATYCZNE
Przycisk "Paruj automatycznie" łączy zapisy według numeru dokumentu podanego w tytule zapłaty, a gdy go brak - według równych kwot, od najstarszych zapisów. Wynik parowania automatycznego warto przejrzeć przed zatwierdzeniem: pokazuje się jako lista proponowanych par, z których każdą można odrzucić.

ROZLICZENIA W WALUCIE
Zapisy w walucie obcej paruje się w walucie; różnicę kursową między kursem z faktury i kursem z zapłaty program wylicza i zapisuje jako osobny zapis do zaksięgowania.

COFANIE ROZLICZENIA
Rozliczenie można cofnąć, wybierając je z historii rozliczeń zapisu i naciskając "Rozłącz". Cofnięcie przywraca obu zapisom kwoty do rozliczenia. Rozliczeń z zamkniętego okresu nie można cofnąć.

ZESTAWIENIA
Z parowania korzystają: lista należności i zobowiązań z terminami, wiekowanie należności, wezwania do zapłaty, noty odsetkowe i potwierdzenia sald. Ich poprawność zależy od tego, czy zapisy są parowane na bieżąco.

UWAGI
Nadpłata klienta, której nie da się od razu połączyć z fakturą, zostaje jako zapis po stronie Ma i zmniejsza saldo; przy następnej fakturze parowanie automatyczne zaproponuje jej rozliczenie. Kompensatę należności z zobowiązaniem wobec tego samego kontrahenta przeprowadza się parując fakturę sprzedaży z fakturą zakupu i drukując notę kompensacyjną, którą kontrahent potwierdza podpisem. Parowanie nie zmienia samych dokumentów ani ich księgowania, tylko ich stan rozliczenia.
)";

}  // namespace hlv::help_text
