#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class Image;
class InputField;
class Scene;
class Text;

// Who plays the stage: the invented opponent's name and flag in the match screen's two places,
// and the player's name label with its text input. The opponent is a pure function of the
// tournament position, so a replayed stage always shows the same rival.
//
// This is the identity share of the match screens; PrepareLevel finds it in the scene.
class IdentityUI : public Component {
public:
    static constexpr int kNameCount = 150;
    static constexpr int kChanceCount = 7;
    // The longest player name, in characters: what the name label shows at its font size
    // without overflowing, and the text input's limit.
    static constexpr int kPlayerNameMaxLength = 12;

    // Scene references; a missing one is skipped.
    Handle<Image> opponentFlagImg, opponentFlagImg2;
    Handle<Text> opponentNameText, opponentNameText2;
    Handle<Text> playerNameText;
    Handle<Text> playernamePlaceholder;
    Handle<InputField> playernameInputField;

    // The opponent names, in the order of the tournament positions they are given to.
    static const std::array<std::string_view, kNameCount> names;
    // Weights of the six favoured flags and, last, of all the other flags together; they
    // sum to 100. Scene data, read from the identity settings.
    std::array<int, kChanceCount> chances{};

    void ChangeOpponentID(int level, int stage);
    // Shows the player's name; `flag` is not used (the flag is the country look-up's).
    void ChangePlayerID(int flag, const std::string& playername);
    // The name input's focus: the placeholder reads "Enter name..." while toggle is not 0.
    void TogglePlayernamePlaceholder(int toggle);
    // A finished edit of the name input: the cleaned name is stored, saved and shown.
    void ChangePlayerName(std::string_view typed);

    // The opponent name's index for a tournament position.
    static int OpponentNameIndex(int level, int stage);
    // The opponent flag's index into `flagCount` flags for a position, by the weights.
    static int OpponentFlagIndex(int level, int stage, const std::array<int, kChanceCount>& weights,
                                 int flagCount);

    // The identity component of a scene, or null.
    static IdentityUI* Find(const Scene& scene);
};

// A typed name made safe to store and show: control and text-direction characters and
// broken UTF-8 removed, surrounding spaces trimmed, cut to kPlayerNameMaxLength characters.
std::string SanitizePlayerName(std::string_view typed);

}  // namespace hb
