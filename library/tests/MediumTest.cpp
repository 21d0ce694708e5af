#include "files/FNPath.h"
#include "library/IAttributes.h"
#include "library/PAttributes.h"
#include "library/StdFolderMedium.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;
using QuMedia::IMedium;
using QuMedia::StdFolderMedium;

namespace {

std::u16string mediumTextOf(QuMedia::IAttributes* set, const char8* name)
{
	FVariant value;
	if(set->get(name, value) != ResultOk)
		return u"<none>";
	String text;
	text.fromVariant(value);
	text.toWideString();
	return text.text16() ? text.text16() : u"";
}

uint32 mediumFlagsOf(QuMedia::IAttributes* set, const char8* name)
{
	uint32 flags = 0;
	set->getFlags(name, flags);
	return flags;
}

} // namespace

TEST(Medium, AFolderDescribesItself)
{
	struct Case
	{
		const char* folder;
		std::u16string name;
	} cases[] = {{"/usr/share/", u"share"}, {"/", u"/"}};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.folder);
		auto* path = new FNPath(c.folder, FPath::kFolder);
		auto* medium = new StdFolderMedium(path->asIPath());
		QuMedia::IAttributes* set = medium->getAttributes();
		ASSERT_NE(set, nullptr);
		EXPECT_EQ(set, medium->getAttributes());
		EXPECT_EQ(set->count(), 3);
		EXPECT_EQ(mediumTextOf(set, "MediaType"), u"Folder");
		EXPECT_EQ(mediumFlagsOf(set, "MediaType"), 0x02u);
		EXPECT_EQ(mediumTextOf(set, "FileName"), c.name);
		EXPECT_EQ(mediumFlagsOf(set, "FileName"), 0x08u);
		// The path object itself, shared with the caller.
		FVariant value;
		ASSERT_EQ(set->get("FilePath", value), ResultOk);
		EXPECT_EQ(objectCast(value.getObject()), static_cast<FObject*>(path));
		EXPECT_EQ(mediumFlagsOf(set, "FilePath"), 0x0Au);
		value.empty();
		path->release();
		EXPECT_TRUE(medium->isAvailable());
		EXPECT_EQ(medium->getMediumState(), 0);
		EXPECT_TRUE(medium->isBrowsable());
		medium->release();
	}
	// Without a path the set is empty.
	auto* bare = new StdFolderMedium(nullptr);
	EXPECT_EQ(bare->getAttributes()->count(), 0);
	bare->release();
}

TEST(Medium, AnswersItsInterfaceOnly)
{
	auto* medium = new QuMedia::StdMedium;
	EXPECT_EQ(medium->queryInterface(IMedium::iid, nullptr), ResultInvalidArgument);
	void* face = reinterpret_cast<void*>(1);
	EXPECT_EQ(medium->queryInterface(QuMedia::IAttributes::iid, &face), ResultNoInterface);
	EXPECT_EQ(face, nullptr);
	for(const FUID& iid : {IMedium::iid, FUnknown::iid})
	{
		ASSERT_EQ(medium->queryInterface(iid, &face), ResultOk);
		EXPECT_EQ(face, static_cast<IMedium*>(medium));
		EXPECT_EQ(medium->release(), 1u);
	}
	EXPECT_EQ(medium->addRef(), 2u);
	EXPECT_EQ(medium->release(), 1u);
	EXPECT_EQ(medium->release(), 0u);
}
