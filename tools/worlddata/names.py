"""Plain-ASCII spelling of place names and the small name tables."""
import pathlib
import unicodedata

HERE = pathlib.Path(__file__).resolve().parent

# German transliteration first, then letters that Unicode does not decompose into
# a base letter and an accent, in both cases (sources also write the Vietnamese D
# with stroke as the Icelandic eth); everything else only loses its accents.
LETTERS = str.maketrans({"ä": "ae", "ö": "oe", "ü": "ue", "Ä": "Ae", "Ö": "Oe", "Ü": "Ue",
                         "ß": "ss", "ø": "o", "Ø": "O", "æ": "ae", "Æ": "Ae", "œ": "oe",
                         "Œ": "Oe", "ł": "l", "Ł": "L", "đ": "d", "Đ": "D", "ı": "i",
                         "þ": "th", "Þ": "Th", "ð": "d", "Ð": "D",
                         "’": "'", "‘": "'", "ʻ": "'", "ʼ": "'", "`": "'"})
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


def read_table(filename, separator="|", columns=None):
    """Rows of a table file next to this module, cells split at `separator` ('|' for the
    name lists, a tab for the .tsv tables) and stripped; '#' starts a comment line. With
    `columns`, every row must have exactly that many cells."""
    path = HERE / filename
    rows = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        cells = [cell.strip() for cell in line.split(separator)]
        if columns is not None and len(cells) != columns:
            raise ValueError(f"{path.name}:{number}: expected {columns} columns")
        rows.append(cells)
    return rows
