/*
 * Checks how a key converts to and from hex text, compares, clones and generates itself.
 */
#include "base/CmBuffer.h"
#include "components/FEncryptionKey.h"

#include <gtest/gtest.h>

using namespace Quillmark;

TEST(FEncryptionKey, HexFormsAndComparison)
{
	const uint8 bytes[] = {0, 171};
	FEncryptionKey key(bytes, 2);
	String hex;
	key.toHex(hex);
	EXPECT_STREQ(hex.text8(), "00ab");
	FEncryptionKey back;
	back.setHex(u"00AB");
	EXPECT_TRUE(back.isEqual(&key));
	// The 4 counts hex digits, not bytes, so 0102030405 is read up to 0102: two bytes, the second
	// 2.
	back.setHex(u"0102030405", 4);
	EXPECT_EQ(back.getLength(), 2);
	EXPECT_EQ(back.getBytes().bytes()[1], 2);
	// An odd last digit becomes a byte of its own: abc gives AB and 0C.
	back.setHex(u"abc");
	EXPECT_EQ(back.getLength(), 2);
	EXPECT_EQ(back.getBytes().bytes()[1], 0x0C);
	FEncryptionKey empty;
	empty.toHex(hex);
	EXPECT_EQ(hex.length(), 0);

	FEncryptionKey text("key", -1);
	EXPECT_EQ(text.getLength(), 3);
	CmBuffer buffer;
	buffer.put(bytes, 2);
	EXPECT_FALSE(key.isEqual(&buffer)) << "only keys compare by content";
	IPtr<CmObject> copy(key.clone(), false);
	EXPECT_TRUE(copy->isEqual(&key));

	key.generate(40);
	EXPECT_EQ(key.getLength(), 20);
	key.generate(0);
	EXPECT_EQ(key.getLength(), 16);
	FEncryptionKey other;
	other.generate();
	EXPECT_FALSE(other.isEqual(&key));
}
