/*
 * Works out which languages and which measurement system to use. The user's own list, one
 * identifier a line in a file under the home folder, comes before the environment variables, and
 * the two are not merged. The resulting list is meant to be matched against the localizations a
 * bundle carries, which are read from its folder names. Nothing is cached, so each call reads the
 * file, the environment or the folder afresh.
 */
#include "platform/host/HostLocale.h"

#include "platform/host/HostFiles.h"
#include "platform/host/HostIcu.h"
#include "platform/host/HostInfo.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

namespace Quillmark::Host {

namespace {

// "de_DE.UTF-8@euro" gives "de_DE"; "C" and "POSIX" give nothing.
std::string localeFromEnvironment(const char* const* names)
{
	// The first variable with a value decides, even when it yields nothing: with LC_ALL=C and
	// LANG=de_DE.UTF-8 the result is empty, not "de_DE".
	for(const char* const* name = names; *name; name++)
	{
		const char* value = std::getenv(*name);
		if(!value || !*value)
			continue;
		std::string text(value);
		size_t cut = text.find_first_of(".@");
		if(cut != std::string::npos)
			text.erase(cut);
		if(text.empty() || text == "C" || text == "POSIX")
			return std::string();
		return text;
	}
	return std::string();
}

} // namespace

std::string languageSettingPath()
{
	return homeFolder() + "/Library/Preferences/Shelfwright/Languages";
}

std::vector<std::string> languageSetting()
{
	std::vector<std::string> result;
	std::ifstream file(languageSettingPath());
	std::string line;
	while(std::getline(file, line))
	{
		// Trailing spaces and the "\r" of a file with Windows line ends would otherwise stay in
		// the identifier and spoil the exact matching later.
		while(!line.empty() && (line.back() == '\r' || line.back() == ' '))
			line.pop_back();
		if(!line.empty())
			result.push_back(line);
	}
	return result;
}

bool setLanguageSetting(const std::vector<std::string>& languages)
{
	std::string path = languageSettingPath();
	if(!makeFolders(path.substr(0, path.rfind('/')), 0755))
		return false;
	std::ofstream file(path, std::ios::trunc);
	for(const std::string& language : languages)
		file << language << '\n';
	// The flush brings out write errors still held in the buffer; a file that could not be opened
	// fails here too. An empty list leaves an empty file, which preferredLanguages treats as no
	// setting.
	return static_cast<bool>(file.flush());
}

std::vector<std::string> preferredLanguages()
{
	std::vector<std::string> stored = languageSetting();
	if(!stored.empty())
		return stored;
	static const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG", nullptr};
	std::string fromEnvironment = localeFromEnvironment(names);
	if(fromEnvironment.empty())
		return {};
	return {fromEnvironment};
}

std::string languageCodeOf(const std::string& identifier)
{
	return identifier.substr(0, identifier.find_first_of("_-"));
}

std::vector<std::string> bundleLocalizations(const std::string& bundleFolder)
{
	std::vector<std::string> result;
	DIR* folder = opendir((bundleFolder + "/Rodarids/Resources").c_str());
	if(!folder)
		return result;
	while(dirent* entry = readdir(folder))
	{
		std::string name = entry->d_name;
		const std::string suffix = ".lproj";
		if(name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
			result.push_back(name.substr(0, name.size() - suffix.size()));
	}
	closedir(folder);
	// readdir gives entries in no particular order; sorting makes the first-match and
	// first-available choices of preferredLocalizations repeatable.
	std::sort(result.begin(), result.end());
	return result;
}

std::vector<std::string> preferredLocalizations(const std::vector<std::string>& available,
                                                const std::vector<std::string>& preferred)
{
	auto has = [&](const std::string& name) { return std::find(available.begin(), available.end(), name) != available.end(); };
	for(const std::string& language : preferred)
	{
		std::vector<std::string> matches;
		std::string normalized = language;
		std::replace(normalized.begin(), normalized.end(), '-', '_');
		if(has(normalized))
			matches.push_back(normalized);
		std::string code = languageCodeOf(normalized);
		// For a bare "de" the code equals the identifier, and the check keeps it from being listed
		// twice.
		if(code != normalized && has(code))
			matches.push_back(code);
		// Another region of the same language is better than a foreign one: "pt-PT" becomes
		// "pt_PT", and with only "en" and "pt_BR" available its code "pt" picks "pt_BR".
		if(matches.empty())
			for(const std::string& name : available)
				if(languageCodeOf(name) == code)
				{
					matches.push_back(name);
					break;
				}
		if(!matches.empty())
			return matches;
	}
	if(available.empty())
		return {};
	if(has("en"))
		return {"en"};
	return {available.front()};
}

MeasurementSystem measurementSystem()
{
	static const char* const names[] = {"LC_ALL", "LC_MEASUREMENT", "LANG", nullptr};
	std::string locale = localeFromEnvironment(names);
	const Icu::International* icu = Icu::international();
	if(!icu)
		return MeasurementSystem::unknown;
	UErrorCode status = U_ZERO_ERROR;
	UMeasurementSystem system = icu->measurementSystem(locale.empty() ? "en_US_POSIX" : locale.c_str(), &status);
	if(U_FAILURE(status))
		return MeasurementSystem::unknown;
	switch(system)
	{
	case UMS_US:
		return MeasurementSystem::us;
	case UMS_SI:
		return MeasurementSystem::metric;
	case UMS_UK:
		return MeasurementSystem::uk;
	default:
		return MeasurementSystem::unknown;
	}
}

} // namespace Quillmark::Host
