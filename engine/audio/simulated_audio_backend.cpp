/*
 * Derives playback from the real-time clock on demand, with no per-frame update. Each track holds
 * the clip seconds consumed up to an anchor time and the speed since then, and Consumed adds the
 * stretch in between. Changes of pitch, group, mixer value, looping or master pause call Rebase
 * first, so time already passed is counted under the old settings.
 */
#include "engine/audio/simulated_audio_backend.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/time.h"

namespace hb {
namespace {

const SimulatedAudioBackend::Voice kNoVoice{};

double Now() {
    return Time::realtimeAsDouble();
}

}  // namespace

SimulatedAudioBackend::Track* SimulatedAudioBackend::Find(int voice) {
    if (voice < 0 || voice >= kVoiceCount) return nullptr;
    return &tracks_[static_cast<size_t>(voice)];
}

const SimulatedAudioBackend::Track* SimulatedAudioBackend::Find(int voice) const {
    if (voice < 0 || voice >= kVoiceCount) return nullptr;
    return &tracks_[static_cast<size_t>(voice)];
}

float SimulatedAudioBackend::GroupPitch(const Track& t) {
    return t.v.group ? t.v.group->pitch() : 1.0f;
}

double SimulatedAudioBackend::Consumed(const Track& t) const {
    // Example: played 1.0, anchor 10, now 12 and speed 1.5 give 1.0 + 2 * 1.5 = 4.0 clip seconds.
    // For a held voice played is already complete, since Pause and SetMasterPause rebase before
    // setting their flags.
    if (!t.v.started || t.v.paused || masterPaused_) return t.played;
    // A negative pitch plays backwards, which takes as long as forwards.
    return t.played + (Now() - t.anchor) * std::fabs(static_cast<double>(t.speed));
}

void SimulatedAudioBackend::Rebase(Track& t) const {
    // Consumed reads the old anchor, so this must come before the anchor moves, or the time in
    // between would be lost.
    t.played = Consumed(t);
    t.anchor = Now();
    const double length = t.v.clip ? t.v.clip->lengthAsDouble() : 0.0;
    // A looping 2 s clip with 5.5 s consumed is left at 1.5 s.
    if (t.v.loop && length > 0) t.played = std::fmod(t.played, length);
}

void SimulatedAudioBackend::Play(int voice, AudioClipRef clip) {
    Track* t = Find(voice);
    if (!t) return;
    if (!clip) {
        Stop(voice);
        return;
    }
    t->v.clip = std::move(clip);
    t->v.started = true;
    t->v.paused = false;
    t->v.startTime = Now();
    t->v.playCount++;
    t->played = 0;
    t->anchor = Now();
    t->speed = t->v.pitch * GroupPitch(*t);
}

void SimulatedAudioBackend::Stop(int voice) {
    Track* t = Find(voice);
    if (!t) return;
    t->v.started = false;
    t->v.paused = false;
    // The clip stays on the voice after a stop, but its position reads 0.
    t->played = 0;
}

void SimulatedAudioBackend::Pause(int voice) {
    Track* t = Find(voice);
    // A clip that has ended or is already paused is left alone. IsPlaying disregards the master
    // pause, so a voice can still be paused during one.
    if (!t || !IsPlaying(voice)) return;
    Rebase(*t);
    t->v.paused = true;
}

void SimulatedAudioBackend::UnPause(int voice) {
    Track* t = Find(voice);
    if (!t || !t->v.paused) return;
    t->v.paused = false;
    // Restarting the anchor keeps the paused time out of the count.
    t->anchor = Now();
}

bool SimulatedAudioBackend::IsPlaying(int voice) const {
    const Track* t = Find(voice);
    if (!t || !t->v.started || t->v.paused || !t->v.clip) return false;
    if (t->v.loop) return true;
    // Frame steps summed into real time drift by rounding; a clip of 0.5 s has ended on the
    // frame that reaches 0.5 s, not one frame later.
    return Consumed(*t) < t->v.clip->lengthAsDouble() - Time::kEpsilon;
}

void SimulatedAudioBackend::SetVolume(int voice, float volume) {
    if (Track* t = Find(voice)) t->v.volume = volume;
}

void SimulatedAudioBackend::SetPitch(int voice, float pitch) {
    Track* t = Find(voice);
    if (!t) return;
    Rebase(*t);
    t->v.pitch = pitch;
    t->speed = pitch * GroupPitch(*t);
}

void SimulatedAudioBackend::SetLoop(int voice, bool loop) {
    Track* t = Find(voice);
    if (!t) return;
    // Rebasing first folds the finished loops away, so turning looping off lets the current
    // pass play out instead of ending the clip at once.
    Rebase(*t);
    t->v.loop = loop;
}

void SimulatedAudioBackend::SetOutputGroup(int voice, const AudioMixerGroup* group) {
    Track* t = Find(voice);
    if (!t) return;
    Rebase(*t);
    t->v.group = group;
    t->speed = t->v.pitch * GroupPitch(*t);
}

void SimulatedAudioBackend::OnMixerChanged(const AudioMixer& mixer) {
    for (Track& t : tracks_) {
        if (!t.v.group || &t.v.group->audioMixer() != &mixer) continue;
        // The speed up to now was the old one: fold it in before taking the new value.
        Rebase(t);
        t.speed = t.v.pitch * GroupPitch(t);
    }
}

void SimulatedAudioBackend::SetMasterPause(bool paused) {
    if (paused == masterPaused_) return;
    // The flag must change after this loop. On pausing, the loop folds in the time played so far;
    // on resuming, Consumed still sees the flag set and returns played unchanged, so only the
    // anchor moves and the held time is not counted.
    for (Track& t : tracks_) Rebase(t);
    masterPaused_ = paused;
}

const SimulatedAudioBackend::Voice& SimulatedAudioBackend::voice(int voice) const {
    const Track* t = Find(voice);
    return t ? t->v : kNoVoice;
}

float SimulatedAudioBackend::effectivePitch(int voice) const {
    const Track* t = Find(voice);
    return t ? t->speed : 1.0f;
}

double SimulatedAudioBackend::position(int voice) const {
    const Track* t = Find(voice);
    if (!t || !t->v.clip) return 0;
    const double length = t->v.clip->lengthAsDouble();
    const double consumed = Consumed(*t);
    if (t->v.loop && length > 0) return std::fmod(consumed, length);
    // Past its end a clip that does not loop stays at its full length.
    return consumed < length ? consumed : length;
}

}  // namespace hb
