#pragma once
// The user's languages and measurement system, in place of the original platform's locale
// and user-defaults services.

#include "base/Types.h"

#include <string>
#include <vector>

namespace Quillmark::Host {

// Where the user's own language list is kept: one identifier ("de", "zh_CN") per line.
std::string languageSettingPath();
// The stored list; empty when there is none.
std::vector<std::string> languageSetting();
// Replaces the stored list; false when it cannot be written.
bool setLanguageSetting(const std::vector<std::string>& languages);

// The user's languages in order: the stored list when there is one, else the language of
// LC_ALL, LC_MESSAGES or LANG ("de_DE.UTF-8" gives "de_DE"); empty when none is set.
std::vector<std::string> preferredLanguages();

// The language code of an identifier: the part before "_" or "-" ("zh_CN" gives "zh").
std::string languageCodeOf(const std::string& identifier);

// The localizations a bundle carries: the names of the "<name>.lproj" folders in its
// Rodarids/Resources folder, sorted.
std::vector<std::string> bundleLocalizations(const std::string& bundleFolder);

// Of the available localizations, those that serve the user best: the matches of the first
// preferred language that has any (the exact identifier before the bare language), else
// "en" when available, else the first one. Empty when nothing is available.
std::vector<std::string> preferredLocalizations(const std::vector<std::string>& available,
                                                const std::vector<std::string>& preferred);

enum class MeasurementSystem
{
	unknown,
	us,
	metric,
	uk,
};

// The measurement system of the user's locale (LC_ALL, LC_MEASUREMENT or LANG), from ICU.
MeasurementSystem measurementSystem();

} // namespace Quillmark::Host
