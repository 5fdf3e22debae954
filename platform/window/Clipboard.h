// The system clipboard through SDL; texts are in the game's code page.
#pragma once

#include <string>

namespace plat {

bool clipboard_has_text();
// False, with out empty, when there is no text.
bool clipboard_get_text(std::string& out);
bool clipboard_set_text(const char* text);

} // namespace plat
