// A small skin with a texture, a scroll view, a view list and a rendered template, built by the
// wizard, laid out in a window, rendered and checked at chosen pixels.

#include "ViewTestSupport.h"

#include "graphics/tests/PictureTestSupport.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UTexture.h"
#include "gui/view/UViewListView.h"

#include <fstream>

namespace Quillmark {

namespace {

// Column x is opaque with blue = x * 8.
uint32 skinColumnColour(int32 x)
{
	return 0xFF000000u | uint32(x * 8);
}

class SkinScrollViewTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		PictureTesting::writeFile(folder.path() + "/cols.png",
		                          PictureTesting::makePng(20, 4, [](int32 x, int32) { return skinColumnColour(x); }));
		PictureTesting::writeFile(folder.path() + "/red.png", PictureTesting::makePng(30, 10, 0xFFFF0000u));
		std::ofstream(folder.path() + "/skin.xml")
		    << "<skin><resources><bitmap name='cols' file='cols.png'/><bitmap name='red' file='red.png'/></resources>"
		       "<templates>"
		       "<template name='main' size='0,0,300,200'>"
		       "<texture size='25,0,65,10' bitmap='cols' style='tiled' align='parent'/>"
		       "<texture size='0,0,10,10' bitmap='missing' style='tiled'/>"
		       "<scrollview size='0,20,60,40' style='vscroll|overlayscrollbars' child='tall' bgcolor='#00FF00'/>"
		       "<scrollview size='0,80,60,40' style='vscroll'/>"
		       "<viewlist size='100,0,0,20' style='size-to-content' spacing='2'>"
		       "<item name='cell'/><item name='cell'/></viewlist>"
		       "<render size='200,0,0,0' template='cell' scale='50'/>"
		       "<painted size='200,50,210,60' painter='nothing'/>"
		       "</template>"
		       "<template name='tall'><image size='0,0,50,100' bitmap='red' style='scale'/></template>"
		       "<template name='cell'><image size='0,0,30,10' bitmap='red'/></template>"
		       "</templates></skin>";
	}

	PictureTesting::TemporaryFolder folder;
};

} // namespace

TEST_F(SkinScrollViewTest, BuiltLaidOutAndRendered)
{
	UIWizard wizard;
	ASSERT_TRUE(wizard.loadSkin(folder.path() + "/skin.xml"));
	UIWizard::AlternateWizard current(&wizard);
	UView* root = wizard.createView("main", nullptr, nullptr);
	ASSERT_NE(root, nullptr);
	window->addView(root);

	std::vector<std::string> classes;
	for(int32 i = 0; i < root->getChildCount(); ++i)
		classes.push_back(root->getChild(i)->isA());
	// The texture of an unknown bitmap and the scroll view without content make nothing.
	EXPECT_EQ(classes, (std::vector<std::string>{"UTextureView", "UScrollView", "UViewListView", "UTextureImageView",
	                                              "UTextureView"}));

	auto* scrollView = static_cast<UScrollView*>(root->getChild(1));
	ASSERT_NE(scrollView->getClientView(), nullptr);
	EXPECT_EQ(scrollView->getClientView()->getHeight(), 100);
	EXPECT_EQ(scrollView->getFrameRect(), Rect(0, 20, 60, 60));
	EXPECT_EQ(scrollView->getVScrollValue()->getMax(), 60);

	auto* list = static_cast<UViewListView*>(root->getChild(2));
	EXPECT_EQ(list->getChildCount(), 2);
	EXPECT_EQ(list->getWidth(), 30 + 2 + 30);

	// Rendered at half scale: 15 × 5, its rectangle taken from the bitmap.
	EXPECT_EQ(root->getChild(3)->getFrameRect(), Rect(200, 0, 215, 5));

	GTK::Bitmap rendered(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*window, rendered);
	// Tiles aligned to the parent: the view at 25 starts with column 5.
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 25, 1), skinColumnColour(5));
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 40, 1), skinColumnColour(0));
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 5, 25), 0xFFFF0000u);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 55, 25), 0xFF00FF00u);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 135, 5), 0xFFFF0000u);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 202, 2), 0xFFFF0000u);
}

} // namespace Quillmark
