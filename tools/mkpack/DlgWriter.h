// Dialog description files. The sources are written with LF lines in the
// 1024 x 768 layout; a line "#@variant <suffix>" before an entry adds a copy
// of that entry whose name and whose children's names carry the suffix (the
// 1280 layouts), and lines "#@size1280 w h" and "#@offset1280 x y" beside it
// give the copy its own size and offset. The output has CR LF lines, as the
// description reader wants. A token longer than the reader keeps (256
// characters) or unbalanced braces fail the build.
#pragma once

#include <string>

namespace mkpack {

// The description file's bytes for a source text.
std::string dlg_file(const std::string& source_text);

} // namespace mkpack

// mkpack dlg <source> <out>
int dlg_command(const std::string& source, const std::string& out);
