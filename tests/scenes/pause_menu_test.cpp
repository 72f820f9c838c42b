// The pause menu over the real match: what it holds, what it gives back, and its switches.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "framework/gui/gui_manager_base.h"
#include "framework/sound/sound_manager.h"
#include "match/game_manager.h"
#include "match/player.h"
#include "scenes/shared/pause_menu.h"
#include "scenes_fixture.h"

namespace hb::test {
namespace {

// Sets its flag half a second of game time after it starts.
class HalfSecond : public Component {
public:
    bool rang = false;
    void Start() override { StartRoutine(Ring()); }

private:
    Routine Ring() {
        co_await Seconds(0.5f);
        rang = true;
    }
};

// Sets the time scale during a frame, as the slow motion's real-time routine does.
class ScaleSetter : public Component {
public:
    float next = -1.0f;
    void Update() override {
        if (next >= 0.0f) Time::SetTimeScale(next);
        next = -1.0f;
    }
};

class PauseMenuTest : public ScenesFixture {
protected:
    PauseMenuTest() {
        EXPECT_TRUE(scene->LoadScene("Gameplay1"));
        Frames(2);
        pause = PauseMenuHandler::Find();
        EXPECT_NE(pause, nullptr);
    }
    void Escape() {
        Input::QueueKeyDown(KeyCode::Escape);
        Frames(1);
        Input::QueueKeyUp(KeyCode::Escape);
        Frames(1);
    }
    void Click(const char* name) {
        SceneObject* object = scene->Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->activeInHierarchy()) << name;
        object->GetComponent<Button>()->onClick.Invoke();
    }
    // The card's slides take real time; this is longer than either.
    void Settle() { Frames(30); }
    bool CardShown() {
        SceneObject* card = scene->Find("pauseCard");
        return card && card->activeInHierarchy();
    }
    std::string Label(const char* name) { return scene->Find(name)->GetComponent<Text>()->text; }

    PauseMenuHandler* pause = nullptr;
};

TEST_F(PauseMenuTest, EscapeHoldsGameTimeAndRoutinesAndGivesBackTheScaleItFound) {
    HalfSecond& timer = Make("timer").AddComponent<HalfSecond>();
    Time::SetTimeScale(0.5f);  // a slow motion under way
    Frames(1);
    Escape();
    ASSERT_TRUE(CardShown());
    EXPECT_TRUE(pause->paused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const float heldAt = Time::time();
    Frames(120);
    EXPECT_EQ(Time::time(), heldAt);
    EXPECT_FALSE(timer.rang);

    Escape();
    EXPECT_TRUE(CardShown());  // on its way out, with the game running again
    EXPECT_FALSE(pause->paused());
    EXPECT_EQ(Time::timeScale(), 0.5f);
    Settle();
    EXPECT_FALSE(CardShown());
    Frames(40);  // 0.58 s of game time at half speed in all
    EXPECT_TRUE(timer.rang);
}

TEST_F(PauseMenuTest, AScaleSetDuringThePauseIsTheOneResumed) {
    ScaleSetter& setter = Make("slow motion").AddComponent<ScaleSetter>();
    Click("pauseButton");
    ASSERT_TRUE(CardShown());
    // The slow motion counts real seconds, so it may end while the menu is open.
    setter.next = 1.0f;
    const float heldAt = Time::time();
    Frames(3);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Time::time(), heldAt);
    setter.next = 0.25f;
    Frames(1);
    Click("pauseResume");  // while the card is still coming in
    EXPECT_EQ(Time::timeScale(), 0.25f);
    Settle();
    EXPECT_FALSE(CardShown());
}

TEST_F(PauseMenuTest, TheCardSlidesInAndOutWhileGameTimeStandsStill) {
    Escape();
    const float heldAt = Time::time();
    const float rest = pause->oPosition.at(0).y;
    float last = scene->Find("pauseCard")->transform().localPosition.y;
    EXPECT_GT(last, rest + 500.0f);  // it comes from above the screen
    for (int i = 0; i < 3; ++i) {
        Frames(4);
        const float y = scene->Find("pauseCard")->transform().localPosition.y;
        EXPECT_LT(y, last) << i;
        last = y;
    }
    EXPECT_EQ(pause->status, GUIStatus::Showing);
    Settle();
    EXPECT_EQ(pause->status, GUIStatus::Showed);
    EXPECT_FLOAT_EQ(scene->Find("pauseCard")->transform().localPosition.y, rest);
    EXPECT_EQ(Time::time(), heldAt);
    // Only the card moves: the shade covers the screen from the first frame, and goes as soon
    // as the game runs again.
    SceneObject& shade = *pause->GetGUI<PauseMenu>()->shade;
    EXPECT_TRUE(shade.activeInHierarchy());
    Escape();
    EXPECT_EQ(pause->status, GUIStatus::Hiding);
    EXPECT_FALSE(shade.activeInHierarchy());
    Frames(4);
    EXPECT_GT(scene->Find("pauseCard")->transform().localPosition.y, rest);
    Settle();
    EXPECT_EQ(pause->status, GUIStatus::Hidden);
    Escape();
    EXPECT_TRUE(shade.activeInHierarchy());
}

TEST_F(PauseMenuTest, PressesOnTheMenuAndItsButtonNeverReachTheMatch) {
    GameManager& gm = *GameManager::Instance();
    ASSERT_EQ(gm.phase, GameManager::kAimPrompt);
    TapAt(CentreOf("pauseButton"));
    ASSERT_TRUE(pause->paused());
    EXPECT_EQ(gm.phase, GameManager::kAimPrompt);
    TapAt(CentreOf("pauseShade") + glm::vec2(0.0f, 400.0f));  // the card still on its way
    Settle();
    TapAt(CentreOf("pauseCard"));
    TapAt(CentreOf("pauseShade") + glm::vec2(0.0f, 400.0f));
    EXPECT_EQ(gm.phase, GameManager::kAimPrompt);
    Escape();
    Settle();
    TapAt(CentreOf("pauseButton") - glm::vec2(200.0f, 200.0f));  // the arena takes this one
    EXPECT_EQ(gm.phase, GameManager::kThrowing);
    // While throwing (the first tap threw; the hand has its ball again), a tap on the pause
    // button is no throw, nor a tap on the card.
    Frames(120);
    ASSERT_EQ(gm.phase, GameManager::kThrowing);
    ASSERT_FALSE(Player::Instance()->recharging);
    TapAt(CentreOf("pauseButton"));
    ASSERT_TRUE(pause->paused());
    Settle();
    TapAt(CentreOf("pauseCard"));
    EXPECT_FALSE(Player::Instance()->recharging);
}

TEST_F(PauseMenuTest, PlayingChannelsHoldAndResumeWithTheMenu) {
    SoundManagerBase& sound = *SoundManagerBase::Instance();
    AudioSource& music = *sound.getChannel(SoundManagerBase::CHANNEL_MUSIC_1);
    music.SetClip(AudioClip::Create("tone", 44100 * 10, 1, 44100));
    music.SetLoop(true);
    music.Play();
    ASSERT_TRUE(music.isPlaying());
    Escape();
    EXPECT_FALSE(music.isPlaying());
    Escape();
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(PauseMenuTest, TheSwitchesAreStoredAndSilenceAtOnce) {
    SoundManagerBase& sound = *SoundManagerBase::Instance();
    AudioSource& music = *sound.getChannel(SoundManagerBase::CHANNEL_MUSIC_1);
    music.SetVolume(0.8f);
    Escape();
    EXPECT_EQ(Label("pauseMusicText"), "Music: On");
    EXPECT_EQ(Label("pauseSoundText"), "Sound: On");

    Click("pauseMusic");
    EXPECT_EQ(store.GetInt("music"), 0);
    EXPECT_EQ(music.volume(), 0.0f);  // no fade while game time stands still
    EXPECT_EQ(Label("pauseMusicText"), "Music: Off");
    Click("pauseSound");
    EXPECT_EQ(store.GetInt("sound"), 0);
    EXPECT_FALSE(sound.isSoundOn);
    EXPECT_EQ(Label("pauseSoundText"), "Sound: Off");

    Click("pauseMusic");
    EXPECT_EQ(store.GetInt("music"), 1);
    EXPECT_FLOAT_EQ(music.volume(), 0.8f);
    Click("pauseSound");
    EXPECT_EQ(store.GetInt("sound"), 1);
    EXPECT_TRUE(sound.isSoundOn);
}

TEST_F(PauseMenuTest, QuitAndFullscreenAreRequestsTheAppPicksUp) {
    Escape();
    EXPECT_FALSE(pause->quitRequested);
    EXPECT_FALSE(pause->TakeFullscreenRequest());
    Click("pauseFullscreen");
    EXPECT_TRUE(pause->TakeFullscreenRequest());
    EXPECT_FALSE(pause->TakeFullscreenRequest());  // one toggle per press
    Click("pauseQuit");
    EXPECT_TRUE(pause->quitRequested);
}

}  // namespace
}  // namespace hb::test
