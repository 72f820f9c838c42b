/*
 * Plays pooled effects and the small components around them, and checks on which frame each one
 * ends. EffectManager fills its pools by name in its first frame; an effect leaves its pool when
 * played, joins listParticleUpdate, and goes back once a check finds its time or its particles
 * over. The static calls such as Create reach the manager without being handed one, so a test must
 * build its manager first. Frames last a sixtieth of a second, which is where the exact frame
 * numbers come from. Later tests cover emission control, hiding, following, timed destruction and
 * rising score texts.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/alloc_counter.h"
#include "engine/engine_fixture.h"
#include "engine/render/particle_system.h"
#include "engine/scene_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "framework/effects/effect_manager.h"
#include "framework/effects/particle_control.h"
#include "framework/effects/particle_follow.h"
#include "framework/effects/paticle_system_auto_off.h"
#include "framework/effects/pool_particle.h"
#include "framework/effects/score_effect.h"
#include "framework/effects/self_destroy.h"
#include "framework/tween/tween_position.h"
#include "framework/tween/tween_scale.h"

namespace hb {
namespace {

// A short one-shot burst: it emits at once and is stopped a quarter of a second later.
ParticleSystem& AddShortBurst(SceneObject& o) {
    // With the steady rate at zero, the five particles of the burst at time 0 are all it emits.
    // They live 0.1 seconds, about 6 frames, so they are gone before the 0.25 second duration, 15
    // frames, runs out. Nothing starts it on its own; the pool or the test has to play it.
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.main.duration = 0.25f;
    ps.main.loop = false;
    ps.main.playOnAwake = false;
    ps.main.startLifetime = 0.1f;
    ps.emission.rateOverTime = 0.0f;
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, 5)};
    return ps;
}

// An effect that is over `lifeTime` seconds after it plays.
Template Timed(const std::string& name, float lifeTime) {
    // The builder runs long after this function returns, so it captures the name and time by
    // value; a reference would dangle. It looks up the current scene when it runs, not when the
    // template is made.
    return {name, [name, lifeTime](Transform* parent) -> SceneObject& {
                SceneObject& o = Scene::Current().CreateObject(name, parent);
                o.AddComponent<PoolParticle>().lifeTime = lifeTime;
                return o;
            }};
}

// An effect that is over when its particles are.
Template Burst(const std::string& name) {
    // Sets no lifeTime and gives the effect its particle system instead, so the end is read from
    // the particles.
    return {name, [name](Transform* parent) -> SceneObject& {
                SceneObject& o = Scene::Current().CreateObject(name, parent);
                o.AddComponent<PoolParticle>().particle = &AddShortBurst(o);
                return o;
            }};
}

class EffectsTest : public test::EngineTest {
protected:
    EffectManagerBase& Manager(std::vector<PoolInfo> pools) {
        EffectManager& m = Make("EffectManager").AddComponent<EffectManager>();
        // The list has to be in place before the frame below, because that is when the pools are
        // filled from it.
        m.infoPoolList = std::move(pools);
        Frames(1);  // the pools fill before the manager's first frame
        return m;
    }
    // Expects a pool that exists: `at` throws for an unknown name.
    static size_t Idle(const EffectManagerBase& m, const std::string& pool) {
        return m.dicPool.at(pool).size();
    }
    // Counts the copies of one pool that are switched on, whether under the manager or lent to
    // another parent. A handle can be empty when its copy was destroyed along with a parent, so it
    // is tested before it is followed.
    static int Active(const EffectManagerBase& m, const std::string& pool) {
        int n = 0;
        for (const Handle<PoolParticle>& h : m.copies())
            n += h && h->poolName == pool && h->gameObject().activeSelf();
        return n;
    }
};

TEST_F(EffectsTest, ThreeTimedEffectsAreCheckedInTurnAndEachReturnsOnItsFirstCheckPastItsTime) {
    EffectManagerBase& m = Manager({{Timed("timed", 0.5f), 3}});
    ASSERT_EQ(Idle(m, "timed"), 3u);
    std::vector<PoolParticle*> played;
    for (int i = 0; i < 3; ++i) played.push_back(m.GetPoolParticle("timed"));
    EXPECT_EQ(Idle(m, "timed"), 0u);
    EXPECT_EQ(m.listParticleUpdate.size(), 3u);

    // One effect is checked per frame, from the end of the list: the last played at frames
    // 1, 4, 7 ..., the second at 2, 5 ..., the first at 3, 6 ... Half a second is 30 frames.
    std::vector<int> returnedAt(3, -1);
    // The first played is checked at frame 30, exactly on time. The last played is checked at 28,
    // too early, and so returns at 31; the second is checked at 29 and returns at 32. In order of
    // play that gives 30, 32, 31.
    for (int frame = 1; frame <= 40; ++frame) {
        Frames(1);
        for (size_t i = 0; i < 3; ++i) {
            if (returnedAt[i] < 0 && !played[i]->gameObject().activeSelf()) returnedAt[i] = frame;
        }
    }
    EXPECT_EQ(returnedAt, (std::vector<int>{30, 32, 31}));
    EXPECT_EQ(Idle(m, "timed"), 3u);
    EXPECT_TRUE(m.listParticleUpdate.empty());
    for (PoolParticle* p : played) EXPECT_EQ(p->transform().parent(), &m.transform());
}

TEST_F(EffectsTest, AnEmptyPoolGrowsByOneCopyAndKeepsIt) {
    // A life of 100 seconds keeps any effect from returning by itself, so the counts below change
    // just through the calls made here.
    EffectManagerBase& m = Manager({{Timed("timed", 100.0f), 3}});
    ASSERT_EQ(m.copies().size(), 3u);
    std::vector<PoolParticle*> first;
    for (int i = 0; i < 4; ++i) first.push_back(m.GetPoolParticle("timed"));
    ASSERT_NE(first[3], nullptr);
    EXPECT_TRUE(first[3]->gameObject().activeSelf());
    EXPECT_EQ(first[3]->poolName, "timed");
    EXPECT_EQ(first[3]->transform().parent(), &m.transform());
    EXPECT_EQ(m.copies().size(), 4u);
    EXPECT_EQ(Active(m, "timed"), 4);

    for (PoolParticle* p : first) EffectManagerBase::PushIntoPool(*p);
    EffectManagerBase::PushIntoPool(*first[0]);  // twice: still one idle copy
    EXPECT_EQ(Idle(m, "timed"), 4u);
    std::vector<PoolParticle*> again;
    for (int i = 0; i < 4; ++i) again.push_back(m.GetPoolParticle("timed"));
    EXPECT_EQ(m.copies().size(), 4u);
    // The same four copies must come back, but in whatever order the pool gives them, so the lists
    // are compared as sets of pointers.
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), again.begin()));

    // An unknown name gives null and leaves the number of copies as it was.
    EXPECT_EQ(m.GetPoolParticle("missing"), nullptr);
    EXPECT_EQ(EffectManagerBase::Create("missing", {1, 2, 3}), nullptr);
    EXPECT_EQ(m.copies().size(), 4u);
}

// Effects are recycled, not made: once each copy has played once, steady play and return
// of bursts allocates nothing.
TEST_F(EffectsTest, PlayingFromWarmPoolsAllocatesNothing) {
    EffectManagerBase& m = Manager({{Burst("burst"), 3}});
    // Starts a burst every 10 frames. Each is out for a little over 15 frames, so about two
    // overlap and a pool of three does not have to grow.
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (i % 10 == 0) EffectManagerBase::Create("burst", {static_cast<float>(i), 0, 0});
            Frames(1);
        }
    };
    play(120);  // every copy has played: its particle buffer exists
    ASSERT_EQ(m.copies().size(), 3u);
    // Counting starts after the warm-up, so the pools' own setup is left out. The 300 frames that
    // follow play 30 more bursts.
    test::AllocationCounter counter;
    play(300);
    EXPECT_EQ(counter.Count(), 0);
    // An unchanged count shows that the bursts were served by returned copies.
    EXPECT_EQ(m.copies().size(), 3u);
}

TEST_F(EffectsTest, AnEffectWithoutALifeTimeReturnsOnTheCheckAfterItsParticlesStop) {
    EffectManagerBase& m = Manager({{Burst("burst"), 1}});
    PoolParticle* p = EffectManagerBase::Create("burst", {0, 0, 0});
    ASSERT_NE(p, nullptr);
    ParticleSystem& ps = *p->particle;
    Frames(1);
    EXPECT_GT(ps.particleCount(), 0);
    int stoppedAt = -1, returnedAt = -1;
    // Both frames are recorded as first sightings, and the loop ends once the copy is switched
    // off.
    for (int frame = 1; frame <= 40 && returnedAt < 0; ++frame) {
        Frames(1);
        if (!p->gameObject().activeSelf()) returnedAt = frame;
        if (stoppedAt < 0 && !ps.IsAlive()) stoppedAt = frame;
    }
    // Rules out a stop that was never seen, which would leave -1, and a burst that ended at once.
    ASSERT_GT(stoppedAt, 5);
    // With a single effect in play the check comes round to it every frame, so the return trails
    // the stop by just one.
    EXPECT_EQ(returnedAt, stoppedAt + 1);
    EXPECT_EQ(Idle(m, "burst"), 1u);
}

TEST_F(EffectsTest, ALentEffectKeepsItsWorldPlaceAndComesBackUnderTheManager) {
    EffectManagerBase& m = Manager({{Burst("burst"), 1}});
    SceneObject& holder = Make("holder");
    // The holder is moved, turned and scaled so that world and local coordinates differ. Taken as
    // a local position, a height of 1 would end up at 2 under its scale of 2.
    holder.transform().SetPosition({5, 0, 0});
    holder.transform().SetLocalEulerAngles({0, 90, 0});
    holder.transform().localScale = glm::vec3(2.0f);

    PoolParticle* p = EffectManagerBase::Create("burst", {6, 1, 0}, nullptr, &holder.transform());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform().parent(), &holder.transform());
    const glm::vec3 at = p->transform().position();
    EXPECT_NEAR(glm::distance(at, glm::vec3(6, 1, 0)), 0.0f, 1e-5f);
    // Long enough for the 15 frames of the burst and the check that returns it.
    Frames(40);
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_EQ(p->transform().parent(), &m.transform());
    // Keeping world size 1 under a holder of scale 2 takes a local scale of 0.5. Left in place,
    // that would shrink the next effect played from this copy.
    EXPECT_EQ(p->transform().localScale, glm::vec3(1.0f));  // not the holder's compensation

    // A follower sits on its target; a copy destroyed with its holder is replaced.
    SceneObject& target = Make("target");
    PoolParticle* f = EffectManagerBase::Create("burst", {0, 0, 0}, &target.transform());
    // The pool has one copy, so the earlier effect is reused, now with a target to follow.
    ASSERT_EQ(f, p);
    target.transform().SetPosition({3, 0, 1});
    Frames(1);
    EXPECT_EQ(f->transform().position(), glm::vec3(3, 0, 1));
    // Puts the copy under the holder so that destroying the holder takes it along. From then on
    // `f` and `p` point at a destroyed object and must not be used.
    f->transform().SetParent(&holder.transform());
    scene->DestroyImmediate(holder);
    PoolParticle* next = EffectManagerBase::Create("burst", {0, 0, 0});
    ASSERT_NE(next, nullptr);
    // The lost copy's entry is replaced and not left behind empty, so the list still has one
    // element.
    EXPECT_EQ(m.copies().size(), 1u);
    EXPECT_EQ(m.copies().front().Get(), next);
}

TEST_F(EffectsTest, BurstsAndTurnedEffectsAreMadeOnlyWithin40UnitsOfTheReference) {
    EffectManagerBase& m = Manager({{Burst("burst"), 1}});
    const glm::vec3 main{0, 0, 0};
    // 45 units is past the limit, so the call returns null and, as the counts below show, takes
    // nothing from the pool.
    EXPECT_EQ(EffectManagerBase::CreateWithBurst("burst", {45, 0, 0}, main, 7), nullptr);
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    EXPECT_EQ(EffectManagerBase::CreateWithRotation("burst", {0, 0, 45}, main, turn), nullptr);
    EXPECT_EQ(Active(m, "burst"), 0);
    EXPECT_EQ(m.copies().size(), 1u);

    PoolParticle* p = EffectManagerBase::CreateWithBurst("burst", {30, 0, 0}, main, 7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform().position(), glm::vec3(30, 0, 0));
    const ParticleSystem::Burst b = p->particle->emission.GetBurst(0);
    // The count passed in is the lower bound and the upper is 3 more, so 7 gives a burst of 7 to
    // 10 particles.
    EXPECT_EQ(b.minCount, 7);
    EXPECT_EQ(b.maxCount, 10);
    Frames(1);
    EXPECT_GE(p->particle->particleCount(), 7);
    EXPECT_LE(p->particle->particleCount(), 10);

    // Handed back early because the pool holds one copy; the next call would otherwise make a
    // second.
    EffectManagerBase::PushIntoPool(*p);
    PoolParticle* r = EffectManagerBase::CreateWithRotation("burst", {0, 0, 39}, main, turn);
    ASSERT_EQ(r, p);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(r->transform().rotation(), turn), 1.0f, 1e-5f);
}

TEST_F(EffectsTest, NamedEffectsComeNowOrAfterTheirDelay) {
    EffectManagerBase& m =
        Manager({{Timed("Boom", 100.0f), 1}, {Timed("matchingStar", 100.0f), 1}});
    // A delay of 0.5 seconds is 30 frames: nothing shows after 29, and the effect is there on the
    // next.
    EffectManager::CreateEffec_Boom({1, 0, 0}, 0.5f);
    ASSERT_NE(EffectManager::CreateEffec_MathchingStar({2, 0, 0}), nullptr);
    EXPECT_EQ(Active(m, "matchingStar"), 1);
    EffectManager::CreateEffec_Missile({3, 0, 0}, 0);  // no such pool here: nothing
    EXPECT_EQ(EffectManager::CreateEffec_MathchingAffer({3, 0, 0}), nullptr);
    Frames(29);
    EXPECT_EQ(Active(m, "Boom"), 0);
    Frames(1);
    ASSERT_EQ(Active(m, "Boom"), 1);
    // The "Boom" pool is first in the list given to the manager, so its copy is the first one
    // made.
    EXPECT_EQ(m.copies().front()->transform().position(), glm::vec3(1, 0, 0));
    EffectManager::CreateEffec_Boom({4, 0, 0}, 0);  // at once: the pool grows
    EXPECT_EQ(Active(m, "Boom"), 2);
}

TEST_F(EffectsTest, ParticleControlSilencesItsGroupAndRestoresEachRate) {
    SceneObject& root = Make("fx");
    SceneObject& child = Make("child", &root.transform());
    ParticleSystem& a = root.AddComponent<ParticleSystem>();
    ParticleSystem& b = child.AddComponent<ParticleSystem>();
    // The rates differ so that restoring one shared value, or swapping the two, would fail.
    a.emission.rateOverTime = 10.0f;
    b.emission.rateOverTime = 25.0f;
    ParticleControl& control = root.AddComponent<ParticleControl>();
    control.StopEmission();  // before its first frame: the group is read now
    EXPECT_EQ(a.emission.rateOverTime, 0.0f);
    EXPECT_EQ(b.emission.rateOverTime, 0.0f);
    // Lets the control go through its own first frames while silenced. Reading the group again
    // then would store zeros as the rates to restore.
    Frames(2);
    control.PlayEmission();
    EXPECT_EQ(a.emission.rateOverTime, 10.0f);
    EXPECT_EQ(b.emission.rateOverTime, 25.0f);
    control.Set("Effects", 7);
    for (const ParticleSystem* ps : {&a, &b}) {
        EXPECT_EQ(ps->sortingLayerName, "Effects");
        EXPECT_EQ(ps->sortingOrder, 7);
    }
}

TEST_F(EffectsTest, AutoOffHidesTheObjectOnceItsParticlesStopAndFollowTracksItsTarget) {
    SceneObject& fx = Make("fx");
    ParticleSystem& ps = AddShortBurst(fx);
    PaticleSystem_AutoOff& off = fx.AddComponent<PaticleSystem_AutoOff>();
    off.particle = &ps;
    // The burst does not play on awake, so it is started by hand.
    ps.Play();
    SceneObject& target = Make("target");
    ParticleFollow& follow = fx.AddComponent<ParticleFollow>();
    follow.targetFollow = &target.transform();
    int hiddenAt = -1, stoppedAt = -1;
    for (int frame = 1; frame <= 40 && hiddenAt < 0; ++frame) {
        // The target moves before each frame, so an equal position afterwards shows that the
        // follower catches up within that same frame.
        target.transform().SetPosition({static_cast<float>(frame), 0, 0});
        Frames(1);
        // Once the object is hidden its follower no longer runs, so the position is compared just
        // while it is active.
        if (fx.activeSelf()) {
            EXPECT_EQ(fx.transform().position().x, static_cast<float>(frame));
        }
        if (stoppedAt < 0 && ps.isStopped()) stoppedAt = frame;
        if (!fx.activeSelf()) hiddenAt = frame;
    }
    ASSERT_GT(stoppedAt, 5);
    EXPECT_EQ(hiddenAt, stoppedAt + 1);
}

TEST_F(EffectsTest, SelfAndTimedDestroysWaitTheirSecondsOrActAtOnce) {
    struct Case {
        const char* name;
        float seconds;
        bool timer;      // TimerDestroy.DestroyIn, else SelfDestroy with that lifeTime
        int aliveAfter;  // frames after it is made; -1: gone before any
        int goneAfter;
    };
    // A lifeTime set on the new SelfDestroy counts from its first frame; DestroyIn from the
    // call. "At once" is the end of the frame, or now between frames.
    for (const Case& c :
         {Case{"self 0", 0.0f, false, 0, 1}, Case{"self 0.5", 0.5f, false, 30, 31},
          Case{"timer 0", 0.0f, true, -1, 0}, Case{"timer 0.25", 0.25f, true, 14, 15}}) {
        SCOPED_TRACE(c.name);
        SceneObject& o = Make(c.name);
        // Taken before the destroy is asked for, since with a zero DestroyIn the object is gone
        // when that call returns and `o` no longer refers to anything.
        Handle<SceneObject> h(o);
        if (c.timer) {
            o.AddComponent<TimerDestroy>().DestroyIn(c.seconds);
        } else {
            o.AddComponent<SelfDestroy>().lifeTime = c.seconds;
        }
        if (c.aliveAfter >= 0) {
            Frames(c.aliveAfter);
            EXPECT_TRUE(h);
        }
        // Steps just the frames not yet run: 31 - 30 = 1 for "self 0.5". The -1 of "timer 0" is
        // raised to 0, so that case runs no frame at all.
        Frames(c.goneAfter - std::max(c.aliveAfter, 0));
        EXPECT_FALSE(h);
    }
}

TEST_F(EffectsTest, ScoreTextsRiseInTheirSidesColourTurnedToTheirSide) {
    auto text = [](const char* name, bool withScale) -> Template {
        return {name, [name, withScale](Transform* parent) -> SceneObject& {
                    SceneObject& o = Scene::Current().CreateObject(name, parent);
                    o.AddComponent<Text>();
                    o.AddComponent<TweenPosition>().duration = 0.5f;
                    if (withScale) o.AddComponent<TweenScale>().PlayForward();
                    return o;
                }};
    };
    SceneObject& holder = Make("scores");
    // Moves the holder off the origin so that local and world positions cannot be mistaken for
    // each other.
    holder.transform().SetPosition({10, 0, 0});
    ScoreEffect& fx = holder.AddComponent<ScoreEffect>();
    EXPECT_EQ(ScoreEffect::instance.Get(), &fx);
    fx.pf_text = text("pf_text", true);
    fx.pf_text_levelup = text("pf_text_levelup", false);
    fx.ColorTeam = {Color::white, Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};

    SceneObject* s = fx.createTextScoreEffect("+5", {1, 2, 3}, Color(1, 1, 0), 1.5f, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->transform().parent(), &holder.transform());
    // The text starts 1 above the requested point in local space, so (1, 2, 3) becomes (1, 3, 3).
    EXPECT_EQ(s->transform().localPosition, glm::vec3(1, 3, 3));
    EXPECT_EQ(s->GetComponent<Text>()->text, "+5");
    // Side 2 picks the entry at index 2 of ColorTeam, which is green.
    EXPECT_EQ(s->GetComponent<Text>()->color, Color(0, 1, 0));  // the side's, not the argument
    // The absolute value accepts both 180 and -180, which are the same turn.
    EXPECT_NEAR(std::abs(s->transform().localEulerAngles().z), 180.0f, 1e-3f);  // upside down
    EXPECT_EQ(s->GetComponent<TweenScale>()->to, glm::vec3(1.5f));
    SceneObject* up = fx.createText_levelup({0, 0, 0});
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->transform().localPosition, glm::vec3(0, 0, 0.8f));
    // The tweens last 30 frames and one more lets them finish. Both texts have then moved 0.5
    // along z: from 3 to 3.5, and from 0.8 to 1.3.
    Frames(31);
    EXPECT_NEAR(glm::distance(s->transform().localPosition, glm::vec3(1, 3, 3.5f)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(up->transform().localPosition, glm::vec3(0, 0, 1.3f)), 0, 1e-4f);
    EXPECT_EQ(fx.createText_new({0, 0, 0}), nullptr);  // its template is not set
}

}  // namespace
}  // namespace hb
