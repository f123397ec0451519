#include "cli/dump_command.h"

#include "host/jg_data.h"
#include "host/jg_dump.h"
#include "util/file_result.h"
#include "util/refusal.h"

namespace dimline {

std::u16string DumpUsageText() { return u"usage: jwcdump FILE\n"; }

CommandResult RunJwcDump(const std::vector<std::u16string>& args) {
  CommandResult run;
  if (args.size() != 1) {
    run.err = DumpUsageText();
    run.status = kExitUsage;
    return run;
  }
  const std::u16string& path = args[0];
  // As for jwcview and dimline, a name that begins with "-" is an option, and an empty one names
  // no file.
  if (path.size() > 1 && path.front() == u'-') {
    run.err = u"jwcdump: unknown option " + path + u"\n" + DumpUsageText();
    run.status = kExitUsage;
    return run;
  }
  if (path.empty()) {
    run.err = u"jwcdump: an empty file name\n" + DumpUsageText();
    run.status = kExitUsage;
    return run;
  }
  TJGdata d;
  FileResult result;
  if (!d.OpenTempFile(path, result)) {
    run.err = ReadFailedMessage(u"jwcdump", path, result);
    run.status = kExitFileFailed;
    return run;
  }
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
