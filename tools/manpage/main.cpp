// velmora-manpage: writes a program's manual page from the option table its
// --help is made from, at build time.
#include <cstdio>
#include <string>

#include "app/version.h"
#include "command_line/manual_page.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  velmora::files::guardStandardStreams();
  using namespace velmora::command_line;
  const Page* page = nullptr;
  if (argc == 4)
    for (const Page& candidate : pages)
      if (argv[1] == std::string(candidate.name)) page = &candidate;
  if (page == nullptr) {
    std::fputs("usage: velmora-manpage velmora|velmora-headless 'MONTH YEAR' OUT.6\n", stderr);
    return 2;
  }
  std::string error;
  if (!velmora::files::writeFile(argv[3], manualPage(page->program, velmora::versionString, argv[2]),
                                 error)) {
    std::fprintf(stderr, "velmora-manpage: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
