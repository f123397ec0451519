#include <errno.h>
#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "util/encoding.h"

namespace dimline {
namespace {

// One iconv descriptor, closed with its owner.
class Converter {
 public:
  Converter(const char* to, const char* from) : to_(to), from_(from) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != kClosed; }
  // Opens the descriptor when it is not open yet. The system knows both encodings, so a
  // descriptor it cannot open is a refusal of memory: it is thrown as one, and the next use
  // tries again instead of taking the text for bytes its encoding rejects.
  iconv_t get() {
    if (!ok()) cd_ = iconv_open(to_, from_);
    if (!ok()) throw std::bad_alloc();
    return cd_;
  }

 private:
  static inline const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
  const char* to_;
  const char* from_;
  iconv_t cd_ = kClosed;
};

// Opening a converter costs far more than converting a line, and files are decoded line by
// line, so each direction keeps one per thread; every use starts by resetting its state.
Converter& DecoderFromCp932() {
  thread_local Converter converter("UTF-16LE", "CP932");
  return converter;
}

Converter& EncoderToCp932() {
  thread_local Converter converter("CP932", "UTF-16LE");
  return converter;
}

// CP932 lead bytes: the byte after one belongs to the same character, and may be ASCII.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The CP932 bytes of one character of `len` units packed into 16 bits: a byte of its own below
// 0x100, a lead byte and its trail byte above; kNoBytes when it is written as nothing, kNotHeld
// when the code page lacks it. No CP932 lead byte is 0xFF.
constexpr uint16_t kNoBytes = 0xFFFE;
constexpr uint16_t kNotHeld = 0xFFFF;

uint16_t EncodeToCp932(const char16_t* units, size_t len) {
  const iconv_t cd = EncoderToCp932().get();
  char in16[4];
  for (size_t k = 0; k < len; ++k) {
    in16[2 * k] = static_cast<char>(units[k] & 0xFF);
    in16[2 * k + 1] = static_cast<char>(units[k] >> 8);
  }
  char encoded[16];
  char* in = in16;
  size_t inLeft = len * 2;
  char* outPtr = encoded;
  size_t outLeft = sizeof encoded;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
    return kNotHeld;
  }
  const auto* b = reinterpret_cast<const unsigned char*>(encoded);
  switch (sizeof encoded - outLeft) {
    case 0:
      return kNoBytes;
    case 1:
      return b[0];
    case 2:
      return static_cast<uint16_t>(b[0] << 8 | b[1]);
    default:
      return kNotHeld;
  }
}

void AppendCp932(std::string& out, uint16_t bytes) {
  if (bytes == kNotHeld) {
    out += '?';
  } else if (bytes == kNoBytes) {
    return;
  } else if (bytes < 0x100) {
    out += static_cast<char>(bytes);
  } else {
    out += static_cast<char>(bytes >> 8);
    out += static_cast<char>(bytes & 0xFF);
  }
}

}  // namespace

// ASCII bytes stand for themselves in CP932 and are copied directly; only the runs of other
// bytes go through iconv, a piece at a time through a buffer on the stack, which keeps large
// files fast.
std::optional<std::u16string> AnsiToUtf16(std::string_view bytes) {
  // CP932 never gives more units than bytes; written through a pointer for large files.
  std::u16string out(bytes.size(), u'\0');
  char16_t* w = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      *w++ = static_cast<char16_t>(p[i++]);
      continue;
    }
    const size_t start = i;
    while (i < n && p[i] >= 0x80) i += IsLeadByte(p[i]) ? 2 : 1;
    if (i > n) i = n;  // a lead byte at the end lacks its second byte; iconv rejects it
    const iconv_t cd = DecoderFromCp932().get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data() + start);
    size_t inLeft = i - start;
    size_t units = 0;
    while (inLeft != 0) {
      char piece[512];  // UTF-16LE bytes
      char* outPtr = piece;
      size_t outLeft = sizeof piece;
      const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return std::nullopt;
      const size_t produced = sizeof piece - outLeft;
      if (produced == 0) return std::nullopt;  // no progress: nothing more can be decoded
      units += produced / 2;
      if (units > i - start) return std::nullopt;  // more units than bytes: not CP932
      for (size_t k = 0; k + 1 < produced; k += 2) {
        *w++ = static_cast<char16_t>(static_cast<unsigned char>(piece[k]) |
                                     (static_cast<unsigned char>(piece[k + 1]) << 8));
      }
    }
  }
  out.resize(static_cast<size_t>(w - out.data()));
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // One character at a time, so that a character the code page lacks becomes one '?'.
    size_t len = 1;
    const bool isHigh = c >= 0xD800 && c <= 0xDBFF;
    const bool isLow = c >= 0xDC00 && c <= 0xDFFF;
    if (isHigh && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) len = 2;
    if ((isHigh || isLow) && len == 1) {
      out += '?';
      ++i;
      continue;
    }
    if (len == 1) {
      // A table remembers each character's bytes once iconv has found them: a selection's
      // texts use few distinct characters, many times over.
      thread_local std::unique_ptr<uint16_t[]> known;
      if (!known) known = std::make_unique<uint16_t[]>(0x10000);
      uint16_t& bytes = known[c];
      if (bytes == 0) bytes = EncodeToCp932(&c, 1);
      AppendCp932(out, bytes);
    } else {
      AppendCp932(out, EncodeToCp932(text.data() + i, len));
    }
    i += len;
  }
  return out;
}

// A character is held when it comes back from its bytes as itself: iconv's CP932 also writes a
// few characters by their look-alikes (U+00A5 as '\\', U+2014 as U+2015, U+301C as U+FF5E), as
// Windows does only with best-fit mapping. The two may still differ where their tables differ,
// and always on a Windows whose ANSI code page is not 932.
bool AnsiCanHold(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) continue;
    // No character beyond the Basic Multilingual Plane is in CP932, paired or not.
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    const std::u16string_view one(&text[i], 1);
    const std::string bytes = Utf16ToAnsi(one);
    if (bytes == "?") return false;
    const std::optional<std::u16string> back = AnsiToUtf16(bytes);
    if (!back || *back != one) return false;
  }
  return true;
}

}  // namespace dimline
