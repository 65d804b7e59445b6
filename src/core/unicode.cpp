/*
 * Converts between UTF-16 and UTF-8 through one encoder and one decoder. appendUtf8 writes any
 * code point in one to four bytes, surrogates included. decodeAt reads one sequence and reports
 * length 0 where none is well formed. utf8ToUtf16 lets decodeAt accept surrogate code points so
 * that WTF-8 names round-trip; isValidUtf8 forbids them.
 */
#include "core/unicode.h"

#include <cstdint>

namespace core {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The byte count follows the code point's range: U+00E9 gives 0xC3 0xA9 (0xC0|0x03, then
// 0x80|0x29).
void appendUtf8(std::string& out, char32_t code) {
  const auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(static_cast<unsigned char>(b))); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

struct Decoded {
  char32_t code;
  std::size_t length;  // 0: no well-formed sequence starts here
};

// One sequence at i, in its shortest form; surrogate code points are allowed
// only when `surrogates` says so.
Decoded decodeAt(std::string_view text, std::size_t i, bool surrogates) {
  const auto at = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = at(i);
  if (first < 0x80) return {first, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t minimum = 0;
  // The lead byte fixes the length, its own payload bits, and the smallest code point that length
  // may encode.
  if ((first & 0xE0) == 0xC0) {
    length = 2, code = first & 0x1F, minimum = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, code = first & 0x0F, minimum = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, code = first & 0x07, minimum = 0x10000;
  } else {
    return {0, 0};
  }
  // A sequence cut off by the end of the text is ill-formed, and this check also keeps at() in
  // range.
  if (i + length > text.size()) return {0, 0};
  for (std::size_t k = 1; k < length; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (at(i + k) & 0x3F);
  }
  // Rejects overlong forms: 0xC0 0x80 decodes to 0, which is below the two-byte minimum of 0x80.
  if (code < minimum || code > 0x10FFFF) return {0, 0};
  if (!surrogates && (isHighSurrogate(code) || isLowSurrogate(code))) return {0, 0};
  return {code, length};
}

}  // namespace

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      // A pair becomes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00));
      ++i;
    } else {
      appendUtf8(out, unit);  // a lone surrogate keeps its own code point
    }
  }
  return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Surrogates are allowed here so that the lone surrogates utf16ToUtf8 kept come back
    // unchanged.
    const Decoded d = decodeAt(text, i, true);
    // A bad byte is replaced and skipped on its own, so decoding resumes at the very next byte.
    if (d.length == 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    if (d.code >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((d.code - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((d.code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(d.code));
    }
    i += d.length;
  }
  return out;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = decodeAt(text, i, false);
    if (d.length == 0) return false;
    i += d.length;
  }
  return true;
}

}  // namespace core
