// Shelfwright's scheme and main window view on the headless platform: which scroll bars the
// skin's pictures and its "Use Native Scrollbars" definition give, the dialog buttons the
// scheme makes, and the quit that closing the main window asks for.
#include "app/RodaridManagerWindowView.h"
#include "app/TScheme.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/ControlDesc.h"
#include "gui/appui/core/Startup.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/renderers/RendererGroup.h"
#include "files/tests/FilesTestSupport.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/skin/UIWizard.h"
#include "base/values/Value.h"
#include "gui/USkinBitmapCollection.h"
#include "gui/views/UBitmapScrollBar.h"
#include "gui/views/UCustomScrollBar.h"
#include "gui/window/UWindow.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace Quillmark::WQD {

namespace applicationscheme_test {

// Writes small skins into a scratch folder, has the wizard singleton load them, and checks the
// metrics, scroll bars and text buttons TScheme then gives. The wizard is the state that scheme
// and tests share: loadSkin fills it, and TearDown deletes it so that no skin reaches the next
// test. The last test loads no skin; it closes the main window twice, first with the quit refused,
// then with it allowed.
class SchemeTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// The program's first phase, which registers the dialog button among the control types.
		AppUI::runPreInitializers();
		// mkdtemp writes the folder's name over the six X in place, so the pattern has to be a
		// writable array, not a pointer to a literal.
		char pattern[] = "/tmp/sw-scheme-XXXXXX";
		folder = mkdtemp(pattern);
	}
	void TearDown() override
	{
		UIWizard::deleteInstance();
		std::system(("rm -rf '" + folder + "'").c_str());
		HeadlessTest::TearDown();
	}
	// A skin whose "scrollbar" collection holds the given number of pictures; a definition
	// text of null writes none.
	bool loadSkin(int32 pictures, const char* nativeScrollbars)
	{
		std::ofstream skin(folder + "/skin.xml", std::ios::trunc);
		skin << "<skin><resources><dbitmap name='part' size='4,4'/><bitmapcollection name='scrollbar'>";
		for(int32 i = 0; i < pictures; i++)
			skin << "<bitmap bitmap='part'/>";
		skin << "</bitmapcollection></resources>";
		if(nativeScrollbars)
			skin << "<definitions><define name='Use Native Scrollbars' value='" << nativeScrollbars << "'/></definitions>";
		skin << "</skin>";
		// Closed before the load, since the wizard opens the file by its path and the end of the
		// text may still sit in the stream's buffer.
		skin.close();
		// As the application adopts a skin: its dependents hear of it.
		UIWizard* wizard = UIWizard::getInstance();
		if(!wizard->loadSkin(folder + "/skin.xml"))
			return false;
		wizard->notifyDependents();
		return true;
	}

	std::string folder;
};

// Counts the questions whether the program may quit and answers each with allow. The test never
// hands it to the controller: that it exists is enough for the controller to ask it.
class QuitRecordingApplication : public UApplication
{
public:
	bool canQuit(bool) override
	{
		++asked;
		return allow;
	}
	int32 asked = 0;
	bool allow = true;
};

} // namespace applicationscheme_test

using namespace applicationscheme_test;

TEST_F(SchemeTest, ScrollBarsComeFromTwelveSkinPicturesUnlessTheSkinAsksForNativeOnes)
{
	const int32 defaultWidth = UScheme().getMetric(6);
	// Kind and width are decided apart. Eleven pictures are one too few for a bitmap scroll bar,
	// yet the width stays kBitmapScrollBarWidth; only the definition "1" brings the base scheme's
	// width. The rows share one wizard, so the last one, coming after two rows with "1", also
	// needs a load to drop the definitions of the skin before it.
	const struct
	{
		int32 pictures;
		const char* nativeScrollbars;
		bool bitmapScrollBars;
		int32 scrollBarWidth;
	} cases[] = {
	    {11, nullptr, false, TScheme::kBitmapScrollBarWidth},
	    {12, nullptr, true, TScheme::kBitmapScrollBarWidth},
	    {12, "0", true, TScheme::kBitmapScrollBarWidth},
	    {12, "1", false, defaultWidth},
	    {0, "1", false, defaultWidth},
	    {0, nullptr, false, TScheme::kBitmapScrollBarWidth},
	};
	for(const auto& c : cases)
	{
		const std::string label = std::to_string(c.pictures) + " pictures, definition " +
		                          (c.nativeScrollbars ? c.nativeScrollbars : "absent");
		ASSERT_TRUE(loadSkin(c.pictures, c.nativeScrollbars)) << label;
		EXPECT_EQ(TScheme::usesBitmapScrollBars(), c.bitmapScrollBars) << label;
		IPtr<TScheme> scheme = owned(new TScheme);
		EXPECT_TRUE(scheme->resetMetrics()) << label;
		EXPECT_EQ(scheme->getMetric(6), c.scrollBarWidth) << label;
		IPtr<UView> bar = owned(scheme->createControl(TScheme::kScrollBar, Rect(0, 0, 15, 100), 0, nullptr, nullptr));
		ASSERT_TRUE(bar) << label;
		auto* drawn = castTo<UBitmapScrollBar>(bar.get());
		EXPECT_EQ(drawn != nullptr, c.bitmapScrollBars) << label;
		EXPECT_TRUE(castTo<UCustomScrollBar>(bar.get())) << label;
		if(drawn)
			EXPECT_EQ(drawn->getBitmaps(), static_cast<UBitmapCollection*>(&TScheme::getScrollBarBitmaps())) << label;
	}
}

TEST_F(SchemeTest, WithoutASkinTheDefinitionReadsZero)
{
	UIWizard::deleteInstance();
	EXPECT_EQ(TScheme::getNativeScrollbarsDefinition(), 0);
	EXPECT_FALSE(TScheme::usesBitmapScrollBars());
}

TEST_F(SchemeTest, TextButtonsAreDialogButtonsSizedByTheirRectangleOrByThemselves)
{
	// An empty rectangle leaves the size to the button: it asks for at least 3 by 1 units. A given
	// rectangle, as in placed below, decides alone, and the minimum is 0.
	AppUI::ControlDesc empty(AppUI::kDialogButtonType);
	TScheme::describeTextButton(empty, Rect(), nullptr, u"OK");
	EXPECT_EQ(empty.minUnitSize[0], 3.0);
	EXPECT_EQ(empty.minUnitSize[1], 1.0);
	EXPECT_TRUE(empty.rect.isEmpty());

	AppUI::ControlDesc placed(AppUI::kDialogButtonType);
	TScheme::describeTextButton(placed, Rect(10, 20, 110, 45), nullptr, nullptr);
	EXPECT_EQ(placed.rect, Rect(10, 20, 110, 45));
	EXPECT_EQ(placed.minUnitSize[0], 0.0);
	EXPECT_TRUE(placed.title.isEmpty());

	IPtr<TScheme> scheme = owned(new TScheme);
	IPtr<Binding::Value> value = owned(new Binding::Value);
	IPtr<UView> sized = owned(scheme->createControl(TScheme::kTextButton, Rect(), 0, value, u"Continue"));
	ASSERT_TRUE(sized);
	auto* button = dynamic_cast<AppUI::Controls::UniControl*>(sized.get());
	ASSERT_TRUE(button) << "a text button is the unified control's dialog button";
	EXPECT_TRUE(dynamic_cast<AppUI::Gadgets::DialogButtonGadget*>(button->getRendererRoot()->getChildren()->items[0]));
	EXPECT_EQ(button->getValue(), value.get());
	EXPECT_EQ(Testing::u8(button->getName()), "Continue");
	EXPECT_TRUE(button->isFocusEnabled()) << "it takes the keyboard focus as the platform's buttons do";
	// 75 by 25 for 3 by 1 units means a unit of 25 in both directions; these are lower bounds,
	// since the size described is a minimum.
	EXPECT_GE(button->getFrameRect().getWidth(), 75) << "three units";
	EXPECT_GE(button->getFrameRect().getHeight(), 25);

	// Named only after it is made, as the alert box's buttons are, it is the scheme's own.
	IPtr<UView> untitled = owned(scheme->createControl(TScheme::kTextButton, Rect(), 0, value, nullptr));
	ASSERT_TRUE(castTo<UControl>(untitled.get()));
	EXPECT_FALSE(dynamic_cast<AppUI::Controls::UniControl*>(untitled.get()));

	// 50 by 20 is less than the 75 by 25 above, so this also shows that a given rectangle is not
	// enlarged to the minimum.
	IPtr<UView> fixed = owned(scheme->createControl(TScheme::kTextButton, Rect(5, 6, 55, 26), 0, nullptr, u"Ok"));
	ASSERT_TRUE(fixed);
	EXPECT_EQ(fixed->getFrameRect(), Rect(5, 6, 55, 26));
}

TEST_F(SchemeTest, ClosingTheMainWindowQuitsUnlessTheQuitIsRefused)
{
	UController& controller = UController::instance();
	controller.install();
	{
		// The inner scope lets the window, the view and the application go before the controller
		// shuts down.
		QuitRecordingApplication application;
		application.allow = false;
		IPtr<RodaridManagerWindowView> view = owned(new RodaridManagerWindowView);
		EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 1000, 700));
		// Held by the test too, so that the window can still be asked isOpen after it has closed.
		IPtr<UWindow> mainWindow = view->setWindowState(UBaseView::kDocument);
		ASSERT_TRUE(mainWindow);

		mainWindow->closeWindow();
		EXPECT_EQ(application.asked, 1);
		EXPECT_FALSE(controller.isQuitting());
		EXPECT_TRUE(mainWindow->isOpen()) << "a refused quit keeps the window";

		application.allow = true;
		mainWindow->closeWindow();
		// 2, not 1: a refusal is not remembered, and each close asks once.
		EXPECT_EQ(application.asked, 2);
		EXPECT_TRUE(controller.isQuitting());
		EXPECT_FALSE(mainWindow->isOpen()) << "the quit closed the main window";
	}
	controller.shutDown();
}

} // namespace Quillmark::WQD
