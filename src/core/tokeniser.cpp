#include "core/tokeniser.h"

#include <cstddef>
#include <string_view>

// Hand-written matchers. Each one reproduces what a backtracking
// (ECMAScript) regex engine finds for the pattern named beside it; the
// comments say why the shortcut taken gives the same match. Character tests
// are explicit comparisons so that neither the locale nor the signedness of
// char can change a result.

namespace {
// string_view::find for one character, as a plain loop: key lines are
// short, and the library's search costs more in its call than it saves.
inline std::size_t FindChar(std::string_view s, char c, std::size_t from = 0) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == c) return i;
  }
  return std::string_view::npos;
}

bool IsSpace(char c) {  // \s, bytes only
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAlnum(char c) { return IsDigit(c) || IsLetter(c); }

bool IsWord(char c) { return IsAlnum(c) || c == '_'; }  // \w

// Matches [-+]?U*\.?U+ at `pos`, U being the unit class; returns the end of
// the match or npos.
//  - A sign at pos must be consumed: without it nothing else could start
//    there (a sign is neither U nor '.').
//  - U* greedily takes the whole run R. If ".U" follows, \.? and U+ extend
//    the match over the following run. Otherwise backtracking hands the last
//    character of R to U+, so the match ends where R ends; with R empty
//    there is no match at pos.
template <bool (*Unit)(char)>
std::size_t MatchSignedItem(std::string_view s, std::size_t pos) {
  const std::size_t n = s.size();
  std::size_t i = pos;
  if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
  const std::size_t runStart = i;
  while (i < n && Unit(s[i])) ++i;
  if (i + 1 < n && s[i] == '.' && Unit(s[i + 1])) {
    i += 2;
    while (i < n && Unit(s[i])) ++i;
    return i;
  }
  return i > runStart ? i : std::string::npos;
}

// Every successive match of the item pattern in s[from, end of s), each
// handed to `take`.
template <bool (*Unit)(char), typename Take>
void SearchSignedItems(std::string_view s, std::size_t from, Take take) {
  std::size_t p = from;
  while (p < s.size()) {
    const std::size_t end = MatchSignedItem<Unit>(s, p);
    if (end == std::string::npos) {
      ++p;
    } else {
      take(s.substr(p, end - p));
      p = end;
    }
  }
}

// Whole match of \s+?\{[A-Za-z]+:\s+?[0-9]+\} (laziness is irrelevant when
// the whole text must match). Returns the digit run's bounds.
bool MatchReference(std::string_view s, std::size_t& digitsBegin,
                    std::size_t& digitsEnd) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  auto run = [&](bool (*pred)(char)) {
    const std::size_t start = i;
    while (i < n && pred(s[i])) ++i;
    return i > start;
  };
  if (!run(IsSpace)) return false;
  if (i >= n || s[i] != '{') return false;
  ++i;
  if (!run(IsLetter)) return false;
  if (i >= n || s[i] != ':') return false;
  ++i;
  if (!run(IsSpace)) return false;
  digitsBegin = i;
  if (!run(IsDigit)) return false;
  digitsEnd = i;
  return i + 1 == n && s[i] == '}';
}

// Hands every item of a list to `take`, in order: a line without "{" gives
// "1", "1" and its value.
template <typename Take>
void NumberItems(std::string_view line, Take take) {
  const std::size_t brace = FindChar(line, '{');
  if (brace == std::string::npos) {
    take(std::string_view("1"));
    take(std::string_view("1"));
    take(ValueView(line));
    return;
  }
  SearchSignedItems<IsDigit>(line, brace, take);
}

template <typename Take>
void PairItems(std::string_view line, Take take) {
  const std::size_t brace = FindChar(line, '{');
  if (brace == std::string::npos) {
    take(std::string_view("1"));
    take(std::string_view("1"));
    take(ValueView(line));
    return;
  }
  const std::size_t close = FindChar(line, '}', brace);
  const std::size_t end = close == std::string::npos ? line.size() : close + 1;

  // \w+\:\s+?\w+ searched in line[brace, end). \w+ can only be followed by
  // ':' where its run of word characters ends, so every start inside one run
  // succeeds or fails together and the first start of the run is the one
  // found. The lazy \s+? grows over white space until \w+ can begin, and
  // \w+ then takes the whole word.
  std::size_t p = brace;
  while (p < end) {
    if (!IsWord(line[p])) {
      ++p;
      continue;
    }
    std::size_t i = p;
    while (i < end && IsWord(line[i])) ++i;
    const std::size_t nameEnd = i;
    if (i < end && line[i] == ':') {
      ++i;
      const std::size_t spaceStart = i;
      while (i < end && IsSpace(line[i])) ++i;
      if (i > spaceStart && i < end && IsWord(line[i])) {
        while (i < end && IsWord(line[i])) ++i;
        take(line.substr(p, i - p));
        p = i;
        continue;
      }
    }
    p = nameEnd;
  }
}

template <typename Take>
void TokenItems(std::string_view line, Take take) {
  const std::size_t brace = FindChar(line, '{');
  if (brace == std::string::npos) return;
  SearchSignedItems<IsAlnum>(line, brace, take);
}

// Stores the first `capacity` items and counts them all.
struct Store {
  std::string_view* out;
  std::size_t capacity;
  std::size_t count = 0;
  void operator()(std::string_view item) {
    if (count < capacity) out[count] = item;
    ++count;
  }
};

struct Collect {
  std::vector<std::string>* items;
  void operator()(std::string_view item) { items->emplace_back(item); }
};

}  // namespace

std::string_view TrimLeadingSpacesView(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view KeyView(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  // Blank-only lines have no key; rather than report them (our writers never
  // produce one) they get the empty key, which no setter accepts.
  if (first == std::string_view::npos) return std::string_view();
  const std::size_t colon = FindChar(line, ':', first);
  return line.substr(first, colon == std::string_view::npos ? std::string_view::npos : colon - first);
}

std::string_view ValueView(std::string_view line) {
  const std::size_t colon = FindChar(line, ':');
  const std::string_view rest = colon == std::string_view::npos ? line : line.substr(colon + 1);
  // A whole match of the one-number or the one-or-two-words shape gives the
  // trimmed rest, exactly as no match at all does, so only the reference
  // shape needs testing.
  std::size_t digitsBegin = 0;
  std::size_t digitsEnd = 0;
  if (MatchReference(rest, digitsBegin, digitsEnd)) {
    // The reference's leading white space and letters hold no digit, so its
    // digit field is the first digit run of the rest.
    return rest.substr(digitsBegin, digitsEnd - digitsBegin);
  }
  return TrimLeadingSpacesView(rest);
}

std::size_t NumberViews(std::string_view line, std::string_view* out, std::size_t capacity) {
  Store store{out, capacity};
  NumberItems(line, [&](std::string_view item) { store(item); });
  return store.count;
}

std::size_t PairViews(std::string_view line, std::string_view* out, std::size_t capacity) {
  Store store{out, capacity};
  PairItems(line, [&](std::string_view item) { store(item); });
  return store.count;
}

std::size_t TokenViews(std::string_view line, std::string_view* out, std::size_t capacity) {
  Store store{out, capacity};
  TokenItems(line, [&](std::string_view item) { store(item); });
  return store.count;
}

std::string TrimLeadingSpaces(const std::string& text) { return std::string(TrimLeadingSpacesView(text)); }

std::string ParseKey(const std::string& line) { return std::string(KeyView(line)); }

std::string ParseValue(const std::string& line) { return std::string(ValueView(line)); }

std::vector<std::string> ParseNumbers(const std::string& line) {
  std::vector<std::string> items;
  NumberItems(line, Collect{&items});
  return items;
}

std::vector<std::string> ParsePairs(const std::string& line) {
  std::vector<std::string> items;
  PairItems(line, Collect{&items});
  return items;
}

std::vector<std::string> ParseTokens(const std::string& line) {
  std::vector<std::string> items;
  TokenItems(line, Collect{&items});
  return items;
}

std::string TextValueLine(const std::string& key, const std::string& value) {
  std::string spaced = key + ": " + value;
  if (ValueView(spaced) == value) return spaced;
  std::string tight = key + ":" + value;
  return ValueView(tight) == value ? tight : spaced;
}
