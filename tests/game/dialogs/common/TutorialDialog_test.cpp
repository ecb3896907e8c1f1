/*
 * Walks through the tutorial dialog by tapping its buttons and checks which controls, dots and
 * picture each page shows, that taps during a slide are ignored, and that closing on the last page
 * stores the finished flag. The dialog has a page in front and another one, and a turn changes
 * which node is in front. Tests therefore ask for the current page again after each turn, and wait
 * for the slide to end before the next tap.
 */
#include <string>

#include "engine/io/SettingsStore.h"
#include "engine/ui/Widget.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/DialogFixture.h"
#include "game/dialogs/common/ModalLayer_b00_Tutorial.h"
#include "game/play/PlayText.h"

namespace dialogtest {
namespace {

using Tutorial = ModalLayer_b00_Tutorial;

class TutorialTest : public DialogTest {
  protected:
    // Opens the shared instance over a new plain scene, at the current z-order count.
    Tutorial* openTutorial() {
        engine::Node* ui = plainScene();
        Tutorial* tutorial = Tutorial::getInstance();
        tutorial->open(ui, ModalLayer_Base::zOrderCounts());
        seconds(0.7f);  // landed: its buttons react from here
        return tutorial;
    }
    static engine::Node* part(engine::Node* page, const char* name) {
        return engine::findNodeByPath(page, name);
    }
    // A node's own flag says nothing about a hidden ancestor, so the walk goes up to the root and
    // stops at the first invisible one. A null node counts as not shown.
    static bool shown(engine::Node* node) {
        for (engine::Node* n = node; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return node != nullptr;
    }
    // The colours of the six dots of the page in front, as 'o' (active) and '.' (inactive).
    static std::string dots(engine::Node* page) {
        std::string out;
        for (engine::Node* dot : part(page, "PageIndexIconContainer")->getChildren()) {
            const engine::Color3B c = dot->getColor();
            // A colour that is neither of the two becomes '?', so a wrong tint fails the string
            // comparison and shows which dot it was. The second page gives ".o....".
            out += c == Tutorial::kDotActive ? 'o' : c == Tutorial::kDotInactive ? '.' : '?';
        }
        return out;
    }
    // The wait outlasts the slide; a tap made during it would be ignored and the page count would
    // fall behind.
    void next(Tutorial* tutorial) {
        tap(part(tutorial->getCurrentPage(), "NextButton"));
        seconds(0.6f);
    }
};

TEST_F(TutorialTest, EachPageOffersItsOwnButtonsAndDots) {
    // The last row has no dots and an empty index text; its null string skips the dot comparison
    // below.
    const struct {
        int page;
        bool next, back, close, dotsShown;
        const char* dots;
        const char* index;
    } pages[] = {
        {1, true, false, false, true, "o.....", "1/6"},
        {2, true, true, false, true, ".o....", "2/6"},
        {3, true, true, false, true, "..o...", "3/6"},
        {4, true, true, false, true, "...o..", "4/6"},
        {5, true, true, false, true, "....o.", "5/6"},
        {6, true, true, false, true, ".....o", "6/6"},
        {7, false, true, true, false, nullptr, ""},
    };
    Tutorial* tutorial = openTutorial();
    for (const auto& p : pages) {
        SCOPED_TRACE("page " + std::to_string(p.page));
        // The dialog opens on page 1, so the first row needs no turn and the seven rows take six.
        if (p.page > 1) next(tutorial);
        ASSERT_EQ(tutorial->getPageNumber(), p.page);
        engine::Node* page = tutorial->getCurrentPage();
        EXPECT_TRUE(shown(page));
        EXPECT_FALSE(shown(tutorial->getOtherPage()));
        EXPECT_EQ(shown(part(page, "NextButton")), p.next);
        EXPECT_EQ(shown(part(page, "BackButton")), p.back);
        EXPECT_EQ(shown(part(page, "CloseButton")), p.close);
        EXPECT_EQ(shown(part(page, "PageIndexIconContainer")), p.dotsShown);
        if (p.dots) {
            EXPECT_EQ(dots(page), p.dots);
        }
        EXPECT_EQ(PlayText::get(part(page, "PageIndexText")), p.index);
        // The page's own picture, and only one.
        engine::Node* pictures = part(page, "TutorialPartsContainer");
        ASSERT_EQ(pictures->getChildrenCount(), 1u);
        EXPECT_FALSE(PlayText::get(part(page, "CaptionText")).empty());
    }
    // Back from the last page returns to the sixth with its dot.
    tap(part(tutorial->getCurrentPage(), "BackButton"));
    seconds(0.6f);
    EXPECT_EQ(tutorial->getPageNumber(), 6);
    EXPECT_EQ(dots(tutorial->getCurrentPage()), ".....o");
}

TEST_F(TutorialTest, NextPressedTwiceWhileSlidingTurnsOnePage) {
    Tutorial* tutorial = openTutorial();
    engine::Node* first = tutorial->getCurrentPage();
    engine::Node* button = part(first, "NextButton");
    tap(button);
    tick(2);
    // The same place again, a few frames into the slide: the leaving page is dead.
    tap(button);
    // Whichever page counts as the other one during the slide, its button must not start a second
    // turn.
    tap(part(tutorial->getOtherPage(), "NextButton"));
    // Long enough for a second turn to finish as well, had one of the extra taps started it; the
    // number would then be 3.
    seconds(1.0f);
    EXPECT_EQ(tutorial->getPageNumber(), 2);
    EXPECT_NE(tutorial->getCurrentPage(), first);
    EXPECT_EQ(dots(tutorial->getCurrentPage()), ".o....");
}

TEST_F(TutorialTest, ClosingFromTheLastPageStoresTheFlagAndReopeningStartsAtPageOne) {
    Tutorial* tutorial = openTutorial();
    // Starts at 1 because page 1 is already in front: seven pages take six turns.
    for (int i = 1; i < Tutorial::kPages; ++i) next(tutorial);
    ASSERT_EQ(tutorial->getPageNumber(), Tutorial::kPages);
    tap(part(tutorial->getCurrentPage(), "CloseButton"));
    // The count is released as soon as the button is tapped, before the window has finished
    // lifting out.
    EXPECT_EQ(ModalLayer_Base::zOrderCounts(), ModalLayer_Base::INIT_ZORDER_COUNTS);
    seconds(0.5f);
    EXPECT_FALSE(tutorial->isVisible());
    // On disk, as the next launch reads it.
    engine::SettingsStore reread(engine::SettingsStore::getInstance().getFilePath());
    // The default is false here, so true can only come from the file.
    EXPECT_TRUE(reread.getBoolForKey(UserDataKeys::TUTORIAL_FINISHED, false));
    // The last picture went with the close.
    EXPECT_EQ(part(tutorial->getCurrentPage(), "TutorialPartsContainer")->getChildrenCount(), 0u);

    // The same instance opens again under the parent it already has, so page 1 must replace the
    // last page's state: its number, hidden dots and close button.
    tutorial->open(tutorial->getParent(), ModalLayer_Base::zOrderCounts());
    seconds(0.7f);
    EXPECT_EQ(tutorial->getPageNumber(), 1);
    engine::Node* page = tutorial->getCurrentPage();
    EXPECT_EQ(page->getName(), "Page1");
    EXPECT_TRUE(shown(page));
    EXPECT_EQ(dots(page), "o.....");
    EXPECT_EQ(PlayText::get(part(page, "PageIndexText")), "1/6");
    EXPECT_TRUE(shown(part(page, "NextButton")));
    EXPECT_FALSE(shown(part(page, "CloseButton")));
    // One more turn shows that the buttons react again after the reopening, not just that page 1
    // looks right.
    next(tutorial);
    EXPECT_EQ(tutorial->getPageNumber(), 2);
}

}  // namespace
}  // namespace dialogtest
