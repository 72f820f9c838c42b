#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace hb::test {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
};

// A fresh scene, clock and input for each test, stepped at the game's fixed 1/60 s.
class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineTest() {
        Time::Reset();
        Input::Reset();
        scene = std::make_unique<Scene>();
    }
    ~EngineTest() override { scene.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick(kFrame);
    }
    SceneObject& Make(const std::string& name, Transform* parent = nullptr) {
        return scene->CreateObject(name, parent);
    }

    // Declared before the scene so that components writing to it on teardown still can.
    Journal j;
    std::unique_ptr<Scene> scene;
};

// Records the steps it receives into a shared journal, tagged with its name.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string tag, int order = ExecutionOrder::Default)
        : journal_(journal), tag_(std::move(tag)), order_(order) {}
    void Awake() override { journal_.Add(tag_ + ".Awake"); }
    void OnEnable() override { journal_.Add(tag_ + ".OnEnable"); }
    void OnDisable() override { journal_.Add(tag_ + ".OnDisable"); }
    void Start() override { journal_.Add(tag_ + ".Start"); }
    void Update() override { journal_.Add(tag_ + ".Update"); }
    void LateUpdate() override { journal_.Add(tag_ + ".LateUpdate"); }
    void OnDestroy() override { journal_.Add(tag_ + ".OnDestroy"); }
    int ExecutionOrder() const override { return order_; }

private:
    Journal& journal_;
    std::string tag_;
    int order_;
};

}  // namespace hb::test
