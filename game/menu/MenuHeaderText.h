#pragma once

#include <string>

// The menu header's experience figures, standard library only.
namespace MenuHeaderText {

// EXP / needExp(LEVEL) x 100 in single precision, as the bar takes it (0 when nothing is
// needed, so a broken level never divides by zero).
float experiencePercent(int exp, int needExp);
// The percentage truncated toward zero, followed by "%".
std::string percentText(float percent);

}  // namespace MenuHeaderText
