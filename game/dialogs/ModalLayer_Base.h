#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "game/app/GameScene_Base.h"

namespace engine {
class EventListenerTouchOneByOne;
namespace ui {
class Button;
}
}  // namespace engine

// The frame of every dialog: a full-screen layer hung on a scene's top layout node, made of a
// darkening filter, a window that drops in from above and a row of bottom buttons. One instance
// per dialog class; dialogs stack by the shared depth counter; buttons react only once the
// window has landed and never while the dialog leaves.
class ModalLayer_Base : public engine::ui::Layout {
  public:
    static constexpr int INIT_ZORDER_COUNTS = GameScene_Base::kModalZOrderStart;
    // The depth the next dialog opens at: 100 plus the number of dialogs open on the scene on
    // screen (the scene frame keeps the count).
    static int& zOrderCounts() { return GameScene_Base::currentModalZOrderCounts(); }
    static void resetZOrderCounts() { zOrderCounts() = INIT_ZORDER_COUNTS; }

    static constexpr float kOpenDuration = 0.6f;
    static constexpr float kBottomOpenDuration = 0.4f;
    static constexpr float kCloseDuration = 0.35f;
    static constexpr float kWindowDropHeight = 150.0f;
    static constexpr float kWindowLiftHeight = 50.0f;

    static ModalLayer_Base* create();
    static ModalLayer_Base* getInstance();

    bool init() override;
    ~ModalLayer_Base() override;

    virtual void createUI() {}
    virtual void open(engine::Node* parent, int zOrder);
    virtual void close();

    // Attaches the still hidden layer, so that opening it later builds and loads nothing.
    void preSet(engine::Node* parent, int zOrder);

    void reZOrderForCoinsPanelInMenuScene(int zOrder, bool enabled);
    void reZOrderForJewelsPanelInMenuScene(int zOrder, bool enabled);
    void updateUserDataAndPanelsInMenuScene(int level, int exp, int coins, int jewels,
                                            int lifePoints);
    // The same for what the server has already paid: off any scene (the dialog's scene gone
    // meanwhile) it is still stored, only no panel shows it.
    void creditPaidInMenuScene(int coins, int jewels, int lifePoints);
    // The jewels shown in the menu's header, or -1 when the dialog is not over the menu.
    int getJewelsNumberOnPanelInMenuScene();

    // The loaded layout's root and the nodes the frame moves (null before createUI loads them).
    engine::Node* getModalUI() const { return modalUI_; }
    engine::Node* findUI(const std::string& path) const;
    const engine::Vec2& getWindowRestPosition() const { return windowRestPosition; }

    ModalLayer_Base() = default;

  protected:
    // Keeps a class's single instance: returns it, first creating it when there is none.
    template <class T>
    static T* instanceOf(T*& slot) {
        if (!slot) slot = engine::createAutoreleased<T>();
        return slot;
    }
    template <class T>
    static void forget(T*& slot, const T* self) {
        if (slot == self) slot = nullptr;
    }

    // Loads "ModalLayer/<className>.csb" under the layer; false when the file is missing.
    bool loadLayout(const std::string& className);
    using Handler = std::function<void(engine::Ref* sender, engine::ui::TouchEventType type)>;
    // Finds a button below "ModalLayer_UI" and attaches its handler.
    engine::ui::Button* setupButton(const std::string& path, Handler handler,
                                    bool zoomOnPress = true);
    // The first node above the layer that is a T (the scene that owns the UI root), or null.
    template <class T>
    T* owningScene() const {
        for (engine::Node* n = getParent(); n; n = n->getParent()) {
            if (T* t = dynamic_cast<T*>(n)) return t;
        }
        return nullptr;
    }

    engine::Vec2 windowRestPosition;

  private:
    void closeEnd();
    void guardFilter();

    engine::Node* modalUI_ = nullptr;
    // Set from close() until the lift has ended, while the layer is still visible: a second
    // close in that time would count the dialog out twice.
    bool closing_ = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> filterListener_;
    static ModalLayer_Base* _instance;
};

// Handlers act on the end of a touch only.
inline bool isTouchEnded(engine::ui::TouchEventType type) {
    return type == engine::ui::TouchEventType::Ended;
}
