#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

// GTK starts once per process: the tests share one display, which they skip without.
int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	// The user's own settings and fixed locations stay out of reach: a home and a root of the
	// run's own.
	char pattern[] = "/tmp/sw-gtk3-XXXXXX";
	const char* folder = mkdtemp(pattern);
	if(folder)
	{
		std::filesystem::create_directories(std::string(folder) + "/home");
		std::filesystem::create_directories(std::string(folder) + "/root");
		setenv("HOME", (std::string(folder) + "/home").c_str(), 1);
		setenv("SHELFWRIGHT_ROOT", (std::string(folder) + "/root").c_str(), 1);
	}
	Quillmark::Gtk3Testing::startDisplay();
	const int result = RUN_ALL_TESTS();
	if(folder)
	{
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
	}
	return result;
}
