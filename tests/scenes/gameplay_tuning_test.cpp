#include "scenes/shared/gameplay_tuning.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace hb {
namespace {

class GameplayTuningTest : public ::testing::Test {
protected:
    std::filesystem::path shipped = std::filesystem::path(HB_TEST_ASSETS) / "gameplay.json";
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("hb-gameplay-tuning-" + std::to_string(::getpid()) + ".json");

    ~GameplayTuningTest() override { std::filesystem::remove(file); }

    nlohmann::json Shipped() const {
        std::ifstream in(shipped);
        return nlohmann::json::parse(in);
    }
    bool Load(const nlohmann::json& doc, std::string& error) {
        std::ofstream(file) << doc.dump();
        GameplayTuning tuning;
        return LoadGameplayTuning(file, tuning, error);
    }
};

// A number past the float range has no value the scene could use: it would become infinity in
// the camera, the throws or the crowd, so the file is refused naming the field.
TEST_F(GameplayTuningTest, NumbersPastTheFloatRangeAreRefusedNamingTheField) {
    std::string error;
    ASSERT_TRUE(Load(Shipped(), error)) << error;

    struct Case {
        const char* field;
        nlohmann::json::json_pointer pointer;
    };
    for (const Case& c :
         {Case{"camera.fieldOfView", "/camera/fieldOfView"_json_pointer},
          Case{"camera.position", "/camera/position/0"_json_pointer},
          Case{"battle.friendshipLevels", "/battle/friendshipLevels/1"_json_pointer}}) {
        for (double value : {1e300, -3.5e38}) {
            nlohmann::json doc = Shipped();
            doc[c.pointer] = value;
            error.clear();
            EXPECT_FALSE(Load(doc, error)) << c.field << " = " << value;
            EXPECT_NE(error.find(std::string(": ") + c.field + ": "), std::string::npos) << error;
        }
    }
    // The largest float itself is a number like any other.
    nlohmann::json doc = Shipped();
    doc["/camera/fieldOfView"_json_pointer] = 3.4028234e38;
    EXPECT_TRUE(Load(doc, error)) << error;
}

}  // namespace
}  // namespace hb
