#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// TrueType text as a widget. Without a text area the widget is as large as its text; with
// one the text wraps inside it and is aligned as set.
class Text : public Widget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& fontFile);
    void setTextColor(const Color4B& color);
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlign align);
    void setTextVerticalAlignment(TextVAlign align);
    void enableOutline(const Color4B& color, int size);
    Label* getRenderer() const { return label_; }
    void setContentSize(const Size& size) override { setTextAreaSize(size); }

  private:
    void sync();
    Label* label_ = nullptr;
};

}  // namespace engine::ui
