"""German display names in plain ASCII."""
import unicodedata

_UMLAUTS = str.maketrans({"ä": "ae", "ö": "oe", "ü": "ue", "Ä": "Ae", "Ö": "Oe",
                          "Ü": "Ue", "ß": "ss", "’": "'", "‘": "'"})


def ascii_name(text):
    """Umlauts transliterated, other accents dropped, anything else non-ASCII
    removed, runs of spaces collapsed."""
    decomposed = unicodedata.normalize("NFKD", text.translate(_UMLAUTS))
    plain = "".join(c for c in decomposed if ord(c) < 128)
    return " ".join(plain.split())


def read_table(path, columns):
    """Rows of a tab-separated table; '#' starts a comment line."""
    rows = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != columns:
            raise ValueError(f"{path.name}:{number}: expected {columns} columns")
        rows.append([field.strip() for field in fields])
    return rows
