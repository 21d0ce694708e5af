#include "components/ApplicationVersionStrings.h"
#include "core/ApplicationIdentity.h"

#include <gtest/gtest.h>

using namespace Quillmark;

TEST(ApplicationVersionStrings, SetOnceAndHandedToTheCore)
{
	const String* strings = getApplicationVersionStrings();
	EXPECT_STREQ(strings[kApplicationVersion].text8(), "Uninitialized");
	EXPECT_EQ(strings[kApplicationBuild].length(), 0);
	EXPECT_STREQ(strings[kApplicationCompany].text8(), "Quillmark");
	bool coreUnset = getApplicationIdentity().productName == "Uninitialized";

	setApplicationVersionStrings(String("Shelfwright"), String(u"2.1 \u03B2"), String("714"), String("Quillmark"));
	EXPECT_TRUE(strings[kApplicationName].isWideString());
	EXPECT_EQ(std::u16string(strings[kApplicationName].text16()), u"Shelfwright");
	EXPECT_STREQ(strings[kApplicationBuild].text8(), "714");
	if(coreUnset)
	{
		EXPECT_EQ(getApplicationIdentity().productName, "Shelfwright");
		EXPECT_EQ(getApplicationIdentity().version, "2.1 \xCE\xB2");
		EXPECT_EQ(getApplicationIdentity().shortVersion, "714");
	}

	setApplicationVersionStrings(String("Other"), String("9"), String("1"), String("Someone"));
	EXPECT_EQ(std::u16string(strings[kApplicationName].text16()), u"Shelfwright");
	EXPECT_EQ(std::u16string(strings[kApplicationVersion].text16()), u"2.1 \u03B2") << "unchanged";
}
