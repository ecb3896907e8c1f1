/*
 * Declares a widget that forwards font and text to a BMFontLabel child, with sync() carrying the
 * label's size back. The label pointer is null until init() has run, and getString() dereferences
 * it.
 */
#pragma once

#include <string>

#include "engine/scene/BMFontLabel.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// Bitmap-font text as a widget, as large as its text.
class TextBMFont : public Widget {
  public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile);
    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    BMFontLabel* getRenderer() const { return label_; }

  private:
    void sync();
    BMFontLabel* label_ = nullptr;
};

}  // namespace engine::ui
