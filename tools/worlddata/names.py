"""Plain-ASCII spelling of place names and the small name tables."""
import pathlib
import unicodedata

HERE = pathlib.Path(__file__).resolve().parent

# German transliteration first; everything else loses its accents.
SPECIAL = {"ä": "ae", "ö": "oe", "ü": "ue", "Ä": "Ae", "Ö": "Oe", "Ü": "Ue", "ß": "ss",
           "ø": "o", "Ø": "O", "æ": "ae", "Æ": "Ae", "œ": "oe", "Œ": "Oe", "ł": "l",
           "Ł": "L", "đ": "d", "Đ": "D", "ı": "i", "þ": "th", "ð": "d", "’": "", "'": "",
           "`": "", "ʻ": "", "ʼ": ""}
ALPHABET = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -.")


def ascii_name(text):
    """The name in the 65-character name alphabet, or '' if nothing is left."""
    text = "".join(SPECIAL.get(ch, ch) for ch in text)
    text = unicodedata.normalize("NFKD", text)
    text = "".join(ch if ch in ALPHABET else (" " if ch in "/,()_" else "")
                   for ch in text if not unicodedata.combining(ch))
    return " ".join(text.split())


def read_table(filename):
    """Rows of a '|'-separated table file next to this module; '#' starts a
    comment line."""
    rows = []
    for line in (HERE / filename).read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.lstrip().startswith("#"):
            rows.append([cell.strip() for cell in line.split("|")])
    return rows
