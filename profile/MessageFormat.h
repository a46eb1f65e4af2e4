// Positional formatting of the profile's message texts: "%s" takes the next argument, "%N:s"
// takes argument N (from 0) and makes N+1 the next one, "%%" is a percent sign. Arguments a
// text does not mention are ignored.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

std::string FormatText(std::string_view format, std::span<const std::string> args);
std::string FormatText(std::string_view format, std::initializer_list<std::string> args);
