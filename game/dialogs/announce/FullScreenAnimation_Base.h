#pragma once

#include <string>

#include "game/dialogs/ModalLayer_Base.h"
#include "game/dialogs/announce/ShareRoute.h"

// The shape shared by the full-screen announcements (high score, ranking-up, level-up and last
// week's prize): instead of a dropping window, an animated scene under "AnimationContainer",
// loaded from "FullScreenAnimation/FullScreenAnimation_<kind>.csb" with its root "UI", and a
// row of buttons that zooms in only once the scene has had its moment. An instance shows once:
// the end of its close takes the scene apart and lets its sound go.
class FullScreenAnimation_Base : public ModalLayer_Base {
  public:
    static constexpr float kFilterOpenDuration = 0.1f;
    static constexpr float kContainerFadeInDuration = 0.1f;

    void close() override;
    bool isClosing() const { return closing_; }

    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_makeKnownButton(engine::Ref* sender, engine::ui::TouchEventType type);
    // Opens the share dialog above this one, with makeMessage(); this one stays beneath it.
    void openModalLayer_i08_MakeKnownToFriends();
    // The text the share button hands on ("" for an announcement without one).
    virtual std::string makeMessage() const { return {}; }

    void setShareRoute(ShareRoute route) { shareRoute_ = std::move(route); }

    // The animation's root "UI" and lookups below it (null once the close has ended).
    engine::Node* getAnimationUI() const { return animationUI_; }
    engine::Node* findAnimation(const std::string& path) const;

    // The sheet an announcement draws from ("FullScreenAnimation"); the menu loads it for its
    // chain of announcements, and an announcement opened on its own loads it itself.
    static constexpr const char* kSheet = "FullScreenAnimation";
    static void loadSheet(const std::string& sheet);

  protected:
    // Loads the dialog's layout and the animation, binds the buttons and preloads the sound.
    void buildUI(const std::string& className, const std::string& kind, const char* soundName,
                 bool withShareButton);
    // Open steps up to the choreography: false (nothing changes) when already showing.
    bool beginOpen(engine::Node* parent, int zOrder);
    // The buttons' zoom after `delay`; with `enableAtEnd` the buttons come alive only then.
    void zoomInButtons(float delay, bool enableAtEnd);
    void enableButtons();
    void fadeInFilter();
    void fadeInAnimationContainer(bool enableAtEnd);
    // The dialog's sound effect, once, after `delay`.
    void playSoundAfter(float delay);

    // Whether the end of the close asks the menu for the next announcement.
    virtual bool continuesAnnouncements() const { return true; }
    virtual void onCloseStarted() {}
    virtual void onCloseEnded() {}

  private:
    void closeEnd();

    engine::Node* animationUI_ = nullptr;
    std::string soundFile_;
    ShareRoute shareRoute_;
    bool closing_ = false;
};
