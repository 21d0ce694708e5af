#include "base/CmRational.h"
#include "base/CmString.h"
#include "core/URI.h"
#include "files/FNPath.h"
#include "library/IAttributes.h"
#include "library/MediaHelpers.h"
#include "library/PAttributes.h"
#include "library/StdFolderMedium.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

using namespace Quillmark;

namespace {

std::string helperText8Of(const String& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

std::string helperTextOf(const FVariant& value)
{
	String text;
	if(!QuMedia::variantToString(text, value))
		return "<none>";
	return helperText8Of(text);
}

} // namespace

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

TEST(MediaHelpersTest, ValuesAsText)
{
	const double infinity = std::numeric_limits<double>::infinity();
	struct Case
	{
		FVariant value;
		std::string text;
	} cases[] = {
	    {FVariant(int64(-42)), "-42"},
	    {FVariant(123.456), "123.45600000000000"},
	    {FVariant(-2.5), "-2.500000000000000"},
	    {FVariant(0.0), "0.0000000000000000"},
	    {FVariant(1e17), "100000000000000000"},
	    // Precision 0 from 10^17 on: the whole digits, cut to 18 characters.
	    {FVariant(1e300), "100000000000000005"},
	    {FVariant(std::nan("")), "nan"},
	    {FVariant(infinity), "inf"},
	    {FVariant(-infinity), "-inf"},
	    {FVariant("eight"), "eight"},
	    {FVariant(u"w\u00E9de"), "w\xC3\xA9" "de"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(helperTextOf(c.value), c.text) << c.text;

	// Objects offer a text, a fraction or a path, or nothing.
	auto* string = new CmString(u"object text");
	auto* rational = new CmRational;
	rational->set(3, 4);
	auto* path = new FNPath("/tmp/x.txt", FPath::kFile);
	auto* plain = new CmObject;
	EXPECT_EQ(helperTextOf(FVariant(static_cast<FUnknown*>(static_cast<IString*>(string)))), "object text");
	EXPECT_EQ(helperTextOf(FVariant(static_cast<FUnknown*>(static_cast<IRational*>(rational)))), "3/4");
	EXPECT_EQ(helperTextOf(FVariant(static_cast<FUnknown*>(path->asIPath()))), "/tmp/x.txt");
	EXPECT_EQ(helperTextOf(FVariant(static_cast<FUnknown*>(static_cast<IDependent*>(plain)))), "<none>");
	for(CmObject* object : std::initializer_list<CmObject*>{string, rational, path, plain})
		object->release();

	// Into string objects and results.
	auto* target = new CmString;
	EXPECT_TRUE(QuMedia::variantToIString(target, FVariant(int64(7))));
	EXPECT_EQ(helperText8Of(*target), "7");
	EXPECT_TRUE(QuMedia::variantToStringResult(target, FVariant(u"caf\u00E9"), kCP_UTF8));
	EXPECT_FALSE(target->isWideString());
	EXPECT_EQ(std::string(target->text8()), "caf\xC3\xA9");
	target->release();

	String mixed(u"a\u00E9b\u4E2D");
	QuMedia::replaceNonAsciiChars(mixed, u'_');
	EXPECT_FALSE(mixed.isWideString());
	EXPECT_EQ(std::string(mixed.text8()), "a_b_");

	struct Flags
	{
		int32 flags;
		const char* text;
	} flags[] = {{0, "None"}, {1, ""}, {4, "FileSystem"}, {6, "KpxSound|FileSystem"}};
	for(const Flags& f : flags)
		EXPECT_EQ(helperText8Of(QuMedia::mediaSourceFlagsToText(f.flags)), f.text) << f.flags;
}

TEST(MediaHelpersTest, ValuesAsNumbers)
{
	const double infinity = std::numeric_limits<double>::infinity();
	struct Case
	{
		FVariant value;
		int64 integer;
		double number;
	} cases[] = {
	    {FVariant(int64(5)), 5, 5},
	    {FVariant(-2.75), -2, -2.75},
	    {FVariant(std::nan("")), 0, std::nan("")},
	    {FVariant(infinity), std::numeric_limits<int64>::max(), infinity},
	    {FVariant(-1e300), std::numeric_limits<int64>::min(), -1e300},
	    {FVariant(9.3e18), std::numeric_limits<int64>::max(), 9.3e18},
	    // C's conversions for 8-bit text stop at the first non-digit; UTF-16 text skips them.
	    {FVariant("x12"), 0, 0},
	    {FVariant("12.5x"), 12, 12.5},
	    {FVariant(u"x12"), 12, 12},
	    {FVariant(u"none"), 0, 0},
	    {FVariant(static_cast<FUnknown*>(nullptr)), 0, 0},
	};
	for(const Case& c : cases)
	{
		EXPECT_EQ(QuMedia::variantToInt64(c.value), c.integer);
		double number = QuMedia::variantToFloat(c.value);
		if(std::isnan(c.number))
			EXPECT_TRUE(std::isnan(number));
		else
			EXPECT_EQ(number, c.number);
	}
}

TEST(MediaHelpersTest, FilePathsAndMediaTypes)
{
	auto* folder = new FNPath("/usr/share/", FPath::kFolder);
	auto* medium = new QuMedia::StdFolderMedium(folder->asIPath());
	EXPECT_TRUE(QuMedia::isFolderMedium(medium));
	EXPECT_TRUE(QuMedia::mediumAttributeEqualsText(medium, "FileName", String("share")));
	EXPECT_FALSE(QuMedia::mediumAttributeEqualsText(medium, "FileName", String("Share")));
	IPath* back = QuMedia::getMediumFilePath(medium);
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(objectCast(back), static_cast<FObject*>(folder));
	back->release();
	medium->getAttributes()->set("MediaType", FVariant("folder"), 0);
	EXPECT_FALSE(QuMedia::isFolderMedium(medium));
	// A text under "FilePath" is no path.
	medium->getAttributes()->set("FilePath", FVariant("/usr"), 0);
	EXPECT_EQ(QuMedia::getMediumFilePath(medium), nullptr);
	EXPECT_FALSE(QuMedia::setMediumFilePath(medium, nullptr));
	EXPECT_FALSE(QuMedia::setMediumFilePath(nullptr, folder->asIPath()));
	folder->addRef();
	EXPECT_TRUE(QuMedia::setMediumFilePath(medium, folder->asIPath()));
	medium->release();

	QuMedia::IMedium* plain = QuMedia::createMediumForPath(folder);
	EXPECT_FALSE(QuMedia::isFolderMedium(plain));
	IPath* copy = QuMedia::getMediumFilePath(plain);
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(objectCast(copy), static_cast<FObject*>(folder));
	copy->release();
	plain->release();
	folder->release();
	EXPECT_FALSE(QuMedia::isFolderMedium(nullptr));
	EXPECT_EQ(QuMedia::adaptUnknown(FUnknown::iid, nullptr, 0), nullptr);
	EXPECT_EQ(QuMedia::adaptToPointer(FUnknown::iid, nullptr, 0), nullptr);
}

TEST(MediaHelpersTest, Locations)
{
	char pattern[] = "/tmp/mediahelpersXXXXXX";
	std::string root = mkdtemp(pattern);
	std::filesystem::create_directories(root + "/empty");
	std::filesystem::create_directories(root + "/full");
	std::ofstream(root + "/full/file") << "x";
	struct Case
	{
		std::string path;
		bool exists, nonEmptyFolder, usable;
	} cases[] = {
	    {"/missing", false, false, false},
	    {"/empty", true, false, false},
	    {"/full", true, true, true},
	    {"/full/file", true, false, true},
	};
	for(const Case& c : cases)
	{
		Core::URI location = Core::URI::fromPath(root + c.path);
		EXPECT_EQ(QuMedia::locationExists(location), c.exists) << c.path;
		EXPECT_EQ(QuMedia::isNonEmptyFolder(location), c.nonEmptyFolder) << c.path;
		EXPECT_EQ(QuMedia::isUsableLocation(location), c.usable) << c.path;
	}
	std::filesystem::remove_all(root);
}
