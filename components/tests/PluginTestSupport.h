#pragma once
// Shared by the module and plug-in tests: a temporary folder with copies of the test bundles
// (built into SW_PLUGIN_DIR) and the load log the test plug-ins write.

#include "files/FNPath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace PluginTest {

namespace fs = std::filesystem;

class Folder
{
public:
	Folder()
	{
		char pattern[] = "/tmp/sw-plugins-XXXXXX";
		path = mkdtemp(pattern);
		setenv("SW_PLUGIN_LOG", (path / "load.log").c_str(), 1);
	}
	~Folder()
	{
		unsetenv("SW_PLUGIN_LOG");
		std::error_code ignored;
		fs::remove_all(path, ignored);
	}

	// Copies a test bundle into `sub` below the folder; the bundle's path.
	fs::path addBundle(const std::string& name, const std::string& sub = "")
	{
		fs::path target = path / sub / (name + ".bundle");
		fs::create_directories(target.parent_path());
		fs::copy(fs::path(SW_PLUGIN_DIR) / (name + ".bundle"), target, fs::copy_options::recursive);
		return target;
	}

	// How often bundleEntry of the named plug-in ran since the folder was made.
	int entries(const std::string& name) const { return countLines("entry " + name); }
	int exits(const std::string& name) const { return countLines("exit " + name); }

	fs::path path;

private:
	int countLines(const std::string& wanted) const
	{
		std::ifstream log(path / "load.log");
		int count = 0;
		for(std::string line; std::getline(log, line);)
			if(line == wanted)
				count++;
		return count;
	}
};

inline Quillmark::FNPath* bundlePath(const fs::path& path)
{
	return new Quillmark::FNPath(path.string(), Quillmark::FPath::kPackage);
}

} // namespace PluginTest
