// The short notice over the game: on screen for its seconds of unscaled time, also in a paused
// game, replaced by a newer one, and never in the way of a pointer.
#include "platform/core/Time.h"
#include "tests/platform/ui/UiFixture.h"

namespace zk::test {
namespace {

class NoticeTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ui->setReadsInput(true);
    }
};

TEST_F(NoticeTest, ShowsForItsSecondsOfRealTimeAndTakesNoPointers) {
    Button& under = button("Under", {115, -216}, {600, 200});  // where the notice's plate lies
    Time::setTimeScale(0);  // a stopped game still shows and clears it
    ui->showNotice("Copied to the clipboard: Zembrik");
    engine().runFrames(1);
    EXPECT_EQ(ui->noticeText(), "Copied to the clipboard: Zembrik");
    ui->layout();
    EXPECT_EQ(ui->selectableAt(at(115, -216)), &under) << "the notice takes no pointers";
    bool drawn = false;
    for (Graphic* g : ui->drawOrder())
        drawn = drawn || g->object().name() == "Plate";
    EXPECT_TRUE(drawn);

    engine().runFrames(120);  // two seconds
    ui->showNotice("The link could not be opened");
    engine().runFrames(1);
    EXPECT_EQ(ui->noticeText(), "The link could not be opened") << "the newer one replaces it";
    engine().runFrames(140);
    EXPECT_EQ(ui->noticeText(), "The link could not be opened") << "2.35 s of its 2.5";
    engine().runFrames(20);
    EXPECT_EQ(ui->noticeText(), "");
    ui->layout();
    for (Graphic* g : ui->drawOrder())
        EXPECT_NE(g->object().name(), "Plate") << "gone from the screen";
    Time::setTimeScale(1);
}

}  // namespace
}  // namespace zk::test
