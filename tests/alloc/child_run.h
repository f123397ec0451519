// Running a program's entry in a child process, for the tests that refuse it memory: the child's
// outputs, its status and whether it ended by a signal come back, and a scratch folder in memory
// holds its files. The child may run under a limit of its address space, as `ulimit -v` sets it.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dimline::test {

std::string Read(const std::filesystem::path& path);
void Write(const std::filesystem::path& path, const std::string& bytes);
std::string Decimal(long long value);

// A scratch folder in memory when the system has one: every run flushes its files to disk.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  // The folder the program works in, and the one its outputs go to.
  std::filesystem::path Run() const { return dir_ / "run"; }
  std::filesystem::path Own() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// How one run in a child process ended.
struct Ended {
  bool exited = false;  // false: it ended by a signal (an abort)
  int status = -1;
  long long allocations = 0;  // the two numbers the child's `finish` handed back
  bool hasRefused = false;
  std::string out, err;
};

using Entry = std::function<int(int argc, char** argv)>;

// What the child does around the entry: `start` just before it, `finish` just after it, giving
// the two numbers sent back (see Ended). Either may be empty.
struct ChildHooks {
  std::function<void()> start;
  std::function<std::array<long long, 2>()> finish;
};

// Runs `entry` on the arguments (the program's name first) in a child process, its standard
// output and error going to files in `own`. An exception that leaves the entry aborts the child,
// as it would end a program.
Ended RunInChild(const Entry& entry, const std::vector<std::string>& args,
                 const std::filesystem::path& own, const ChildHooks& hooks);

// RunInChild with the child's address space allowed to grow by `moreBytes` at most from where it
// stands when the entry starts.
Ended RunWithin(const Entry& entry, const std::vector<std::string>& args,
                const std::filesystem::path& own, unsigned long long moreBytes);

}  // namespace dimline::test
