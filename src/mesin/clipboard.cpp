/*
 * Each text set is kept in a process-local string and, once SDL video is up, also offered to the
 * system clipboard, which reads then prefer.
 */
#include "mesin/clipboard.h"

#include <SDL.h>

namespace mesin::clipboard {

namespace {
std::string& local_clipboard() {
    static std::string s;
    return s;
}
}  // namespace

void set_text(const std::string& text) {
    local_clipboard() = text;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

std::string get_text() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* t = SDL_GetClipboardText();
        std::string out = t ? t : "";
        SDL_free(t);
        return out;
    }
    // Also reached with video up when the system clipboard holds no text.
    return local_clipboard();
}

}  // namespace mesin::clipboard
