// Tokeniser for the "key: value" lines of every text file the engine reads.
//
// Every text reader (config.txt, scenes, prefabs, animations, input settings,
// path-finding files) and every key setter of every component and behaviour
// takes its lines apart with these six functions. Their results are fixed
// byte for byte, including some lossy ones the readers rely on: "1e-05" is
// the two numbers "1" and "-05", a pair value stops at the first non-word
// character ("{key: 2.5}" gives "key: 2"), and a bare "{fileID: 12}" handed
// to ParseValue gives "12}".
//
// A "blank" here is the space character only; a tab is not a blank. Where
// the rules speak of white space they mean \t \n \v \f \r and space; a word
// character is [A-Za-z0-9_]. Bytes outside ASCII are never white space or
// word characters.
//
// None of these report errors: a line of the wrong shape gives an empty
// value or a short or empty list. They hold no state and are safe to call
// from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text from its first non-blank character to its end ("" when none).
std::string TrimLeadingSpaces(const std::string& text);

// The text after the leading blanks, up to (not including) the first colon,
// or to the end when there is no colon. Blanks before the colon stay.
// A line of blanks only (or an empty line) has no key and gives "".
std::string ParseKey(const std::string& line);

// The text after the first colon (the whole line when there is none), less
// its leading blanks. When that text is exactly a one-field reference such
// as " {fileID: 12}", the value is its digits ("12").
std::string ParseValue(const std::string& line);

// The numbers ([-+]?[0-9]*\.?[0-9]+, searched left to right) from the first
// "{" to the end of the line. Without "{": "1", "1", ParseValue(line).
std::vector<std::string> ParseNumbers(const std::string& line);

// The "name: word" pairs (\w+:\s+\w+) between the first "{" and the first
// "}" after it (the end of the line when there is none). Without "{":
// "1", "1", ParseValue(line).
std::vector<std::string> ParsePairs(const std::string& line);

// The tokens ([-+]?[a-zA-Z0-9]*\.?[a-zA-Z0-9]+, so "Player.dds" is one)
// from the first "{" to the end of the line. Without "{": empty.
std::vector<std::string> ParseTokens(const std::string& line);

// The same rules on views, for the readers that walk a text held in memory:
// nothing is copied, and every result is a view into the argument, except
// the "1", "1" of a list without "{", which view static texts.
std::string_view TrimLeadingSpacesView(std::string_view text);
std::string_view KeyView(std::string_view line);    // ParseKey
std::string_view ValueView(std::string_view line);  // ParseValue
// The items of ParseNumbers, ParsePairs and ParseTokens: the first
// `capacity` of them go to `out`; the result is how many there are in all.
std::size_t NumberViews(std::string_view line, std::string_view* out, std::size_t capacity);
std::size_t PairViews(std::string_view line, std::string_view* out, std::size_t capacity);
std::size_t TokenViews(std::string_view line, std::string_view* out, std::size_t capacity);

// The line "<key>: <value>" a writer puts down for a text value, so that
// ParseValue gives the value back: after the usual blank a value of the
// reference shape ("{g: 1}") would read back as its digits, so such a value
// goes straight after the colon, where it reads as it stands.
std::string TextValueLine(const std::string& key, const std::string& value);
