#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

#include "util/encoding.h"
#include "util/file_system.h"

namespace dimline {
namespace {

// File names reach the system as UTF-8.
std::string Native(const std::u16string& path) { return Utf16ToUtf8(path); }

// Closes the descriptor on every path out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool Close() {
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }

 private:
  int fd_;
};

// Memory for a whole file. Fresh pages are provided in one step where the system allows it,
// which costs far less than taking a fault on every page of a large file.
class Buffer {
 public:
  explicit Buffer(size_t size) { Allocate(size); }
  ~Buffer() { Release(); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  char* data() { return data_; }
  size_t size() const { return size_; }
  bool ok() const { return data_ != nullptr; }
  // Doubles the size, keeping the content.
  bool Grow() {
    Buffer bigger(size_ * 2);
    if (!bigger.ok()) return false;
    std::memcpy(bigger.data_, data_, size_);
    std::swap(data_, bigger.data_);
    std::swap(size_, bigger.size_);
    return true;
  }

 private:
  void Allocate(size_t size) {
    int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_POPULATE
    flags |= MAP_POPULATE;
#endif
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
    data_ = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
    size_ = data_ ? size : 0;
  }
  void Release() {
    if (data_) ::munmap(data_, size_);
    data_ = nullptr;
  }
  char* data_ = nullptr;
  size_t size_ = 0;
};

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool IsRegularFile(const std::u16string& path) {
  struct stat st;
  return ::stat(Native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Windows refuses to delete a read-only file; a file without any write permission is kept here
// too, so that both platforms answer alike.
bool DeleteRegularFile(const std::u16string& path) {
  const std::string native = Native(path);
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::unlink(native.c_str()) == 0;
}

bool ReadFileBytes(const std::u16string& path,
                   const std::function<void(std::string_view bytes)>& use) {
  Fd fd(::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  const size_t expected = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  Buffer buffer(expected + 1);
  size_t got = 0;
  // The size may change while reading; read until the end whatever it turns out to be.
  for (;;) {
    if (got == buffer.size() && !buffer.Grow()) return false;
    const ssize_t n = ::read(fd.get(), buffer.data() + got, buffer.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  use(std::string_view(buffer.data(), got));
  return true;
}

// rename() replaces a read-only file without complaint, while Windows refuses; a target without
// any write permission is refused here too, so both platforms behave alike (also for root, whom
// access() would let through).
bool ReplaceFileBytes(const std::u16string& path, std::string_view bytes) {
  return ReplaceFileWith(path, [bytes](const PieceWriter& write) { return write(bytes); });
}

bool ReplaceFileWith(const std::u16string& path,
                     const std::function<bool(const PieceWriter& write)>& produce) {
  const std::string target = Native(path);
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    if (::access(target.c_str(), W_OK) != 0) return false;
  }

  static unsigned counter = 0;
  std::string temp;
  int rawFd = -1;
  for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
    temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (rawFd < 0 && errno != EEXIST) return false;
  }
  if (rawFd < 0) return false;
  Fd fd(rawFd);
  bool ok = produce([&fd](std::string_view piece) { return WriteAll(fd.get(), piece); });
  if (ok && exists) ok = ::fchmod(fd.get(), st.st_mode & 07777) == 0;
  if (ok) ok = ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

std::u16string RunningExecutablePath() {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::u16string();
    if (static_cast<size_t>(n) < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      break;
    }
    buf.resize(buf.size() * 2);
  }
  std::optional<std::u16string> path = Utf8ToUtf16(buf);
  return path ? *path : std::u16string();
}

}  // namespace dimline
