#include "HeadlessTestSupport.h"
#include "PluginSkinTestSupport.h"

#include "base/Buffer.h"
#include "files/FBufferStream.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "gui/app/UBaseView.h"
#include "gui/plugview/UPlugViewObsolete.h"
#include "ui/platform/IPlugViewObsolete.h"
#include "ui/plugin/IPluginSkin.h"
#include "ui/plugin/PluginSkinView.h"
#include "ui/plugin/UPlugFileSys.h"

#include <cstring>
#include <map>

namespace Quillmark::HeadlessTesting {

namespace PlugFileSysTesting {

// An older plug-in: only a plug view of its own.
class OlderPlugin final : public IPluginViewProvider
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = iid == IPluginViewProvider::iid ? static_cast<IPluginViewProvider*>(this) : nullptr;
		return *obj ? ResultOk : ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult getViewRect(int32, PlugViewRect* rect) override
	{
		*rect = {10, 20, 110, 70};
		return ResultOk;
	}
	tresult getView(int32, PlugViewRect*, IPlugViewObsolete** view) override
	{
		*view = nullptr;
		return ResultOk;
	}
};

FNPath pathOf(const char* text)
{
	return FNPath(std::string(text), FPath::kFile);
}

} // namespace PlugFileSysTesting

using namespace PlugFileSysTesting;

class PlugFileSysTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		plugin.skin = "<skin><templates><template name='card'>"
		              "<view size='0,0,50,10'/><view size='0,0,60,10'/>"
		              "</template></templates></skin>";
		plugin.templateName = "card";
		plugin.files["/res/knob.png"] = "knob pixels";
		plugin.files["/res/empty"] = "";
	}

	IPtr<UPlugFileSys> makeFileSystem()
	{
		plugin.addRef();
		return owned(new UPlugFileSys(&plugin));
	}

	PluginSkinTesting::SkinPlugin plugin;
};

TEST_F(PlugFileSysTest, FilesAreReadWholeIntoMemoryAndOnlyForReading)
{
	IPtr<UPlugFileSys> files = makeFileSystem();
	FNPath knob = pathOf("/res/knob.png");
	EXPECT_TRUE(files->fileExists(&knob));
	EXPECT_EQ(files->getFileSize(&knob), 11);

	// Any flag beside reading: refused without asking the plug-in.
	for(int32 mode : {0x2, 0x8, 0x1 | 0x2, 0x20})
		EXPECT_EQ(files->openFile(&knob, mode, nullptr), nullptr) << mode;
	EXPECT_EQ(plugin.reads, 0);

	FStream* stream = files->openFile(&knob, 0x1 | 0x4, nullptr);
	ASSERT_NE(stream, nullptr);
	EXPECT_EQ(files->getStreamSize(stream), 11);
	char text[16] = {};
	EXPECT_EQ(stream->readRaw(text, 11), 11);
	EXPECT_STREQ(text, "knob pixels");
	EXPECT_TRUE(files->closeFile(stream));

	// A file of no bytes does not exist here.
	FNPath empty = pathOf("/res/empty");
	EXPECT_FALSE(files->fileExists(&empty));
	EXPECT_EQ(files->openFile(&empty, 0x1, nullptr), nullptr);
	FNPath missing = pathOf("/res/none");
	EXPECT_EQ(files->openFile(&missing, 0x1, nullptr), nullptr);

	// A stream of another kind is left alone.
	Buffer buffer;
	auto* foreign = new FBufferStream(&buffer);
	EXPECT_FALSE(files->closeFile(foreign));
	EXPECT_EQ(files->getStreamSize(foreign), 0);
	foreign->release();
}

TEST_F(PlugFileSysTest, SizesFromThePluginAreChecked)
{
	IPtr<UPlugFileSys> files = makeFileSystem();
	FNPath knob = pathOf("/res/knob.png");
	// Negative and oversized answers are refused before anything is allocated or read.
	for(int32 lie : {-5, int32(UPlugFileSys::kMaxFileSize + 1), INT32_MAX})
	{
		plugin.reportedSizes["/res/knob.png"] = lie;
		EXPECT_EQ(files->openFile(&knob, 0x1, nullptr), nullptr) << lie;
	}
	EXPECT_EQ(plugin.reads, 0);
	// A size above the file: the stream holds what the second read gave.
	plugin.reportedSizes["/res/knob.png"] = 100;
	FStream* stream = files->openFile(&knob, 0x1, nullptr);
	ASSERT_NE(stream, nullptr);
	EXPECT_EQ(files->getStreamSize(stream), 11);
	files->closeFile(stream);
	// A stream released without closing loses nothing either.
	stream = files->openFile(&knob, 0x1, nullptr);
	ASSERT_NE(stream, nullptr);
	stream->release();

	IPtr<UPlugFileSys> copy = owned(static_cast<UPlugFileSys*>(files->clone()));
	EXPECT_EQ(plugin.references, 3);
	copy = nullptr;
	files = nullptr;
	EXPECT_EQ(plugin.references, 1);
}

TEST_F(PlugFileSysTest, SkinViewsAreBuiltFromThePluginsOwnSkin)
{
	IPtr<UBaseView> view = owned(createPluginSkinView(plugin.asUnknown(), 1, nullptr));
	ASSERT_TRUE(view);
	EXPECT_EQ(view->getChildCount(), 2);
	view = nullptr;
	EXPECT_EQ(plugin.references, 1) << "the file system and its description let the plug-in go";

	// An unknown template gives nothing, and the description's file system goes all the same.
	plugin.templateName = "nothing";
	EXPECT_EQ(createPluginSkinView(plugin.asUnknown(), 1, nullptr), nullptr);
	EXPECT_EQ(plugin.references, 1);
	// A name written to the last byte of its buffer is ended there.
	plugin.fillWholeName = true;
	EXPECT_EQ(createPluginSkinView(plugin.asUnknown(), 1, nullptr), nullptr);
	// A skin text above the limit is never asked for.
	plugin.skin.resize(size_t(kMaxPluginSkinBytes) + 1, ' ');
	EXPECT_EQ(createPluginSkinView(plugin.asUnknown(), 1, nullptr), nullptr);
	// Skin text that is no skin.
	plugin.fillWholeName = false;
	plugin.templateName = "card";
	plugin.skin = "<skin><templates";
	EXPECT_EQ(createPluginSkinView(plugin.asUnknown(), 1, nullptr), nullptr);
	EXPECT_EQ(plugin.references, 1);
}

TEST_F(PlugFileSysTest, AnOlderPluginWithoutViewGivesNothing)
{
	OlderPlugin older;
	EXPECT_EQ(createPluginSkinView(&older, 1, nullptr), nullptr);
	EXPECT_EQ(createPluginSkinView(nullptr, 1, nullptr), nullptr);
}

} // namespace Quillmark::HeadlessTesting
