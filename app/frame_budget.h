#pragma once

namespace hb {

// Turns the real time between draws into the game's fixed frames: as many as are due before
// each draw, at most kMaxFramesPerDraw, with a stall adding at most kMaxCatchUp seconds, so a
// slow moment does not spiral. The window's loop asks it what to do; it knows no clock.
class FrameBudget {
public:
    static constexpr int kMaxFramesPerDraw = 5;
    static constexpr double kMaxCatchUp = 0.25;  // seconds of real time a single stall may add

    explicit FrameBudget(double frameStep);

    // Starts a pass of the loop with the real seconds since the last one.
    void AddRealTime(double seconds);
    // Whether another frame is due before this pass draws.
    bool FrameDue() const;
    void FrameRan();
    // Ends the frames of a pass; a backlog too long to catch up with is given up.
    void EndOfFrames();
    // Nothing is drawn before the first frame has run: until then nothing has laid the scene
    // out, and a draw would show the camera's bare background and the interface unplaced.
    bool CanDraw() const { return framesRun_ > 0; }

private:
    double frameStep_;
    double owed_;
    int ranThisPass_ = 0;
    long framesRun_ = 0;
};

}  // namespace hb
