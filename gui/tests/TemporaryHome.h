#pragma once
// A home of the test's own: HOME points into a fresh temporary folder and the application's user
// folders follow it, until the scope ends and the folder goes.

#include "core/System.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace Quillmark::Testing {

class TemporaryHome
{
public:
	// The application's folders under the new home carry `appName`; with `makePreferences` its
	// settings folder is made too.
	explicit TemporaryHome(const char* appName, bool makePreferences = false)
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "sw-home-XXXXXX").string();
		if(mkdtemp(pattern.data()))
			home = pattern;
		if(const char* previous = std::getenv("HOME"))
			savedHome = previous;
		savedName = System::getAppName().name;
		setenv("HOME", home.c_str(), 1);
		System::initAppFolders(appName);
		if(makePreferences)
			std::filesystem::create_directories(std::string(System::getAppName().preferencesFolder));
	}
	~TemporaryHome()
	{
		if(savedHome)
			setenv("HOME", savedHome->c_str(), 1);
		else
			unsetenv("HOME");
		System::initAppFolders(savedName.c_str());
		std::error_code ignored;
		if(!home.empty())
			std::filesystem::remove_all(home, ignored);
	}
	TemporaryHome(const TemporaryHome&) = delete;
	TemporaryHome& operator=(const TemporaryHome&) = delete;

	const std::string& path() const { return home; }

	// A file's bytes; empty when it cannot be read.
	static std::string contents(const std::string& file)
	{
		std::ifstream in(file, std::ios::binary);
		std::stringstream out;
		out << in.rdbuf();
		return out.str();
	}

private:
	std::string home;
	std::optional<std::string> savedHome;
	std::string savedName;
};

} // namespace Quillmark::Testing
