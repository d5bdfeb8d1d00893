"""Other forms of the names of cities and countries, for the place search of the
program: the GeoNames (English) name of a place and the English, local and
alternate names Natural Earth gives the same place, and the English names of a
country in iso-codes and Natural Earth. Each in the name alphabet, once, without
the name the map shows."""
import json
import pathlib
import re

import geodata
import names

ISO = pathlib.Path("/usr/share/iso-codes/json/iso_3166-1.json")
# Natural Earth populated places (matched by GeoNames id) and 1:50m countries.
PLACE_FIELDS = ("NAME", "NAME_EN", "NAMEPAR", "NAMEALT", "NAMEASCII")
COUNTRY_FIELDS = ("NAME", "NAME_EN", "NAME_LONG", "ADMIN", "FORMAL_EN")
ISO_FIELDS = ("name", "common_name", "official_name")
# Fields that list several names.
LIST = re.compile(r"[,|;]")
MAXIMUM = 6


def distinct(candidates, shown):
    """The candidates in the name alphabet, in order, each once and none equal to
    the shown name in any letter case."""
    seen = {shown.upper()}
    result = []
    for candidate in candidates:
        for part in LIST.split(candidate or ""):
            name = names.alphabet_name(part)[:80]
            if name and name.upper() not in seen and len(result) < MAXIMUM:
                seen.add(name.upper())
                result.append(name)
    return result


class CityNames:
    def __init__(self, context):
        self.places = {}
        for properties, _ in geodata.naturalearth(context, "ne_10m_populated_places"):
            geonames = properties.get("GEONAMEID") or 0
            if geonames > 0:
                self.places.setdefault(int(geonames), properties)

    def __call__(self, place, shown):
        known = self.places.get(place["cityId"], {})
        return distinct([place["name"]] + [known.get(field) for field in PLACE_FIELDS], shown)


class CountryNames:
    def __init__(self, context):
        self.codes = {}
        for entry in json.loads(ISO.read_text())["3166-1"]:
            self.codes.setdefault(entry["alpha_3"], []).extend(entry.get(f) for f in ISO_FIELDS)
        for properties, _ in geodata.naturalearth(context, "ne_50m_admin_0_countries"):
            code = properties["ISO_A3"] if properties["ISO_A3"] != "-99" else properties["ADM0_A3"]
            self.codes.setdefault(code, []).extend(properties.get(f) for f in COUNTRY_FIELDS)

    def __call__(self, code, shown):
        return distinct(self.codes.get(code, []), shown)
