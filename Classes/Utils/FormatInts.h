#pragma once
// Fills the integer conversions of a language text, printf-style, without trusting the
// text: a translation is data, and a conversion that does not match what the caller passes
// must not read arguments that are not there.

#include <initializer_list>
#include <string>

// Each "%d" or "%i", with printf's flags and width ("%02d", "%-3d"), takes the next number;
// "%%" gives '%'. Any other conversion, and one past the last number, stays in the text as
// written.
std::string formatInts(const std::string& text, std::initializer_list<int> numbers);
