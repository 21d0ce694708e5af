/*
 * Runs file names through a validity check and a repair, once by the native rules and once by the
 * stricter portable ones. The two answers are compared separately, so a table row may pair an
 * invalid name with a repair that leaves it unchanged. Length is counted in bytes with 255 as the
 * limit, and the last test looks at where the cut lands in UTF-8 text.
 */
#include "files/fs/FileNameRules.h"

#include <gtest/gtest.h>

namespace Quillmark::FS {

TEST(FsFileNameRules, NativeNames)
{
	EXPECT_EQ(nativeInvalidFileNameCharacters().size(), 7u);
	EXPECT_EQ(portableInvalidFileNameCharacters().size(), 12u);

	struct Case
	{
		Core::String name;
		bool valid;
		Core::String repaired;
	};
	const Case cases[] = {
	    {Core::String(255, 'x'), true, Core::String(255, 'x')},
	    {Core::String(256, 'x'), false, Core::String(255, 'x')},
	    {Core::String(300, 'x'), false, Core::String(255, 'x')},
	    {"a:b", false, "a_b"},
	    {"", false, "_"},
	    {".", false, "_"},
	    {"..", false, "__"},
	    {"con", true, "con"},
	    {"a<b", true, "a<b"},
	    {"tab\there", false, "tab_here"},
	};
	for(const Case& test : cases)
	{
		EXPECT_EQ(isValidNativeFileName(test.name), test.valid) << test.name;
		EXPECT_EQ(makeValidNativeFileName(test.name, '_'), test.repaired) << test.name;
	}
}

TEST(FsFileNameRules, PortableNames)
{
	struct Case
	{
		Core::String name;
		bool valid;
		Core::String repaired;
	};
	// Device names match without regard to case and by the part before the dot, so "com1.txt" is
	// invalid while "com10" and "conx.txt" pass. Repair adds '_' to a bare "COM1", but "con.txt"
	// and the byte 0x01 come back as they went in.
	const Case cases[] = {
	    {"a ", false, "a_"},
	    {"a.", false, "a_"},
	    {"a\tb", false, "a_b"},
	    {"COM1", false, "COM1_"},
	    {"com1.txt", false, "com1.txt"},
	    {"con.txt", false, "con.txt"},
	    {"Aux", false, "Aux_"},
	    {"lpt9.doc", false, "lpt9.doc"},
	    {"conx.txt", true, "conx.txt"},
	    {"com10", true, "com10"},
	    {"a\x01" "b", false, "a\x01" "b"},
	    {"a\x7F", true, "a\x7F"},
	    {"x|y", false, "x_y"},
	    {"..", false, "__"},
	    {"", false, "_"},
	};
	for(const Case& test : cases)
	{
		EXPECT_EQ(isValidPortableFileName(test.name), test.valid) << test.name;
		EXPECT_EQ(makeValidPortableFileName(test.name, '_'), test.repaired) << test.name;
	}
	EXPECT_FALSE(isReservedDeviceName("con1"));
	EXPECT_TRUE(isReservedDeviceName("nUl"));
}

TEST(FsFileNameRules, CutKeepsWholeCharacters)
{
	// 254 ASCII bytes and a two-byte character: byte 255 would fall inside the character.
	Core::String name(254, 'x');
	name += "\xC3\xA9";
	name += "tail";
	for(auto repair : {&makeValidNativeFileName, &makeValidPortableFileName})
	{
		Core::String repaired = repair(name, '_');
		EXPECT_EQ(repaired, Core::String(254, 'x'));
	}

	// A cut that falls after a whole character keeps it.
	Core::String exact(253, 'x');
	// 253 + 2 bytes end exactly at 255, so the cut falls behind the character.
	exact += "\xC3\xA9";
	exact += "more";
	EXPECT_EQ(makeValidNativeFileName(exact, '_'), Core::String(253, 'x') + "\xC3\xA9");
	// A three-byte character ending past the limit goes as a whole.
	Core::String wide(253, 'x');
	// 253 + 3 = 256, one byte too many: all three bytes go and 253 remain.
	wide += "\xE2\x82\xAC";
	EXPECT_EQ(makeValidNativeFileName(wide, '_'), Core::String(253, 'x'));
	Core::String four(252, 'x');
	four += "\xF0\x9F\x8E\xB5";
	EXPECT_EQ(makeValidNativeFileName(four, '_'), Core::String(252, 'x'));
	// Bytes that are no UTF-8 at all: nothing to keep whole, the cut stays at the limit.
	Core::String stray(300, '\x80');
	EXPECT_EQ(makeValidNativeFileName(stray, '_'), Core::String(255, '\x80'));
	EXPECT_EQ(makeValidPortableFileName(stray, '_'), Core::String(255, '\x80'));
}

} // namespace Quillmark::FS
