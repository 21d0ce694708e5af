// The skin's text elements and boxes: "text", "edit", "valuebox", "rationalbox", "updownbox"
// and the "ULabeledTextEdit" control class, made by the wizard with their keywords, sizes and
// texts.

#include "gui/tests/ViewCreationSupport.h"

#include "files/tests/FilesTestSupport.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/controls/ULabeledTextEdit.h"
#include "gui/controls/URationalValueBox.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/controls/UValueBox.h"

#include <fstream>

namespace Quillmark::ViewCreationTesting {

namespace BoxSkinDetail {

using BoxSkinTest = WizardFixture;

// The four children come out in the order of the template's elements, so getChild(0) to
// getChild(3) follow the description from top to bottom. The styles are compared whole, not bit by
// bit, so a keyword that sets one bit too many fails as surely as one that is ignored.
TEST_F(BoxSkinTest, TextElementsMakeTheirDisplaysWithKeywordsSizesAndTexts)
{
	// The value has to be there before createView runs, since the valuebox of the same name is
	// bound to it while the view is made.
	controller->addValue("gain");
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='t' size='0,0,300,200'>"
	    "<text name='label' title='Name' style='border title-right'/>"
	    "<edit name='field' size='0,30,120,50' style='immediate no-focus-rightclick' placeholder='type' just='left'"
	    " units='dB' offset='3,1'/>"
	    "<valuebox name='gain' size='0,60,80,80' style='horiz-valuebar bilinear no-title popup-slider'/>"
	    "<text name='wide' size='0,90,80,110' displaywidth='40'/>"
	    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	// The caller owns the returned view and gives it up with release() at the end. The children
	// fetched below are only borrowed from it.
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 4);

	auto* label = castTo<UTextDisplay>(root->getChild(0));
	ASSERT_NE(label, nullptr);
	EXPECT_STREQ(label->isA(), "UTextDisplay");
	EXPECT_EQ(label->getStyle(), 0x5);
	EXPECT_EQ(std::u16string(label->getName().text16()), std::u16string(u"Name"));
	EXPECT_EQ(label->getFrameRect().getHeight(), 20) << "a missing size takes the data field metrics";

	auto* field = castTo<UTextEdit>(root->getChild(1));
	ASSERT_NE(field, nullptr);
	EXPECT_STREQ(field->isA(), "UTextEdit");
	EXPECT_EQ(field->getStyle(), 0x880000);
	EXPECT_EQ(std::u16string(field->getPlaceholder().text16()), std::u16string(u"type"));
	EXPECT_EQ(std::u16string(field->getUnits().text16()), std::u16string(u"dB"));
	// The keyword 'left' turns into 1, as 'right' turns into 2 in the tests below. Of the offset
	// '3,1' the second number is the vertical inset checked next.
	EXPECT_EQ(field->getAlignment(), 1);
	EXPECT_EQ(field->getVerticalInset(), 1);
	EXPECT_EQ(field->getTextWidth(), 0) << "an edit without displaywidth gets 0";

	auto* gain = castTo<UValueBox>(root->getChild(2));
	ASSERT_NE(gain, nullptr);
	// Four keywords give four parts: three have named flags, and the 0x2 is what remains for
	// 'no-title'.
	EXPECT_EQ(gain->getStyle(), UValueBox::kValueBar | UValueBox::kBilinear | UValueBox::kPopupSlider | 0x2);
	// This compares pointers: the box must hold the controller's own value object, not another one
	// with the same number.
	EXPECT_EQ(gain->getValue(), controller->values["gain"]);

	auto* wide = castTo<UTextDisplay>(root->getChild(3));
	ASSERT_NE(wide, nullptr);
	EXPECT_EQ(wide->getTextWidth(), 40);
	root->release();
}

// A size that is absent and a size of zero both fall back to default metrics, while the position
// given is kept. The first box has no size at all, the second has a corner but no extent, and the
// third brings its own size.
TEST_F(BoxSkinTest, FractionAndArrowBoxesTakeTheButtonMetrics)
{
	controller->addValue("steps");
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='t' size='0,0,300,200'>"
	    "<rationalbox name='ratio' placeholder='-' just='right'/>"
	    "<updownbox name='steps' size='0,40,0,0' style='leftright repeat'/>"
	    "<updownbox name='drop' size='40,40,56,60' style='down transparent'/>"
	    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 3);
	auto* ratio = castTo<URationalValueBox>(root->getChild(0));
	ASSERT_NE(ratio, nullptr);
	EXPECT_EQ(ratio->getFrameRect().getWidth(), 82);
	EXPECT_EQ(ratio->getFrameRect().getHeight(), 28);
	EXPECT_EQ(std::u16string(ratio->getPlaceholder().text16()), std::u16string(u"-"));
	// The box passes 'just' on to the text edit inside it, so the alignment is read there.
	EXPECT_EQ(ratio->getTextEdit()->getAlignment(), 2);
	auto* steps = castTo<UUpDownBox>(root->getChild(1));
	ASSERT_NE(steps, nullptr);
	EXPECT_EQ(steps->getStyle(), UUpDownBox::kLeftRight | UUpDownBox::kRepeat);
	// The size '0,40,0,0' has no width or height, so 28 is used for both: the right edge is 0 + 28
	// = 28 and the bottom 40 + 28 = 68.
	EXPECT_EQ(steps->getFrameRect(), Rect(0, 40, 28, 68));
	EXPECT_EQ(steps->getValue(), controller->values["steps"]);
	auto* drop = castTo<UUpDownBox>(root->getChild(2));
	ASSERT_NE(drop, nullptr);
	EXPECT_EQ(drop->getStyle(), UUpDownBox::kDown | UUpDownBox::kTransparent);
	root->release();
}

TEST_F(BoxSkinTest, TheLabeledTextEditClassNeedsItsBitmap)
{
	// The creator is registered before the skin is used, so that the class name in the control
	// element can be resolved.
	ASSERT_TRUE(ULabeledTextEdit::registerSkinCreator());
	// The picture goes into the folder of skin.xml because the skin names it by a relative path.
	// Its width of 6 is what identifies it further down.
	PictureTesting::writeFile(folder + "/lens.png", PictureTesting::makePng(6, 6, 0xFF000000u));
	// The stream is a temporary that is destroyed at the end of this statement, which flushes and
	// closes the file before loadSkin reads it.
	std::ofstream(folder + "/skin.xml", std::ios::trunc)
	    << "<skin><resources><bitmap name='lens' file='lens.png'/></resources><templates>"
	    << "<template name='t' size='0,0,300,100'>"
	    << "<control class='ULabeledTextEdit' name='query' size='0,0,120,20' style='hover' labelBitmap='lens'"
	    << " labelString='Search' just='right'/>"
	    << "<control class='ULabeledTextEdit' name='none' size='0,30,120,50' labelBitmap='missing'/>"
	    << "</template></templates></skin>";
	ASSERT_TRUE(wizard.loadSkin(folder + "/skin.xml")) << utf8(wizard.getErrorText());
	controller->addValue("query");
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	// The second control names a bitmap that the resources do not define. It alone is dropped; the
	// rest of the template is still built.
	ASSERT_EQ(root->getChildCount(), 1) << "no control without its bitmap";
	auto* edit = castTo<ULabeledTextEdit>(root->getChild(0));
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(edit->getStyle(), ULabeledTextEdit::kHover);
	EXPECT_EQ(std::u16string(edit->getLabelText().text16()), std::u16string(u"Search"));
	ASSERT_NE(edit->getLabelBitmap(), nullptr);
	EXPECT_EQ(edit->getLabelBitmap()->getWidth(), 6);
	EXPECT_GT(edit->getLabelTextWidth(), 0);
	EXPECT_EQ(edit->getAlignment(), 2);
	EXPECT_EQ(edit->getValue(), controller->values["query"]);
	// The element's name only selects the controller's value, and labelString becomes the label
	// text, so neither ends up as the view's own name.
	EXPECT_TRUE(edit->getName().isEmpty());

	// The hint shows while the value is empty and the mouse is inside.
	EXPECT_FALSE(edit->showsHint());
	EXPECT_TRUE(edit->onMouseEnter(Point(1, 1)));
	EXPECT_TRUE(edit->showsHint());
	// The mouse is still inside here, so the hint can only vanish because the value is no longer
	// empty.
	controller->values["query"]->setValue(1);
	EXPECT_FALSE(edit->showsHint());
	EXPECT_TRUE(edit->onMouseExit(Point(1, 1)));
	EXPECT_FALSE(edit->hasFlag(UView::kMouseInside));
	root->release();
}

} // namespace BoxSkinDetail

} // namespace Quillmark::ViewCreationTesting
