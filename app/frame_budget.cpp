#include "app/frame_budget.h"

#include <algorithm>

namespace hb {

// The first frame is owed from the start, so the first pass of the loop runs it and can draw
// at once instead of a pass later.
FrameBudget::FrameBudget(double frameStep) : frameStep_(frameStep), owed_(frameStep) {
}

void FrameBudget::AddRealTime(double seconds) {
    owed_ += std::clamp(seconds, 0.0, kMaxCatchUp);
    ranThisPass_ = 0;
}

bool FrameBudget::FrameDue() const {
    return owed_ >= frameStep_ && ranThisPass_ < kMaxFramesPerDraw;
}

void FrameBudget::FrameRan() {
    owed_ -= frameStep_;
    ++ranThisPass_;
    ++framesRun_;
}

void FrameBudget::EndOfFrames() {
    if (owed_ > frameStep_ * kMaxFramesPerDraw) owed_ = 0;
}

}  // namespace hb
