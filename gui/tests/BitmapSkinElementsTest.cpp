// The skin elements of the bitmap views: which class each element makes from the resources it
// names, and the plain views it falls back to when a resource is missing.

#include "ViewCreationSupport.h"

#include "base/values/IntValue.h"
#include "gui/skin/UIDescription.h"
#include "gui/views/UBitmapDisplay.h"
#include "gui/views/UBitmapScrollBar.h"
#include "gui/views/UBitmapTextDisplay.h"
#include "gui/views/UBmpTextButton.h"
#include "gui/views/UCustomScrollBar.h"
#include "gui/views/UDrawnScale.h"
#include "gui/views/UFrame.h"

namespace Quillmark::ViewCreationTesting {

using BitmapSkinElementsTest = WizardFixture;

TEST_F(BitmapSkinElementsTest, EachElementMakesItsViewFromTheResourcesItNames)
{
	controller->permissive = true;
	controller->values["level"] = new Binding::IntValue(0, 3);
	std::string parts;
	for(int32 i = 0; i < 12; i++)
		parts += "<bitmap bitmap='part'/>";
	ASSERT_TRUE(wizard.parseDescription(
	    ("<skin><resources><dbitmap name='part' size='15,4'/><dbitmap name='frames' size='20,96'/>"
	     "<dbitmap name='sheet' size='128,60'/>"
	     "<bitmapfont name='pixels' bitmap='sheet' size='8,10' first='32' widths='6,6,6'/>"
	     "<bitmapcollection name='bars'>" +
	     parts +
	     "</bitmapcollection></resources>"
	     "<templates><template name='t' size='0,0,300,300'>"
	     "<scrollbar name='a' size='0,0,15,100' bitmaps='bars' style='vertical'/>"
	     "<scrollbar name='b' size='20,0,35,100' bitmaps='absent' style='vertical'/>"
	     "<bitmapdisplay name='level' size='40,0,60,32' bitmap='frames'/>"
	     "<bitmapdisplay name='level' size='40,40,60,72' bitmap='absent'/>"
	     "<bitmapscale name='level' size='70,0,80,100' bitmap='frames' background='frames'/>"
	     "<bitmapscale name='level' size='90,0,100,100' segmentsize='0'/>"
	     "<bitmaptext name='c' size='110,0,200,12' bitmapfont='pixels'/>"
	     "<bitmaptext name='c' size='110,20,200,32' bitmapfont='absent'/>"
	     "<decor size='110,40,200,80' style='solidroundrect' radius='6' title='Box'/>"
	     "<bitmaptextswitch name='d' size='110,90,200,110' bitmap='frames' title='On'/>"
	     "</template></templates></skin>")
	        .c_str()))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	struct Case
	{
		const char* name;
		const char8* className;
		const char8* notClassName;
	};
	// A display without frames makes nothing: the element is skipped.
	const Case cases[] = {
	    {"scroll bar with bitmaps", "UBitmapScrollBar", nullptr},
	    {"scroll bar without them", "UCustomScrollBar", "UBitmapScrollBar"},
	    {"bitmap display", "UBitmapDisplay", nullptr},
	    {"bitmap scale", "UBitmapScale", nullptr},
	    {"scale without bitmaps", "UDrawnScale", "UBitmapScale"},
	    {"bitmap text", "UBitmapTextDisplay", nullptr},
	    {"text without its font", "UTextDisplay", "UBitmapTextDisplay"},
	    {"decor", "UFrame", nullptr},
	    {"bitmap text switch", "UBitmapTextSwitch", nullptr},
	};
	ASSERT_EQ(root->getChildCount(), int32(std::size(cases))) << dump(root);
	for(int32 i = 0; i < root->getChildCount(); i++)
	{
		const Case& c = cases[i];
		UView* view = root->getChild(i);
		EXPECT_TRUE(view->isTypeOf(c.className, true)) << c.name << ": " << view->isA();
		if(c.notClassName)
			EXPECT_FALSE(view->isTypeOf(c.notClassName, true)) << c.name;
	}
	auto* bar = castTo<UBitmapScrollBar>(root->getChild(0));
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->getBitmaps(), wizard.getDescription()->getBitmapCollection("bars"));
	EXPECT_EQ(castTo<UDrawnScale>(root->getChild(4))->getPixelStep(), 1) << "a step of 0 counts as 1";
	auto* frame = castTo<UFrame>(root->getChild(7));
	EXPECT_EQ(frame->getKind(), UFrame::kSolidRoundRect);
	EXPECT_EQ(frame->getCornerRadius(), 6);
	EXPECT_EQ(castTo<UBitmapTextDisplay>(root->getChild(5))->getBitmapFont(),
	          wizard.getDescription()->getBitmapFont("pixels"));
	root->release();
}

} // namespace Quillmark::ViewCreationTesting
