/*
 * Checks the line-splitting functions in two ways: against tables of hand-picked lines with
 * expected results, and against RegexOracle, which works out the same results with std::regex. For
 * the second way RandomLine builds 6000 lines, and each goes to both sides, which must agree
 * exactly. The oracle also counts the shapes of value it meets, and the last test reads those
 * counters after its loop, so a generator that stops producing a shape fails too.
 */
#include "core/tokeniser.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Fixed cases, including the lossy results the readers depend on.

struct KeyValueCase {
  std::string line;
  std::string key;
  std::string value;
};

// The first colon splits a line, so "a: b: {fileID: 3}" leaves the rest " b: {fileID: 3}", which
// is not shaped like a reference and comes back as text. Without a colon the line serves as both
// key and value.
TEST(Tokeniser, KeyAndValue) {
  const KeyValueCase cases[] = {
      {"m_Layer: 5", "m_Layer", "5"},
      {"    m_Name: Player", "m_Name", "Player"},
      {"isUIObj:", "isUIObj", ""},
      {"---", "---", "---"},
      {"   ---", "---", "---"},
      {"  a b", "a b", "a b"},
      {"a b : c", "a b ", "c"},
      {"m_Name: Player  ", "m_Name", "Player  "},  // trailing blanks stay
      {"m_Layer: 5\r", "m_Layer", "5\r"},          // so does a CR
      {"\tm_Name: \tx", "\tm_Name", "\tx"},        // a tab is not a blank
      {"k:: v", "k", ": v"},
      {"", "", ""},
      {"    ", "", ""},
      // One-field references.
      {"m_GameObject: {fileID: 12}", "m_GameObject", "12"},
      {"{fileID: 12}", "{fileID", "12}"},
      {"r:\t{fileID:\t007}", "r", "007"},
      {"r: \t {ab:  \r 3}", "r", "3"},
      {"r:{fileID: 12}", "r", "{fileID: 12}"},    // needs white space first
      {"r: {fileID:12}", "r", "{fileID:12}"},     // and after the colon
      {"r: {fileID: 12} ", "r", "{fileID: 12} "},  // nothing after the brace
      {"r: {file_ID: 12}", "r", "{file_ID: 12}"},  // letters only
      {"r: {fileID: -1}", "r", "{fileID: -1}"},
      {"r: {fileID: }", "r", "{fileID: }"},
      {"a: b: {fileID: 3}", "a", "b: {fileID: 3}"},
      {"m_Sprite: {fileID: 0, guid: tex, type: 0}", "m_Sprite",
       "{fileID: 0, guid: tex, type: 0}"},
  };
  for (const KeyValueCase& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    EXPECT_EQ(ParseKey(c.line), c.key);
    EXPECT_EQ(ParseValue(c.line), c.value);
  }
  // Both forms of a reference read as the same number.
  EXPECT_EQ(std::stoi(ParseValue("m_GameObject: {fileID: 12}")), 12);
  // Here no white space precedes the brace, so the line is split at its colon and the value is
  // "12}"; std::stoi stops at the brace and still gives 12.
  EXPECT_EQ(std::stoi(ParseValue("{fileID: 12}")), 12);
}

// A text value written back reads as itself, whatever shape it has.
TEST(Tokeniser, TextValueLinesReadBackToTheirValue) {
  const struct {
    std::string value, line;
  } cases[] = {
      {"Crate", "m_Name: Crate"},
      {"", "m_Name: "},
      {"a: b", "m_Name: a: b"},
      {"{g: 1}", "m_Name:{g: 1}"},  // after a blank it would read as "1"
      {"{fileID: 12}", "m_Name:{fileID: 12}"},
  };
  for (const auto& c : cases) {
    const std::string line = TextValueLine("m_Name", c.value);
    // The exact line is compared too: a writer that left out the blank for every value would pass
    // the two round-trip checks below.
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(ParseKey(line), "m_Name");
    EXPECT_EQ(ParseValue(line), c.value) << line;
  }
}

TEST(Tokeniser, TrimLeadingSpaces) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},          {"   ", ""},        {"  a b ", "a b "},
      {"\t x", "\t x"}, {" \tx", "\tx"},    {"x", "x"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(TrimLeadingSpaces(text), expected) << "text \"" << text << "\"";
  }
}

enum class Fn { kNumbers, kPairs, kTokens };

struct ListCase {
  Fn fn;
  std::string line;
  Strings expected;
};

Strings Call(Fn fn, const std::string& line) {
  switch (fn) {
    case Fn::kNumbers: return ParseNumbers(line);
    case Fn::kPairs: return ParsePairs(line);
    case Fn::kTokens: return ParseTokens(line);
  }
  return {};
}

// Numbers and pairs answer a line without "{" with three items, "1", "1" and the line's value;
// tokens answer it with nothing. A number has to end in a digit, so "1." gives "1", "+-2" gives
// "-2", "1.2.3" gives "1.2" and then ".3", and "-." gives nothing.
TEST(Tokeniser, Lists) {
  const ListCase cases[] = {
      // Numbers.
      {Fn::kNumbers, "m_LocalPosition: {x: -3.5, y: 2}", {"-3.5", "2"}},
      {Fn::kNumbers, "m_LocalRotation: 45", {"1", "1", "45"}},
      {Fn::kNumbers, "m_GameObject: 7 8", {"1", "1", "7 8"}},
      {Fn::kNumbers, "k:", {"1", "1", ""}},
      {Fn::kNumbers, "{x: .5, y: 1e-05}", {".5", "1", "-05"}},
      {Fn::kNumbers, "{fileID: 0, guid: tex01.dds, type: 0}", {"0", "01", "0"}},
      {Fn::kNumbers, "{a: 1., b: +-2, c: 1.2.3, d: -.}", {"1", "-2", "1.2", ".3"}},
      {Fn::kNumbers, "k: 5 {x: 1}", {"1"}},            // from the "{" on
      {Fn::kNumbers, "{x: 3}{y: 4}", {"3", "4"}},     // past the "}"
      {Fn::kNumbers, "{x: y}", {}},
      // Pairs.
      {Fn::kPairs,
       "Receiver: {functionName: Open, monoName: Door, msgName: Hit}",
       {"functionName: Open", "monoName: Door", "msgName: Hit"}},
      {Fn::kPairs, "{key: 2.5}", {"key: 2"}},
      {Fn::kPairs, "m_Layer: 5", {"1", "1", "5"}},
      {Fn::kPairs, "{a: b} {c: d}", {"a: b"}},       // up to the first "}"
      {Fn::kPairs, "{a: b, c: d", {"a: b", "c: d"}},  // or the end
      {Fn::kPairs, "k: v {a: b}", {"a: b"}},
      {Fn::kPairs, "{a:b, c:\t d}", {"c:\t d"}},
      {Fn::kPairs, "{a_b: c_d, x.y: z}", {"a_b: c_d", "y: z"}},
      {Fn::kPairs, "{a: -1, b: , c:  }", {}},
      {Fn::kPairs, "{a: b}c: d", {"a: b"}},
      // Tokens.
      {Fn::kTokens, "m_Sprite: {fileID: 0, guid: Player.dds, type: 0}",
       {"fileID", "0", "guid", "Player.dds", "type", "0"}},
      {Fn::kTokens, "m_Name: Player", {}},
      {Fn::kTokens, "{m_Name: a-b, +x, .5, a..b}",
       {"m", "Name", "a", "-b", "+x", ".5", "a", ".b"}},
      {Fn::kTokens, "{a: b} c", {"a", "b", "c"}},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(Call(c.fn, c.line), c.expected)
        << "fn " << static_cast<int>(c.fn) << ", line \"" << c.line << "\"";
  }
}

// ---------------------------------------------------------------------------
// Differential check against std::regex running the defining patterns.

class RegexOracle {
 public:
  std::string Trim(const std::string& text) const {
    std::smatch m;
    std::regex_match(text, m, trim_);
    return m[1].str();
  }

  std::string Key(const std::string& line) const {
    std::smatch m;
    std::regex_match(line, m, key_);
    return m[1].str();
  }

  // Tries number, words and reference in turn and takes the first that fits the whole rest of the
  // line. The first two return the same trimmed text as the fallback, so they matter only for the
  // counters; a reference alone changes the result, giving " {fileID: 12}" as "12".
  std::string Value(const std::string& line) {
    const std::size_t colon = line.find(':');
    const std::string rest =
        colon == std::string::npos ? line : line.substr(colon + 1);
    if (std::regex_match(rest, number_)) {
      ++numberHits;
      return Trim(rest);
    }
    if (std::regex_match(rest, words_)) {
      ++wordsHits;
      return Trim(rest);
    }
    if (std::regex_match(rest, reference_)) {
      ++referenceHits;
      std::smatch m;
      // The first run of digits is the reference's number, because reference_ lets no digit stand
      // before it.
      std::regex_search(rest, m, digits_);
      return m.str();
    }
    return Trim(rest);
  }

  Strings Numbers(const std::string& line) {
    const std::size_t brace = line.find('{');
    if (brace == std::string::npos) return {"1", "1", Value(line)};
    return SearchAll(line.substr(brace), numberItem_);
  }

  Strings Pairs(const std::string& line) {
    const std::size_t brace = line.find('{');
    if (brace == std::string::npos) return {"1", "1", Value(line)};
    const std::size_t close = line.find('}', brace);
    // The closing brace is included: in "k: v {a: b}" brace is 5 and close is 10, so 6 characters
    // are searched. Without a "}" the count is npos, and substr takes the rest of the line.
    const std::size_t count =
        close == std::string::npos ? std::string::npos : close + 1 - brace;
    return SearchAll(line.substr(brace, count), pairItem_);
  }

  Strings Tokens(const std::string& line) const {
    const std::size_t brace = line.find('{');
    if (brace == std::string::npos) return {};
    return SearchAll(line.substr(brace), tokenItem_);
  }

  // Numbers and Pairs call Value too when the line has no brace, so one generated line can raise
  // numberHits or wordsHits by three. A reference holds a brace, so it is counted once per line.
  int numberHits = 0;
  int wordsHits = 0;
  int referenceHits = 0;

 private:
  // The iterator refers to text and re, so both have to outlive the loop; the matches are copied
  // out as strings. Matches do not overlap: each search goes on where the last match ended.
  static Strings SearchAll(const std::string& text, const std::regex& re) {
    Strings out;
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end;
         ++it) {
      out.push_back(it->str());
    }
    return out;
  }

  // [\s\S] stands for any character, because "." in this regex grammar does not match line ends,
  // and the generated lines hold \r and \n.
  const std::regex trim_{"[ ]*([\\s\\S]*)"};
  const std::regex key_{"[ ]*([^:]*)[\\s\\S]*"};
  // White space has to lead and a digit has to end the match, so neither "1" nor " 1." is a number
  // here.
  const std::regex number_{"\\s+?[-+]?[0-9]*\\.?[0-9]+"};
  const std::regex words_{"\\s+?\\w*\\_?\\.?\\s?\\w+"};
  const std::regex reference_{"\\s+?\\{[A-Za-z]+:\\s+?[0-9]+\\}"};
  const std::regex digits_{"[0-9]+"};
  const std::regex numberItem_{"[-+]?[0-9]*\\.?[0-9]+"};
  const std::regex pairItem_{"\\w+\\:\\s+?\\w+"};
  // There is no underscore in these sets, unlike in \w, so "m_Name" falls into "m" and "Name".
  const std::regex tokenItem_{"[-+]?[a-zA-Z0-9]*\\.?[a-zA-Z0-9]+"};
};

// Lines of random characters and key-file fragments, biased so that every
// branch of every function is reached many times.
std::string RandomLine(std::mt19937& rng) {
  // The blank appears twice, which doubles its odds, and the last two bytes lie outside ASCII.
  static const std::string alphabet =
      "abzAZ_019.-+:{},  \t\r\v\n\xC3\xA0";
  static const char* const fragments[] = {
      "m_Name", "fileID", ": ", ":", " {", "{", "}", ", ", "  ", "\t", " ",
      "-3.5",   ".5",     "1e-05", "tex01.dds", "Player.dds", "12", "x: ",
      " {fileID: 12}", "{fileID: 0}", "a b", "_.", " a_.b", "+", "..",
  };
  constexpr int kFragments = sizeof(fragments) / sizeof(fragments[0]);
  std::uniform_int_distribution<int> pieces(0, 10);
  std::uniform_int_distribution<int> coin(0, 99);
  std::uniform_int_distribution<int> pickChar(0, int(alphabet.size()) - 1);
  std::uniform_int_distribution<int> pickFragment(0, kFragments - 1);

  auto randomChar = [&] { return alphabet[pickChar(rng)]; };

  std::string line;
  if (coin(rng) < 20) {
    // Reference-shaped: "k:" ws "{" letters ":" ws digits "}", with a chance
    // of one character changed, dropped or added.
    static const std::string spaces = " \t\r\v";
    static const std::string letters = "abzAZ";
    std::uniform_int_distribution<int> run(1, 3);
    auto runOf = [&](const std::string& from) {
      std::string out;
      for (int k = run(rng); k > 0; --k) out += from[rng() % from.size()];
      return out;
    };
    line = "m_Key:" + runOf(spaces) + "{" + runOf(letters) + ":" +
           runOf(spaces) + runOf("0123456789") + "}";
    const std::size_t at = rng() % line.size();
    // Two of the five remainders leave the line intact, so a run holds about 6000 * 0.2 * 0.4 =
    // 480 whole references, far above the 50 that the last test asks for.
    switch (coin(rng) % 5) {
      case 0: line[at] = randomChar(); break;
      case 1: line.erase(at, 1); break;
      case 2: line.insert(at, 1, randomChar()); break;
      default: break;
    }
    return line;
  }
  if (coin(rng) < 15) line = "m_Key:";  // a key, so the rest starts fresh
  const int n = pieces(rng);
  for (int i = 0; i < n; ++i) {
    if (coin(rng) < 55) {
      line += randomChar();
    } else {
      line += fragments[pickFragment(rng)];
    }
  }
  return line;
}

TEST(Tokeniser, MatchesRegexDefinition) {
  RegexOracle oracle;
  // The fixed seed gives the same lines in each run of one build, so a failing line can be met
  // again.
  std::mt19937 rng(20240601u);
  int withPairs = 0;
  for (int i = 0; i < 6000; ++i) {
    const std::string line = RandomLine(rng);
    SCOPED_TRACE(::testing::Message() << "line #" << i << " \"" << line << "\"");
    ASSERT_EQ(TrimLeadingSpaces(line), oracle.Trim(line));
    ASSERT_EQ(ParseKey(line), oracle.Key(line));
    ASSERT_EQ(ParseValue(line), oracle.Value(line));
    ASSERT_EQ(ParseNumbers(line), oracle.Numbers(line));
    const Strings pairs = ParsePairs(line);
    ASSERT_EQ(pairs, oracle.Pairs(line));
    ASSERT_EQ(ParseTokens(line), oracle.Tokens(line));
    // The brace has to be checked as well: without one ParsePairs still returns three items, and
    // such lines would be counted as lines with pairs.
    if (line.find('{') != std::string::npos && !pairs.empty()) ++withPairs;
  }
  // The generator must keep reaching the rarer shapes, or the comparison
  // above proves little.
  EXPECT_GT(oracle.referenceHits, 50);
  EXPECT_GT(oracle.numberHits, 50);
  EXPECT_GT(oracle.wordsHits, 50);
  EXPECT_GT(withPairs, 200);
}

}  // namespace
