/*
 * Checks the GUI description service the way a module reaches it: made by the class factory, asked
 * for an interface, fed skins as text or by path, then asked for views, bitmaps and colours. The
 * fixture makes one service for each test and holds two references to it, one from the factory and
 * one from the query. The main scheme and the program's own wizard are shared by the whole
 * process, so tests check that loading a module's skin leaves them alone.
 */
#include "gui/tests/ViewCreationSupport.h"

#include "base/ClassFactory.h"
#include "files/FNPath.h"
#include "files/tests/FilesTestSupport.h"
#include "gui/skin/UGuiDescription.h"
#include "gui/skin/UIDescription.h"

#include <fstream>

using namespace Quillmark;
using namespace Quillmark::ViewCreationTesting;

namespace {

class GuiDescriptionTest : public Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		made = ClassFactory::instance()->createByCID(IGuiDescription5::iid);
		ASSERT_NE(made, nullptr);
		ASSERT_EQ(made->queryInterface(IGuiDescription5::iid, reinterpret_cast<void**>(&description)), ResultOk);
	}
	void TearDown() override
	{
		// GoogleTest runs TearDown even when an assertion in SetUp failed, so either pointer can
		// still be null here.
		if(description)
			description->release();
		if(made)
			made->release();
		TemporaryRoot::TearDown();
	}

	FUnknown* made = nullptr;
	IGuiDescription5* description = nullptr;
};

TEST_F(GuiDescriptionTest, EachOfTheFiveIdsMakesTheServiceAndAnswersItsFace)
{
	for(const FUID& id : UGuiDescription::kClassIds)
	{
		FUnknown* object = ClassFactory::instance()->createByCID(id);
		ASSERT_NE(object, nullptr);
		for(const FUID& face : UGuiDescription::kClassIds)
		{
			void* answered = nullptr;
			ASSERT_EQ(object->queryInterface(face, &answered), ResultOk);
			// The cast from void* is right only if each id is answered with a pointer to the
			// IGuiDescription5 part; the call below goes through it to try that out.
			auto* service = static_cast<IGuiDescription5*>(answered);
			EXPECT_EQ(service->addDescriptionText("<skin/>"), 0);
			// Every successful query adds a reference, so each answer is released before the
			// object itself.
			service->release();
		}
		void* framework = nullptr;
		ASSERT_EQ(object->queryInterface(FObject::iid, &framework), ResultOk);
		EXPECT_NE(objectCast(static_cast<FObject*>(framework), UIWizard::kClassName), nullptr)
		    << "the framework object is the wizard";
		static_cast<FObject*>(framework)->release();
		IColorSpecInformation* colors = nullptr;
		ASSERT_EQ(object->queryInterface(IColorSpecInformation::iid, reinterpret_cast<void**>(&colors)), ResultOk);
		colors->release();
		object->release();
	}
}

TEST_F(GuiDescriptionTest, PathsLoadAndOnlyNativePathsAreAccepted)
{
	std::string skin = folder + "/skin.xml";
	// The temporary stream closes at the end of the statement, so the file is complete before
	// anything loads it.
	std::ofstream(skin) << "<skin><templates><template name='t' size='0,0,20,10'/></templates></skin>";
	UScheme* main = UScheme::getDefault();
	// A reset of the main scheme during the load would put entry 3 back to its default, so a
	// colour is set first and compared afterwards.
	main->setColor(3, GTK::Color(0x1200, 0x3400, 0x5600, 0xFF00));
	GTK::Color before = main->getColorEntry(3).getColor();

	// The results differ by cause: 2 for null or an object that is no native path, 1 for a path
	// whose file can't be loaded, 0 for success.
	EXPECT_EQ(description->loadFromPath(nullptr), 2);
	auto* notAPath = new UIWizard;
	EXPECT_EQ(description->loadFromPath(static_cast<FObject*>(notAPath)), 2);
	notAPath->release();
	auto* missing = new FNPath(folder + "/none.xml");
	EXPECT_EQ(description->loadFromPath(static_cast<FObject*>(missing)), 1);
	missing->release();
	auto* path = new FNPath(skin);
	EXPECT_EQ(description->loadFromPath(static_cast<FObject*>(path)), 0);
	path->release();

	EXPECT_EQ(main->getColorEntry(3).getColor(), before) << "a module's skin leaves the main scheme as it was";
	// The option is static and so applies to other loads too; it has to be set again, or still,
	// once the module's skin is in.
	EXPECT_EQ(UIWizard::skinLoadOptions & UIWizard::kResetSchemeOnLoad, uint32(UIWizard::kResetSchemeOnLoad));
	// Undoes the change to entry 3, since the scheme outlives this test.
	main->resetToDefaults();

	UBaseView* view = nullptr;
	ASSERT_EQ(description->createView("t", nullptr, &view), 0);
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 20, 10));
	view->release();
}

TEST_F(GuiDescriptionTest, ViewsBitmapsAndColoursComeFromTheModulesOwnSkin)
{
	registerStandIns();
	EXPECT_EQ(description->addDescriptionText("<skin><resources><dbitmap name='b' size='3,4'/>"
	                                          "<color name='loose' color='#00FF00'/></resources>"
	                                          "<scheme><color name='accent' color='#102030'/></scheme><templates>"
	                                          "<template name='panel' size='0,0,30,20'><view name='knob' size='0,0,5,5'/></template>"
	                                          "</templates></skin>"),
	          0);
	EXPECT_EQ(UIWizard::getInstance()->getDescription()->getTemplate("panel"), nullptr) << "the program's skin stays apart";

	auto* controller = new RecordingController;
	UBaseView* view = nullptr;
	ASSERT_EQ(description->createView("panel", static_cast<IController*>(controller), &view), 0);
	EXPECT_EQ(dump(view), "UBaseView '' 0,0,30,20 id=panel\n  UView '' 0,0,5,5\n");
	// The controller hears of the finished panel but isn't asked for the named view inside it.
	EXPECT_EQ(controller->askedFor("knob"), 0);
	EXPECT_EQ(controller->created, std::vector<std::string>{"panel"});
	view->release();
	controller->release();
	// A pointer that is neither null nor valid shows that a failed call writes null itself. It is
	// never dereferenced.
	view = reinterpret_cast<UBaseView*>(1);
	EXPECT_EQ(description->createView("unknown", nullptr, &view), 1);
	EXPECT_EQ(view, nullptr);
	EXPECT_EQ(description->createView("panel", nullptr, nullptr), 1);

	UBitmap* bitmap = nullptr;
	EXPECT_EQ(description->getBitmap("b", &bitmap), 0);
	EXPECT_NE(bitmap, nullptr);
	// The variable still holds the bitmap found before, so the null below must come from this
	// call.
	EXPECT_EQ(description->getBitmap("none", &bitmap), 1);
	EXPECT_EQ(bitmap, nullptr);

	IColorSpecInformation* colors = nullptr;
	ASSERT_EQ(made->queryInterface(IColorSpecInformation::iid, reinterpret_cast<void**>(&colors)), ResultOk);
	uint32 color = 0;
	// Starts at -1 so that the expected index 0 can't be a leftover.
	int32 index = -1;
	EXPECT_EQ(colors->getSchemeColor("accent", &color, &index), 0);
	// Six digits give an opaque colour: #102030 becomes 0xFF102030.
	EXPECT_EQ(color, 0xFF102030u);
	EXPECT_EQ(index, 0);
	EXPECT_EQ(colors->getColor("loose", &color), 0);
	EXPECT_EQ(color, 0xFF00FF00u);
	EXPECT_EQ(colors->getSchemeColor("loose", &color, &index), 1) << "only colours of the scheme section";
	EXPECT_EQ(colors->getColor("missing", &color), 1);
	colors->release();
}

} // namespace
