#include "library/RelativeName.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

TEST(RelativeNameTest, PassesOnlyNamesThatStayInsideTheirFolder)
{
	std::string longest;
	while(longest.size() + 256 <= 4095)
		longest += std::string(255, 'n') + "/";
	longest += std::string(4095 - longest.size(), 'n');
	struct Case
	{
		std::string name;
		bool safe;
		bool component;
	} cases[] = {
	    {"Strings", true, true},
	    {"A/B Audio", true, false}, // a maker's name with "/" nests folders
	    {"a/b/c", true, false},
	    {"Caf\xC3\xA9 Sounds", true, true},
	    {"..x", true, true},
	    {"x..", true, true},
	    {".hidden", true, true},
	    {"", false, false},
	    {".", false, false},
	    {"..", false, false},
	    {"../x", false, false},
	    {"a/../b", false, false},
	    {"a/..", false, false},
	    {"a/.", false, false},
	    {"/etc", false, false},
	    {"a//b", false, false},
	    {"a/", false, false},
	    {"a\\b", true, true}, // one name: a backslash separates no folders here
	    {"..\\x", true, true},
	    {"Back\\Lib/..\\..", true, false},
	    {std::string("a\0b", 3), false, false},
	    {"line\nbreak", false, false},
	    {"tab\there", false, false},
	    {"del\x7F", false, false},
	    {"c1\xC2\x85", false, false},
	    {"latin\xC2\xA0space", true, true},
	    {std::string(255, 'n'), true, true},
	    {std::string(256, 'n'), false, false},
	    // As long as the system takes a path, its terminator beside it: 4,095 bytes are the most.
	    {longest, true, false},
	    {longest + "x", false, false},
	    {longest.substr(0, 1024) + "x", true, false}, // 1,025 bytes: what once was the most is no limit
	
	};
	for(const Case& c : cases)
	{
		EXPECT_EQ(RelativeName::isSafe(c.name), c.safe) << c.name;
		EXPECT_EQ(RelativeName::isSafeComponent(c.name), c.component) << c.name;
	}

	// Framework texts are checked in UTF-8, whatever their width.
	EXPECT_TRUE(RelativeName::isSafe(String(u"Caf\u00e9/Keys")));
	EXPECT_FALSE(RelativeName::isSafe(String(u"../Keys")));
	EXPECT_FALSE(RelativeName::isSafeComponent(String("A/B")));
	EXPECT_TRUE(RelativeName::isSafeComponent(String(std::u16string(85, u'\u00e9').c_str()))) << "170 bytes";
	EXPECT_FALSE(RelativeName::isSafeComponent(String(std::u16string(128, u'\u00e9').c_str()))) << "256 bytes";
}
