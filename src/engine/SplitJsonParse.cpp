#include "SplitJsonParse.hpp"

#include <istream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace zalvek {

namespace {

using nlohmann::json;

constexpr std::size_t notFound = std::string_view::npos;
// Fewer bytes of elements than this are not worth a thread of their own.
constexpr std::size_t bytesPerThread = std::size_t{1} << 16;

// Text positions first .. last - 1.
struct Span {
    std::size_t first;
    std::size_t last;
};

// A large array member of the top-level object: its key, the text of the whole array and of
// each element.
struct SplitArray {
    std::string key;
    Span array;
    std::vector<Span> elements;
};

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skipSpace(std::string_view text, std::size_t i) {
    while (i < text.size() && space(text[i])) {
        ++i;
    }
    return i;
}

// The position after the string that opens at i; inside it a backslash escapes the next
// character, so an escaped quote does not end it.
std::size_t skipString(std::string_view text, std::size_t i) {
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return notFound;
}

// The position after the value that starts at i, found by its brackets and strings alone; the
// parser checks the value itself later.
std::size_t skipValue(std::string_view text, std::size_t i) {
    if (i >= text.size()) {
        return notFound;
    }
    if (text[i] == '"') {
        return skipString(text, i);
    }
    if (text[i] == '[' || text[i] == '{') {
        int depth = 0;
        for (std::size_t j = i; j < text.size(); ++j) {
            const char c = text[j];
            if (c == '"') {
                j = skipString(text, j);
                if (j == notFound) {
                    return notFound;
                }
                --j;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if ((c == ']' || c == '}') && --depth == 0) {
                return j + 1;
            }
        }
        return notFound;
    }
    std::size_t j = i;
    while (j < text.size() && !space(text[j]) && text[j] != ',' && text[j] != ']' && text[j] != '}') {
        ++j;
    }
    return j == i ? notFound : j;
}

// The elements of the array whose text is `array`.
std::optional<std::vector<Span>> arrayElements(std::string_view text, Span array) {
    std::vector<Span> elements;
    std::size_t i = skipSpace(text, array.first + 1);
    if (i < array.last && text[i] == ']') {
        return elements;
    }
    for (;;) {
        const std::size_t end = skipValue(text, i);
        if (end == notFound || end > array.last) {
            return std::nullopt;
        }
        elements.push_back({i, end});
        i = skipSpace(text, end);
        if (i >= array.last) {
            return std::nullopt;
        }
        if (text[i] == ']') {
            return elements;
        }
        if (text[i] != ',') {
            return std::nullopt;
        }
        i = skipSpace(text, i + 1);
    }
}

// The large array members of a document that is one object, or nothing when the text is not
// shaped so, or names a key twice.
std::optional<std::vector<SplitArray>> largeArrays(std::string_view text, std::size_t minimumBytes) {
    std::vector<SplitArray> arrays;
    std::set<std::string> keys;
    std::size_t i = skipSpace(text, 0);
    if (i >= text.size() || text[i] != '{') {
        return std::nullopt;
    }
    i = skipSpace(text, i + 1);
    if (i < text.size() && text[i] == '}') {
        return skipSpace(text, i + 1) == text.size() ? std::optional(arrays) : std::nullopt;
    }
    for (;;) {
        if (i >= text.size() || text[i] != '"') {
            return std::nullopt;
        }
        const std::size_t keyEnd = skipString(text, i);
        if (keyEnd == notFound) {
            return std::nullopt;
        }
        std::string key;
        try {
            key = json::parse(text.substr(i, keyEnd - i)).get<std::string>();
        } catch (const json::exception&) {
            return std::nullopt;
        }
        if (!keys.insert(key).second) {
            return std::nullopt;
        }
        i = skipSpace(text, keyEnd);
        if (i >= text.size() || text[i] != ':') {
            return std::nullopt;
        }
        const std::size_t valueStart = skipSpace(text, i + 1);
        const std::size_t valueEnd = skipValue(text, valueStart);
        if (valueEnd == notFound) {
            return std::nullopt;
        }
        if (text[valueStart] == '[' && valueEnd - valueStart >= minimumBytes) {
            const Span array{valueStart, valueEnd};
            std::optional<std::vector<Span>> elements = arrayElements(text, array);
            if (!elements) {
                return std::nullopt;
            }
            arrays.push_back({std::move(key), array, std::move(*elements)});
        }
        i = skipSpace(text, valueEnd);
        if (i < text.size() && text[i] == ',') {
            i = skipSpace(text, i + 1);
            continue;
        }
        if (i < text.size() && text[i] == '}' && skipSpace(text, i + 1) == text.size()) {
            return arrays;
        }
        return std::nullopt;
    }
}

// The document with every split array emptied, parsed whole; its members keep their places.
json skeleton(std::string_view text, const std::vector<SplitArray>& arrays) {
    std::string rest;
    rest.reserve(text.size() / 16);
    std::size_t from = 0;
    for (const SplitArray& array : arrays) {
        rest.append(text.substr(from, array.array.first - from));
        rest.append("[]");
        from = array.array.last;
    }
    rest.append(text.substr(from));
    return json::parse(rest);
}

json parseSplit(std::string_view text, std::vector<SplitArray>& arrays, unsigned threads) {
    json document = skeleton(text, arrays);
    // Every element in one list, in order, so the threads take runs of about equal text.
    struct Element {
        std::size_t array;
        std::size_t index;
        Span span;
    };
    std::vector<Element> all;
    std::vector<json::array_t> values(arrays.size());
    std::size_t bytes = 0;
    for (std::size_t a = 0; a < arrays.size(); ++a) {
        values[a].resize(arrays[a].elements.size());
        for (std::size_t e = 0; e < arrays[a].elements.size(); ++e) {
            all.push_back({a, e, arrays[a].elements[e]});
            bytes += arrays[a].elements[e].last - arrays[a].elements[e].first;
        }
    }
    const unsigned parts = threadsFor(bytes, bytesPerThread, threads);
    // Part p starts at the first element with at least its share of the text before it.
    std::vector<std::size_t> firstElement(parts + 1, all.size());
    std::size_t before = 0;
    unsigned next = 0;
    for (std::size_t k = 0; k < all.size(); ++k) {
        while (next < parts && before >= bytes * next / parts) {
            firstElement[next++] = k;
        }
        before += all[k].span.last - all[k].span.first;
    }
    runParts(parts, [&](unsigned p, unsigned) {
        for (std::size_t k = firstElement[p]; k < firstElement[p + 1]; ++k) {
            const Element& element = all[k];
            values[element.array][element.index] =
                json::parse(text.data() + element.span.first, text.data() + element.span.last);
        }
    });
    for (std::size_t a = 0; a < arrays.size(); ++a) {
        document[arrays[a].key] = json(std::move(values[a]));
    }
    return document;
}

}  // namespace

void requireJsonDepth(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = skipString(text, i);
            if (i == notFound) {
                return;
            }
            --i;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                throw std::runtime_error("JSON-Daten zu tief verschachtelt (mehr als " + std::to_string(maxDepth) +
                                         " Ebenen)");
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

json parseJson(std::string_view text) {
    requireJsonDepth(text);
    return json::parse(text);
}

json parseJson(std::istream& input) {
    const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    return parseJson(text);
}

json parseSplittingArrays(std::string_view text, unsigned threads, std::size_t minimumBytes) {
    requireJsonDepth(text);
    // With one thread the scan would only add a pass over the text.
    if (threads > 1) {
        std::optional<std::vector<SplitArray>> arrays = largeArrays(text, minimumBytes);
        if (arrays && !arrays->empty()) {
            try {
                return parseSplit(text, *arrays, threads);
            } catch (const json::exception&) {
                // Parsed whole below, so that the error is reported as for the whole text.
            }
        }
    }
    return json::parse(text);
}

}  // namespace zalvek
