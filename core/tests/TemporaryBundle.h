#pragma once
// A bundle of the test process's own: the main bundle is a fresh "Shelfwright.app" with its
// contents folder in a temporary folder, and the application's folders follow it, until the
// scope ends and the folder goes. Every test program finds the same bundle from its own file
// (the build tree), and the tests of all programs run at once: a test that puts files into its
// bundle, or removes them, does so only in one of these.

#include "core/System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace Quillmark::Testing {

class TemporaryBundle
{
public:
	TemporaryBundle()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "sw-bundle-XXXXXX").string();
		std::error_code error;
		if(mkdtemp(pattern.data()))
			root = pattern;
		// A test that went on in the shared bundle would be the fault this keeps away.
		if(root.empty() || !std::filesystem::create_directories(root + "/Shelfwright.app/Rodarids", error) ||
		   !System::setMainBundleFolderForTesting(root + "/Shelfwright.app"))
			ADD_FAILURE() << "no temporary bundle in " << pattern;
		refreshAppFolders();
	}
	~TemporaryBundle()
	{
		System::setMainBundleFolderForTesting(std::string());
		refreshAppFolders();
		std::error_code ignored;
		if(!root.empty())
			std::filesystem::remove_all(root, ignored);
	}
	TemporaryBundle(const TemporaryBundle&) = delete;
	TemporaryBundle& operator=(const TemporaryBundle&) = delete;

	// The bundle's contents folder, made empty.
	std::string contentsFolder() const { return root + "/Shelfwright.app/Rodarids"; }

private:
	static void refreshAppFolders()
	{
		const std::string name = System::getAppName().name;
		System::initAppFolders(name.c_str());
	}

	std::string root;
};

} // namespace Quillmark::Testing
