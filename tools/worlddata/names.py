"""Plain-ASCII spelling of place names and the small name tables."""
import pathlib
import unicodedata

HERE = pathlib.Path(__file__).resolve().parent

# German transliteration first, then letters that Unicode does not decompose into
# a base letter and an accent; everything else only loses its accents.
LETTERS = str.maketrans({"ä": "ae", "ö": "oe", "ü": "ue", "Ä": "Ae", "Ö": "Oe", "Ü": "Ue",
                         "ß": "ss", "ø": "o", "Ø": "O", "æ": "ae", "Æ": "Ae", "œ": "oe",
                         "Œ": "Oe", "ł": "l", "Ł": "L", "đ": "d", "Đ": "D", "ı": "i",
                         "þ": "th", "ð": "d", "’": "'", "‘": "'", "ʻ": "'", "ʼ": "'", "`": "'"})
# The alphabet of city, river and unit names.
ALPHABET = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -.")
# Separators that become a blank in an alphabet name instead of vanishing.
SEPARATORS = set("/,()_")


def _plain_letters(text):
    decomposed = unicodedata.normalize("NFKD", text.translate(LETTERS))
    return "".join(ch for ch in decomposed if not unicodedata.combining(ch))


def ascii_name(text):
    """The name in printable ASCII: umlauts transliterated, accents dropped, other
    characters removed. A '?' is a character the source could not encode and goes
    too. Runs of blanks are collapsed."""
    plain = "".join(ch for ch in _plain_letters(text) if " " <= ch <= "~" and ch != "?")
    return " ".join(plain.split())


def alphabet_name(text):
    """The name in the 65-character name alphabet, or '' if nothing is left."""
    plain = "".join(ch if ch in ALPHABET else (" " if ch in SEPARATORS else "")
                    for ch in _plain_letters(text))
    return " ".join(plain.split())


def read_table(filename):
    """Rows of a '|'-separated table file next to this module; '#' starts a
    comment line."""
    rows = []
    for line in (HERE / filename).read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.lstrip().startswith("#"):
            rows.append([cell.strip() for cell in line.split("|")])
    return rows


def read_tsv(filename, columns):
    """Rows of a tab-separated table next to this module with exactly `columns`
    cells each; '#' starts a comment line."""
    path = HERE / filename
    rows = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != columns:
            raise ValueError(f"{path.name}:{number}: expected {columns} columns")
        rows.append([field.strip() for field in fields])
    return rows
