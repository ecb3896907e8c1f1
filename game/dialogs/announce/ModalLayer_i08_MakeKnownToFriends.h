#pragma once

#include <string>

#include "game/dialogs/ModalLayer_Base.h"

// Tells others about an achievement one of the after-play animations shows: the ready-made
// text goes out through Parlo (a question, then a notice), LINE, Twitter or Facebook. It opens
// above the animation, on the animation's parent.
class ModalLayer_i08_MakeKnownToFriends : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_i08_MakeKnownToFriends";

    static ModalLayer_i08_MakeKnownToFriends* create();
    static ModalLayer_i08_MakeKnownToFriends* getInstance();
    ~ModalLayer_i08_MakeKnownToFriends() override;

    // The opener the animations' share buttons are wired to.
    static void openModalLayer_i08_MakeKnownToFriends(engine::Node* parent, int zOrder,
                                                      const std::string& shareText);

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    // The standard open, then the text to share (a second open while shown changes only it).
    void open(engine::Node* parent, int zOrder, const std::string& text);

    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_parloButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_lineButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_twitterButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_facebookButton(engine::Ref* sender, engine::ui::TouchEventType type);

    // Percent-encoding byte by byte: letters, digits and "-._~" stay, a space becomes "+" when
    // asked, every other byte (UTF-8 bytes included) "%" and two lower-case hex digits.
    static std::string url_encode(const std::string& text, bool spaceAsPlus);
    // The address the LINE button opens first: LINE's send-text prefix and the encoded text.
    static std::string lineAddress(const std::string& text);

    const std::string& getMessage() const { return message; }

  private:
    void openModalLayer_i08_2_MakeKnownToFriends();

    std::string message;
    static ModalLayer_i08_MakeKnownToFriends* _instance;
};
