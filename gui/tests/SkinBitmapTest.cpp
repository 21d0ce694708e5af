// Bitmaps and collections that stand for skin resources: made before the skin, found on first
// use, and following the skin through a reload.

#include "files/tests/FilesTestSupport.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/USkinBitmap.h"
#include "gui/USkinBitmapCollection.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"

#include <fstream>

namespace Quillmark {

namespace {

class SkinBitmapTest : public Testing::TemporaryRoot
{
protected:
	void writeSkin(uint32 knobColour, int32 knobSide, const char* collection)
	{
		PictureTesting::writeFile(folder + "/knob.png", PictureTesting::makePng(knobSide, knobSide, knobColour));
		PictureTesting::writeFile(folder + "/bar.png", PictureTesting::makePng(2, 2, 0xFF00FF00u));
		std::ofstream(folder + "/skin.xml", std::ios::trunc)
		    << "<skin><resources><bitmap name='knob' file='knob.png'/><bitmap name='bar' file='bar.png'/>"
		    << "<bitmapcollection name='scrollbar'>" << collection << "</bitmapcollection></resources></skin>";
	}

	// The colour the bitmap draws at (1, 1) of a canvas.
	static uint32 drawnColour(const GTK::Bitmap& bitmap)
	{
		IPtr<UBitmap> canvas = owned(UBitmap::create(8, 8, 1.0));
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(canvas));
		device->drawBitmapAt(&bitmap, Point(0, 0), 0);
		return GTK::Testing::pixelAt(canvas->getDefaultRepresentation().bitmap, 1, 1);
	}
};

} // namespace

TEST_F(SkinBitmapTest, SkinBitmapsDrawTheNewPixelsAfterAReload)
{
	// Made before the skin, like the application's static "scrollbar" collection.
	IPtr<USkinBitmap> knob = owned(new USkinBitmap("knob"));
	IPtr<USkinBitmap> absent = owned(new USkinBitmap("absent"));
	IPtr<USkinBitmapCollection> bars = owned(new USkinBitmapCollection("scrollbar"));
	writeSkin(0xFFFF0000u, 4, "<bitmap bitmap='bar'/><bitmap bitmap='knob'/>");
	UIWizard* wizard = UIWizard::getInstance();
	ASSERT_TRUE(wizard->loadSkin(folder + "/skin.xml"));

	EXPECT_EQ(knob->getWidth(), 4);
	EXPECT_EQ(drawnColour(*knob), 0xFFFF0000u);
	EXPECT_EQ(knob->getOriginalBitmap(), wizard->getDescription()->getBitmap("knob"));
	EXPECT_FALSE(absent->isValid());
	EXPECT_EQ(absent->getSkinBitmap(), nullptr);
	EXPECT_EQ(drawnColour(*absent), 0u) << "a name the skin lacks draws nothing";
	ASSERT_EQ(bars->getCount(), 2);
	bars->select(1);
	EXPECT_EQ(bars->getSelected().get(), wizard->getDescription()->getBitmap("knob"));

	// The picture changes on disk and the skin reloads: the old description and its bitmaps go.
	writeSkin(0xFF0000FFu, 6, "<bitmap bitmap='bar'/>");
	ASSERT_TRUE(wizard->reloadDescription());
	EXPECT_EQ(knob->getWidth(), 6);
	EXPECT_EQ(drawnColour(*knob), 0xFF0000FFu);
	EXPECT_EQ(bars->getCount(), 1);
	EXPECT_EQ(bars->getSelected(), nullptr) << "the selection is beyond the new collection";
	bars->select(0);
	EXPECT_EQ(drawnColour(*bars->getSelected()), 0xFF00FF00u);

	// A copy finds the resource on its own.
	IPtr<CmObject> copy = owned(knob->clone());
	EXPECT_EQ(static_cast<USkinBitmap*>(copy.get())->getHeight(), 6);

	// The shared wizard keeps no picture of this test's skin (and so no graphics library).
	copy = nullptr;
	knob = nullptr;
	bars = nullptr;
	IPtr<UIDescription> empty = owned(new UIDescription);
	wizard->setDescription(empty);
}

TEST_F(SkinBitmapTest, FilmStripsWithoutFramesAreRefusedAndLogged)
{
	PictureTesting::writeFile(folder + "/strip.png", PictureTesting::makePng(2, 8, 0xFF00FF00u));
	std::ofstream(folder + "/skin.xml", std::ios::trunc)
	    << "<skin><resources><filmstrip name='none' file='strip.png' frames='0'/>"
	    << "<filmstrip name='negative' file='strip.png' frames='-2'/>"
	    << "<filmstrip name='tooMany' file='strip.png' frames='9'/>"
	    << "<filmstrip name='good' file='strip.png' frames='8'/></resources></skin>";
	UIWizard wizard;
	ASSERT_TRUE(wizard.loadSkin(folder + "/skin.xml"));
	UIDescription* description = wizard.getDescription();
	for(const char* name : {"none", "negative", "tooMany"})
		EXPECT_EQ(description->getBitmap(name), nullptr) << name;
	ASSERT_NE(description->getBitmap("good"), nullptr);
	const std::vector<std::string>& log = description->getLoadLog();
	ASSERT_EQ(log.size(), 3u);
	EXPECT_NE(log[0].find("\"none\""), std::string::npos) << log[0];
	EXPECT_NE(log[1].find("\"negative\""), std::string::npos) << log[1];
	EXPECT_NE(log[2].find("\"tooMany\""), std::string::npos) << log[2];
	EXPECT_NE(log[2].find("9 frames"), std::string::npos) << log[2];
}

// A skin is outside data: its dynamic bitmaps are bounded as decoded pictures, so that a skin
// asking for 30000 × 30000 pixels is refused with a log line instead of allocating 3.6 GB.
TEST_F(SkinBitmapTest, DynamicBitmapsOutsideThePictureBoundsAreRefusedAndLogged)
{
	struct Case
	{
		const char* name;
		const char* size; // null: no size attribute
		bool made;
	};
	const Case cases[] = {
	    {"huge", "30000,30000", false}, {"wide", "32768,1", false}, {"area", "8193,8192", false},
	    {"empty", "0,5", false},        {"negative", "-4,4", false}, {"unsized", nullptr, false},
	    {"widest", "32767,1", true},    {"small", "15,4", true},
	};
	std::ofstream skin(folder + "/skin.xml", std::ios::trunc);
	skin << "<skin><resources>";
	for(const Case& c : cases)
		skin << "<dbitmap name='" << c.name << "'" << (c.size ? std::string(" size='") + c.size + "'" : std::string()) << "/>";
	skin << "</resources></skin>";
	skin.close();
	UIWizard wizard;
	ASSERT_TRUE(wizard.loadSkin(folder + "/skin.xml"));
	UIDescription* description = wizard.getDescription();
	size_t refused = 0;
	for(const Case& c : cases)
	{
		UBitmap* bitmap = description->getBitmap(c.name);
		EXPECT_EQ(bitmap != nullptr, c.made) << c.name;
		if(c.made)
			continue;
		const std::vector<std::string>& log = description->getLoadLog();
		ASSERT_EQ(log.size(), ++refused) << c.name;
		EXPECT_NE(log.back().find(std::string("\"") + c.name + "\" refused"), std::string::npos) << log.back();
	}
	EXPECT_EQ(description->getBitmap("widest")->getWidth(), 32767);
}

} // namespace Quillmark
