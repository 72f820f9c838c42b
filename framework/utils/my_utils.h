#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/handle.h"
#include "engine/json_record.h"
#include "engine/physics/physics.h"
#include "engine/render/color.h"
#include "engine/ui/rect_transform.h"
#include "framework/singletons/singleton_mono_auto_create.h"

namespace hb {

class Camera;
class Image;
class Renderer;
class SceneObject;
class Text;
class Transform;

enum class TIME_FORMAT {
    FULL = 0,
    FULL_WITH_STRING = 1,
    SHORT = 2,
    SHORT_WITH_STRING = 3,
    SHORT_WITH_FULL_STRING = 4,
    DAY = 5,
    IF_SHORT_THEN_MORE_DETAILS = 6,
    DAY_HOUR_THEN_MORE_DETAILS = 7,
    NONE = 8,
};

enum class TIMER_TYPE { COUNT_DOWN = 0, ELAPSE = 1, NONE = 2 };

// The library's grab-bag of helpers. Nearly everything is static; the class is also a scene
// singleton because the timed effects need a component to run their routines on, and the
// first effect asked for creates one when the scene has none.
//
// Members are grouped by concern across files: my_utils_time_text.cpp, my_utils_numbers.cpp,
// my_utils_geometry.cpp, my_utils_random.cpp and my_utils_effects.cpp.
class MyUtils : public SingletonMonoAutoCreate<MyUtils> {
public:
    static constexpr const char* kTypeName = "MyUtils";

    static constexpr int PERCENT_BASE_NUM = 10000;
    static constexpr int SECONDS_DAY = 86400;

    // Gates the debug log helpers below.
    static inline bool isDebugBuild = false;
    static inline Color colorDark{0.6f, 0.6f, 0.6f, 1.0f};

    using Callback = std::function<void()>;
    using CallbackBooleanParam = std::function<void(bool result)>;

    // The address CheckInternet asks, from the settings; empty (the default) means the game
    // never goes on the network to find out, and so never counts as online.
    std::string internetCheckUrl;
    // Real seconds between two look-ups while the answer is known.
    float internetCheckSeconds = 30.0f;

    // --- Durations as text; every input is whole seconds. ---
    // "00", the number above 9, else "0" and the number. Negatives are outside its use (no
    // duration or clock part is negative); they get the "0" too, so -3 gives "0-3".
    static std::string getTwoDigits(long long value);
    static std::string ConvertSecondToStringFull(long long seconds);
    // At most two units, largest first.
    static std::string ConvertSecondToStringShort(int seconds);
    static std::string ConvertSecondToString(long long seconds, TIME_FORMAT format);
    static std::string ConvertTimeToStringDay(int seconds);

    // --- Numbers with group separators. The int form uses "." (the studio's own display),
    // the wider forms ",". ---
    static std::string convertNumberToStringWithCommas(int value);
    static std::string convertNumberToStringWithCommas(long long value);
    static std::string convertNumberToStringWithCommas(unsigned int value);

    // --- Geometry, screen and UI. ---
    // 3D: within 40 + 40 x extraZone of the reference point. 2D: inside the main camera's
    // viewport grown by extraZone on every side (false when there is no camera).
    static bool CheckInScreen(const glm::vec3& wpos, const glm::vec3& mainPosition, float extraZone,
                              bool is3D);
    static float normalAngle(float angle);   // in [0, 360)
    static float normalAngle2(float angle);  // above 180 folds to negative
    static glm::vec3 normalEuler(const glm::vec3& euler);
    static bool IsPointInPolygon(const std::vector<glm::vec3>& polygon, const glm::vec3& testPoint);
    static bool LineIntersectsLine(glm::vec2 l1p1, glm::vec2 l1p2, glm::vec2 l2p1, glm::vec2 l2p2);
    static bool LineIntersectsRect(glm::vec2 p1, glm::vec2 p2, const Rect& r);
    static glm::vec3 ProjectPointLine(const glm::vec3& point, const glm::vec3& lineStart,
                                      const glm::vec3& lineEnd);
    static float DistancePointLine(const glm::vec3& point, const glm::vec3& lineStart,
                                   const glm::vec3& lineEnd);
    static float AngleBetween(const glm::vec3& a, const glm::vec3& b);  // degrees, x-y plane
    static glm::quat GetRotationByDir(const glm::vec3& dir);            // about z
    static glm::quat GetRotationByDir3D(const glm::vec3& dir);          // about y
    // Rows become columns: new[i][j] = old[j][columns - 1 - i]. Rows must be of equal length.
    static std::vector<std::vector<int>> RotateMatrixCounterClockwise(
        const std::vector<std::vector<int>>& matrix);
    static glm::vec3 WorldToUI(const glm::vec3& v) { return v * 100.0f; }
    static glm::vec3 UIToWorld(const glm::vec3& v) { return v / 100.0f; }
    // The main camera's screen point minus half the canvas size, in the canvas's x scale.
    static glm::vec3 WorldToScreen(const glm::vec3& worldPos, const RectTransform& canvas);
    // The offset of a sprite's centre from its pivot as a share of its half size, times half
    // its texture's pixels: (cx / ex x w / 2, cy / ey x h / 2, 1). A sprite is a renderer
    // whose material shows a registered sprite; zero for none.
    static glm::vec3 getAnchor(const Renderer* sprite);
    // Scales a sprite to the orthographic camera's view: the scale is reset to 1, then a
    // non-zero flag fits the width (or height) to the screen divided by the flag, so 2 gives
    // half the screen. The sprite's size is its renderer's bounds at scale 1; an object
    // without a renderer keeps scale 1.
    static void ResizeSpriteToScreen(SceneObject& sprite, const Camera& camera,
                                     int fitToScreenWidth, int fitToScreenHeight);
    // What the main camera sees under the pointer, up to 9999 units away; a hit with no
    // collider when nothing is there (or there is no camera).
    static RaycastHit GetRayCastHit();
    // The collider lying at the pointer's world point in the x-y plane, whatever its depth
    // (a flat world seen from the front); a hit with no collider when there is none.
    static RaycastHit GetRayCastHit2D();
    // Destroys every object below the transform, keeping the transform's own object.
    static void cleanChild(Transform& transform);
    static Color SetAlphaThisColor(Color color, float alpha) { return color.WithAlpha(alpha); }
    static Color ColorSetAlpha(Color color, float alpha) { return color.WithAlpha(alpha); }

    // --- Random, with the engine's seeded generator. ---
    static bool Random50_50();
    static std::vector<int> RandomIndexArray(int length);
    // Index drawn with probability proportional to its weight; 0 for no weights.
    static int RandomIndexWithArrayRate(const std::vector<int>& rates);

    // Whether the network was reachable at the last look-up: the settings' address answered
    // (any HTTP status counts). A look-up is started when none is out and the last is older
    // than internetCheckSeconds; the frame never waits for it, so the first call of a run
    // says false. False, and nothing sent, while no address is set.
    static bool CheckInternet();

    // --- Odds and ends. ---
    static std::string GetNameStringEng(int month);  // "January".."December", else empty
    // Whole seconds from 1970-01-01 00:00:00 UTC to the moment, rounded down (so a moment
    // before 1970 gives a negative count). The moment is a point of the system clock, which
    // is the universal time already; the three steps go to the debug log.
    static long long ConvertToUnixTimestamp(std::chrono::system_clock::time_point date);
    // "Player" and the local time of day's hour, minute, second and millisecond, as plain
    // numbers run together: 09:05:07.042 gives "Player95742".
    static std::string GenerateRandomPLayerName();
    static std::string GenerateRandomPLayerName(const std::tm& localTime, int millisecond);
    // A deep copy, made by writing the record out as JSON and reading it back: whatever the
    // record would not save does not survive the copy either.
    template <class T>
    static T ClassCopy(const T& other) {
        T copy{};
        FromJSonString(ToJSonString(other), copy);
        return copy;
    }
    static float levelGold(int gold);
    static int GetHarvestGainGold(int userLevel, int secGrowTotal);
    static int GetHarvestGainExp(int userLevel, int secGrowTotal);
    static void debug(std::string_view message, bool force = false);
    static void debugWarning(std::string_view message, bool force = false);
    static void debugError(std::string_view message, bool force = false);

    // --- Timed effects, run as routines on the instance. ---
    // Counts a text from one value to another over real seconds, with group separators.
    static void TweenValueForTextUI(Text& txt, int valueFrom, int valueTo, float duration);
    static void TweenScale(Transform& target, float duration, float from, float to, bool pingpong);
    // Runs the game at `timescale` for `duration` real seconds, then at normal speed.
    static void SlowMotion(float timescale, float duration);
    // Slows to ts1 for d2 real seconds, then eases back to normal speed over d3 real seconds.
    // d1 is kept for callers written against the older signature and is not used.
    static void SmoothSlowMotion(float d1, float ts1, float d2, float d3);
    // Cross-fades the image and every image below it to the dark tint (or back to white)
    // over 0.7 seconds, colour only: each keeps its own alpha.
    static void MakeImageColorDark(Image& image);
    static void MakeImageColorNormal(Image& image);

protected:
    void OnDestroy() override;

private:
    static void FadeImagesTo(Image& image, Color target);
    void StartInternetCheck();

    bool internetReachable_ = false;
    uint64_t internetProbe_ = 0;       // the look-up that is out, 0 for none
    double lastInternetCheck_ = -1.0;  // real time of the last look-up started
};

}  // namespace hb
