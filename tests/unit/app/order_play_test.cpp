// The whole-order play in-process: it names the position and the level whose
// solution does not solve it (or cannot be played on the way), and a level whose
// chance comes from its level seed plays the same at the launch and after others.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/LevelScripts.h"
#include "app/OrderPlay.h"

namespace {

struct Played {
    int status = 0;
    std::string out, err;
};

/// Plays `order` for a campaign player of gender 1; `solutions` stands in for the
/// shipped ones where it answers.
Played PlayOrder(const std::string& order, const tw::SolutionSource& solutions) {
    tw::AppOptions options;
    options.gender = 1;
    options.organic = 0;
    options.order = order;
    std::ostringstream out, err;
    Played played;
    played.status = tw::PlayOrder(options, solutions, out, err);
    played.out = out.str();
    played.err = err.str();
    return played;
}

TEST(OrderPlay, NamesThePositionAndTheLevelThatCouldNotBeSolved) {
    struct Case {
        const char* what;
        const char* order;
        double level;        // the level whose solution is replaced
        const char* script;  // its replacement
        const char* error;
    };
    const Case cases[] = {
        {"a solution that solves nothing", "1,6,5", 6, "# args: --gender 1 --level 6\nframes 5\n",
         "whole order: position 2, level 6: UILevel6.solve.script ended without solving it"},
        {"a solution that fails on a line", "1,6,5", 5, "frames 2\nclick Content/NoSuchThing\n",
         "whole order: position 3, level 5: UILevel5.solve.script: line 2:"},
        {"a run seed", "1,6", 6, "# args: --gender 1 --level 6 --seed 9\n",
         "whole order: position 2, level 6: its solution names --seed"},
        {"a level without a screen", "1,18", 0, "",
         "whole order: position 2, level 18: the level "
         "has no screen in this build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played played =
            PlayOrder(c.order, [&c](double level, std::string* text, std::string* error) {
                if (level == c.level) {
                    *text = c.script;
                    return true;
                }
                return tw::ReadSolutionScript(level, text, error);
            });
        EXPECT_EQ(played.status, 1);
        EXPECT_NE(played.err.find(c.error), std::string::npos) << played.err;
        // A solution that cannot be played on the way is found before the play starts.
        const bool checkedFirst =
            c.level == 0 || std::string(c.script).find("--seed") != std::string::npos;
        EXPECT_EQ(played.out.find("position 1 level 1 solved") != std::string::npos, !checkedFirst)
            << played.out;
    }
}

// Level 104's scatter comes from its level seed: its planned solution solves it as the
// first level of the launch and after another one, and the order ends on the title.
TEST(OrderPlay, AJigsawPlaysItsSolutionWhereverItComesInTheOrder) {
    for (const char* order : {"104,1", "1,104"}) {
        SCOPED_TRACE(order);
        const Played played = PlayOrder(order, tw::ReadSolutionScript);
        EXPECT_EQ(played.status, 0) << played.err;
        EXPECT_NE(played.out.find("level 104 solved"), std::string::npos) << played.out;
        EXPECT_NE(played.out.find("whole order: 2 positions solved; the title screen shows and "
                                  "the HUD is hidden"),
                  std::string::npos)
            << played.out;
    }
}

}  // namespace
