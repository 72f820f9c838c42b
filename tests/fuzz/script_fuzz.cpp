// The automation script parser on arbitrary text.
#include <cmath>

#include "app/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const hb::ScriptParseResult result = hb::ParseScript(hb::fuzz::Text(data, size), "fuzz.txt");
    if (!result.Ok()) {
        HB_FUZZ_CHECK(result.error.rfind("fuzz.txt:", 0) == 0);
        HB_FUZZ_CHECK(result.error.find('\n') == std::string::npos);
        return 0;
    }
    int lastLine = 0;
    for (const hb::ScriptCommand& command : result.commands) {
        HB_FUZZ_CHECK(command.line > lastLine);
        lastLine = command.line;
        HB_FUZZ_CHECK(!hb::ScriptCommandName(command.kind).empty());
        for (double n : command.numbers) HB_FUZZ_CHECK(std::isfinite(n));
        using Kind = hb::ScriptCommand::Kind;
        switch (command.kind) {
            case Kind::Frames:
                // Equality with its own floor means a whole number: 2.5 floors to 2 and fails.
                // Infinity equals its own floor, but the finiteness loop above has already ruled
                // it out.
                HB_FUZZ_CHECK(command.numbers.size() == 1 && command.numbers[0] >= 0 &&
                              command.numbers[0] == std::floor(command.numbers[0]));
                break;
            case Kind::Wait:
                HB_FUZZ_CHECK(command.numbers.size() == 1 && command.numbers[0] >= 0);
                break;
            case Kind::UntilPhase:
                // Only the first number has an upper limit, the highest match phase. The second
                // has just to be finite, which the loop above has checked.
                HB_FUZZ_CHECK(command.numbers.size() == 2 && command.numbers[0] >= 0 &&
                              command.numbers[0] <= hb::kMaxMatchPhase);
                break;
            case Kind::Press:
            case Kind::Move:
            case Kind::Tap:
                HB_FUZZ_CHECK(command.numbers.size() == 2);
                break;
            case Kind::Drag:
                // The fifth number may be zero but not negative; the first four may take either
                // sign.
                HB_FUZZ_CHECK(command.numbers.size() == 5 && command.numbers[4] >= 0);
                break;
            // Other kinds get only the checks before the switch, so a new kind with rules on its
            // numbers needs a case here.
            default:
                break;
        }
    }
    return 0;
}
