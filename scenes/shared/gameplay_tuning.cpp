/*
 * Loads the gameplay tuning from a JSON file into a GameplayTuning and refuses a file that lacks a
 * field or holds one of the wrong kind. LoadGameplayTuning reads and parses the text, then asks a
 * Reader for one field after another. The Reader keeps the first error and turns the calls after
 * it into no-ops, so the list of fields needs a single check at its end. That error names the file
 * and the field.
 */
#include "scenes/shared/gameplay_tuning.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/json_text.h"

namespace hb {
namespace {

using json = nlohmann::ordered_json;

// Whether the value is a number a float holds: JSON numbers are read as doubles, and one past
// the float range would turn into infinity (or worse) on the way into the tuning.
bool IsFloat(const json& v) {
    // Strings, booleans and null stop here, before a conversion that would throw on some of them.
    // A value such as 1e39 is a finite double but lies past the float limit of about 3.4e38, so it
    // is refused below.
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// Reads a path of keys such as "camera.fieldOfView"; records the first failure.
class Reader {
public:
    // Keeps a reference to the parsed document, which must outlive the Reader.
    Reader(const json& root, std::string file) : root_(root), file_(std::move(file)) {}

    // On a missing or unsuitable value the target keeps what it held before.
    void Number(const char* group, const char* key, float& out) {
        const json* v = Find(group, key);
        if (!v) return;
        if (!IsFloat(*v)) {
            Fail(group, key, "expected a number");
            return;
        }
        out = v->get<float>();
    }
    // A size, speed or rate that stalls the match at zero (fighters that never close in, blows
    // that never land, a ball that never falls).
    void Positive(const char* group, const char* key, float& out) {
        Number(group, key, out);
        // The check of ok() matters: if Number has just failed, the target holds an old value, and
        // testing it could replace the true error with a misleading one. Writing the test as not
        // greater than 0 would also catch a NaN. By this point the target has already been
        // written.
        if (ok() && !(out > 0.0f)) Fail(group, key, "must be greater than 0");
    }
    void Vector(const char* group, const char* key, glm::vec3& out) {
        const json* v = Find(group, key);
        if (!v) return;
        if (!v->is_array() || v->size() != 3) {
            Fail(group, key, "expected [x, y, z]");
            return;
        }
        for (int i = 0; i < 3; ++i) {
            if (!IsFloat((*v)[i])) {
                Fail(group, key, "expected [x, y, z]");
                return;
            }
            // Components are stored as they are read, so a bad third one leaves the first two
            // already changed.
            out[i] = (*v)[i].get<float>();
        }
    }
    // A list of at least `min` numbers.
    void Numbers(const char* group, const char* key, size_t min, std::vector<float>& out) {
        const json* v = Find(group, key);
        if (!v) return;
        if (!v->is_array() || v->size() < min) {
            Fail(group, key, "expected a list of numbers");
            return;
        }
        // Collects into a local list first, so a bad entry leaves the target as it was. On success
        // the old contents are replaced, not added to.
        std::vector<float> read;
        for (const json& n : *v) {
            if (!IsFloat(n)) {
                Fail(group, key, "expected a list of numbers");
                return;
            }
            read.push_back(n.get<float>());
        }
        out = std::move(read);
    }
    // A whole number of at least 0.
    void Count(const char* group, const char* key, int& out) {
        const json* v = Find(group, key);
        if (!v) return;
        // The type test comes first so that the conversions after it see an integer: 2.5 and even
        // 3.0 are refused, as JSON reads both as floating point. The comparison is made in long
        // long because a value past the int range would be changed by a direct conversion.
        if (!v->is_number_integer() || v->get<long long>() < 0 ||
            v->get<long long>() > std::numeric_limits<int>::max()) {
            Fail(group, key, "expected a whole number of at least 0");
            return;
        }
        out = v->get<int>();
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    // Looks up one value, or gives null after recording why it could not. A null group means that
    // the key sits at the top level of the file.
    const json* Find(const char* group, const char* key) {
        // This is what makes the first error last: once one is recorded, no later read looks at
        // the document or reports anything.
        if (!ok()) return nullptr;
        const json* node = &root_;
        if (group) {
            auto g = root_.find(group);
            // A group that is present but is not an object, such as "camera": 5, is also reported
            // as missing, under the group's name alone.
            if (g == root_.end() || !g->is_object()) {
                Fail(group, nullptr, "missing");
                return nullptr;
            }
            node = &*g;
        }
        auto v = node->find(key);
        if (v == node->end()) {
            Fail(group, key, "missing");
            return nullptr;
        }
        return &*v;
    }
    void Fail(const char* group, const char* key, const char* what) {
        std::string field = group ? group : "";
        if (key) {
            if (!field.empty()) field += '.';
            field += key;
        }
        error_ = file_;
        error_.append(": ").append(field).append(": ").append(what);
    }

    const json& root_;
    std::string file_;
    std::string error_;
};

}  // namespace

// Returns true when each field below was found and accepted; otherwise it returns false with the
// reason in error. Fields are written straight into out as they pass, so after a failure it may
// hold a mix of old and new values and should not be used.
bool LoadGameplayTuning(const std::filesystem::path& file, GameplayTuning& out,
                        std::string& error) {
    // Binary mode hands the parser the bytes as they stand in the file, without newline
    // conversion.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    json root;
    JsonTextError parseError;
    if (!ParseJsonText(text.str(), root, parseError)) {
        error = file.string() + ": " + Describe(parseError);
        return false;
    }
    if (!root.is_object()) {
        error = file.string() + ": not a JSON object";
        return false;
    }
    // The reads need no checks between them. Their order decides which problem is reported when a
    // file has several.
    Reader r(root, file.string());
    r.Vector("camera", "position", out.cameraPosition);
    r.Vector("camera", "lookAt", out.cameraLookAt);
    r.Positive("camera", "fieldOfView", out.fieldOfView);
    r.Vector("sun", "direction", out.sunDirection);
    r.Number("sun", "intensity", out.sunIntensity);
    r.Number("levelBuilder", "y", out.y);
    r.Positive("levelBuilder", "boxHeight", out.boxHeight);
    r.Number("levelBuilder", "x0", out.x0);
    r.Number("levelBuilder", "x1", out.x1);
    r.Number("levelBuilder", "z0", out.z0);
    r.Number("levelBuilder", "z1", out.z1);
    r.Number("gameManager", "ballRange", out.ballRange);
    r.Number("gameManager", "bombRange", out.bombRange);
    r.Positive("gameManager", "boxSpeed", out.boxSpeed);
    // A top-level key, outside any group, hence the null.
    r.Vector(nullptr, "playerPosition", out.playerPosition);
    GameplayTuning::Thrower& p = out.player;
    r.Positive("player", "g", p.g);
    r.Vector("player", "vStart", p.vStart);
    r.Number("player", "weightX", p.weightX);
    r.Number("player", "weightY", p.weightY);
    r.Number("player", "minChange", p.minChange);
    r.Number("player", "throwingCD", p.throwingCD);
    r.Vector("player", "ballOffset", p.ballOffset);
    r.Number("player", "ballSlideTime", p.ballSlideTime);
    r.Number("player", "anchorHeight", p.anchorHeight);
    r.Number("player", "anchorSpacing", p.anchorSpacing);
    r.Positive("player", "ballTimeScale", p.ballTimeScale);
    GameplayTuning::OpponentThrower& o = out.opponent;
    r.Number("opponent", "vy", o.vy);
    r.Number("opponent", "throwingAnimTime", o.throwingAnimTime);
    r.Number("opponent", "handHeight", o.handHeight);
    r.Positive("opponent", "modelScale", o.modelScale);
    r.Vector(nullptr, "opponentPosition", out.opponentPosition);
    GameplayTuning::Battle& b = out.battle;
    r.Vector("battle", "center", b.center);
    r.Positive("battle", "lengthX", b.lengthX);
    r.Positive("battle", "lengthZ", b.lengthZ);
    r.Positive("battle", "lineInterval", b.lineInterval);
    r.Number("battle", "fDir", b.fDir);
    r.Number("battle", "fSep", b.fSep);
    r.Number("battle", "fBox", b.fBox);
    r.Number("battle", "dSep", b.dSep);
    r.Number("battle", "dBox", b.dBox);
    r.Number("battle", "aMax", b.aMax);
    r.Number("battle", "fSteer", b.fSteer);
    r.Positive("battle", "speed", b.speed);
    r.Positive("battle", "speedRunning", b.speedRunning);
    r.Positive("battle", "attackRange", b.attackRange);
    // Four entries are the minimum; a longer list is accepted and kept whole.
    r.Numbers("battle", "friendshipLevels", 4, b.friendshipLevels);
    r.Positive("battle", "attackSpeed", b.attackSpeed);
    r.Number("battle", "emojiGrowTime", b.emojiGrowTime);
    r.Number("battle", "emojiHoldTime", b.emojiHoldTime);
    r.Vector("battle", "emojiOffset", b.emojiOffset);
    r.Number("battle", "emojiSize", b.emojiSize);
    r.Number("battle", "nudgeAfterSeconds", b.nudgeAfterSeconds);
    r.Number("battle", "nudgeClearance", b.nudgeClearance);
    r.Number("battle", "nudgeSightClearance", b.nudgeSightClearance);
    r.Number("battle", "nudgeRoam", b.nudgeRoam);
    r.Positive("boss", "scale", out.boss.scale);
    r.Positive("boss", "attackSpeed", out.boss.attackSpeed);
    GameplayTuning::Chestroom& c = out.chestroom;
    r.Number("chestroom", "openCD", c.openCD);
    r.Number("chestroom", "distance", c.distance);
    r.Vector("chestroom", "gridCenter", c.gridCenter);
    r.Number("chestroom", "spacingX", c.spacingX);
    r.Number("chestroom", "spacingY", c.spacingY);
    r.Positive("chestroom", "chestScale", c.chestScale);
    r.Number("chestroom", "chestTilt", c.chestTilt);
    r.Vector("chestroom", "bestReward", c.bestReward);
    r.Number("chestroom", "backdropDistance", c.backdropDistance);
    // Zero is allowed for these counts, unlike the fields read with Positive.
    r.Count("effects", "hitSparks", out.effects.hitSparks);
    r.Count("effects", "cupBursts", out.effects.cupBursts);
    r.Count("effects", "chestBursts", out.effects.chestBursts);
    // The one place where the outcome of all the reads above is examined.
    if (!r.ok()) {
        error = r.error();
        return false;
    }
    return true;
}

}  // namespace hb
