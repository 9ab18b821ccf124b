// Help texts of the warehouse, production and trade modules.
#include "dialogs/help/help_texts.h"

namespace hlv::help_text {

// Stores the Polish help pages for stock planning, stocktaking, production, counter sales and
// supplier data exchange as read-only strings, with no logic. The pages describe one chain: abc or
// abcxyz works out stock limits and saves them to the goods card, zamow compares available stock
// with them to propose an order, and taryfa1 explains how that order goes out and the supplier's
// invoice comes back. The stocktaking page, rem, covers correcting the quantities this chain
// relies on. A term or button changed in one page, such as the minimum stock, therefore has to be
// checked in the others.
const char* const abc = R"(ANALIZATOR STANÓW OPTYMALNYCH

Analizator wylicza dla każdego towaru magazynu stan minimalny i stan maksymalny na podstawie sprzedaży z wybranego okresu. Stan minimalny to ilość, poniżej której towar trzeba zamówić, żeby nie zabrakło go do czasu dostawy; stan maksymalny - ilość, powyżej której zamrażamy pieniądze w zapasie, który długo się nie sprzeda.

PARAMETRY
Przed uruchomieniem podaje się:
- okres analizy (domyślnie ostatnie dwanaście miesięcy); okres krótszy niż trzy miesiące daje wyniki niepewne dla towarów sprzedawanych rzadko,
- czas dostawy w dniach (od złożenia zamówienia do przyjęcia towaru); można go podać dla całego magazynu albo wziąć z kartoteki dostawcy,
- częstotliwość zamawiania w dniach, czyli co ile dni składa się zamówienia u dostawcy,
- zapas bezpieczeństwa w dniach sprzedaży, chroniący przed nagłym wzrostem popytu i opóźnieniem dostawy.

OBLICZENIE
Dla każdego towaru program liczy średnią dzienną sprzedaż w okresie (bez dni wolnych). Stan minimalny to średnia dzienna sprzedaż razy suma czasu dostawy i zapasu bezpieczeństwa, zaokrąglona w górę do pełnej jednostki lub opakowania zbiorczego. Stan maksymalny to stan minimalny powiększony o sprzedaż z okresu między zamówieniami. Towary, które w okresie nie sprzedały się ani razu, dostają stan minimalny i maksymalny równy zero i trafiają na listę towarów zalegających.

WYNIKI
Wyniki są najpierw pokazywane w tabeli obok dotychczasowych stanów minimalnych i maksymalnych z kartoteki, ze stanem bieżącym i średnią sprzedażą. Wiersze, w których nowy stan minimalny różni się od dotychczasowego o więcej niż połowę, są wyróżnione. Można zmienić wyliczone wartości ręcznie albo wyłączyć towar z aktualizacji, odznaczając go. Przycisk "Zapisz do kartoteki" przenosi zaznaczone wartości do kartoteki towarów, skąd korzystają z nich zamówienia automatyczne.

UWAGI
Analiza dotyczy jednego magazynu; dla kilku magazynów uruchamia się ją osobno. Sprzedaż nietypowa (jednorazowa duża dostawa dla floty, wyprzedaż) zawyża wyniki - takie dokumenty można wyłączyć z analizy, zaznaczając je na liście dokumentów okresu. Towary nowe, sprzedawane krócej niż okres analizy, są liczone od daty pierwszego przyjęcia.

PRZYKŁAD
Filtr oleju sprzedał się w ciągu roku w liczbie 600 sztuk, co przy 250 dniach pracy daje 2,4 sztuki dziennie. Przy czasie dostawy 3 dni i zapasie bezpieczeństwa 2 dni stan minimalny wynosi 2,4 x 5 = 12 sztuk. Gdy zamówienia składa się co 7 dni, stan maksymalny to 12 + 2,4 x 7 = 28,8, czyli po zaokrągleniu 29 sztuk, a przy opakowaniu zbiorczym po 10 sztuk - 30 sztuk.
)";

const char* const abcxyz = R"(ANALIZATOR STANÓW OPTYMALNYCH (ABC/XYZ)

Ta odmiana analizatora wylicza stan optymalny i stan maksymalny towarów z uwzględnieniem tego, jak ważny jest towar dla sprzedaży i jak regularnie się sprzedaje. Zamiast jednego zapasu bezpieczeństwa dla wszystkich towarów program dobiera go do żądanego poziomu obsługi klienta.

KLASYFIKACJA ABC
Towary porządkuje się według wartości sprzedaży w okresie analizy, od największej. Towary, które razem dają pierwsze 80% wartości sprzedaży, należą do grupy A, następne 15% - do grupy B, pozostałe 5% - do grupy C. Granice grup można zmienić w parametrach.

KLASYFIKACJA XYZ
Druga klasyfikacja mówi o regularności popytu. Dla każdego towaru liczy się sprzedaż w kolejnych miesiącach okresu i współczynnik zmienności (odchylenie standardowe podzielone przez średnią). Towary o współczynniku do 0,25 to grupa X (popyt stały), od 0,25 do 0,50 - grupa Y (popyt wahający się), powyżej 0,50 - grupa Z (popyt nieregularny, sprzedaż sporadyczna).

POZIOM OBSŁUGI
Poziom obsługi to prawdopodobieństwo, że klient dostanie towar od ręki. Dla każdej z dziewięciu grup (AX, AY, AZ, BX, ..., CZ) ustala się żądany poziom obsługi, a program bierze z tabeli odpowiadający mu współczynnik bezpieczeństwa:

  poziom obsługi    współczynnik
      50,0 %           0,00
      75,0 %           0,67
      80,0 %           0,84
      85,0 %           1,04
      90,0 %           1,28
      95,0 %           1,65
      97,5 %           1,96
      98,0 %           2,05
      99,0 %           2,33
      99,5 %           2,58
      99,9 %           3,09

Domyślnie grupy AX, AY i BX mają poziom 97,5%, grupy AZ, BY i CX - 95%, grupy BZ i CY - 90%, a grupa CZ - 80%. Towary grupy CZ (tanie i sprzedawane sporadycznie) warto rozważyć do sprowadzania wyłącznie na zamówienie klienta; program pokazuje je na osobnej liście.

OBLICZENIE
Zapas bezpieczeństwa to współczynnik bezpieczeństwa razy odchylenie standardowe dziennej sprzedaży razy pierwiastek z czasu dostawy w dniach. Stan optymalny (punkt zamówienia) to średnia dzienna sprzedaż razy czas dostawy plus zapas bezpieczeństwa. Stan maksymalny to stan optymalny powiększony o sprzedaż z okresu między zamówieniami. Wyniki zaokrągla się w górę do jednostki lub opakowania zbiorczego.

WYNIKI
Tabela wyników pokazuje dla każdego towaru grupę ABC i XYZ, średnią sprzedaż, odchylenie, dotychczasowe i nowe stany oraz wartość zapasu po zmianie. Na dole widać, jak zmieni się łączna wartość zapasu magazynu. Zaznaczone wiersze zapisuje się do kartoteki przyciskiem "Zapisz do kartoteki"; grupy ABC i XYZ zapisują się razem ze stanami i można według nich filtrować kartotekę towarów.

UWAGI
Klasyfikacja XYZ wymaga co najmniej sześciu miesięcy sprzedaży; dla towarów krócej obecnych w magazynie program przyjmuje grupę Z. Analizę warto powtarzać co kwartał.

PRZYKŁAD
Klocki hamulcowe sprzedają się średnio po 1,5 kompletu dziennie z odchyleniem 0,8 kompletu; należą do grupy AX i mają poziom obsługi 97,5%, czyli współczynnik 1,96. Przy czasie dostawy 4 dni zapas bezpieczeństwa wynosi 1,96 x 0,8 x 2 = 3,1, a stan optymalny 1,5 x 4 + 3,1 = 9,1, czyli 10 kompletów. Przy zamówieniach co 7 dni stan maksymalny to 10 + 1,5 x 7 = 20,5, czyli 21 kompletów. Ten sam towar w grupie CZ, z poziomem 80% i współczynnikiem 0,84, miałby zapas bezpieczeństwa tylko 1,3 kompletu.

PARAMETRY
Oprócz okresu analizy, czasu dostawy i częstotliwości zamawiania podaje się granice grup ABC i XYZ oraz poziom obsługi każdej z dziewięciu grup. Ustawienia zapisują się dla magazynu i są proponowane przy następnej analizie. Czas dostawy może pochodzić z kartoteki dostawcy; towar bez dostawcy dostaje czas dostawy z parametrów.

WARTOŚĆ ZAPASU
Im wyższy poziom obsługi, tym szybciej rośnie potrzebny zapas: podniesienie poziomu z 95% do 99% zwiększa zapas bezpieczeństwa o około 40%. Wysokie poziomy obsługi opłacają się więc tylko dla towarów grupy A i X.
)";

// Available stock, not the physical count, is compared with the minimum. With 10 on the shelf, 4
// reserved and 3 already on order, 9 are available; against a minimum of 12 and a maximum of 29
// the proposal is 20, and packs of 12 raise it to 24. Counting goods on order stops a second run
// from ordering them again. Rounding up to whole packs can take the result above the maximum.
// Stock exactly at the minimum is not ordered, and an article whose limits are zero is picked only
// when reservations exceed what is held and ordered.
const char* const zamow = R"(ZAMÓWIENIA AUTOMATYCZNE

Zamówienie automatyczne to propozycja zamówienia u dostawcy, którą program przygotowuje na podstawie stanów magazynowych i stanów minimalnych oraz maksymalnych z kartoteki towarów (wyliczonych np. analizatorem stanów optymalnych).

Program przegląda towary wybranego dostawcy (albo wszystkie towary magazynu) i bierze do zamówienia te, których stan dostępny spadł poniżej stanu minimalnego. Stan dostępny to stan magazynowy pomniejszony o rezerwacje na zlecenia i zamówienia klientów i powiększony o towar już zamówiony u dostawców, a jeszcze nieprzyjęty. Proponowana ilość uzupełnia stan dostępny do stanu maksymalnego i jest zaokrąglana w górę do wielokrotności opakowania zbiorczego dostawcy; gdy dostawca ma minimalną ilość zamówienia, program jej pilnuje.

Propozycję można przejrzeć i poprawić: zmienić ilości, usunąć pozycje, dopisać towary spoza propozycji. Przycisk "Utwórz zamówienie" zapisuje zamówienie do dostawcy z kolejnym numerem; można je wydrukować, wysłać pocztą elektroniczną albo przekazać w pliku do programu dostawcy.

Towary zablokowane do zamawiania (wycofane, zastąpione) nie trafiają do propozycji; dla towaru zastąpionego program proponuje jego zamiennik.

Zamówienia automatyczne można przygotowywać według harmonogramu: dla każdego dostawcy ustawia się dni tygodnia, w które składa się zamówienia, a program po zalogowaniu magazyniera w taki dzień przypomina o przygotowaniu propozycji. Historia propozycji pozwala sprawdzić, które pozycje zostały usunięte lub zmienione przez użytkownika.
)";

// Differences are measured against the quantities remembered when the stocktaking was set up, not
// against the current ones, which is why goods may still move during the count. If 20 were
// remembered and 10 and 8 are counted in two places, the sum is 18 and the shortage 2. If 5 are
// issued after the stocktaking date, closing sets the stock to 18 - 5 = 13; leaving out later
// movements would bring those 5 back. Closing creates the documents and cannot be reversed, so
// recounting costly differences and deleting a mistaken stocktaking both have to come before it.
const char* const rem = R"(OBSŁUGA REMANENTU

Remanent (inwentaryzacja) porównuje stan magazynu zapisany w programie ze stanem policzonym na półkach i wprowadza różnice do ewidencji.

PRZYGOTOWANIE
Opcją "Nowy remanent" zakłada się remanent dla magazynu na wybrany dzień. Program zapamiętuje stany wszystkich towarów na ten moment; od tej chwili przyjęcia i wydania są dalej możliwe, ale dobrze jest na czas liczenia wstrzymać ruch w magazynie. Można zawęzić remanent do grupy towarów, lokalizacji albo dostawcy (remanent częściowy).

ARKUSZE SPISOWE
Arkusze drukuje się w kolejności lokalizacji magazynowych, bez stanów z programu (żeby liczący nie sugerowali się nimi), z miejscem na wpisanie ilości. Zamiast arkuszy można używać czytnika kodów kreskowych: zeskanowane kody i ilości wczytuje się do remanentu z pliku.

WPROWADZANIE SPISU
Policzone ilości wpisuje się na liście remanentu, szukając towaru po numerze, kodzie kreskowym lub nazwie. Ten sam towar policzony w kilku miejscach sumuje się. Towar znaleziony na półce, a nieobecny w kartotece, dopisuje się do kartoteki z poziomu remanentu.

RÓŻNICE
Zestawienie różnic pokazuje towary, których stan policzony różni się od zapamiętanego, z ilością i wartością niedoboru lub nadwyżki. Przed zamknięciem warto policzyć ponownie pozycje o dużej wartości różnicy.

ZAMKNIĘCIE
Przycisk "Zamknij remanent" tworzy dokumenty rozchodu wewnętrznego (niedobory) i przychodu wewnętrznego (nadwyżki) z datą remanentu i ustawia stany magazynu na policzone, z uwzględnieniem ruchów, które zaszły po dniu remanentu. Zamkniętego remanentu nie można zmienić; pozostaje do wglądu i wydruku protokołu różnic.

WYCENA
Różnice wycenia się w cenach zakupu netto (ostatnia cena zakupu albo średnia ważona, zależnie od metody wyceny magazynu z parametrów). Protokół różnic zawiera wartość niedoborów, nadwyżek i saldo; niedobory w granicach norm ubytków naturalnych można oznaczyć jako ubytki, a pozostałe rozlicza się z osobami odpowiedzialnymi za magazyn.

REMANENT CIĄGŁY
Zamiast jednego dużego remanentu raz w roku można liczyć magazyn częściami, np. jedną lokalizację w tygodniu. Każdy remanent częściowy zamyka się osobno; zestawienie "Pokrycie remanentami" pokazuje, które towary nie były liczone od ponad roku.

PRZERWANIE
Remanent niezamknięty można przerwać i wrócić do niego później; wpisane ilości nie giną. Remanent założony omyłkowo usuwa się przed zamknięciem opcją "Usuń remanent".
)";

// Recipes hold quantities for one finished piece, so the need grows with the planned number: 10
// products using 3 pieces of a material need 30, and with 22 in stock 8 are missing. Only the
// missing part is carried over to a supplier order. Reservation happens when the plan is approved,
// so a plan that is merely calculated holds back no material.
const char* const prd = R"(PLANOWANIE PRODUKCJI

Planowanie produkcji wylicza, ile materiałów potrzeba na zaplanowaną liczbę wyrobów, na podstawie receptur (składników wyrobu z ilościami na jedną sztukę). Po podaniu wyrobów i ilości program pokazuje zapotrzebowanie na każdy materiał, jego stan w magazynie i brakującą ilość, którą można od razu przenieść do zamówienia u dostawcy. Zatwierdzony plan rezerwuje materiały w magazynie.
)";

// The document depends on the customer: an invoice when a NIP is given, otherwise a receipt from
// the fiscal printer. The discount stops at the seller's limit, with no manager approval
// mentioned, unlike the car sales rules in dlr2, so the two pages should not be made uniform
// without checking. A return needs the number of the original sale. The last sentence follows a
// single line break, not a blank line, so it shows as a new line in the same paragraph.
const char* const blat = R"(MODUŁ SPRZEDAŻY BLAT

Moduł BLAT służy do szybkiej sprzedaży części i akcesoriów przy ladzie sklepu. Towar wybiera się kodem kreskowym albo numerem, ilość domyślnie wynosi jeden. Sprzedaż kończy się paragonem na drukarce fiskalnej albo fakturą, gdy klient poda NIP. Ceny i rabaty są te same co w magazynie, a rabat nie może przekroczyć limitu sprzedawcy. Zwrot towaru przyjmuje się do paragonu lub faktury, podając numer dokumentu sprzedaży.
Na koniec dnia raport kasowy modułu zestawia sprzedaż każdego sprzedawcy.
)";

// Data goes both ways: price lists, confirmations and invoices are read in, orders are written
// out. An invoice is compared with its order before the goods receipt is created, so the order has
// to exist first, and items absent from the goods card must be assigned by hand. Moving a read
// file to "archiwum" is what prevents a second read, which for an invoice could mean receiving the
// same goods twice. Windows-1250 describes the exchange files, not the encoding of this string.
// Settings are kept per supplier because the customer number and price rules differ between them.
const char* const taryfa1 = R"(DANE DLA PROGRAMU TARYFA, TRANSFER FAKTUR I ZAMÓWIEŃ

Program TARYFA to zewnętrzny katalog i cennik części dostawcy. Moduł wymienia z nim dane w dwie strony przez pliki tekstowe w folderze wymiany ustawionym w parametrach.

CENNIK
Opcja "Wczytaj cennik" pobiera z pliku cennika numery części, nazwy, ceny katalogowe, grupy rabatowe i zamienniki i uaktualnia nimi kartotekę towarów. Towary nowe są dopisywane z oznaczeniem dostawcy, towary istniejące dostają nową cenę katalogową; ceny sprzedaży przelicza się według marż z parametrów grup towarowych. Przed zapisem program pokazuje liczbę zmian i największe podwyżki.

ZAMÓWIENIA
Zamówienie do dostawcy (także zamówienie automatyczne) można wysłać do programu TARYFA opcją "Transfer zamówienia": powstaje plik z numerem zamówienia, numerem klienta u dostawcy, numerami części i ilościami. Program TARYFA przekazuje je dalej do dostawcy i zwraca potwierdzenie z ilościami przyjętymi do realizacji i terminami dostaw; potwierdzenie wczytuje się do zamówienia.

FAKTURY ZAKUPU
Faktury dostawcy w postaci elektronicznej wczytuje się opcją "Transfer faktury". Program odnajduje zamówienie, którego dotyczy faktura, porównuje ilości i ceny z zamówieniem i tworzy dokument przyjęcia do magazynu. Pozycje, których nie ma w kartotece, trzeba przypisać do towaru albo dopisać nowy towar.

UWAGI
Pliki wymiany są w stronie kodowej Windows-1250. Wczytany plik przenosi się do podfolderu "archiwum", żeby nie wczytać go drugi raz.

NUMER KLIENTA I PARAMETRY
W parametrach transferu podaje się numer klienta nadany przez dostawcę, folder wymiany, nazwę magazynu, do którego przyjmuje się towar, i sposób przeliczania cen. Dla każdego dostawcy korzystającego z programu TARYFA ustawia się to osobno. Błędy wczytania (nieznany numer części, ilość nie będąca liczbą) program wypisuje w raporcie, który można wydrukować i przekazać dostawcy.
)";

}  // namespace hlv::help_text
