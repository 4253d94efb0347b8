#pragma once

// Blocking calls that run on threads of their own (network exchanges) are counted here, so that
// a run stepped with a fixed frame time can wait for them: a frame then never starts while one
// is still running, and a scripted run sees its answer in the same frame every time.

#include <chrono>

namespace engine::background {

void Started();
void Finished();
// Blocks until no call runs or `limit` has passed; true when none runs.
bool WaitIdle(std::chrono::milliseconds limit);

}  // namespace engine::background
