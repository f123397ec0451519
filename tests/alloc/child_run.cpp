#include "alloc/child_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace dimline::test {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Decimal(long long value) {
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

Scratch::Scratch() {
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  dir_ = base / ("dimline-alloc-" + Decimal(::getpid()));
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "run");
}

Scratch::~Scratch() { fs::remove_all(dir_); }

Ended RunInChild(const Entry& entry, const std::vector<std::string>& args, const fs::path& own,
                 const ChildHooks& hooks) {
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outPath = (own / "stdout").string();
  const std::string errPath = (own / "stderr").string();
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (hooks.start) hooks.start();
    int status = 0;
    try {
      status = entry(static_cast<int>(argStore.size()), argv.data());
    } catch (...) {
      std::abort();
    }
    const std::array<long long, 2> report =
        hooks.finish ? hooks.finish() : std::array<long long, 2>{0, 0};
    if (::write(fds[1], report.data(), sizeof report) != sizeof report) ::_exit(125);
    std::fflush(nullptr);
    ::_exit(status);
  }
  ::close(fds[1]);
  std::array<long long, 2> report{0, 0};
  const bool hasReport = ::read(fds[0], report.data(), sizeof report) == sizeof report;
  ::close(fds[0]);
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  Ended ended;
  ended.exited = WIFEXITED(wstatus) && hasReport;
  ended.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  ended.allocations = report[0];
  ended.hasRefused = report[1] != 0;
  ended.out = Read(own / "stdout");
  ended.err = Read(own / "stderr");
  return ended;
}

namespace {

// The bytes the process's address space holds now.
unsigned long long AddressSpaceInUse() {
  char text[64] = {};
  const int fd = ::open("/proc/self/statm", O_RDONLY);
  if (fd < 0) return 0;
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  unsigned long long pages = 0;
  if (n > 0) std::from_chars(text, text + n, pages);
  return pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

Ended RunWithin(const Entry& entry, const std::vector<std::string>& args, const fs::path& own,
                unsigned long long moreBytes) {
  return RunInChild(entry, args, own,
                    {[moreBytes] {
                       const unsigned long long limit = AddressSpaceInUse() + moreBytes;
                       const rlimit bound{limit, limit};
                       ::setrlimit(RLIMIT_AS, &bound);
                     },
                     {}});
}

}  // namespace dimline::test
