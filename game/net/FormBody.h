#pragma once

#include <string>
#include <string_view>

// A request body in form encoding, built field by field in the order the server expects.
// Values are percent-encoded the way form encoding requires, so a token, a name or an address
// can never end its own field or start another; digits, letters and the plain ids the game
// sends pass unchanged, and negative numbers keep their "-".
class FormBody {
  public:
    FormBody& add(std::string_view name, std::string_view value);
    FormBody& add(std::string_view name, int value);

    const std::string& str() const { return text_; }
    bool empty() const { return text_.empty(); }

    // Form encoding of one value: letters, digits and "*-._" stay, a space becomes "+",
    // every other byte becomes %XX (upper-case hex).
    static std::string encode(std::string_view value);

  private:
    std::string text_;
};
