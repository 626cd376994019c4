#pragma once
// printf-style building of the save layer's SQL texts. Only the schema's own names and
// integers may be formatted in; values are bound to the statement instead.

#include <string>

std::string sqlFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
