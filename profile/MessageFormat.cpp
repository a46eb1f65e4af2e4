// Positional formatting of message texts. The profile's texts only use "%s" and "%N:s";
// anything else after a percent sign is not a directive and is copied as it stands, and a
// directive that names a missing argument inserts nothing, so a faulty text never stops the
// program.
#include "profile/MessageFormat.h"

#include <cctype>
#include <vector>

namespace {

struct Directive {
    bool valid = false;
    std::size_t length = 0;  // characters from the percent sign to the closing 's'
    int index = -1;          // explicit argument number, -1 for the next argument
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads "%s" or "%N:s" at the start of text (text[0] is the percent sign).
Directive ReadDirective(std::string_view text) {
    std::size_t pos = 1;
    Directive directive;
    if (pos < text.size() && IsDigit(text[pos])) {
        int number = 0;
        while (pos < text.size() && IsDigit(text[pos])) {
            if (number > 100000) return {};
            number = number * 10 + (text[pos] - '0');
            ++pos;
        }
        if (pos >= text.size() || text[pos] != ':') return {};
        ++pos;
        directive.index = number;
    }
    if (pos >= text.size() || (text[pos] != 's' && text[pos] != 'S')) return {};
    directive.valid = true;
    directive.length = pos + 1;
    return directive;
}

}  // namespace

std::string FormatText(std::string_view format, std::span<const std::string> args) {
    std::string result;
    result.reserve(format.size());
    std::size_t nextArgument = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        if (c != '%') {
            result += c;
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '%') {
            result += '%';
            pos += 2;
            continue;
        }
        const Directive directive = ReadDirective(format.substr(pos));
        if (!directive.valid) {
            result += c;
            ++pos;
            continue;
        }
        const std::size_t argument =
            directive.index >= 0 ? static_cast<std::size_t>(directive.index) : nextArgument;
        if (argument < args.size()) result += args[argument];
        nextArgument = argument + 1;
        pos += directive.length;
    }
    return result;
}

std::string FormatText(std::string_view format, std::initializer_list<std::string> args) {
    const std::vector<std::string> list(args);
    return FormatText(format, std::span<const std::string>(list));
}
