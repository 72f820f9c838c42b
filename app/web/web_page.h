#pragma once

#include <string>

namespace hb {

class WebApp;

// What the game tells the page it runs in (web_page.js listens) and what the page may call.
namespace web_page {

// Makes window.huebrawl.dump() return the dump of this app's game, parsed.
void ExposeDump(WebApp& app);
// The first frame is on the canvas: the page takes its loading screen away.
void FirstFrameDrawn();
// The game has stopped for good with this exit status (0 after the player quit).
void Stopped(int status, const std::string& message);
// Opens a link in a new tab.
void OpenLink(const std::string& url);
// A phone shows its keyboard only for a text field of the page: while the game's input field
// has the focus, a hidden one of the page takes it and collects what is typed.
void WantTextEntry(bool wanted);
bool TextEntryFocused();
// What was typed into it since the last call (UTF-8), or empty.
std::string TakeTypedText();
// The render resolution cap the page's URL asks for (?pixels=N), or 0 for none.
int PixelCapAsked();

}  // namespace web_page
}  // namespace hb
