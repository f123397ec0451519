#include "cli/dump_command.h"

#include "host/jg_data.h"
#include "host/jg_dump.h"
#include "util/file_result.h"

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
  TJGdata d;
  FileResult result;
  if (!d.OpenTempFile(path, result)) {
    run.err = u"jwcdump: cannot read " + path + u": " + result.reason + u"\n";
    run.status = kExitFileFailed;
    return run;
  }
  run.out = DumpJson(d);
  return run;
}

}  // namespace dimline
