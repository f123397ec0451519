// Helpers shared by the unit tests: scratch folders, file bytes and exchange files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tool/run_view.h"

namespace dimline::test {

// The run's view in a test: every status and every message it was shown, in order.
class RecordingView : public RunView {
 public:
  void ShowStatus(std::u16string_view text) override { statuses.emplace_back(text); }
  void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }

  std::vector<std::u16string> statuses;
  std::vector<std::u16string> messages;
};

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // Full path of `name` inside the folder, as UTF-16 for the code under test.
  std::u16string Path(std::u16string_view name) const;
  const std::string& Native() const { return dir_; }

 private:
  std::string dir_;
};

std::string ReadBytes(const std::u16string& path);
void WriteBytes(const std::u16string& path, std::string_view bytes);
// Path of a file under tests/data.
std::u16string DataPath(std::string_view name);
// An exchange file as the host writes it: the lines in the ANSI code page, each ending in CR LF.
std::string HostFile(std::initializer_list<std::u16string_view> lines);

// The bits of a double in hexadecimal, for comparing values bit for bit (the sign of a zero and
// the payload of a NaN included) with a readable message.
std::string HexBits(double value);

// Random numbers from a seed, the same on every machine and every run: steps of a 64-bit linear
// congruential generator, of which Next hands out the high 31 bits.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }

 private:
  uint64_t state_;
};

}  // namespace dimline::test
