// Folder-backed preset lists with names typed by users: every name stays inside the folder and
// comes back exactly, or is refused; older files with a bare "%" keep their names; a link to an
// ancestor folder ends the tree; a replaced preset is written beside its file first.

#include "archive/Leftovers.h"
#include "base/CmString.h"
#include "components/FFilePresetList.h"
#include "core/System.h"
#include "files/FNPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Quillmark {

namespace FilePresetNamesDetail {

namespace fs = std::filesystem;

class FilePresetNames : public ::testing::Test
{
protected:
	void SetUp() override
	{
		root = fs::temp_directory_path() / ("sw-preset-names-" + std::to_string(::getpid()) + "-" +
		                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::remove_all(root);
		fs::create_directories(root / "Presets");
		folder = root / "Presets";
	}
	void TearDown() override
	{
		std::error_code error;
		fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
		fs::remove_all(root);
	}
	static int32 add(FPresetList& list, const char16* value, const char16* name)
	{
		IPtr<CmString> object(new CmString(value), false);
		return list.addPreset(object, name, true, -1);
	}
	// The entries of the folder, recursively, relative to it.
	std::vector<std::string> entries() const
	{
		std::vector<std::string> found;
		for(const auto& entry : fs::recursive_directory_iterator(folder))
			found.push_back(fs::relative(entry.path(), folder).string());
		return found;
	}
	std::u16string stored(FPresetList& list, int32 index)
	{
		IPtr<CmObject> object(list.getPresetObject(index), false);
		auto* text = castTo<CmString>(object.get());
		return text && text->text16() ? std::u16string(text->text16()) : std::u16string(u"<none>");
	}

	fs::path root;
	fs::path folder;
};

TEST_F(FilePresetNames, TypedNamesStayInsideAndComeBack)
{
	// 247 bytes and ".xml" pass the 250 bytes a file name may have.
	const std::u16string longName(247, u'a');
	const struct
	{
		const char16* name;
		const char8* file; // null: refused
	} cases[] = {
	    {u"../x", "%2E.%2Fx.xml"},
	    {u"a/b", "a%2Fb.xml"},
	    {u".", "%2E.xml"},
	    {u"..", "%2E..xml"},
	    {u"50%", "50%25.xml"},
	    {u"tab\there", "tab%09here.xml"},
	    {u"Grüße", "Grüße.xml"},
	    {longName.c_str(), nullptr},
	};
	{
		FFilePresetList list(FNPath(folder.string(), FPath::kFolder));
		for(const auto& c : cases)
		{
			const int32 index = add(list, u"state", c.name);
			if(!c.file)
			{
				EXPECT_EQ(index, -1) << "over-long names are refused";
				EXPECT_FALSE(list.acceptsName(c.name));
				continue;
			}
			EXPECT_GE(index, 0) << fs::path(c.file);
			EXPECT_TRUE(fs::is_regular_file(folder / c.file)) << c.file;
		}
	}
	EXPECT_TRUE(FFilePresetList(FNPath(folder.string(), FPath::kFolder)).acceptsName(std::u16string(246, u'a').c_str()));
	EXPECT_FALSE(FFilePresetList(FNPath(folder.string(), FPath::kFolder)).acceptsName(std::u16string(83, u'/').c_str()))
	    << "each slash takes three bytes";
	// Nothing outside the folder, and nothing but the files.
	EXPECT_FALSE(fs::exists(root / "x.xml"));
	EXPECT_EQ(entries().size(), std::size(cases) - 1) << ::testing::PrintToString(entries());

	FFilePresetList fresh(FNPath(folder.string(), FPath::kFolder));
	ASSERT_EQ(fresh.countPresets(false), int32(std::size(cases) - 1));
	std::vector<std::u16string> names;
	for(int32 i = 0; i < fresh.countPresets(false); i++)
		names.push_back(fresh.getPresetName(i));
	for(const auto& c : cases)
		if(c.file)
			EXPECT_NE(std::find(names.begin(), names.end(), std::u16string(c.name)), names.end());

	// Renaming takes the same road, and refuses what adding refuses.
	const int32 at = int32(std::find(names.begin(), names.end(), std::u16string(u"a/b")) - names.begin());
	EXPECT_TRUE(fresh.renamePreset(at, u"../../up"));
	EXPECT_TRUE(fs::exists(folder / "%2E.%2F..%2Fup.xml"));
	EXPECT_FALSE(fresh.renamePreset(at, longName.c_str()));
	EXPECT_EQ(std::u16string(fresh.getPresetName(at)), u"../../up");
	EXPECT_EQ(stored(fresh, at), u"state");

	// Sub-lists by typed names are folders inside, named as they were typed.
	FPresetList* sub = fresh.newSubList(u"../side");
	ASSERT_NE(sub, nullptr);
	EXPECT_TRUE(fs::is_directory(folder / "%2E.%2Fside"));
	EXPECT_EQ(std::u16string(sub->getName().text16()), u"../side");
	EXPECT_GE(add(*sub, u"inner", u"in"), 0);
	EXPECT_TRUE(fs::exists(folder / "%2E.%2Fside" / "in.xml"));
	FFilePresetList again(FNPath(folder.string(), FPath::kFolder));
	ASSERT_EQ(again.countSubLists(), 1);
	EXPECT_EQ(std::u16string(again.getSubList(0)->getName().text16()), u"../side");
	EXPECT_EQ(stored(*again.getSubList(0), 0), u"inner");
}

TEST_F(FilePresetNames, OlderFilesWithABarePercentKeepTheirNames)
{
	for(const char* name : {"100%.xml", "a%zz.xml", "b%4.xml", "c%41.xml"})
		std::ofstream(folder / name) << "<x/>";
	FFilePresetList list(FNPath(folder.string(), FPath::kFolder));
	std::vector<std::u16string> names;
	for(int32 i = 0; i < list.countPresets(false); i++)
		names.push_back(list.getPresetName(i));
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::u16string>{u"100%", u"a%zz", u"b%4", u"cA"}));
	EXPECT_EQ(FFilePresetList::decodeFileName("%"), u"%");
	EXPECT_EQ(FFilePresetList::decodeFileName("x%2"), u"x%2");
}

// Older lists wrote names as they were typed: a "%" and two hex digits whose byte makes no
// UTF-8 is part of the name, never an empty one; such presets are still read and removed through
// their own files.
TEST_F(FilePresetNames, OlderNamesThatDecodeToNoUtf8KeepTheirFileNames)
{
	for(const char* name : {"10%Bass.xml", "Mix%Ad.xml", "Lead%FF.xml", "%FE.xml", "%FD.xml", "Caf%C3%A9%FF.xml",
	                        "Raw\xFF.xml", "Raw\xFE.xml"})
		std::ofstream(folder / name) << "<x/>";
	fs::create_directory(folder / "Drum%Be");
	FFilePresetList list(FNPath(folder.string(), FPath::kFolder));
	std::vector<std::u16string> names;
	for(int32 i = 0; i < list.countPresets(false); i++)
		names.push_back(list.getPresetName(i));
	std::sort(names.begin(), names.end());
	// Bytes that are UTF-8 in no reading are taken as Mac Roman, which gives each its own letter.
	EXPECT_EQ(names, (std::vector<std::u16string>{u"%FD", u"%FE", u"10%Bass", u"Caf%C3%A9%FF", u"Lead%FF", u"Mix%Ad",
	                                              u"Raw\u02C7", u"Raw\u02DB"}));
	ASSERT_EQ(list.countSubLists(), 1);
	EXPECT_EQ(std::u16string(list.getSubList(0)->getName().text16()), u"Drum%Be");

	int32 lead = 0;
	while(lead < list.countPresets(false) && std::u16string(list.getPresetName(lead)) != u"Lead%FF")
		lead++;
	EXPECT_TRUE(list.removePreset(lead));
	EXPECT_FALSE(fs::exists(folder / "Lead%FF.xml"));
	EXPECT_TRUE(fs::exists(folder / "Mix%Ad.xml"));
}

TEST_F(FilePresetNames, ALinkToAnAncestorEndsTheTree)
{
	fs::create_directories(folder / "A" / "B");
	std::ofstream(folder / "A" / "B" / "p.xml") << "<x/>";
	fs::create_directory_symlink("../..", folder / "A" / "B" / "up");
	fs::create_directory_symlink(".", folder / "A" / "self");
	FFilePresetList list(FNPath(folder.string(), FPath::kFolder));
	EXPECT_EQ(list.countPresets(true), 1);
	ASSERT_EQ(list.countSubLists(), 1);
	FPresetList* a = list.getSubList(0);
	EXPECT_EQ(a->countSubLists(), 1) << "the link to itself is left out";
	EXPECT_EQ(a->getSubList(0)->countSubLists(), 0) << "the link to the top is left out";
}

TEST_F(FilePresetNames, DepthEndsAtTheLimit)
{
	fs::path deep = folder;
	for(size_t i = 0; i < FFilePresetList::kMaxDepth + 3; i++)
		deep /= "d";
	fs::create_directories(deep);
	std::ofstream(deep / "bottom.xml") << "<x/>";
	FFilePresetList list(FNPath(folder.string(), FPath::kFolder));
	EXPECT_EQ(list.countPresets(true), 0);
	size_t depth = 0;
	for(FPresetList* at = &list; at->countSubLists() > 0; at = at->getSubList(0))
		depth++;
	EXPECT_EQ(depth, FFilePresetList::kMaxDepth - 1);
}

TEST_F(FilePresetNames, AReplacementThatCannotBeWrittenKeepsTheOldPreset)
{
	FFilePresetList list(FNPath(folder.string(), FPath::kFolder));
	ASSERT_EQ(add(list, u"old", u"Keep"), 0);
	IPtr<CmString> newer(new CmString(u"new"), false);
	EXPECT_TRUE(list.replacePreset(0, newer));
	EXPECT_EQ(stored(list, 0), u"new");

	// A folder nobody may write to; root may write anywhere, so for root the temporary's place
	// beside the file is taken by a folder instead.
	if(::geteuid() == 0)
		fs::create_directory(folder / ("Keep.xml" + Leftovers::nameFor(".tmp", "")));
	else
		fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
	IPtr<CmString> lost(new CmString(u"lost"), false);
	EXPECT_FALSE(list.replacePreset(0, lost));
	EXPECT_EQ(stored(list, 0), u"new");
	EXPECT_EQ(list.countPresets(false), 1);
}

} // namespace FilePresetNamesDetail

} // namespace Quillmark
