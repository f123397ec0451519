#include "test_support.h"

#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "util/encoding.h"

namespace dimline::test {
namespace fs = std::filesystem;

namespace {
fs::path ToFsPath(const std::u16string& path) { return fs::path(path); }
}  // namespace

ScratchDir::ScratchDir() {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path dir = fs::temp_directory_path() /
                 ("dimline-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(dir);
  dir_ = dir.string();
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir_, ec);
}

std::u16string ScratchDir::Path(std::u16string_view name) const {
  return (fs::path(dir_) / fs::path(std::u16string(name))).u16string();
}

std::string ReadBytes(const std::u16string& path) {
  std::ifstream in(ToFsPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::u16string& path, std::string_view bytes) {
  std::ofstream out(ToFsPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::u16string DataPath(std::string_view name) {
  return (fs::path(DIMLINE_TEST_DATA) / fs::path(std::string(name))).u16string();
}

std::string HostFile(std::initializer_list<std::u16string_view> lines) {
  std::string bytes;
  for (std::u16string_view line : lines) bytes += Utf16ToAnsi(line) + "\r\n";
  return bytes;
}

std::string HexBits(double value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::bit_cast<uint64_t>(value), 16);
  return std::string(buf, res.ptr);
}

}  // namespace dimline::test
