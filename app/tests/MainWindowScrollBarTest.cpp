// The main window's library list scrolls with the bar that the program's skin draws from its
// "scrollbar" pictures, once the program's scheme is the current one: 18 points thick, its
// track, thumb and arrow buttons read at pixels. With SHELFWRIGHT_PICTURE_DIR set, the window's
// pixels are written there as "main-window-scrollbar.png".

#include "MainWindowTestSupport.h"

#include "app/TScheme.h"
#include "gui/USkinBitmapCollection.h"
#include "gui/views/UBitmapScrollBar.h"
#include "gui/window/UWindow.h"

namespace Quillmark::MainWindowTesting {

// The program's scheme asks the application's own wizard for the skin, as the program loads
// it there.
class MainWindowScrollBarTest : public MainWindowTest
{
protected:
	void SetUp() override
	{
		MainWindowTest::SetUp();
		UIWizard* shared = UIWizard::getInstance();
		ASSERT_TRUE(shared->loadSkin(std::string(SHELFWRIGHT_SKIN_DIR) + "/skin.xml"));
		shared->notifyDependents();
	}
	void TearDown() override
	{
		MainWindowTest::TearDown();
		UIWizard::deleteInstance();
	}
};

TEST_F(MainWindowScrollBarTest, TheListScrollsWithTheSkinsPictureBar)
{
	IPtr<WQD::TScheme> scheme = owned(new WQD::TScheme);
	UScheme::ScopedCurrent current(scheme.get());
	ASSERT_TRUE(WQD::TScheme::usesBitmapScrollBars())
	    << "the skin's collection holds " << WQD::TScheme::getScrollBarBitmaps().getCount() << " pictures";
	scheme->resetMetrics();

	// More lines than the list shows.
	for(int32 i = 0; i < 12; i++)
		addLibrary({"Acme Audio", "Library " + std::to_string(10 + i), 0, 1, 1000, uint8(1 + 2 * i), 0});
	makeController();
	IPtr<UWindow> main = openMainWindow();
	ASSERT_TRUE(main);

	UScrollView* scroll = list->getScrollView();
	ASSERT_TRUE(scroll);
	auto* bar = castTo<UBitmapScrollBar>(scroll->getVScrollBar());
	ASSERT_TRUE(bar) << "the scheme made the list's bar from the skin's pictures";
	EXPECT_EQ(bar->getClientRect().getWidth(), WQD::TScheme::kBitmapScrollBarWidth);
	EXPECT_DOUBLE_EQ(bar->getButtonLength(), 18) << "one look of the film strip, not both";

	HeadlessTesting::HeadlessWindow* platform = platformOf(*main);
	ASSERT_TRUE(platform);
	savePicture(platform, "main-window-scrollbar.png");
	// The bar lies along the list's right edge, below the header (56) and above the footer.
	const Rect frame = scroll->getVScrollBarRect();
	Point origin(frame.left, frame.top);
	scroll->localToWindow(origin);
	const int32 middle = origin.x + 9;
	auto rgbAt = [&](int32 x, int32 y) { return platform->pixelAt(x, y) & 0xFFFFFF; };
	// The up button's arrow is dark at its centre, its corner the track's grey; the thumb's
	// grey starts below the button; the track's grey shows below the thumb.
	EXPECT_EQ(rgbAt(middle, origin.y + 9), 0x5C6678u);
	EXPECT_EQ(rgbAt(origin.x + 2, origin.y + 2), 0xEEF1F5u);
	EXPECT_EQ(rgbAt(middle, origin.y + 18 + 10), 0xB4BCCAu);
	const Geometry::Rect& thumb = bar->getDrawnThumbRect();
	ASSERT_LT(thumb.bottom() + 4, frame.getHeight() - 18) << "the thumb leaves some track below it";
	EXPECT_EQ(rgbAt(middle, origin.y + int32(thumb.bottom()) + 2), 0xEEF1F5u);
	// The hairline towards the list.
	EXPECT_EQ(rgbAt(origin.x, origin.y + 100), 0xD6DBE4u);

	main->removeView(root);
	root->release();
	main->closeAndRelease();
}

} // namespace Quillmark::MainWindowTesting
