#include "library/MediaHelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

TEST(MediaHelpersTest, UTCTimeTextIsTwentyCharactersWithTAndZ)
{
	String text = QuMedia::getUTCTimeText();
	ASSERT_FALSE(text.isWideString());
	std::string value = text.text8();
	ASSERT_EQ(value.size(), 20u);
	EXPECT_EQ(value[4], '-');
	EXPECT_EQ(value[10], 'T');
	EXPECT_EQ(value[13], ':');
	EXPECT_EQ(value.back(), 'Z');
}
