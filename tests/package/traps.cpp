// A first program's traps, as an author meets them with the installed package alone: the entity
// arrays hold exactly the records read, the replace recipe says what it could not send, a number
// that is not finite is never sent, a second read starts afresh, and a refusal of memory while the
// selection is re-sent ends in a failed SaveTempFile that leaves the host's file as it was. The
// program replaces operator new, as an author may, to refuse memory when it is told to.
//
//   traps FOLDER   writes its files into FOLDER (which must exist) and prints one line per
//                  check; exit status 0 when every check holds, 1 otherwise, 64 without a folder
#include <dimline/exchange.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <vector>

#ifdef _WIN32
#include <malloc.h>
#endif

namespace {

// While set, every allocation is refused.
bool gRefuse = false;

void* Allocate(std::size_t n) {
  if (gRefuse) throw std::bad_alloc();
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t al) {
  if (gRefuse) throw std::bad_alloc();
  const auto align = static_cast<std::size_t>(al);
#ifdef _WIN32
  if (void* p = _aligned_malloc(n == 0 ? 1 : n, align)) return p;
#else
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
#endif
  throw std::bad_alloc();
}

void FreeAligned(void* p) {
#ifdef _WIN32
  _aligned_free(p);
#else
  std::free(p);
#endif
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t al) { return AllocateAligned(n, al); }
void* operator new[](std::size_t n, std::align_val_t al) { return AllocateAligned(n, al); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }

namespace {

int gFailed = 0;

void Check(const char* what, bool holds) {
  std::printf("%s: %s\n", holds ? "ok" : "FAILED", what);
  if (!holds) ++gFailed;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// An exchange file from its lines, each ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  return file;
}

std::u16string Path(const std::string& path) { return dimline::Utf8ToUtf16(path).value_or(u""); }

// Three points, two lines, a circle and a text: each array holds its records and nothing more.
void RangeForVisitsWhatWasRead(const std::string& folder) {
  const std::string file = folder + "/points.txt";
  WriteFile(file, Lines({"hq", "pt 1 2", "pt 3 4", "0 0 10 0", "pt 5 6", "ci 0 0 5",
                         "ch 0 0 1 0 \"A", "0 0 0 10"}));
  dimline::TJGdata jg;
  Check("the file of three points is read", jg.OpenTempFile(Path(file)));
  int32_t points = 0;
  double xs = 0;
  for (const dimline::TJwwEntPnt& p : jg.EntPnt) {
    ++points;
    xs += p.px;
  }
  Check("a range-for visits the three points read, and no other", points == 3 && xs == 9);
  Check("size() is the count of every kind",
        jg.EntPnt.size() == 3 && jg.EntLine.size() == 2 && jg.EntCirc.size() == 1 &&
            jg.EntText.size() == 1 && jg.EntArc.empty() && jg.EntBlk.empty() &&
            jg.EntNo.size() == static_cast<std::size_t>(jg.EntN) && jg.EntN == 7);
  const std::vector<dimline::TJwwEntLine> lines(jg.EntLine.begin(), jg.EntLine.end());
  Check("a copy holds the lines read",
        lines.size() == 2 && lines[1].y2 == 10 &&
            std::count_if(jg.EntNo.begin(), jg.EntNo.end(), [](const dimline::TJwwEntNo& e) {
              return e.yn == dimline::kEntPnt;
            }) == 3);
}

// "hd", then the whole selection again: the block cannot be sent, and the return says so.
void ReplaceRecipeCountsTheBlock(const std::string& folder) {
  const std::string file = folder + "/block.txt";
  WriteFile(file, Lines({"hq", "lg0", "ly0", "lc1", "lt1", "0 0 10 0", "BL 5 5 door", "ci 0 0 5"}));
  dimline::TJGdata jg;
  Check("the selection with a block is read", jg.OpenTempFile(Path(file)) && jg.EntBlkN == 1);
  jg.S_Init();
  jg.SendMem(u"hd");
  const int32_t left = jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  Check("S_EntAllp reports the one block it could not send", left == 1);
  std::vector<std::u16string> sent;
  for (int32_t i = 0; i < jg.SentLineN(); ++i) sent.push_back(jg.SentLine(i));
  Check("and sends the rest", std::find(sent.begin(), sent.end(), u"0 0 10 0") != sent.end() &&
                                  std::find(sent.begin(), sent.end(), u"ci 0 0 5") != sent.end());
}

// Not a number and infinity, in every place of a few commands: nothing goes out.
void NonFiniteNumbersAreNeverSent() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  dimline::TJGdata jg;
  jg.S_Init();
  jg.S_Line(0, 0, nan, 1);
  jg.S_Line(0, 0, inf, 1);
  jg.S_Line(-inf, 0, 1, 1);
  jg.S_Ten(nan, 0);
  jg.S_Circle(0, 0, inf);
  jg.S_Arc(0, 0, 5, 0, nan, 1, 0);
  jg.S_Mark(0, 0, inf, 0, 1);
  jg.S_Text(0, 0, inf, 1, 0, u"A");
  jg.S_Dim(0, 0, 1, 0, nan, 0, 1, 0, u"");
  jg.S_Solid3(0, 0, 1, 0, 0, nan);
  Check("a NaN or infinite coordinate, length, radius or angle sends nothing", jg.SentLineN() == 0);
}

// A second read holds the second file alone, whatever was read, appended or sent before.
void ASecondReadStartsAfresh(const std::string& folder) {
  const std::string first = folder + "/first.txt";
  const std::string second = folder + "/second.txt";
  WriteFile(first, Lines({"hq", "bz", "0 0 10 0", "0 0 0 10", "pt 1 1"}));
  WriteFile(second, Lines({"hq", "ci 0 0 5"}));
  dimline::TJGdata jg;
  jg.OpenTempFile(Path(first));
  jg.A_Line(0, 0, 5, 5);
  jg.SendMem(u"hd");
  const bool again = jg.OpenTempFile(Path(first));
  Check("reading the same file again does not append",
        again && jg.EntN == 3 && jg.EntLine.size() == 2 && jg.SentLineN() == 0);
  const bool other = jg.OpenTempFile(Path(second));
  Check("reading another file holds that file alone", other && jg.EntN == 1 && jg.EntCircN == 1 &&
                                                          jg.EntLine.empty() && jg.EntPnt.empty() &&
                                                          !jg.Zusun);
}

// A selection large enough that re-sending it needs more memory; refused, nothing throws and the
// answer is not written.
void RefusedMemoryWhileResending(const std::string& folder) {
  const std::string file = folder + "/large.txt";
  std::string bytes = "hq\r\n";
  for (int i = 0; i < 20000; ++i) {
    bytes += std::to_string(i) + " 0 " + std::to_string(i) + " 10\r\n";
  }
  WriteFile(file, bytes);
  dimline::TJGdata jg;
  Check("the large selection is read", jg.OpenTempFile(Path(file)) && jg.EntLineN == 20000);
  jg.S_Init();
  jg.SendMem(u"hd");
  gRefuse = true;
  const int32_t left = jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  jg.S_Line(0, 0, 1, 1);
  gRefuse = false;
  Check("S_EntAllp, refused its memory, counts every entity as not sent", left == 20000);
  dimline::FileResult result;
  const bool saved = jg.SaveTempFile(Path(file), result);
  Check("SaveTempFile then returns false with outOfMemory", !saved && result.outOfMemory);
  Check("and the host's file is as it was", ReadFile(file) == bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  const std::string folder = argv[1];
  RangeForVisitsWhatWasRead(folder);
  ReplaceRecipeCountsTheBlock(folder);
  NonFiniteNumbersAreNeverSent();
  ASecondReadStartsAfresh(folder);
  RefusedMemoryWhileResending(folder);
  return gFailed == 0 ? 0 : 1;
}
