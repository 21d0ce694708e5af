#include "library/RelativeName.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

TEST(RelativeNameTest, PassesOnlyNamesThatStayInsideTheirFolder)
{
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
	    {std::string(255, 'n') + "/" + std::string(255, 'n') + "/" + std::string(255, 'n') + "/" + std::string(255, 'n'),
	     true, false}, // 1,023 bytes are the most
	    {std::string(255, 'n') + "/" + std::string(255, 'n') + "/" + std::string(255, 'n') + "/" + std::string(254, 'n') +
	         "/x",
	     false, false},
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
