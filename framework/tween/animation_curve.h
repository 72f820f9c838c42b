#pragma once

#include <initializer_list>
#include <vector>

namespace hb {

// A curve authored as keys of (time, value), read with straight lines between keys and held
// flat before the first key and after the last.
class AnimationCurve {
public:
    struct Key {
        float time;
        float value;
    };

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Key> keys) : keys_(keys) {}

    static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
        return {{t0, v0}, {t1, v1}};
    }

    // Keys must be added in increasing time.
    void AddKey(float time, float value) { keys_.push_back({time, value}); }
    int length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Key>& keys() const { return keys_; }
    // Time of the last key minus that of the first; 0 for fewer than two keys.
    float Duration() const {
        return keys_.size() < 2 ? 0.0f : keys_.back().time - keys_.front().time;
    }

    float Evaluate(float time) const {
        if (keys_.empty()) return 0.0f;
        if (time <= keys_.front().time) return keys_.front().value;
        for (size_t i = 1; i < keys_.size(); ++i) {
            const Key& a = keys_[i - 1];
            const Key& b = keys_[i];
            if (time <= b.time) {
                const float span = b.time - a.time;
                return span > 0 ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
            }
        }
        return keys_.back().value;
    }

private:
    std::vector<Key> keys_;
};

}  // namespace hb
