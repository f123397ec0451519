#include "cli/dump_command.h"

#include "host/jg_data.h"
#include "host/jg_dump.h"
#include "util/file_result.h"

namespace dimline {

CommandResult RunJwcDump(const std::vector<std::u16string>& args) {
  CommandResult run;
  if (args.size() != 1) {
    run.err = u"usage: jwcdump FILE\n";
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
