#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "util/encoding.h"
#include "util/file_system.h"
#include "util/refusal.h"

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
  Fd& operator=(Fd&& other) noexcept {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
    return *this;
  }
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

// The system's words for an error number.
FileResult SystemFailure(int error) {
  std::optional<std::u16string> text = Utf8ToUtf16(std::strerror(error));
  return FileResult::Failed(text ? *text : u"error " + Utf8ToUtf16(std::to_string(error)).value(),
                            error == ENOENT || error == ENOTDIR);
}

// The folder part of a native path ("." for a bare name) and the name after it.
std::pair<std::string, std::string> SplitFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The file a symbolic link leads to, so that the link stays and its file is replaced; the path
// itself when it is no link or leads nowhere.
std::string ResolveLink(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string out(resolved);
  std::free(resolved);
  return out;
}

// The process id in a temporary file's name "<name>.tmp<pid>-<counter>", or 0 when the name is
// not of that form.
pid_t TempOwner(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() + 4 || entry.substr(0, name.size()) != name ||
      entry.substr(name.size(), 4) != ".tmp") {
    return 0;
  }
  std::string_view rest = entry.substr(name.size() + 4);
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return 0;
  }
  long long pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (ec != std::errc() || end != rest.data() + dash || pid <= 0 || pid > INT_MAX) return 0;
  return static_cast<pid_t>(pid);
}

// Removes the temporary files of ours beside `target` whose process has ended: a run killed while
// writing leaves one behind. A process that still runs may still be writing its file, so its
// files stay (also when a new process has taken an ended one's id, which only delays the removal).
void RemoveLeftovers(const std::string& target) {
  const auto [folder, name] = SplitFolder(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const pid_t self = ::getpid();
  const std::string_view stem = TempNameStem(std::string_view(name));
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TempOwner(entry->d_name, stem);
    if (owner == 0 || owner == self) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      continue;
    }
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// Flushes the folder's entries, so that a rename reported as done survives a power cut. File
// systems that cannot flush a folder say EINVAL; their entries are as safe as they get.
bool SyncFolder(const std::string& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  return ::fsync(fd.get()) == 0 || errno == EINVAL;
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

namespace {

// Opens a file for reading, without blocking, so that a FIFO cannot hold the run; only a regular
// file of at most kMaxReadBytes is read. Its size when opened goes to `size`.
FileResult OpenForReading(const std::u16string& path, Fd& fd, size_t& size) {
  fd = Fd(::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return SystemFailure(errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return SystemFailure(errno);
  if (S_ISDIR(st.st_mode)) return FileResult::Folder();
  if (!S_ISREG(st.st_mode)) return FileResult::NotRegular();
  const auto bytes = static_cast<unsigned long long>(st.st_size > 0 ? st.st_size : 0);
  if (bytes > kMaxReadBytes) {
    return FileResult::Failed(u"it is larger than 2 GiB (" +
                              Utf8ToUtf16(std::to_string(bytes)).value() + u" bytes)");
  }
  size = static_cast<size_t>(bytes);
  return FileResult{};
}

}  // namespace

FileResult ReadFileAt(const std::u16string& path,
                      const std::function<void(size_t size, const ReadBytesAt& read)>& use) {
  Fd fd(-1);
  size_t size = 0;
  if (FileResult opened = OpenForReading(path, fd, size); !opened) return opened;
  int error = 0;
  const ReadBytesAt read = [&fd, &error](size_t offset, char* to,
                                         size_t n) -> std::optional<size_t> {
    for (;;) {
      const ssize_t got = ::pread(fd.get(), to, n, static_cast<off_t>(offset));
      if (got >= 0) return static_cast<size_t>(got);
      if (errno == EINTR) continue;
      error = errno;
      return std::nullopt;
    }
  };
  use(size, read);
  return error != 0 ? SystemFailure(error) : FileResult{};
}

FileResult ReadFileBytes(const std::u16string& path,
                         const std::function<void(std::string_view bytes)>& use) {
  Fd fd(-1);
  size_t expected = 0;
  if (FileResult opened = OpenForReading(path, fd, expected); !opened) return opened;
  // The bytes are read into memory of our own: copying them costs less than mapping the pages
  // the system holds for the file, whose every page would have to be entered in the map.
  std::unique_ptr<char[]> buffer =
      AnswerRefusal([expected] { return std::make_unique_for_overwrite<char[]>(expected); },
                    [] { return std::unique_ptr<char[]>(); });
  if (!buffer) return SystemFailure(ENOMEM);
  size_t got = 0;
  // A file that shrinks ends early; one that grows is read up to its size at the start.
  while (got < expected) {
    const ssize_t n = ::read(fd.get(), buffer.get() + got, expected - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return SystemFailure(errno);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  use(std::string_view(buffer.get(), got));
  return FileResult{};
}

namespace {

// Removes the temporary file on every way out of ReplaceFileWith that did not rename it,
// a refusal of memory while its content was produced included.
class TempFileGuard {
 public:
  explicit TempFileGuard(const std::string& name) : name_(name) {}
  ~TempFileGuard() {
    if (!isKept_) ::unlink(name_.c_str());
  }
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  void Keep() { isKept_ = true; }

 private:
  const std::string& name_;
  bool isKept_ = false;
};

// rename() replaces a read-only file without complaint, while Windows refuses; a target without
// any write permission is refused here too, so both platforms behave alike (also for root, whom
// access() would let through).
FileResult ReplaceFileWithin(const std::u16string& path,
                             const std::function<bool(const PieceWriter& write)>& produce) {
  const std::string target = ResolveLink(Native(path));
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return FileResult::Folder();
    if (!S_ISREG(st.st_mode)) return FileResult::NotRegular();
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      return FileResult::ReadOnly(SystemFailure(EACCES));
    }
    if (::access(target.c_str(), W_OK) != 0) return SystemFailure(errno);
  }
  RemoveLeftovers(target);
  // Taken before the rename, after which nothing may fail for want of memory: the file is
  // replaced by then.
  const std::string folder = SplitFolder(target).first;

  static unsigned counter = 0;
  // A name near the file system's limit leaves no room for the suffix: its stem is shorter.
  const std::string targetName = SplitFolder(target).second;
  const std::string stem = target.substr(0, target.size() - targetName.size()) +
                           std::string(TempNameStem(std::string_view(targetName)));
  std::string temp;
  int rawFd = -1;
  for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
    temp = stem + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (rawFd < 0 && errno != EEXIST) return SystemFailure(errno);
  }
  if (rawFd < 0) return SystemFailure(EEXIST);
  TempFileGuard guard(temp);
  Fd fd(rawFd);
  int error = 0;
  auto step = [&error](bool done) {
    if (!done && error == 0) error = errno != 0 ? errno : EIO;
    return done;
  };
  errno = 0;
  bool ok = step(produce([&fd](std::string_view piece) { return WriteAll(fd.get(), piece); }));
  if (ok && exists) ok = step(::fchmod(fd.get(), st.st_mode & 07777) == 0);
  if (ok) ok = step(::fsync(fd.get()) == 0);
  ok = step(fd.Close()) && ok;
  if (ok) ok = step(::rename(temp.c_str(), target.c_str()) == 0);
  if (!ok) return SystemFailure(error);
  guard.Keep();
  // The file is replaced whether or not its folder's entry can be flushed; a folder that refuses
  // leaves it as safe as its file system makes it.
  SyncFolder(folder);
  return FileResult{};
}

}  // namespace

FileResult ReplaceFileWith(const std::u16string& path,
                           const std::function<bool(const PieceWriter& write)>& produce) {
  return AnswerRefusal([&] { return ReplaceFileWithin(path, produce); },
                       [] { return FileResult::OutOfMemory(); });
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
  // A program deleted or replaced while it runs is named "<path> (deleted)" or names another
  // file; only a name that leads to the running file itself is its name.
  struct stat named, running;
  if (::stat(buf.c_str(), &named) != 0 || ::stat("/proc/self/exe", &running) != 0 ||
      named.st_dev != running.st_dev || named.st_ino != running.st_ino) {
    return std::u16string();
  }
  std::optional<std::u16string> path = Utf8ToUtf16(buf);
  return path ? *path : std::u16string();
}

bool IsPathSeparator(char16_t c) { return c == u'/'; }

std::u16string_view FolderJoint(std::u16string_view folder) {
  return folder.empty() || folder.back() == u'/' ? u"" : u"/";
}

std::optional<FileIdentity> IdentityOf(const std::u16string& path) {
  struct stat st;
  if (::stat(Native(path).c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino)};
}

bool SameEntryName(std::u16string_view a, std::u16string_view b) { return a == b; }

}  // namespace dimline
