#!/usr/bin/env python3
# A stand-in for the outside card-reader program. What it does is read from the environment:
#   KESTREL_STANDIN_MODE  good | nulls | nophoto | fail | hang
#   KESTREL_STANDIN_PHOTO a picture file handed over as the card photo
#   KESTREL_STANDIN_DB    the reader database (SQLite): given, the card goes into JPNInfo;
#                         else MyKad.txt and Photo.jpg are written beside this script.
import os, shutil, sqlite3, sys, time

mode = os.environ.get("KESTREL_STANDIN_MODE", "good")
photo = os.environ.get("KESTREL_STANDIN_PHOTO", "")
db = os.environ.get("KESTREL_STANDIN_DB", "")
here = os.path.dirname(os.path.abspath(__file__))

if mode == "hang":
    time.sleep(600)
if mode == "fail":
    sys.exit(3)

card = {"NewIC": "900101145678", "NameOriginal": "TAN AH KOW", "NameGMPC": "TAN AH KOW GMPC", "Gender": "MALE",
        "OldIC": "A1234567", "Race": "CINA", "Add1": "12 JALAN MAWAR", "Add2": "TAMAN BUNGA", "Add3": "",
        "Postcode": "43000", "City": "KAJANG", "State": "SELANGOR"}
if mode == "nulls":
    card["OldIC"] = None
    card["NameOriginal"] = None
    card["Add2"] = None

photo_bytes = None
if mode != "nophoto" and photo:
    with open(photo, "rb") as f:
        photo_bytes = f.read()

if db:
    con = sqlite3.connect(db)
    cols = list(card) + ["photo"]
    con.execute("INSERT INTO JPNInfo (%s) VALUES (%s)" % (",".join(cols), ",".join("?" * len(cols))),
                list(card.values()) + [photo_bytes])
    con.commit()
    con.close()
else:
    lines = [card["NameOriginal"] or "", card["NewIC"], card["OldIC"] or "", "unused", card["Gender"], card["Race"],
             card["Add1"], card["Add2"] or "", card["Add3"], card["Postcode"], card["City"], card["State"],
             "BUDDHA", "WARGANEGARA"]
    with open(os.path.join(here, "MyKad.txt"), "w", encoding="latin-1", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    if photo_bytes is not None:
        with open(os.path.join(here, "Photo.jpg"), "wb") as f:
            f.write(photo_bytes)
