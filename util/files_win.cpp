#include <windows.h>

#include <optional>
#include <string>

#include "util/file_system.h"
#include "util/refusal.h"

namespace dimline {
namespace {

// A path as the system's calls take it. One of MAX_PATH units or more is given in its extended
// form ("\\?\C:\..." or "\\?\UNC\server\..."), with which they reach beyond MAX_PATH; a path
// already in that form, or one the system cannot make whole, is given as it is. A shorter path
// is given without a copy, so that the destructors that name a file allocate nothing; memory
// refused for the extended form leaves the path as it is.
class SystemName {
 public:
  explicit SystemName(const std::u16string& path) noexcept : path_(path) {
    if (path.size() < MAX_PATH || path.starts_with(u"\\\\?\\")) return;
    AnswerRefusal([this] { extended_ = Extended(); }, [] {});
  }
  operator const wchar_t*() const {
    return extended_.empty() ? reinterpret_cast<const wchar_t*>(path_.c_str()) : extended_.c_str();
  }

 private:
  std::wstring Extended() const {
    const std::wstring given(path_.begin(), path_.end());
    const DWORD need = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (need == 0) return {};
    std::wstring full(need, L'\0');
    const DWORD got = GetFullPathNameW(given.c_str(), need, full.data(), nullptr);
    if (got == 0 || got >= need) return {};
    full.resize(got);
    return full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
  }

  const std::u16string& path_;  // lives as long as the call the name is given to
  std::wstring extended_;
};

SystemName Wide(const std::u16string& path) { return SystemName(path); }

// Closes the handle on every path out.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle& operator=(Handle&& other) noexcept {
    Close();
    h_ = other.h_;
    other.h_ = INVALID_HANDLE_VALUE;
    return *this;
  }
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    if (!valid()) return true;
    const BOOL ok = CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return ok != 0;
  }

 private:
  HANDLE h_;
};

std::u16string Decimal(unsigned long long value) {
  std::u16string out;
  for (char c : std::to_string(value)) out += static_cast<char16_t>(c);
  return out;
}

// The system's words for an error code.
FileResult SystemFailure(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string reason;
  if (n > 0 && text != nullptr) reason.assign(reinterpret_cast<const char16_t*>(text), n);
  if (text != nullptr) LocalFree(text);
  while (!reason.empty() && (reason.back() == u'\r' || reason.back() == u'\n' ||
                             reason.back() == u' ' || reason.back() == u'.')) {
    reason.pop_back();
  }
  if (reason.empty()) reason = u"error " + Decimal(error);
  return FileResult::Failed(std::move(reason),
                            error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
}

// The file a symbolic link leads to, so that the link stays and its file is replaced; the path
// itself when it is no link or leads nowhere.
std::u16string ResolveLink(const std::u16string& path) {
  const DWORD attr = GetFileAttributesW(Wide(path));
  if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  Handle h(CreateFileW(Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) return path;
  std::u16string buf(MAX_PATH, u'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(h.get(), reinterpret_cast<wchar_t*>(buf.data()),
                                              static_cast<DWORD>(buf.size()), FILE_NAME_NORMALIZED);
    if (n == 0) return path;
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(n + 1);
  }
}

// Removes the temporary files of ours beside `target` ("<name>.tmp<pid>-<counter>") that no run
// holds any more: a run keeps its file open without sharing while it writes, so deleting a file
// still being written fails and the file stays.
void RemoveLeftovers(const std::u16string& target) {
  size_t nameStart = target.size();
  while (nameStart > 0 && !IsPathSeparator(target[nameStart - 1])) --nameStart;
  const std::u16string folder = target.substr(0, nameStart);
  const std::u16string name = target.substr(nameStart);
  const std::u16string stem(TempNameStem(std::u16string_view(name)));
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(Wide(folder + stem + u".tmp*"), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::u16string entry(reinterpret_cast<const char16_t*>(found.cFileName));
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (entry.size() <= stem.size() + 4 || !SameEntryName(entry.substr(0, stem.size()), stem) ||
        entry.compare(stem.size(), 4, u".tmp") != 0) {
      continue;
    }
    const std::u16string rest = entry.substr(stem.size() + 4);
    const size_t dash = rest.find(u'-');
    if (dash == std::u16string::npos || dash == 0 || dash + 1 == rest.size()) continue;
    bool isOurs = true;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (i != dash && (rest[i] < u'0' || rest[i] > u'9')) isOurs = false;
    }
    if (isOurs) DeleteFileW(Wide(folder + entry));
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

}  // namespace

bool IsRegularFile(const std::u16string& path) {
  const DWORD attr = GetFileAttributesW(Wide(path));
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DeleteRegularFile(const std::u16string& path) { return DeleteFileW(Wide(path)) != 0; }

namespace {

// Opens a regular file of at most kMaxReadBytes for reading; its size when opened goes to `size`.
FileResult OpenForReading(const std::u16string& path, Handle& h, size_t& size) {
  const DWORD attr = GetFileAttributesW(Wide(path));
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FileResult::Folder();
  }
  h = Handle(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) return SystemFailure(GetLastError());
  if (GetFileType(h.get()) != FILE_TYPE_DISK) {
    return FileResult::NotRegular();
  }
  LARGE_INTEGER bytes;
  if (!GetFileSizeEx(h.get(), &bytes) || bytes.QuadPart < 0) return SystemFailure(GetLastError());
  const auto total = static_cast<unsigned long long>(bytes.QuadPart);
  if (total > kMaxReadBytes) {
    return FileResult::Failed(u"it is larger than 2 GiB (" + Decimal(total) + u" bytes)");
  }
  size = static_cast<size_t>(total);
  return FileResult{};
}

}  // namespace

// Each read says where it starts, so the reads need no file position of their own.
FileResult ReadFileAt(const std::u16string& path,
                      const std::function<void(size_t size, const ReadBytesAt& read)>& use) {
  Handle h(INVALID_HANDLE_VALUE);
  size_t size = 0;
  if (FileResult opened = OpenForReading(path, h, size); !opened) return opened;
  DWORD error = 0;
  const ReadBytesAt read = [&h, &error](size_t offset, char* to,
                                        size_t n) -> std::optional<size_t> {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<unsigned long long>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
    const DWORD want = n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n);
    DWORD got = 0;
    if (!ReadFile(h.get(), to, want, &got, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) return 0;
      error = GetLastError();
      return std::nullopt;
    }
    return got;
  };
  use(size, read);
  return error != 0 ? SystemFailure(error) : FileResult{};
}

FileResult ReadFileBytes(const std::u16string& path,
                         const std::function<void(std::string_view bytes)>& use) {
  Handle h(INVALID_HANDLE_VALUE);
  size_t total = 0;
  if (FileResult opened = OpenForReading(path, h, total); !opened) return opened;
  std::string bytes;
  bytes.resize(static_cast<size_t>(total));
  size_t got = 0;
  // A file that shrinks ends early; one that grows is read up to its size at the start.
  while (got < bytes.size()) {
    const size_t want = bytes.size() - got;
    const DWORD chunk = want > 0x40000000u ? 0x40000000u : static_cast<DWORD>(want);
    DWORD n = 0;
    if (!ReadFile(h.get(), bytes.data() + got, chunk, &n, nullptr)) {
      return SystemFailure(GetLastError());
    }
    if (n == 0) break;
    got += n;
  }
  use(std::string_view(bytes.data(), got));
  return FileResult{};
}

namespace {

// Removes the temporary file on every way out of ReplaceFileWith that did not rename it,
// a refusal of memory while its content was produced included. The handle is closed first,
// since an open file cannot be deleted.
class TempFileGuard {
 public:
  TempFileGuard(const std::u16string& name, Handle& handle) : name_(name), handle_(handle) {}
  ~TempFileGuard() {
    if (isKept_) return;
    handle_.Close();
    DeleteFileW(Wide(name_));
  }
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  void Keep() { isKept_ = true; }

 private:
  const std::u16string& name_;
  Handle& handle_;
  bool isKept_ = false;
};

FileResult ReplaceFileWithin(const std::u16string& path,
                             const std::function<bool(const PieceWriter& write)>& produce) {
  const std::u16string target = ResolveLink(path);
  const DWORD attr = GetFileAttributesW(Wide(target));
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FileResult::Folder();
  }
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_READONLY) != 0) {
    return FileResult::ReadOnly(SystemFailure(ERROR_ACCESS_DENIED));
  }
  RemoveLeftovers(target);

  static unsigned counter = 0;
  // A name near the file system's limit leaves no room for the suffix: its stem is shorter.
  size_t nameStart = target.size();
  while (nameStart > 0 && !IsPathSeparator(target[nameStart - 1])) --nameStart;
  const std::u16string stem =
      target.substr(0, nameStart) +
      std::u16string(TempNameStem(std::u16string_view(target).substr(nameStart)));
  std::u16string temp;
  HANDLE raw = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && raw == INVALID_HANDLE_VALUE; ++attempt) {
    temp = stem + u".tmp" + Decimal(GetCurrentProcessId()) + u"-" + Decimal(counter++);
    raw = CreateFileW(Wide(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
    if (raw == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      return SystemFailure(GetLastError());
    }
  }
  if (raw == INVALID_HANDLE_VALUE) return SystemFailure(ERROR_FILE_EXISTS);
  Handle h(raw);
  TempFileGuard guard(temp, h);
  DWORD error = 0;
  auto step = [&error](bool done) {
    if (!done && error == 0) error = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    return done;
  };
  SetLastError(0);
  bool ok = step(produce([&h](std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const size_t left = bytes.size() - done;
      const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
      DWORD n = 0;
      if (WriteFile(h.get(), bytes.data() + done, chunk, &n, nullptr) == 0 || n == 0) return false;
      done += n;
    }
    return true;
  }));
  if (ok) ok = step(FlushFileBuffers(h.get()) != 0);
  ok = step(h.Close()) && ok;
  // With the write-through flag the rename returns once the folder's entry is on disk.
  if (ok) {
    ok = step(MoveFileExW(Wide(temp), Wide(target),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0);
  }
  if (!ok) return SystemFailure(error);
  guard.Keep();
  return FileResult{};
}

}  // namespace

FileResult ReplaceFileWith(const std::u16string& path,
                           const std::function<bool(const PieceWriter& write)>& produce) {
  return AnswerRefusal([&] { return ReplaceFileWithin(path, produce); },
                       [] { return FileResult::OutOfMemory(); });
}

std::u16string RunningExecutablePath() {
  std::u16string buf(MAX_PATH, u'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buf.data()),
                                       static_cast<DWORD>(buf.size()));
    if (n == 0) return std::u16string();
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

bool IsPathSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// "Z:" alone is that drive's current folder, which a separator would turn into its root; an
// extended path ("\\?\...") takes no '/' as a separator.
std::u16string_view FolderJoint(std::u16string_view folder) {
  if (folder.empty() || IsPathSeparator(folder.back())) return u"";
  if (folder.size() == 2 && folder[1] == u':') return u"";
  return folder.starts_with(u"\\\\?\\") ? u"\\" : u"/";
}

std::optional<FileIdentity> IdentityOf(const std::u16string& path) {
  Handle h(CreateFileW(Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h.get(), &info)) return std::nullopt;
  return FileIdentity{
      info.dwVolumeSerialNumber,
      (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Windows compares names without regard to case.
bool SameEntryName(std::u16string_view a, std::u16string_view b) {
  return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()),
                              static_cast<int>(a.size()),
                              reinterpret_cast<const wchar_t*>(b.data()),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace dimline
