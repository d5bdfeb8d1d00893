"""Plain-ASCII spelling of place names and the small name tables."""
import pathlib
import re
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


# An apostrophe after an elided article or preposition (Reggio nell'Emilia,
# L'Hospitalet, Villeneuve-d'Ascq, 's-Hertogenbosch) parts two words: it becomes
# a blank. Any other apostrophe (a soft sign, a glottal stop) goes.
ELISION = re.compile(r"(?i)(?:^|(?<=[ -]))(l|d|s|de|dell|nell|all|dall|sull|degl|sant|qu)'(?=[A-Za-z])")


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
                    for ch in ELISION.sub(r"\1 ", _plain_letters(text)))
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


# The English (BGN/PCGN) romanisation of Russian and Ukrainian names, as the
# sources give them, spelled by the German transliteration: the longest English
# letter group first. "ts" before "k" stays after a, i, o, u, where it is mostly
# t-s (Irkutsk, Bratsk, Kamchatskiy), and is "z" after e (Donetsk, Lipetsk) and
# in Ukrainian names; an "s" between vowels is doubled, except after the prefix
# Novo- (Nowosibirsk). Russian endings -iy, -sky (Kamchatsky) and Nizhny end in i,
# and the Ukrainian "ia" after a consonant (Vinnytsia) is "ja".
_CYRILLIC_GROUPS = [("shch", "schtsch"), ("zh", "sch"), ("kh", "ch"), ("ch", "tsch"), ("sh", "sch"),
                    ("ya", "ja"), ("ye", "je"), ("yo", "jo"), ("yu", "ju"), ("yi", "ji"),
                    ("ts", "z"), ("v", "w"), ("z", "s")]
_VOWELS = set("aeiouy")


def german_cyrillic(name, language):
    """A Russian ("ru") or Ukrainian ("uk") place name in the English
    romanisation, without soft signs, in the German one (Sevastopol ->
    Sewastopol, Kerch -> Kertsch, Kharkiv -> Charkiw)."""
    words = re.split(r"([ -])", "".join(ch for ch in name if ch not in "'\u2019\u02bc"))
    return "".join(_german_word(word, language) for word in words)


def _german_word(word, language):
    lower = word.lower()
    if language == "ru" and (lower.endswith("iy") or lower.endswith("sky") or lower.endswith("zhny")):
        lower = lower[:-2] + "i" if lower.endswith("iy") else lower[:-1] + "i"
    elif lower.endswith("yy"):
        lower = lower[:-2] + ("y" if language == "ru" else "yj")
    elif lower.endswith("iy") or lower.endswith("yi"):
        lower = lower[:-2] + ("ij" if lower.endswith("iy") else "yj")
    out, k = [], 0
    while k < len(lower):
        previous = out[-1][-1] if out else ""
        for english, german in _CYRILLIC_GROUPS:
            if lower.startswith(english, k):
                if english == "ts" and lower[k + 2:k + 3] == "k" and previous != "e" and language == "ru":
                    german = "ts"
                out.append(german)
                k += len(english)
                break
        else:
            ch = lower[k]
            following = lower[k + 1] if k + 1 < len(lower) else ""
            if ch == "i" and following == "a" and language == "uk" and previous and previous not in _VOWELS:
                ch = "j"
            elif ch == "y" and previous in _VOWELS and following not in _VOWELS:
                ch = "i" if language == "ru" and previous != "i" else "j"
            elif ch == "s" and previous in _VOWELS and following in _VOWELS and not lower.startswith("novo", k - 4):
                ch = "ss"
            out.append(ch)
            k += 1
    spelled = "".join(out)
    return spelled[:1].upper() + spelled[1:] if word[:1].isupper() else spelled
