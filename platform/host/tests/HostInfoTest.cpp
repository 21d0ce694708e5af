/*
 * Checks that an absolute path is put below the folder named by SHELFWRIGHT_ROOT without a doubled
 * slash, and stays unchanged when the variable is unset or "/".
 */
#include "platform/host/HostInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Quillmark;

TEST(HostInfo, SystemPathsResolveUnderTheRoot)
{
	struct Case
	{
		const char* root;
		const char* path;
		const char* expected;
	};
	const Case cases[] = {
	    {nullptr, "/var/log/Shelfwright.log", "/var/log/Shelfwright.log"},
	    {"/", "/Library/x", "/Library/x"},
	    {"/tmp/root", "/Library/x", "/tmp/root/Library/x"},
	    {"/tmp/root/", "/var/log/a.log", "/tmp/root/var/log/a.log"},
	};
	for(const Case& c : cases)
	{
		if(c.root)
			setenv("SHELFWRIGHT_ROOT", c.root, 1);
		else
			unsetenv("SHELFWRIGHT_ROOT");
		EXPECT_EQ(Host::systemPath(c.path), c.expected) << (c.root ? c.root : "(unset)");
	}
	// The variable belongs to the whole process, so later tests would otherwise inherit
	// "/tmp/root/".
	unsetenv("SHELFWRIGHT_ROOT");
}
