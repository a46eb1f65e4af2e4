// Destination rules of the Install command.
#include "profile/InstallRules.h"

std::string WithoutClosingBackslash(std::string_view destination) {
    if (!destination.empty() && destination.back() == '\\') destination.remove_suffix(1);
    return std::string(destination);
}
