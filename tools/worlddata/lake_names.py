"""Lake names of Natural Earth made whole, or given up where they are broken.

Natural Earth spells some lake names without the letters it could not encode
("Krderen" for Krøderen, "Kus Gl" for Kuş Gölü) and gives some lakes register
names ("Kolimajärvi 52", "Doirani Lake - Doirani Community"). A name keeps the
part before a description and loses a register number; a word that lost
letters takes them back from a GeoNames place near the lake whose name has that
word with the letters (Embalse de Buendía beside Buendía), or from the water
words of the source languages (sjön, göl); a name in which a word that lost
letters remains names no lake.
"""
import math
import re

import numpy as np
from scipy import spatial

# Letters that count as vowels of a word, in the sources' spellings.
VOWELS = set("aeiouyäöüåøæœéèêëáàâãíìîïóòôõúùûý")
# Consonant groups that begin words of the lake names' languages; any other
# group at the start of a word, and a word without a vowel, lost letters.
ONSETS = set("bh bj bl br ch chr cl cr dj dl dr dw dz fj fl fr gh gj gl gn gr hj hv jr kh kl kn kr kv kw "
             "lj ll mc mh mj nd ng nj ph pj pl plj pr ps psk qu sc sch schw scr sh shr sj sk skr sl sm sn "
             "sp spl spr sr st str sv sw th tj tr ts tw vl vr vt wh wr zh zl zv zw".split())
# Words that names write in lower case: particles and common nouns of water.
LOWER_WORDS = {"à", "ad", "al", "am", "an", "and", "area", "ath", "au", "aux", "basin", "d", "da", "das", "de",
               "degli", "dei", "del", "della", "delle", "dello", "den", "der", "des", "di", "do", "dos", "du", "e",
               "el", "en", "i", "im", "in", "l", "la", "le", "les", "lo", "marios", "na", "nad", "near", "och",
               "of", "og", "ozero", "pod", "sur", "swamp", "the", "van", "von", "y"}
# Water words of the source languages without their diacritics, and
# their spelling (Turkish gölü, Kazakh köli, Swedish sjön, Norwegian sjøen).
WATER_WORDS = [(re.compile(r"^Gl$"), "Gölü"), (re.compile(r"^Kli$"), "Köli"),
               (re.compile(r"(?<=\w)sjn$"), "sjön"), (re.compile(r"(?<=\w)sjen$"), "sjøen")]
# A register number after the name, and a description after a dash.
REGISTER_NUMBER = re.compile(r"\s+\d+$")
DESCRIPTION = " - "
# GeoNames places within this many kilometres of a lake lend it their letters.
RESTORE_KM = 100.0
KM_PER_DEGREE = 111.32


def _lent(word, lender):
    """Whether `word` is `lender` without some of its letters outside ASCII."""
    return lender != word and all(ch.isalpha() for ch in lender if ord(ch) >= 128) \
        and "".join(ch for ch in lender if ord(ch) < 128) == word


def lost_letters(word, first):
    """Whether a word of a lake name lost letters: it has no vowel, begins
    with a consonant group no word begins with, or is in lower case where
    names write no lower-case word (at the start, or beyond the particles)."""
    if not word.isalpha():
        return False
    lower = word.lower()
    if lower.startswith("mc"):
        lower = lower[2:]  # McLeod, McConaughy
    if not any(ch in VOWELS for ch in lower):
        return True
    onset = re.match(r"[^" + "".join(sorted(VOWELS)) + r"]+", lower)
    if onset and len(onset.group()) >= 2 and onset.group() not in ONSETS:
        return True
    return word[0].islower() and (first or lower not in LOWER_WORDS)


class Restorer:
    """Gives lake names back the letters the source lost, from the words of
    the GeoNames places near each lake."""

    def __init__(self, places):
        self.words = []
        points = []
        for place in places:
            words = set(re.split(r"[ \-']", place["name"]))
            lon, lat = place["loc"]["coordinates"]
            self.words.append(words)
            points.append(self._point(lon, lat))
        self.tree = spatial.cKDTree(np.array(points))

    @staticmethod
    def _point(lon, lat):
        """A point whose distances are kilometres on a sphere's surface, near enough."""
        lon, lat = math.radians(lon), math.radians(lat)
        radius = KM_PER_DEGREE * 180.0 / math.pi
        return (radius * math.cos(lat) * math.cos(lon), radius * math.cos(lat) * math.sin(lon),
                radius * math.sin(lat))

    def _near(self, lon, lat):
        indices = self.tree.query_ball_point(self._point(lon, lat), RESTORE_KM)
        return set().union(*(self.words[i] for i in indices))

    def __call__(self, name, lon, lat, register):
        """The lake's name made whole, or None where letters stay lost.
        `register` says whether the source numbers its lakes after the name."""
        name = name.split(DESCRIPTION)[0].strip()
        if register:
            name = REGISTER_NUMBER.sub("", name)
        if name.isupper():
            name = name.title()
        near = None
        words = re.split(r"([ \-])", name)
        for index in range(0, len(words), 2):
            word = words[index]
            if not word:
                continue
            if near is None:
                near = self._near(lon, lat)
            if word in near:
                continue
            lender = sorted(w for w in near if _lent(word, w))
            if len(lender) == 1:
                words[index] = lender[0]
                continue
            for pattern, spelling in WATER_WORDS:
                if pattern.search(word):
                    words[index] = pattern.sub(spelling, word)
                    break
            else:
                if lost_letters(word, index == 0):
                    return None
        return "".join(words)
