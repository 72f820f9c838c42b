#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/handle.h"
#include "engine/render/color.h"
#include "engine/ui/rect_transform.h"
#include "framework/singletons/singleton_mono_auto_create.h"

namespace hb {

class Image;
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

    // --- Durations as text; every input is whole seconds. ---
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
    // Destroys every object below the transform, keeping the transform's own object.
    static void cleanChild(Transform& transform);
    static Color SetAlphaThisColor(Color color, float alpha) { return color.WithAlpha(alpha); }
    static Color ColorSetAlpha(Color color, float alpha) { return color.WithAlpha(alpha); }

    // --- Random, with the engine's seeded generator. ---
    static bool Random50_50();
    static std::vector<int> RandomIndexArray(int length);
    // Index drawn with probability proportional to its weight; 0 for no weights.
    static int RandomIndexWithArrayRate(const std::vector<int>& rates);

    // --- Odds and ends. ---
    static std::string GetNameStringEng(int month);  // "January".."December", else empty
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

private:
    static void FadeImagesTo(Image& image, Color target);
};

}  // namespace hb
