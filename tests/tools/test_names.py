"""Plain spelling of place names: printable ASCII, and the name alphabet."""
import pytest

import names
import other_names


@pytest.mark.parametrize("source, ascii_name, alphabet_name", [
    # German umlauts and sharp s are transliterated, not stripped of their dots.
    ("Düsseldorf", "Duesseldorf", "Duesseldorf"),
    ("Öhringen Übach Ärzte", "Oehringen Uebach Aerzte", "Oehringen Uebach Aerzte"),
    ("Straße", "Strasse", "Strasse"),
    # Other accents only go.
    ("São Paulo", "Sao Paulo", "Sao Paulo"),
    ("Kraków", "Krakow", "Krakow"),
    ("Cafe\u0301", "Cafe", "Cafe"),
    # Letters without a decomposition get their usual Latin spelling.
    ("Łódź", "Lodz", "Lodz"),
    ("Ærøskøbing", "Aeroskobing", "Aeroskobing"),
    ("Þingvellir", "Thingvellir", "Thingvellir"),
    ("Ðà Lạt", "Da Lat", "Da Lat"),
    ("Đà Nẵng", "Da Nang", "Da Nang"),
    ("ﬁsh", "fish", "fish"),
    # Printable ASCII stays in the ASCII name; the alphabet turns separators
    # into blanks and drops the other signs.
    ("Washington, D.C.", "Washington, D.C.", "Washington D.C."),
    ("Biel/Bienne", "Biel/Bienne", "Biel Bienne"),
    ("Fort (Old)_Town", "Fort (Old)_Town", "Fort Old Town"),
    ("St. John’s", "St. John's", "St. Johns"),
    ("Route 66 - Ost", "Route 66 - Ost", "Route 66 - Ost"),
    ("50% & more!", "50% & more!", "50 more"),
    # An apostrophe after an elided article or preposition becomes a blank;
    # any other one goes.
    ("Reggio nell'Emilia", "Reggio nell'Emilia", "Reggio nell Emilia"),
    ("L’Hospitalet de Llobregat", "L'Hospitalet de Llobregat", "L Hospitalet de Llobregat"),
    ("Villeneuve-d'Ascq", "Villeneuve-d'Ascq", "Villeneuve-d Ascq"),
    ("Quartu Sant'Elena", "Quartu Sant'Elena", "Quartu Sant Elena"),
    ("Xi’an", "Xi'an", "Xian"),
    # A '?' stands for a character the source could not encode.
    ("Bras?lia", "Braslia", "Braslia"),
    # Blanks are collapsed and trimmed, also where removed characters leave them.
    ("  New \t  York ", "New York", "New York"),
    ("Al ‹› Ain", "Al Ain", "Al Ain"),
    # Scripts outside the Latin alphabet leave nothing.
    ("東京", "", ""),
    ("Αθήνα", "", ""),
    ("", "", ""),
])
def test_spellings(source, ascii_name, alphabet_name):
    assert names.ascii_name(source) == ascii_name
    assert names.alphabet_name(source) == alphabet_name


@pytest.mark.parametrize("source", ["Düsseldorf", "Ðà Lạt", "Biel/Bienne", "Al ‹› Ain", "St. John’s"])
def test_results_are_fixed_points(source):
    plain = names.ascii_name(source)
    assert names.ascii_name(plain) == plain
    spelled = names.alphabet_name(source)
    assert names.alphabet_name(spelled) == spelled
    assert set(spelled) <= names.ALPHABET


@pytest.mark.parametrize("english, language, german", [
    ("Sevastopol", "uk", "Sewastopol"),
    ("Kerch", "uk", "Kertsch"),
    ("Kharkiv", "uk", "Charkiw"),
    ("Khmelnytskyi", "uk", "Chmelnyzkyj"),
    ("Kryvyy Rih", "uk", "Krywyj Rih"),
    ("Vinnytsia", "uk", "Winnyzja"),
    ("Lysychansk", "uk", "Lyssytschansk"),
    ("Zaporizhzhya", "uk", "Saporischschja"),
    ("Mykolayiv", "uk", "Mykolajiw"),
    ("Chelyabinsk", "ru", "Tscheljabinsk"),
    ("Nizhniy Novgorod", "ru", "Nischni Nowgorod"),
    ("Nizhny Tagil", "ru", "Nischni Tagil"),
    ("Blagoveshchensk", "ru", "Blagoweschtschensk"),
    ("Novokuznetsk", "ru", "Nowokusnezk"),
    ("Irkutsk", "ru", "Irkutsk"),
    ("Petropavlovsk-Kamchatskiy", "ru", "Petropawlowsk-Kamtschatski"),
    ("Novosibirsk", "ru", "Nowosibirsk"),
    ("Novorossiysk", "ru", "Noworossijsk"),
    ("Maykop", "ru", "Maikop"),
    ("Groznyy", "ru", "Grosny"),
    ("Tol’yatti", "ru", "Toljatti"),
    ("Syzran’", "ru", "Sysran"),
])
def test_german_transliteration_of_cyrillic_names(english, language, german):
    assert names.german_cyrillic(english, language) == german


@pytest.mark.parametrize("candidates, shown, expected", [
    # The shown name goes in any letter case; the others come in order, once each.
    (["Vienna", "Wien", "VIENNA", None, ""], "Wien", ["Vienna"]),
    # Lists of names are split, and each part is spelled in the name alphabet.
    (["Moscow", "Moskva|Moskwa", "Bombay, Mumbai"], "Moskau", ["Moscow", "Moskva", "Moskwa", "Bombay", "Mumbai"]),
    (["São Paulo", "Sao Paulo"], "Sao Paulo", []),
    (["Côte d'Ivoire"], "Elfenbeinkueste", ["Cote d Ivoire"]),
    # At most six.
    ([str(i) for i in range(10)], "x", ["0", "1", "2", "3", "4", "5"]),
])
def test_other_names_are_distinct_alphabet_names(candidates, shown, expected):
    assert other_names.distinct(candidates, shown) == expected
