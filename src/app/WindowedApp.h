#pragma once
// voxsand with a window: the SDL window and GL context, the gui, the session component and the
// first screen, driven by the main loop at Time.clientFrameRate.
//
// The start mode of the options acts on the login screen as a person would: Host clicks Host,
// Connect clicks Login, and --name fills the name field and logs in at once (Login, or Host in
// host mode). A dedicated server never comes here.
//
// With options.screenshotPath set, a few frames are drawn, the last one is written there as a PNG
// and the program ends (exit code 0, or 1 when the file cannot be written).
#include <optional>

#include "AppOptions.h"

namespace vox {

class Tuning;

// Runs until the user quits, the window is closed, or SIGINT / SIGTERM arrives (each ends the
// session gracefully), and returns the exit code. Returns nullopt, before any scene exists, when no
// window with an OpenGL 3.3 context can be opened (no display, no video device): the caller then
// runs without graphics.
std::optional<int> RunWindowed(const AppOptions& options, Tuning& tuning);

}  // namespace vox
