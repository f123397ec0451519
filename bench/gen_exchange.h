// Generates exchange files for the benchmarks: the host's settings, then a selection of many
// entities, mostly four-number lines with texts, circles, arcs, solids, points, "pl" groups and
// attribute lines mixed in, with Japanese texts in the ANSI code page (CP932). The content is
// pseudo-random but the same for the same arguments.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "io/number_write.h"
#include "util/encoding.h"

namespace dimline::bench {

struct ExchangeFileInfo {
  uint64_t bytes = 0;     // size of the file written
  uint64_t entities = 0;  // entity lines written
  uint64_t lines = 0;     // all lines written
};

// A small linear congruential generator, so the files do not depend on the standard library.
class BenchRandom {
 public:
  explicit BenchRandom(uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  // Uniform in [0, n).
  uint32_t Below(uint32_t n) { return Next() % n; }
  // A coordinate as the host writes it: half of them with up to 15 significant digits.
  double Coordinate() {
    const double whole = static_cast<double>(Below(200000)) - 100000.0;
    if (Below(2) == 0) return whole / 2.0;
    return whole + static_cast<double>(Next()) / 4294967296.0;
  }

 private:
  uint64_t state_;
};

// Appends the bytes of one line (in the ANSI code page) and CR LF.
class ExchangeWriter {
 public:
  explicit ExchangeWriter(std::FILE* file) : file_(file) { buffer_.reserve(1 << 16); }
  ~ExchangeWriter() { Flush(); }
  ExchangeWriter(const ExchangeWriter&) = delete;
  ExchangeWriter& operator=(const ExchangeWriter&) = delete;

  ExchangeWriter& Word(std::string_view s) {
    Space();
    buffer_.append(s);
    return *this;
  }
  ExchangeWriter& Number(double v) {
    Space();
    for (char16_t c : FloatToText(v)) buffer_ += static_cast<char>(c);
    return *this;
  }
  ExchangeWriter& Int(int32_t v) {
    Space();
    for (char16_t c : IntToText(v)) buffer_ += static_cast<char>(c);
    return *this;
  }
  // Raw bytes without a blank before them (a quoted text, a font after "cn\"$").
  ExchangeWriter& Raw(std::string_view s) {
    buffer_.append(s);
    lineStarted_ = true;
    return *this;
  }
  void EndLine() {
    buffer_ += "\r\n";
    lineStarted_ = false;
    ++info.lines;
    if (buffer_.size() >= (1 << 16) - 512) Flush();
  }
  bool Flush() {
    if (buffer_.empty()) return true;
    const bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    info.bytes += buffer_.size();
    buffer_.clear();
    return ok;
  }

  ExchangeFileInfo info;

 private:
  void Space() {
    if (lineStarted_) buffer_ += ' ';
    lineStarted_ = true;
  }

  std::FILE* file_;
  std::string buffer_;
  bool lineStarted_ = false;
};

// Writes the host's settings lines that precede the selection.
inline void WriteExchangeHeader(ExchangeWriter& w) {
  w.Word("hq").EndLine();
  w.Raw("file=").Raw(Utf16ToAnsi(u"C:\\jww\\図面 サンプル.jww")).EndLine();
  w.Word("hk").Int(0).EndLine();
  w.Word("hs");
  for (int g = 0; g < 16; ++g) w.Int(g == 0 ? 100 : 50);
  w.EndLine();
  w.Word("hzs").Int(420).Int(297).EndLine();
  for (const char* key : {"hcw", "hch", "hcd", "hcc"}) {
    w.Word(key);
    for (int k = 1; k <= 10; ++k) w.Int(key[2] == 'd' ? 0 : k);
    w.EndLine();
  }
  w.Word("hn").Int(-1000).Int(-1000).Int(1000).Int(1000).EndLine();
  w.Word("lg0").Int(2).EndLine();
  w.Raw("lgn").Raw(Utf16ToAnsi(u"平面図")).EndLine();
  w.Word("ly0").Int(2).EndLine();
  w.Raw("lyn").Raw(Utf16ToAnsi(u"通り芯")).EndLine();
  w.Word("lc1").EndLine();
  w.Word("lt1").EndLine();
  w.Word("lw1").EndLine();
  w.Raw("cn\"$").Raw(Utf16ToAnsi(u"<ＭＳ 明朝>")).EndLine();
  w.Word("cn3").EndLine();
  w.Word("hp1").Number(100.5).Number(-200.25).EndLine();
  w.Word("hp2-").Number(300).Number(400).EndLine();
}

// Writes `entities` entity lines after the header; about 80 in 100 are plain lines.
inline void WriteExchangeEntities(ExchangeWriter& w, uint64_t entities, uint64_t seed) {
  BenchRandom r(seed);
  static const char16_t* const kTexts[] = {u"寸法", u"壁芯 通り", u"ｶﾀｶﾅ text 12.5",
                                           u"テスト文字列"};
  std::string texts[4];
  for (int i = 0; i < 4; ++i) texts[i] = Utf16ToAnsi(kTexts[i]);
  uint64_t written = 0;
  while (written < entities) {
    const uint32_t pick = r.Below(100);
    if (pick < 2) {
      // Attribute lines: layer, colour, line type, width, text style.
      const char* keys[] = {"lg", "ly", "lc", "lt", "lw", "cn"};
      std::string key = keys[r.Below(6)];
      key += static_cast<char>('1' + r.Below(9));
      w.Word(key).EndLine();
    }
    if (pick < 1 && written + 5 <= entities) {
      w.Word("pl").EndLine();
      for (int i = 0; i < 5; ++i) {
        w.Number(r.Coordinate()).Number(r.Coordinate()).Number(r.Coordinate());
        w.Number(r.Coordinate()).EndLine();
      }
      w.Word("#").EndLine();
      written += 5;
      continue;
    }
    if (pick < 81) {
      if (pick == 80) w.Word("z3").EndLine();
      w.Number(r.Coordinate()).Number(r.Coordinate()).Number(r.Coordinate());
      w.Number(r.Coordinate()).EndLine();
    } else if (pick < 86) {
      w.Word("ch").Number(r.Coordinate()).Number(r.Coordinate()).Int(1).Int(0);
      w.Raw(" \"").Raw(texts[r.Below(4)]).EndLine();
    } else if (pick < 90) {
      w.Word("ci").Number(r.Coordinate()).Number(r.Coordinate()).Number(r.Below(1000) + 0.5);
      w.EndLine();
    } else if (pick < 93) {
      w.Word("ci").Number(r.Coordinate()).Number(r.Coordinate()).Number(r.Below(1000) + 0.5);
      w.Int(0).Number(r.Below(360)).Int(1).Int(0).EndLine();
    } else if (pick < 96) {
      w.Word("sl");
      for (int i = 0; i < 8; ++i) w.Number(r.Coordinate());
      w.EndLine();
    } else if (pick < 98) {
      w.Word("pt").Number(r.Coordinate()).Number(r.Coordinate()).EndLine();
    } else {
      w.Word("hhp3ln").EndLine();
      w.Number(r.Coordinate()).Number(r.Coordinate()).Number(r.Coordinate());
      w.Number(r.Coordinate()).EndLine();
    }
    ++written;
  }
  w.info.entities += written;
}

// Writes a whole exchange file; false when it cannot be written.
inline bool WriteExchangeFile(const std::string& path, uint64_t entities, uint64_t seed,
                              ExchangeFileInfo* info) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = true;
  {
    ExchangeWriter w(file);
    WriteExchangeHeader(w);
    WriteExchangeEntities(w, entities, seed);
    ok = w.Flush();
    if (info) *info = w.info;
  }
  return std::fclose(file) == 0 && ok;
}

}  // namespace dimline::bench
