#pragma once
// Small texts of numbers: Roman numerals for levels 1 to 10, and digit checks.

// "I" ... "X" for 1 to 10; null otherwise.
const char* num2RomaStr1_10(unsigned n);

// Every character a decimal digit; no sign. The empty text passes, a null one does not.
bool isValidIntString(const char* text);
// As isValidIntString, with at most one '.' anywhere.
bool isValidFloatString(const char* text);
