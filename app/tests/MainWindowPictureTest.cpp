// The main window drawn on the headless platform from the program's skin: the header, the line
// backgrounds, an issue badge and the footer at chosen pixels. With SHELFWRIGHT_PICTURE_DIR set,
// the window's pixels are written there as "main-window.png".

#include "MainWindowTestSupport.h"

#include "gui/controls/UControl.h"
#include "gui/window/UWindow.h"

namespace Quillmark::MainWindowTesting {

class MainWindowPictureTest : public MainWindowTest
{
};

uint32 rgbOf(uint32 pixel)
{
	return pixel & 0xFFFFFF;
}

TEST_F(MainWindowPictureTest, TheWindowDrawsItsHeaderLinesBadgesAndFooter)
{
	addLibrary({"Acme Audio", "Strings", 0, 2, 1100, 1, 0});
	addLibrary({"Acme Audio", "Brass", 1, 1, 5000, 10, 0});
	addLibrary({"Piano Works", "Grand", 2, 1, 3000, 20, 0});
	makeController();
	// "Grand" shows an issue.
	WQD::ProductInfoController* grand = list->findRowByLibraryName("Grand");
	ASSERT_TRUE(grand);
	grand->getValue("HasIssues")->setValue(1);
	IPtr<UWindow> main = openMainWindow();
	ASSERT_TRUE(main);
	HeadlessTesting::HeadlessWindow* platform = platformOf(*main);
	ASSERT_TRUE(platform);
	savePicture(platform, "main-window.png");

	// The header's band with its accent line, the first line's background, the footer band.
	EXPECT_EQ(rgbOf(platform->pixelAt(3, 3)), 0xE6EAF0u);
	EXPECT_EQ(rgbOf(platform->pixelAt(3, 55)), 0x2F6FD0u);
	EXPECT_EQ(rgbOf(platform->pixelAt(300, 56 + 66)), 0xFAFBFDu);
	EXPECT_EQ(rgbOf(platform->pixelAt(990, 696)), 0xE8EBF1u);
	// The lines are sorted by name: Brass, Grand, Strings. Grand's issue badge is red at its
	// centre; Brass shows none there.
	const int32 badgeX = 538 + 8;
	const int32 firstLine = 56;
	const int32 lineHeight = 72;
	uint32 grandBadge = rgbOf(platform->pixelAt(badgeX, firstLine + lineHeight + 12 + 3));
	EXPECT_GT((grandBadge >> 16) & 0xFF, 0xC0u) << std::hex << grandBadge;
	EXPECT_LT((grandBadge >> 8) & 0xFF, 0x60u) << std::hex << grandBadge;
	EXPECT_EQ(rgbOf(platform->pixelAt(badgeX, firstLine + 12 + 3)), 0xFAFBFDu);
	// The closed "Details" box is light inside on the line's light ground (it stands at the
	// right edge of the line, which ends where the scroll bar begins).
	EXPECT_EQ(rgbOf(platform->pixelAt(836, firstLine + 22 + 13)), 0xFFFFFFu);

	// "Details" opens the container lines of its library, made as they first open: closed, the
	// details hold no line views, which a window of thousands of containers made before it
	// first painted.
	WQD::ProductInfoController* strings = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(strings);
	URowColumn* containers = strings->getContainerList();
	ASSERT_TRUE(containers);
	EXPECT_EQ(containers->getChildCount(), 0);
	auto* details = castTo<WQD::DisabledView>(containers->getParent());
	ASSERT_TRUE(details);
	EXPECT_FALSE(details->isActive());
	EXPECT_EQ(details->getFrameRect().getHeight(), 0);
	strings->getValue("Details")->performEdit(1);
	Testing::deliverDeferred();
	HeadlessTest::controller->flush();
	EXPECT_EQ(containers->getChildCount(), 2);
	EXPECT_TRUE(details->isActive());
	EXPECT_GE(details->getFrameRect().getHeight(), 2 * 24);
	savePicture(platform, "main-window-details.png");
	main->removeView(root);
	root->release();
	main->closeAndRelease();
}

// A click on a line's "Details" box opens its container lines and leaves them open; a second
// click closes them.
TEST_F(MainWindowPictureTest, ClickingDetailsKeepsTheContainerLinesOpenUntilClickedAgain)
{
	addLibrary({"Acme Audio", "Strings", 0, 2, 1100, 1, 0});
	makeController();
	IPtr<UWindow> main = openMainWindow();
	ASSERT_TRUE(main);
	HeadlessTesting::HeadlessWindow* platform = platformOf(*main);
	ASSERT_TRUE(platform);
	WQD::ProductInfoController* strings = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(strings);
	Binding::Value* details = strings->getValue("Details");
	UView* box = root->findLastViewIf(
	    [details](const UView* view) {
		    auto* control = castTo<UControl>(const_cast<UView*>(view));
		    return control && control->getValue() == details;
	    },
	    true);
	ASSERT_TRUE(box);
	Point centre(box->getWidth() / 2, box->getHeight() / 2);
	box->localToWindow(centre);
	auto click = [&] {
		using Record = UI::Platform::MouseEventRecord;
		HeadlessTest::controller->advanceTime(2000);
		HeadlessTest::controller->postMouse(platform, Record::kMove, centre.x, centre.y, 0, 0);
		HeadlessTest::controller->postMouse(platform, Record::kDown, centre.x, centre.y, 1, 0);
		HeadlessTest::controller->postMouse(platform, Record::kUp, centre.x, centre.y, 1, 0);
		HeadlessTest::controller->processAll();
		Testing::deliverDeferred();
		HeadlessTest::controller->flush();
	};
	auto* lines = castTo<WQD::DisabledView>(strings->getContainerList()->getParent());
	ASSERT_TRUE(lines);
	click();
	EXPECT_EQ(details->getValue(), 1);
	EXPECT_TRUE(lines->isActive());
	EXPECT_GE(lines->getFrameRect().getHeight(), 2 * 24);
	click();
	EXPECT_EQ(details->getValue(), 0);
	EXPECT_FALSE(lines->isActive());
	EXPECT_EQ(lines->getFrameRect().getHeight(), 0);
	main->removeView(root);
	root->release();
	main->closeAndRelease();
}

} // namespace Quillmark::MainWindowTesting
