// The title screen's SDK login: the first title screen of a run logs in, the
// user id names the server account, and the server chain starts.

#include "engine/Platform.h"
#include "screens/UIHome.h"
#include "sdk/OrvenaListeners.h"
#include "spine/UIName.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {
namespace {

class TitleLogin : public GameTest {
protected:
    TitleLogin() { ComponentRegistry::Instance().Add<UIHome>("UIHome"); }
};

TEST_F(TitleLogin, FirstTitleScreenLogsInAndTheUserIdNamesTheAccount) {
    Stored(1, {1, 2, 3});
    Launch();
    ui->OpenUI(std::string(UIName::UIHome), true);
    Frames(1);
    ASSERT_EQ(sdk->guestLogins, 1) << "the stored preference \"guest\" defaults to a guest login";
    ASSERT_TRUE(sdk->guestLogin);

    sdk->guestLogin->onSuccess(1, "u42");  // as the SDK does, from its own thread's view
    Frames(2);
    EXPECT_EQ(record().UserName.Get(), "u42");
    EXPECT_EQ(record().Password.Get(), "u42");
    EXPECT_TRUE(Traced("http POST /main/user.html")) << "the server chain starts with the login";

    // Another title screen in the same run does not log in again, and a second
    // answer changes nothing.
    ui->DestroyUI(std::string(UIName::UIHome));
    ui->OpenUI(std::string(UIName::UIHome), true);
    Frames(1);
    EXPECT_EQ(sdk->guestLogins, 1);
    sdk->guestLogin->onSuccess(1, "other");
    Frames(2);
    EXPECT_EQ(record().UserName.Get(), "u42");
}

TEST_F(TitleLogin, AccountLoginWhenThePreferenceSaysSo) {
    Stored(1, {1, 2, 3});
    Platform::SetPreference("guest", "0");
    Launch();
    ui->OpenUI(std::string(UIName::UIHome), true);
    Frames(1);
    EXPECT_EQ(sdk->guestLogins, 0);
}

}  // namespace
}  // namespace tw::test
