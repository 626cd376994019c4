#pragma once
// Whether the phone's language is Chinese, which picks the default of the "lan" setting.
// The engine reports no language, so it is read from the process locale.

// The answer of the current query: the locale unless a test installed its own.
bool systemLanguageIsChinese();

// A locale name such as "zh_CN.UTF-8" or "zh-Hant" names Chinese; null, "" or "C" do not.
bool localeIsChinese(const char* locale);

// Tests answer for the system with a query of their own; null goes back to the locale.
using SystemLanguageQuery = bool (*)();
void setSystemLanguageQuery(SystemLanguageQuery query);
