#pragma once

// Controls and observations of the stand-in engine (stand_in_engine.cpp), which implements
// engine/engine_api.h with Win32 only for the host's tests.

#include <cstdint>
#include <string>
#include <vector>

namespace stand_in {

// The engine answers this top-level message itself with the given result.
void AnswerMessage(std::uint32_t message, std::intptr_t result);
void ClearAnsweredMessages();

// What the host asked of the engine since the last call, in order: "offer 0x0005",
// "reload-fonts", "redraw", "frame" (a frame was rendered), "resync", "destroy".
std::vector<std::string> TakeCalls();

// Frames rendered by the engine so far.
int FramesRendered();

} // namespace stand_in
