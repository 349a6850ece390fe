#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// daro-script: checks or normalises a level script without the editor.
//   check FILE              exit 0 with a summary, or 1 with the error
//   check --files [--settings SETTINGS] FILE
//                           also every file the script names, in the directories of
//                           SETTINGS (opcje.dat in the current folder): exit 1 with a line
//                           for each problem; 2 when the settings cannot be read
//   normalise FILE [OUT]    the generated script text to OUT or standard output
//   normalise --diff FILE   what normalise would change, as a unified diff of the files' bytes
//                           on standard output; writes nothing. Exit 0 when nothing would
//                           change, 1 when something would, 2 when FILE cannot be read as a
//                           script
//   --help, --version       exit 0
// Exit 2 for a usage error, any other option included. `args` excludes the program name.
// Messages are UTF-8.
int RunDaroScript(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
