// The desktop's promotion popup: only web links are opened, and both of its
// buttons close it without the screen beneath taking the tap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/MenuScene.h"
#include "services/DesktopPopupDialog.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

class PopupDialogTest : public FrontEndFixture {};

TEST_F(PopupDialogTest, OkOpensOnlyWebLinksAndBothButtonsClose) {
    struct Case {
        std::string link;
        bool ok;
        Names opened;
    };
    const Case cases[] = {
        {"https://maker.test/game", true, {"https://maker.test/game"}},
        {"javascript:alert(1)", true, {}},
        {"mailto:a@b.test", true, {}},
        {"https://maker.test/game", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        start(MenuScene::scene());
        const std::size_t before = backend.openedUrls().size();
        DesktopPopupDialog* dialog = DesktopPopupDialog::show("New", "Try", "Later", "Get", c.link);
        ASSERT_NE(dialog, nullptr);
        frames(1);
        const Vec2 at = (c.ok ? dialog->okItem() : dialog->cancelItem())->getPosition();
        tap(at);
        EXPECT_EQ(Names(backend.openedUrls().begin() + before, backend.openedUrls().end()),
                  c.opened);
        EXPECT_EQ(childOf<DesktopPopupDialog>(director()->getRunningScene()), nullptr);
        // The menu beneath took none of it.
        EXPECT_NE(screen<MenuScene>(), nullptr);
    }
}

TEST_F(PopupDialogTest, APopupWithoutLinksShowsNothing) {
    start(MenuScene::scene());
    PopupBridge::record().title = "New";
    PopupBridge::show();
    EXPECT_EQ(childOf<DesktopPopupDialog>(director()->getRunningScene()), nullptr);
    PopupBridge::record().links = {"https://maker.test/game"};
    PopupBridge::show();
    EXPECT_NE(childOf<DesktopPopupDialog>(director()->getRunningScene()), nullptr);
}

}  // namespace
