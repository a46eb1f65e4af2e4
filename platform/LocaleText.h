// Letter case under the system's locale, as the setup program compares file names and log
// lines: every letter the system knows is folded, not only the ASCII ones.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string UpperCaseText(std::string_view text);
// Equal after UpperCaseText.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
