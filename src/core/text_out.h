// TextOut: the writers' text put together in one string.
//
// The scene and prefab writers append their lines here instead of inserting
// item by item into a stream: the text is the same a default std::ostream
// gives for the same items (integers in plain decimal, bools as 1 and 0,
// characters as themselves), without the stream's per-item sentry and
// locale. A float goes in as AsText(value): FormatFloat's text, the file's
// form of a number; a bare float is refused.
//
// The string is grown ahead in large steps and written by position; it holds
// exactly the text written once the TextOut is gone (or after Finish).
#pragma once

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/format.h"
#include "core/tokeniser.h"

class TextOut {
 public:
  // Appends to what `text` holds.
  explicit TextOut(std::string& text) : text_(text), end_(text.size()) {}
  ~TextOut() { Finish(); }
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  // Cuts the string to the text written.
  void Finish() { text_.resize(end_); }

  TextOut& operator<<(std::string_view s) {
    Put(s.data(), s.size());
    return *this;
  }
  TextOut& operator<<(const std::string& s) { return *this << std::string_view(s); }
  TextOut& operator<<(const char* s) { return *this << std::string_view(s); }
  TextOut& operator<<(char c) {
    Put(&c, 1);
    return *this;
  }
  TextOut& operator<<(bool b) { return *this << (b ? '1' : '0'); }
  template <typename Int, typename = std::enable_if_t<std::is_integral_v<Int> && !std::is_same_v<Int, bool> &&
                                                      !std::is_same_v<Int, char> && !std::is_same_v<Int, signed char> &&
                                                      !std::is_same_v<Int, unsigned char>>>
  TextOut& operator<<(Int value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    Put(buf, static_cast<size_t>(r.ptr - buf));
    return *this;
  }
  struct FloatText {
    float value;
  };
  TextOut& operator<<(FloatText f) {
    char buf[kFloatTextSize];
    Put(buf, FormatFloatInto(buf, f.value));
    return *this;
  }
  // A float would be written as the stream writes it, which is not the
  // file's form: refused at compile time.
  TextOut& operator<<(float) = delete;
  TextOut& operator<<(double) = delete;

  // TextValueLine(key, value) and its line end, put down without a string
  // of its own: the spaced line is written, and replaced by the tight one
  // when it would not read back as the value.
  TextOut& ValueLine(std::string_view key, std::string_view value) {
    const size_t start = end_;
    *this << key << ": " << value;
    if (ValueView(Written(start)) != value) {
      end_ = start;
      *this << key << ":" << value;
      if (ValueView(Written(start)) != value) {
        end_ = start;
        *this << key << ": " << value;
      }
    }
    return *this << '\n';
  }

 private:
  std::string_view Written(size_t from) const { return std::string_view(text_.data() + from, end_ - from); }

  void Put(const char* p, size_t n) {
    if (end_ + n > text_.size()) text_.resize(end_ + n + (text_.size() > 65536 ? text_.size() : 65536));
    std::memcpy(&text_[end_], p, n);
    end_ += n;
  }

  std::string& text_;
  size_t end_;
};

// A float as the writers write it (FormatFloat's text), for TextOut.
inline TextOut::FloatText AsText(float value) { return TextOut::FloatText{value}; }
