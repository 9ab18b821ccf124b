#!/usr/bin/env python3
"""Writes the demo exchange folder: an order list of a small workshop and one notes file
from the office, in the fixed-width Windows-1250 form the office system sends."""
import datetime
import pathlib
import random
import sys

share = pathlib.Path(sys.argv[1])
share.mkdir(parents=True, exist_ok=True)

makes = [("Skoda Octavia 1.6 TDI", "O"), ("Fiat Ducato 2.3 JTD", "D"), ("Toyota Corolla 1.8 Hybrid", "O"),
         ("Volkswagen Crafter 2.0 TDI", "D"), ("MAN TGX 18.440", "C"), ("Opel Astra 1.4 Turbo", "O"),
         ("Ford Transit Custom", "D"), ("Kia Ceed 1.5 T-GDI", "O"), ("Renault Master 2.3 dCi", "D"),
         ("Volvo FH 500", "C"), ("Hyundai i30 1.0 T-GDI", "O"), ("Dacia Duster 1.3 TCe", "O")]
people = ["Jan Kowalski", "Anna Nowak", "Łukasz Żółkiewski", "Małgorzata Wiśniewska",
          "Przedsiębiorstwo Transportowe \"Trans-Pol\" Sp. z o.o.", "Zofia Dąbrowska",
          "Grzegorz Lewandowski", "Hurtownia Owoców Ślęża", "Katarzyna Wójcik", "Paweł Kamiński"]
prefixes = ["WA", "WI", "WE", "WGM", "KR", "PO", "DW", "GD", "LU", "WPR"]

rnd = random.Random(4711)
today = datetime.date.today()
lines = []
for i in range(60):
    order = 4700 + i
    make, kind = makes[i % len(makes)]
    reg = f"{prefixes[i % len(prefixes)]} {rnd.randint(10000, 99999)}"
    day = today - datetime.timedelta(days=rnd.randint(0, 20))
    user = 1200 + i % len(people)
    line = (f"{order:6d}|{1 + i % 2}|{day:%Y.%m.%d}|{i + 1:6d}|{reg:<20.20}|{make:<50.50}|{kind}|"
            f"{user:6d}|{people[i % len(people)]:<100.100}")
    lines.append(line)
(share / "zlecenia.txt").write_bytes(("\r\n".join(lines) + "\r\n").encode("cp1250"))

notes = ["LICZNIK   |   45210", "PALIWO    | 50",
         "UWAGI     |Klient zgłasza stuki z przodu przy skręcie w lewo.",
         "UWAGI     |Proszę sprawdzić ciśnienie w kole zapasowym."]
(share / "u_004702.zlc").write_bytes(("\r\n".join(notes) + "\r\n").encode("cp1250"))
