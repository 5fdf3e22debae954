// Dialog description files. The sources are written with LF lines in the
// 1024 x 768 layout; a line "#@variant <suffix>" before an entry adds a copy
// of that entry named with the suffix (the 1280 layouts). The output has
// CR LF lines, as the description reader wants. A token longer than the
// reader keeps (256 characters) or unbalanced braces fail the build.
#pragma once

#include <string>

namespace mkpack {

// The description file's bytes for a source text.
std::string dlg_file(const std::string& source_text);

} // namespace mkpack

// mkpack dlg <source> <out>
int dlg_command(const std::string& source, const std::string& out);
