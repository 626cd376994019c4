#pragma once
// Splitting text into numbers or strings. Two families share each name:
// - with a set of delimiter characters (const char*), empty fields are skipped;
// - with one delimiter character (char), every field counts, empty ones too, so a text
//   with k delimiters has k + 1 fields and an empty field reads as 0.
// Integers are read by atoi, floats by strtod narrowed to float. The text is never changed.

#include <string>
#include <vector>

// Store at most n numbers and return how many were stored.
unsigned stringSplitIntV(const char* text, const char* delimiters, int* values, unsigned n);
unsigned stringSplitFloatV(const char* text, const char* delimiters, float* values, unsigned n);
unsigned stringSplitIntV(const char* text, char delimiter, int* values, unsigned n);
unsigned stringSplitFloatV(const char* text, char delimiter, float* values, unsigned n);

// Append one number per field; *count (when given) is set to the number appended.
void stringSplitIntV(const char* text, const char* delimiters, std::vector<int>& values, unsigned* count);
void stringSplitFloatV(const char* text, const char* delimiters, std::vector<float>& values, unsigned* count);
void stringSplitIntV(const char* text, char delimiter, std::vector<int>& values, unsigned* count);
void stringSplitFloatV(const char* text, char delimiter, std::vector<float>& values, unsigned* count);

// Append every field as a string.
void stringSplit(const char* text, const char* delimiters, std::vector<std::string>& fields);
void stringSplit(const char* text, char delimiter, std::vector<std::string>& fields);
