#pragma once
// Desktop stand-ins for the phone's system services.
#include <string>

namespace eng::Platform {

// Opens a web address in the system browser (xdg-open, given the address as its only
// argument; no shell). Only http and https addresses are opened; false otherwise or when the
// opener cannot be started.
bool OpenUrl(const std::string& url);

// Asks the main loop to end after the current frame (an SDL_QUIT event plus a flag).
void Quit();
bool QuitRequested();
void ResetQuitForTest();

// Program used by OpenUrl ("xdg-open" unless a test replaces it).
void SetUrlOpenerForTest(const std::string& program);

}  // namespace eng::Platform
