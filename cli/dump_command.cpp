#include "cli/dump_command.h"

#include "host/jg_data.h"
#include "host/jg_dump.h"
#include "util/file_result.h"
#include "util/refusal.h"

namespace dimline {

std::u16string DumpUsageText() { return u"usage: jwcdump FILE\n"; }

CommandResult RunJwcDump(const std::vector<std::u16string>& args) {
  if (args.size() != 1) return UsageError(DumpUsageText());
  const std::u16string& path = args[0];
  // As for jwcview and dimline, a name that begins with "-" is an option, and an empty one names
  // no file.
  if (path.size() > 1 && path.front() == u'-') {
    return UsageError(DumpUsageText(), u"jwcdump", u"unknown option " + path);
  }
  if (path.empty()) return UsageError(DumpUsageText(), u"jwcdump", u"an empty file name");
  TJGdata d;
  FileResult result;
  if (!d.OpenTempFile(path, result)) return FileFailed(ReadFailedMessage(u"jwcdump", path, result));
  CommandResult run;
  // The text of a large drawing is many times the size of its file.
  AnswerRefusal([&] { run.out = DumpJson(d); },
                [&] {
                  run.out.clear();
                  run.err = NoMemoryMessage(u"jwcdump", path);
                  run.status = kExitFileFailed;
                });
  return run;
}

}  // namespace dimline
