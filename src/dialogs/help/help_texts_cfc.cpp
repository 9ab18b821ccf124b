// Help text of the accounting export: the field list of the CFC posting file.
#include "dialogs/help/help_texts.h"

namespace hlv::help_text {

// Holds the Polish help topic on the fixed-width CFC file as one raw string, so every line break
// and column blank below is part of what the user reads, and a closing parenthesis directly
// followed by a double quote would end it early. A namespace-scope const has internal linkage by
// default; the extern declaration in the included header is what lets other sources link to it. In
// the record tables a field's position plus its width gives the next position (MODUL: 4 + 3 = 7),
// so a changed width shifts all later positions of that record.
const char* const cfc = R"(STRUKTURA PLIKÓW TYPU CFC

Plik typu CFC przenosi dokumenty i ich dekretacje z modułów sprzedaży, magazynu i kasy do programu finansowo-księgowego. Jest to plik tekstowy w stronie kodowej Windows-1250, z wierszami zakończonymi znakami CR LF. Każdy wiersz to jeden rekord; pierwsze trzy znaki wiersza mówią, jakiego rodzaju jest rekord. Pola mają stałą szerokość i następują bezpośrednio po sobie, bez separatorów. Teksty są wyrównane do lewej i dopełnione spacjami, liczby wyrównane do prawej i dopełnione spacjami z lewej, z kropką dziesiętną; kwoty mają zawsze dwa miejsca po przecinku, ilości trzy. Daty zapisuje się jako RRRRMMDD, a puste daty jako osiem spacji. Pole logiczne to jeden znak: T (tak) albo N (nie).

Plik ma kolejno: jeden rekord nagłówka pliku (NAG), dla każdego kontrahenta występującego w dokumentach jeden rekord kontrahenta (KON), potem dla każdego dokumentu rekord dokumentu (DOK), jego rekordy rejestru VAT (VAT), jego rekordy dekretów (DEK) i ewentualne rekordy rozrachunków (ROZ), a na końcu jeden rekord zamknięcia pliku (KON jest tylko przed pierwszym dokumentem; ZAM kończy plik). Nazwa pliku: CFC, kod modułu (trzy znaki), data utworzenia RRRRMMDD i numer kolejny pliku w dniu (dwie cyfry), z rozszerzeniem .TXT, np. CFCWKS2008011001.TXT.

REKORD NAGŁÓWKA PLIKU (NAG)
Pozycja  Szer.  Pole          Opis
  1        3    TYP           stały tekst NAG
  4        3    MODUL         kod modułu, z którego pochodzi plik (WKS, SKL, DLR, QRB, HDX, MNX)
  7        2    WERSJA        wersja struktury pliku, obecnie 03
  9        8    DATA_UTW      data utworzenia pliku
 17        6    CZAS_UTW      godzina utworzenia, GGMMSS
 23        2    NR_PLIKU      numer kolejny pliku w dniu
 25       10    NIP_FIRMY     NIP firmy, która tworzy plik, same cyfry
 35       60    NAZWA_FIRMY   nazwa firmy z pierwszego wiersza nagłówka firmy
 95        8    DATA_OD       pierwszy dzień okresu, z którego pochodzą dokumenty
103        8    DATA_DO       ostatni dzień tego okresu
111        4    ODDZIAL       symbol oddziału (serwisu, salonu); pusty dla firmy jednooddziałowej
115        4    UZYTKOWNIK    identyfikator użytkownika, który utworzył plik
119        1    KOREKTA       T gdy plik zastępuje plik wysłany wcześniej za ten sam okres

REKORD KONTRAHENTA (KON)
Pozycja  Szer.  Pole          Opis
  1        3    TYP           stały tekst KON
  4       10    ID_KONTR      identyfikator kontrahenta w module (numer z kartoteki)
 14       15    KONTO         konto rozrachunkowe kontrahenta w planie kont, jeśli przypisane
 29       60    NAZWA1        pierwsza część nazwy
 89       60    NAZWA2        druga część nazwy (ciąg dalszy)
149       40    ULICA         ulica z numerem domu i lokalu
189        6    KOD           kod pocztowy w postaci 00-000
195       30    MIASTO        miejscowość
225        2    KRAJ          kod kraju (PL, DE, ...)
227       13    NIP           NIP z kreskami albo bez, jak w kartotece
240       11    PESEL         dla osób fizycznych bez NIP
251        9    REGON         numer REGON
260        1    OSOBA_FIZ     T dla osoby fizycznej nieprowadzącej działalności
261        1    UE            T dla kontrahenta z innego kraju Unii Europejskiej
262       26    RACHUNEK      numer rachunku bankowego kontrahenta
288        3    TERMIN        domyślny termin płatności w dniach

REKORD DOKUMENTU (DOK)
Pozycja  Szer.  Pole          Opis
  1        3    TYP           stały tekst DOK
  4        3    RODZAJ        rodzaj dokumentu: FS faktura sprzedaży, FK faktura korygująca, PA paragon, FZ faktura zakupu, KZ korekta zakupu, PZ przyjęcie, WZ wydanie, RW rozchód wewnętrzny, PW przychód wewnętrzny, KP, KW, RK raport kasowy, NO nota
  7       20    NUMER         numer dokumentu, jak wydrukowany
 27       10    ID_DOK        wewnętrzny numer dokumentu w module, niepowtarzalny
 37        8    DATA_WYST     data wystawienia
 45        8    DATA_SPRZ     data sprzedaży lub wykonania usługi
 53        8    DATA_OBOW     data powstania obowiązku podatkowego
 61        8    TERMIN        termin płatności
 69       10    ID_KONTR      identyfikator kontrahenta z rekordu KON; pusty dla paragonu bez nabywcy
 79       20    NR_OBCY       numer dokumentu nadany przez kontrahenta (dla dokumentów zakupu)
 99        2    FORMA         forma płatności: GT gotówka, PR przelew, KA karta, KR kredyt, LE leasing, KO kompensata
101       14    NETTO         suma wartości netto dokumentu
115       14    VAT           suma podatku VAT
129       14    BRUTTO        suma brutto
143       14    ZAPLACONO     kwota zapłacona przy wystawieniu (gotówka, karta)
157        3    WALUTA        kod waluty; PLN dla dokumentów w złotych
160       10    KURS          kurs waluty z czterema miejscami po przecinku; 1.0000 dla PLN
170        8    DATA_KURSU    data tabeli kursów
178       20    KOREKTA_DO    numer dokumentu korygowanego (dla FK i KZ)
198        8    DATA_KOR_DO   data wystawienia dokumentu korygowanego
206       60    OPIS          opis dokumentu lub przyczyna korekty
266        4    WYSTAWIL      identyfikator użytkownika, który wystawił dokument
270        2    KASA          numer kasy (dla PA, KP, KW, RK)
272        3    WYROZNIK      wyróżnik do faktur użytkownika
275        1    MPP           T gdy dokument podlega mechanizmowi podzielonej płatności
276        1    ANULOWANY     T dla dokumentu anulowanego: przenoszony bez dekretów, dla ciągłości numeracji
277       10    ZLECENIE      numer zlecenia serwisu lub umowy sprzedaży, z którego powstał dokument
287        3    MAGAZYN       numer magazynu (dla dokumentów magazynowych)
290        3    SERWIS        numer serwisu (oddziału warsztatowego)

REKORD REJESTRU VAT (VAT)
Jeden rekord dla każdej stawki podatku występującej w dokumencie.
Pozycja  Szer.  Pole          Opis
  1        3    TYP           stały tekst VAT
  4       10    ID_DOK        numer dokumentu z rekordu DOK
 14        1    REJESTR       S sprzedaż, Z zakup
 15        4    STAWKA        stawka w procentach (np. 23, 8, 5, 0) albo ZW, NP
 19       14    NETTO         wartość netto w tej stawce
 33       14    VAT           podatek w tej stawce
 47       14    BRUTTO        wartość brutto w tej stawce
 61        2    RODZAJ_ZAK    dla zakupu: TO towary handlowe, SR środki trwałe, IN pozostałe
 63        1    ODLICZENIE    dla zakupu: C odliczenie całości, P części, N brak odliczenia
 64        8    OKRES_VAT     miesiąc deklaracji, w której ujmuje się zapis, jako RRRRMM01
 72        1    UE            T dla wewnątrzwspólnotowej dostawy lub nabycia
 73        1    EKSPORT       T dla eksportu towarów
 74        1    ODWROTNE      T dla odwrotnego obciążenia
 75        6    KOD_GTU       oznaczenie grupy towarów i usług, jeśli dotyczy
 81       14    NETTO_WAL     wartość netto w walucie dokumentu
 95       14    VAT_WAL       podatek w walucie dokumentu

REKORD DEKRETU (DEK)
Każdy dekret to jedna kwota zapisana po jednej stronie jednego konta. Suma dekretów po stronie Winien musi być równa sumie po stronie Ma dla każdego dokumentu; dokument, dla którego tak nie jest, program księgowy odrzuca.
Pozycja  Szer.  Pole          Opis
  1        3    TYP           stały tekst DEK
  4       10    ID_DOK        numer dokumentu z rekordu DOK
 14        4    LP            liczba porządkowa dekretu w dokumencie
 18        1    STRONA        W (Winien) albo M (Ma)
 19       15    KONTO         numer konta w planie kont, z kropkami lub kreskami jak w planie
 34       14    KWOTA         kwota w złotych, zawsze dodatnia
 48       14    KWOTA_WAL     kwota w walucie dokumentu (dla dokumentów walutowych)
 62       60    OPIS          opis zapisu; pusty oznacza opis z rekordu DOK
122       10    MPK           miejsce powstawania kosztów lub przychodów
132       10    ZLECENIE      numer zlecenia lub umowy, dla analityki przychodów
142        4    GRUPA         grupa towarowa lub usługowa, z której pochodzi kwota
146        1    ROZRACH       T gdy zapis jest rozrachunkowy i ma rekord ROZ
147        8    DATA_OPER     data operacji gospodarczej, gdy inna niż data dokumentu
155        3    KOD_KOSZTU    kod rodzaju kosztu (dla zespołu 4)

Konta dekretów wynikają ze schematów księgowania ustawionych w module dla każdego rodzaju dokumentu: konto kontrahenta (z rekordu KON albo konto zbiorcze odbiorców lub dostawców), konta przychodów według grup towarowych i usługowych, konto VAT należnego lub naliczonego według stawek, konta magazynu i kosztu własnego sprzedaży według magazynów, konto kasy według numeru kasy.

REKORD ROZRACHUNKU (ROZ)
Rozrachunek towarzyszy dekretowi na koncie rozrachunkowym i mówi, z jakim dokumentem się on rozlicza.
Pozycja  Szer.  Pole          Opis
  1        3    TYP           stały tekst ROZ
  4       10    ID_DOK        numer dokumentu z rekordu DOK
 14        4    LP            liczba porządkowa dekretu, którego dotyczy
 18       20    NR_ROZL       numer dokumentu rozliczanego (np. faktury, którą spłaca wpłata KP)
 38        8    DATA_ROZL     data dokumentu rozliczanego
 46       14    KWOTA         kwota rozliczenia
 60        8    TERMIN        termin płatności rozrachunku
 68        1    CALOSC        T gdy rozliczenie zamyka rozrachunek w całości

REKORD ZAMKNIĘCIA PLIKU (ZAM)
Pozycja  Szer.  Pole          Opis
  1        3    TYP           stały tekst ZAM
  4        6    L_KONTR       liczba rekordów KON
 10        6    L_DOK         liczba rekordów DOK
 16        6    L_VAT         liczba rekordów VAT
 22        8    L_DEK         liczba rekordów DEK
 30        6    L_ROZ         liczba rekordów ROZ
 36       16    SUMA_BRUTTO   suma pól BRUTTO wszystkich rekordów DOK
 52       16    SUMA_WN       suma kwot dekretów po stronie Winien
 68       16    SUMA_MA       suma kwot dekretów po stronie Ma
 84        5    CRC           suma kontrolna wszystkich poprzednich wierszy pliku (CRC-16, liczba dziesiętna)

ZASADY I UWAGI
1. Plik tworzy się dla zamkniętego okresu (dnia, tygodnia lub miesiąca); dokumenty raz przeniesione są oznaczane w module i nie trafiają do następnego pliku, chyba że tworzy się plik korygujący (KOREKTA = T), który zastępuje w całości plik za ten sam okres.
2. Dokumenty anulowane przenosi się tylko rekordem DOK, bez rekordów VAT, DEK i ROZ.
3. Kwoty ujemne występują tylko w rekordach VAT korekt zmniejszających; w dekretach korekta zmniejszająca zamienia strony zapisów.
4. Pola tekstowe nie mogą zawierać znaków końca wiersza; znaki te w opisach zastępuje się spacją.
5. Program księgowy sprawdza przy wczytaniu liczby rekordów, sumy i sumę kontrolną z rekordu ZAM; plik, w którym się nie zgadzają, jest odrzucany w całości, tak aby nie wczytać połowy okresu.
6. Ten sam dokument może mieć dekrety na kilku kontach przychodów (np. robocizna i części na zleceniu serwisowym), ale tylko jeden rekord dla każdej stawki VAT.
7. Identyfikatory kontrahentów są identyfikatorami modułu; program księgowy przypisuje je do swoich kartotek według NIP, a gdy go brak - według PESEL albo nazwy i adresu. Kontrahent bez żadnego z tych danych trafia do kartoteki kontrahentów jednorazowych.
8. Pliki starszych wersji struktury (01 i 02) nie miały pól od pozycji 275 w rekordzie DOK i pól UE, EKSPORT, ODWROTNE i KOD_GTU w rekordzie VAT; program księgowy nadal je przyjmuje, przyjmując dla brakujących pól wartości puste.
9. Kopia każdego utworzonego pliku zostaje w podfolderze "cfc" folderu roboczego modułu, co pozwala go wysłać ponownie bez tworzenia od nowa.

PRZYKŁAD
Faktura sprzedaży FS 12/01/2008 za naprawę na kwotę 100,00 zł netto za robociznę i 50,00 zł netto za części, z podatkiem 22%, płatna przelewem, daje w pliku jeden rekord DOK (NETTO 150.00, VAT 33.00, BRUTTO 183.00), jeden rekord VAT (STAWKA 22, NETTO 150.00, VAT 33.00, BRUTTO 183.00) i cztery rekordy DEK:
  LP 1  W  konto odbiorcy               183.00  (ROZRACH = T, z rekordem ROZ na termin płatności)
  LP 2  M  przychody ze sprzedaży usług  100.00
  LP 3  M  przychody ze sprzedaży części  50.00
  LP 4  M  VAT należny 22%                 33.00
a gdy moduł księguje też koszt własny sprzedaży, dodatkowo dwa rekordy DEK: Winien koszt własny części i Ma magazyn części, na kwotę wartości zakupu wydanych części.

Wpłata KP do tej faktury daje rekord DOK rodzaju KP, dekret Winien na koncie kasy, dekret Ma na koncie odbiorcy i rekord ROZ z numerem faktury w polu NR_ROZL i znakiem T w polu CALOSC, gdy wpłata pokrywa całą należność.
)";

}  // namespace hlv::help_text
