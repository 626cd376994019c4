#pragma once
// A language text ready to show: escapes resolved; "" (logged by the table) when the key
// is missing.

#include <string>

std::string langText(const char* key);
