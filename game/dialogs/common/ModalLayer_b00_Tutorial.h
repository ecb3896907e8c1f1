#pragma once

#include <string>

#include "engine/core/Math.h"
#include "game/dialogs/ModalLayer_Base.h"

namespace engine::ui {
class Widget;
}

// How to play, in seven picture pages turned with the next and back arrows. Two page layouts
// take turns: the one in front shows the page, the other is filled with the next picture and
// slides in beside it. Only the last page can close it, which marks the tutorial as seen.
class ModalLayer_b00_Tutorial : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_b00_Tutorial";
    static constexpr int kPages = 7;
    // Pages counted by the index and the dots; the last page stands apart from them.
    static constexpr int kCountedPages = 6;
    static constexpr float kSlideDistance = 700.0f;
    static constexpr float kSlideDuration = 0.5f;
    static constexpr engine::Color3B kDotInactive{107, 73, 45};
    static constexpr engine::Color3B kDotActive{252, 200, 0};
    static constexpr const char* kHeaderPicture = "TutorialParts/TutorialParts_header.png";

    static ModalLayer_b00_Tutorial* create();
    static ModalLayer_b00_Tutorial* getInstance();
    ~ModalLayer_b00_Tutorial() override;

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void close() override;

    void initPages();
    void touchEvent_arrowButton(engine::Ref* sender, engine::ui::TouchEventType type, bool next);
    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void updatePages(bool next);
    void pagesAnimation(bool next);

    // "TutorialParts/TutorialParts_page<n>.png".
    static std::string pagePicture(int page);
    // What the page's index text shows: "n/6" for the counted pages, nothing on the last.
    static std::string indexText(int page);
    // The line under each picture that says what it shows.
    static const char* caption(int page);

    int getPageNumber() const { return pageNumber; }
    engine::ui::Widget* getCurrentPage() const { return currentPage; }
    engine::ui::Widget* getOtherPage() const { return otherPage; }
    engine::ui::Widget* page(const std::string& name) const;

  private:
    void showPicture(engine::ui::Widget* page, int number);
    void removePicture(engine::ui::Widget* page, int number);
    void setButtons(engine::ui::Widget* page, int number);
    void setDot(engine::ui::Widget* page, int number, bool active);
    void colourAllDots(engine::ui::Widget* page);
    void closeEndCleanUp();

    int pageNumber = 1;
    engine::ui::Widget* currentPage = nullptr;
    engine::ui::Widget* otherPage = nullptr;
    int nextNumber_ = 1;
    static ModalLayer_b00_Tutorial* _instance;
};
