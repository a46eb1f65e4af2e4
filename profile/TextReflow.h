// The paragraph re-flow of the text files that the setup program shows (readme.txt,
// license.txt). Such files are written with hard line breaks; the lines of one paragraph
// are joined into one line so that the viewer can wrap the text at its own width. Empty
// lines, list items ("-", "*") and copyright lines start new paragraphs. Works on the
// file's bytes, whatever their code page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a text: a line ends at a line feed (a carriage return before it is dropped),
// a Ctrl+Z ends the text, and a last line without a line break still counts.
std::vector<std::string> SplitTextLines(std::string_view content);

// The viewer's lines for the file's content.
std::vector<std::string> ReflowParagraphs(std::string_view content);
