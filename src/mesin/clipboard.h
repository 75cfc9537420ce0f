// The system clipboard, as text. Without a video system (tests, tools) it is
// a process-local string, so copy and paste still pair up.
#pragma once

#include <string>

namespace mesin::clipboard {

void set_text(const std::string& text);
std::string get_text();

}  // namespace mesin::clipboard
