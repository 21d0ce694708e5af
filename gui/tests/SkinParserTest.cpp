/*
 * Checks the skin parser and the description it produces by feeding literal markup through it and
 * reading the node tree back. A text either fails with a message and line, or yields a
 * UIDescription whose templates are fetched by name, searched for views and compared by rectangle,
 * flags, kind or whole dump. Size expressions resolve against the default UScheme, so several
 * expected rectangles are computed from its metrics. A parsed description carries one reference
 * for the test, which a smart pointer gives back; the clone test counts by hand because it checks
 * both orders of release.
 */
#include "gui/tests/SkinTestSupport.h"

#include "graphics/UFont.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/view/UScheme.h"
#include "gui/views/UColumnsController.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quillmark;
using namespace Quillmark::SkinTesting;

namespace {

// Deleter that gives back a reference instead of deleting, because a description is reference
// counted and may have other holders. unique_ptr does not call its deleter for null, so the null
// of a failed parse needs no check here.
struct ReleaseDescription
{
	void operator()(UIDescription* description) const { description->release(); }
};
using DescriptionPtr = std::unique_ptr<UIDescription, ReleaseDescription>;

// Takes over the one reference parseSkin returns. A failed parse gives an empty pointer, which the
// tests check as a bool. When error is given it is overwritten on each call and emptied on
// success, so one string can serve a whole loop.
DescriptionPtr parsed(const std::string& text, std::string* error = nullptr, UIWizard* wizard = nullptr)
{
	return DescriptionPtr(parseSkin(text, error, wizard));
}

// Searches depth first in document order, testing each child before that child's own subtree, and
// returns the first match. The scope node itself is not tested. Where a name occurs twice, as
// "message" does in the alert box, the earlier one wins. Null means no match, so callers that
// dereference at once rely on the name being in their text.
FViewNode* viewNamed(const FTagNode& scope, const char8* name)
{
	for(FTagNode* child : scope.getChildren())
	{
		// isKind accepts more than the plain view: the buttons of the find dialog are found
		// through this line although their nodes report a kind of their own. That is also what
		// allows the cast to FViewNode.
		if(child->isKind(kSkinView) && std::strcmp(child->getName(), name) == 0)
			return static_cast<FViewNode*>(child);
		if(FViewNode* found = viewNamed(*child, name))
			return found;
	}
	return nullptr;
}

// Holds two views named "message" in variants with opposite conditions. The parser keeps both
// variants, so tests reach the second one through the parent of the first. Style lists are
// separated by a blank in one place and by a bar in another.
const char* const kAlertBox =
    "<template name=\"AlertBox\" attach=\"all\" scheme=\"legacyscheme\"> <rowcol style=\"vertical equalsize\" "
    "spacing=\"0,0,0,0\"> <rowcol style=\"horizontal\" margin=\"0\" spacing=\"20-scheme.margin,20-scheme.margin,0,0\"> "
    "<view name=\"icon\" size=\"0,0,64,64\"/> <rowcol style=\"horizontal\" spacing=\"0,0,0,0\" > <rowcol "
    "style=\"vertical|equalsize\" spacing=\"20,0,0,0\" > <variant condition=\"hasMessageView\"> <view "
    "name=\"message\"/> </variant> <variant condition=\"NOT hasMessageView\"> <textview name=\"message\" "
    "size=\"0,0,200,64\" style=\"auto-size\" just=\"left top\"/> </variant> <variant "
    "condition=\"hasNotAgainOption\"> <checkbox name=\"notAgain\" size=\"0,0,128,scheme.buttonheight\"/> </variant> "
    "</rowcol> </rowcol> </rowcol> <rowcol style=\"horizontal\" spacing=\"7,5,0,0\" > <variant "
    "condition=\"hasButton2 AND hasButton3\"> <rowcol style=\"horizontal\" spacing=\"0,0,0,0\" > <view "
    "name=\"placeholder\" size=\"0, 0, 84, 10\" attach=\"left\" /> <button name=\"button2\" /> </rowcol> </variant> "
    "<rowcol style=\"horizontal\" spacing=\"0,0,0,0\" attach=\"right\"> <variant condition=\"hasButton2 AND NOT "
    "hasButton3\"> <button name=\"button2\" /> </variant> <variant condition=\"hasButton3\"> <button "
    "name=\"button3\" /> </variant> <button name=\"button1\" style=\"default\" /> </rowcol> </rowcol> </rowcol> "
    "</template>";

// The columns dialog's own text, as it parses it.
const char* const kColumnsDialog = UColumnsController::getTemplateText();

// The close button is placed from the bottom of findNext, which stands before it in the text. The
// combo box lies inside a font element, one level below the template, so it is found only by a
// search that descends.
const char* const kFindDialog =
    "<template name=\"FindTextDialog\" title=\"Find\" style=\"panelstyle|rememberpos|focusnavigation\" "
    "size=\"50,50,320,90\">"
    "<font name=\"label\"><control class=\"combobox\" name=\"findText\" menu=\"history\" size=\"10,10,200,20\" "
    "style=\"border\" just=\"left\"/></font>"
    "<button name=\"findNext\" title=\"Find Next\" size=\"230,10,80,scheme.buttonheight\" attach=\"left\"/>"
    "<button name=\"close\" title=\"Close\" size=\"230,findNext.bottom+5,80,scheme.buttonheight\" attach=\"left\"/>"
    "<checkbox name=\"matchCase\" title=\"Match case\" size=\"10,40,10,20\" attach=\"left\"/>"
    "<checkbox name=\"matchWholeWord\" title=\"Match whole word\" size=\"10,60,10,20\" attach=\"left\"/>"
    "</template>";

// The line breaks and tabs between the elements must not turn into nodes: the test counts seven
// direct children and reaches three of them by index. The switch is not among the seven because
// its font element is. Its title is written as the three UTF-8 bytes of U+2717.
const char* const kKeyCommands =
    "\n<template name=\"KeyCommands\" title=\"Key Commands\" id=\"keycommand-dialog\" "
    "style=\"windowstyle|rememberpos|remembersize|sizable|close-on-escape\" focus-id=\"keycommand-dialog\">\n"
    "\t<control class=\"ExpansionBox\" name=\"expandAll\" size=\"3,6,17,17\" boxStyle=\"plus\" penCol=\"black\" "
    "backCol=\"white\"/>\n"
    "\t<control class=\"ExpansionBox\" name=\"collapseAll\" size=\"50,6,17,17\" boxStyle=\"minus\" "
    "penCol=\"black\" backCol=\"white\"/>\n"
    "\t<label title=\"All\" size=\"expandAll.right,expandAll.top + 2,20,13\" just=\"left\" style=\"autowidth\"/>\n"
    "\t<label title=\"All\" size=\"collapseAll.right,collapseAll.top + 2,20,13\" just=\"left\" "
    "style=\"autowidth\"/>\n"
    "\t<edit name=\"searchText\" size=\"110,3,300,20\" just=\"left\" attach=\"left|top|right\" "
    "style=\"border|immediate\"/>\n"
    "\t<font face=\"label\" size=\"11\" color=\"labelcolor\">\n"
    "\t\t<switch name=\"clearSearch\" size=\"411,3,20,20\" tip=\"Clear Search\" style=\"push\" "
    "titleNT=\"\xE2\x9C\x97\" attach=\"top|right\"/>\n"
    "\t</font>\n"
    "\t<view name=\"commandTree\" size=\"6,26,515,337\" attach=\"all\"/>\n"
    "</template>";

TEST(SkinParser, BuiltInTemplatesResolveTheirRectangles)
{
	const int32 margin = UScheme::getDefault()->getMetric(0);
	// Metric 1 is the one that scheme.buttonheight reads. Using it in the expected rectangles
	// keeps them right whatever height the default scheme has.
	const int32 buttonHeight = UScheme::getDefault()->getMetric(1);
	std::string error;
	// All four texts must parse before details are looked at. An unresolvable size fails the whole
	// parse, so this loop also proves that every size expression in them can be computed.
	for(const char* text : {kAlertBox, kColumnsDialog, kFindDialog, kKeyCommands})
	{
		DescriptionPtr description = parsed(text, &error);
		ASSERT_TRUE(description) << error;
	}

	DescriptionPtr alert = parsed(kAlertBox);
	FTemplateNode* box = alert->getTemplate("AlertBox");
	ASSERT_NE(box, nullptr);
	// The attach sides are the bits of 0xF00. "left" alone gives 0x100, "top|right" gives 0x600
	// for the clear button below, and "all" gives the full mask.
	EXPECT_EQ(box->getAttachFlags(), 0xF00u);
	EXPECT_EQ(viewNamed(*box, "notAgain")->getRect(), Rect(0, 0, 128, buttonHeight));
	EXPECT_EQ(viewNamed(*box, "placeholder")->getRect(), Rect(0, 0, 84, 10));
	EXPECT_EQ(viewNamed(*box, "placeholder")->getAttachFlags(), 0x100u);
	FTagNode* message = viewNamed(*box, "message")->getParent()->getChild(0);
	EXPECT_EQ(message->getKind(), 49) << "the first variant holds a plain view";
	// A variant carries its condition text as its name. Its sibling at index 1 is the "NOT
	// hasMessageView" variant, whose child is a textview and so has another kind than the plain
	// view here.
	FTagNode* variant = viewNamed(*box, "message")->getParent();
	EXPECT_EQ(variant->getKind(), kSkinVariant);
	EXPECT_STREQ(variant->getName(), "hasMessageView");
	EXPECT_EQ(variant->getParent()->getChild(1)->getChild(0)->getKind(), 76);

	DescriptionPtr find = parsed(kFindDialog);
	FTemplateNode* dialog = find->getTemplate("FindTextDialog");
	// Markup sizes are x, y, width and height, while Rect holds left, top, right and bottom. Thus
	// 50,50,320,90 becomes 50,50,370,140.
	EXPECT_EQ(dialog->getRect(), Rect(50, 50, 370, 140));
	EXPECT_EQ(viewNamed(*dialog, "findNext")->getRect(), Rect(230, 10, 310, 10 + buttonHeight));
	// findNext ends at 10 + buttonHeight, and the expression adds 5 to get the top of this button.
	// Its own height is added once more for the bottom.
	EXPECT_EQ(viewNamed(*dialog, "close")->getRect(),
	          Rect(230, 10 + buttonHeight + 5, 310, 10 + buttonHeight + 5 + buttonHeight));
	EXPECT_EQ(static_cast<FControlNode*>(viewNamed(*dialog, "findText"))->isValid(), true);
	// An attribute that was not written reads as an empty string, not as null.
	EXPECT_STREQ(static_cast<FControlNode*>(viewNamed(*dialog, "findText"))->getAttribute("nothing"), "");
	EXPECT_STREQ(viewNamed(*dialog, "close")->getTitle().getText8(), "Close");
	EXPECT_TRUE(viewNamed(*dialog, "close")->shouldTranslate());

	DescriptionPtr keys = parsed(kKeyCommands);
	FTemplateNode* commands = keys->getTemplate("KeyCommands");
	ASSERT_EQ(commands->countChildren(), 7);
	auto* label = static_cast<FViewNode*>(commands->getChild(2));
	// expandAll is 3,6,17,17, so its right edge is 20 and its top 6. The label starts at 20 and 6
	// + 2 = 8, and its 20 by 13 extent ends at 40 and 21. The next label does the same from
	// collapseAll, whose right edge is 50 + 17 = 67.
	EXPECT_EQ(label->getRect(), Rect(20, 8, 40, 21));
	EXPECT_EQ(static_cast<FViewNode*>(commands->getChild(3))->getRect(), Rect(67, 8, 87, 21));
	EXPECT_EQ(static_cast<FTextDisplayNode*>(commands->getChild(4))->getJustification(), 1);
	FViewNode* clear = viewNamed(*commands, "clearSearch");
	// The title was written as titleNT, which supplies the same kind of title text but turns
	// translation off. The close button above, with a plain title, reports the opposite.
	EXPECT_FALSE(clear->shouldTranslate());
	EXPECT_EQ(std::u16string(clear->getTitle().getUtf16()), u"\u2717");
	EXPECT_EQ(clear->getAttachFlags(), 0x600u);
	UFont font;
	// The size and colour come from the font element around the switch, with "labelcolor" looked
	// up in the scheme. The label has no font element above it, so the same call returns false
	// there.
	ASSERT_TRUE(clear->findEnclosingFont(font));
	EXPECT_EQ(font.getSize(), 11);
	EXPECT_EQ(font.getColor(), UScheme::getDefault()->getColor(UScheme::kLabelColor).getColor());
	EXPECT_FALSE(label->findEnclosingFont(font));

	// A margin of the scheme in a list of four.
	FTagNode* spaced = box->getChild(0)->getChild(0);
	// The attribute text comes back as written, with its scheme references not yet replaced by
	// numbers.
	EXPECT_STREQ(spaced->getAttributeText("spacing"), "20-scheme.margin,20-scheme.margin,0,0");
	(void)margin;
}

TEST(SkinParser, SizeExpressionsComputeWhenTheParseEnds)
{
	const int32 margin = UScheme::getDefault()->getMetric(0);
	struct Case
	{
		const char* size;
		Rect expected;
	};
	// View a is 5,10,10,20, so its edges are left 5, top 10, right 15 and bottom 30. The second
	// case gives x 15, y 29, width 5 + 10 = 15 and height 2, hence 15,29,30,31. A negative width
	// is kept, leaving right below left, and numbers left out at the end count as 0.
	const Case cases[] = {
	    {"20-scheme.margin,0,1,1", Rect(20 - margin, 0, 21 - margin, 1)},
	    {"a.right , a.bottom - 1, a.left+a.top, 2", Rect(15, 29, 30, 31)},
	    {"-5,+5,-a.left,1", Rect(-5, 5, -10, 6)},
	    {" 1 , 2 , 3 , 4 ", Rect(1, 2, 4, 6)},
	    {"1,2", Rect(1, 2, 1, 2)},
	};
	for(const Case& c : cases)
	{
		std::string error;
		DescriptionPtr description = parsed(std::string("<template name='t'><view name='a' size='5,10,10,20'/>") +
		                                        "<view name='b' size='" + c.size + "'/></template>",
		                                    &error);
		ASSERT_TRUE(description) << c.size << ": " << error;
		EXPECT_EQ(viewNamed(*description->getTemplate("t"), "b")->getRect(), c.expected) << c.size;
	}
	// One case for each way an expression can fail: a view that comes later in the text, an edge
	// that does not exist, an unknown metric, two numbers without an operator, an operator without
	// an operand, a number too large for 32 bits, and a view that refers to itself. Each must fail
	// the whole parse, not fall back to 0.
	for(const char* bad : {"later.bottom,0,0,0", "a.middle,0,0,0", "scheme.nosuchmetric,0,0,0", "1 2,0,0,0",
	                       "a.right+,0,0,0", "99999999999,0,0,0", "b.left,0,0,0"})
	{
		std::string error;
		DescriptionPtr description = parsed(std::string("<template name='t'><view name='a' size='5,10,10,20'/>") +
		                                        "<view name='b' size='" + bad + "'/><view name='later'/></template>",
		                                    &error);
		EXPECT_FALSE(description) << bad;
		EXPECT_NE(error.find("Unresolved size reference"), std::string::npos) << bad << ": " << error;
	}
	// References stay inside their template.
	std::string error;
	DescriptionPtr other = parsed("<skin><templates><template name='x'><view name='a' size='1,1,1,1'/></template>"
	                              "<template name='y'><view name='b' size='a.left,0,0,0'/></template></templates></skin>",
	                              &error);
	EXPECT_FALSE(other);
}

TEST(SkinParser, ElementsOfFailingConditionsArePassedOver)
{
	UIWizard wizard;
	// This is the only symbol defined here, and it decides between templates a and b. MAC is never
	// defined on this wizard, yet the condition of v holds, so v stays while w, which asks for
	// windows, is dropped.
	wizard.defineSymbol("linux");
	const char* text = "<skin><templates>"
	                   "<template name='a' condition='linux'><view name='kept'><view name='inner'/></view></template>"
	                   "<template name='b' condition='NOT linux'><view name='gone'><unknownthing/></view></template>"
	                   "<template name='c'><view name='v' condition='MAC'/><view name='w' condition='windows'/>"
	                   "<variant condition='windows'><view name='x'/></variant>"
	                   "<property name='p' value='1' condition='windows'/></template>"
	                   "</templates></skin>";
	std::string error;
	DescriptionPtr description = parsed(text, &error, &wizard);
	ASSERT_TRUE(description) << error;
	EXPECT_NE(description->getTemplate("a"), nullptr);
	EXPECT_EQ(description->getTemplate("b"), nullptr);
	FTemplateNode* c = description->getTemplate("c");
	ASSERT_EQ(c->countChildren(), 3) << "variants and properties keep their conditions for later";
	EXPECT_STREQ(c->getChild(0)->getName(), "v");
	EXPECT_EQ(c->getChild(1)->getKind(), kSkinVariant);
	EXPECT_EQ(c->getChild(2)->getKind(), kSkinProperty);
	// A property's value attribute is read back as the data of its node.
	EXPECT_STREQ(c->getChild(2)->getData(), "1");
}

TEST(SkinParser, UnknownElementsKeepTheirChildrenAndTextIsDropped)
{
	std::string error;
	DescriptionPtr description = parsed("<skin><templates><template name='t'>"
	                                    "<fancy name='f' colour='red'><button name='b'/>more text</fancy>"
	                                    "<shape name='s'/></template></templates>stray</skin>",
	                                    &error);
	ASSERT_TRUE(description) << error;
	ASSERT_NE(description->getTemplate("t"), nullptr) << dump(*description->getRoot());
	// Unknown elements get kind 0 and keep their attributes in written order, and the known button
	// inside one is parsed as usual. Both pieces of text are gone without an error because they
	// follow the child elements; text in front of a child fails the parse, as the test of bad
	// skins shows.
	EXPECT_EQ(dump(*description->getTemplate("t")), "50 't' '' name=t\n"
	                                                "  0 'f' '' name=f colour=red\n"
	                                                "    55 'b' '' name=b\n"
	                                                "  0 's' '' name=s\n");
	EXPECT_EQ(description->getTemplate("t")->getDescription(), description.get());
}

TEST(SkinParser, BadSkinsFailWithMessageAndLine)
{
	// 257 levels are one more than the parser accepts, and the 256 of the next string are the
	// deepest it takes. Both are needed to pin the limit from each side.
	std::string deep;
	for(int32 i = 0; i < 257; i++)
		deep += "<view>";
	for(int32 i = 0; i < 257; i++)
		deep += "</view>";
	std::string deepest;
	for(int32 i = 0; i < 256; i++)
		deepest += "<view>";
	for(int32 i = 0; i < 256; i++)
		deepest += "</view>";

	struct Case
	{
		std::string text;
		const char* message;
		const char* line;
	};
	const Case cases[] = {
	    {"<skin>\n<templates>\n</skin>", "Xml data malformed!", "Line 3"},
	    {"<skin>\ntext<templates/>\n</skin>", "Text inside an element may not hold elements", "Line 2"},
	    {"<skin>\n<templates>\n", "Unexpected end of file!", "Line 3"},
	    {"", "Unexpected end of file!", "Line 1"},
	    {"<skin><view name='a' size='1,1,1,1'\n", "Xml data malformed!", ""},
	    {"\n" + deep, "Elements nested deeper than 256 levels", "Line 2"},
	    {"<skin><" + std::string(48, 'x') + "/></skin>", "Element name longer than 47 bytes", "Line 1"},
	    {"<skin><view name='" + std::string(2048, 'v') + "'/></skin>", "Xml data malformed!", "Line 1"},
	    {"<skin><view " + std::string(48, 'n') + "='1'/></skin>", "Xml data malformed!", "Line 1"},
	};
	for(const Case& c : cases)
	{
		std::string error;
		DescriptionPtr description = parsed(c.text, &error);
		EXPECT_FALSE(description) << c.message;
		EXPECT_NE(error.find(c.message), std::string::npos) << error;
		EXPECT_NE(error.find(c.line), std::string::npos) << error;
	}
	std::string error;
	EXPECT_TRUE(parsed(deepest, &error)) << error;
	EXPECT_TRUE(parsed("<skin><view name='" + std::string(2047, 'v') + "'/></skin>", &error)) << error;

	// The node budget counts every element, skipped ones excepted.
	std::string many = "<skin>";
	// Twenty views and the skin element make 21 nodes, so a budget of 20 must fail and one of 21
	// must just suffice. The message names the standard limit of 1000000 even when a smaller
	// budget was set.
	for(int32 i = 0; i < 20; i++)
		many += "<view/>";
	many += "</skin>";
	UIParser parser(many.c_str(), static_cast<int32>(many.size()));
	parser.setNodeBudget(20);
	EXPECT_FALSE(parser.parse(nullptr));
	EXPECT_EQ(std::string(parser.getErrorMessage().text8()), "More than 1000000 elements in the skin");
	UIParser enough(many.c_str(), static_cast<int32>(many.size()));
	enough.setNodeBudget(21);
	EXPECT_TRUE(enough.parse(nullptr));
	EXPECT_EQ(enough.getNodeCount(), 21);
}

TEST(SkinDescription, SectionsLookUpsAndMerge)
{
	std::string error;
	DescriptionPtr description = parsed(
	    "<skin><header><info name='Skin-Name' value='Plain'/><info name='Application' data='Shelfwright'/></header>"
	    "<resources><bitmap name='knob' file='knob.png'/><propertycollection name='props'>"
	    "<property name='a' value='yes'/><property name='a' value='0'/><property name='b' value='2' "
	    "condition='NOT MAC'/></propertycollection><windowcomposer name='main'/></resources>"
	    "<scheme><color name='accent' color='#102030'/><color name='broken' color='nocolour'/>"
	    "<size name='margin' size='4'/></scheme>"
	    "<definitions><define name='width' value='200'/></definitions>"
	    "<templates><template name='t' help='topic'/></templates></skin>",
	    &error);
	ASSERT_TRUE(description) << error;
	// An info entry may give its text as value or as data, and both are read by the same call. A
	// name without an entry gives null.
	EXPECT_STREQ(description->getHeaderInfo("Skin-Name"), "Plain");
	EXPECT_STREQ(description->getHeaderInfo("Application"), "Shelfwright");
	EXPECT_EQ(description->getHeaderInfo("Author"), nullptr);
	EXPECT_EQ(description->findResource("knob")->getKind(), kSkinBitmap);
	EXPECT_STREQ(static_cast<FResNode*>(description->findResource("knob"))->getFile(), "knob.png");
	EXPECT_EQ(description->findResource(""), nullptr);
	EXPECT_NE(description->findWindowComposer("main"), nullptr);
	EXPECT_STREQ(description->getDefinition("width"), "200");
	GTK::Color color;
	EXPECT_TRUE(description->findColor("accent", color));
	// A colour written with six digits comes out opaque.
	EXPECT_EQ(color.toARGB(), 0xFF102030u);
	// An entry whose colour text cannot be read gives the same result as a missing entry.
	EXPECT_FALSE(description->findColor("broken", color));
	EXPECT_FALSE(description->findColor("absent", color));
	EXPECT_TRUE(description->hasSchemeDefinitions());
	EXPECT_EQ(description->getTemplate(""), nullptr);
	EXPECT_EQ(description->getTemplate(nullptr), nullptr);

	// The collection comes with a reference for the caller, given back below once the checks are
	// done.
	UPropertyCollection* properties = description->getPropertyCollection("props");
	ASSERT_NE(properties, nullptr);
	EXPECT_EQ(properties->countProperties("a"), 2);
	EXPECT_EQ(properties->countProperties("b"), 0) << "its condition does not hold";
	// Properties of the same name are all kept and told apart by index. Index 0 reads "yes" as
	// true and index 1 reads "0" as false, each against the opposite default, so a returned
	// default would show. Index 2 is past the end and gives the default, or null when the value
	// itself is asked for.
	EXPECT_TRUE(properties->getPropertyBool("a", 0, false));
	EXPECT_FALSE(properties->getPropertyBool("a", 1, true));
	EXPECT_TRUE(properties->getPropertyBool("a", 2, true));
	EXPECT_EQ(properties->getPropertyValue("a", 2), nullptr);
	properties->release();

	DescriptionPtr more = parsed("<skin><templates><template name='u'/></templates><scheme>"
	                             "<color name='second' color='#000000'/></scheme></skin>");
	// The nodes are moved, not copied: the source no longer finds template u, and the template
	// names its new description as owner. The existing template t stays beside it.
	description->merge(*more);
	EXPECT_NE(description->getTemplate("u"), nullptr);
	EXPECT_NE(description->getTemplate("t"), nullptr);
	EXPECT_TRUE(description->findColor("second", color));
	EXPECT_EQ(more->getTemplate("u"), nullptr);
	EXPECT_EQ(description->getTemplate("u")->getDescription(), description.get());

	UScheme scheme;
	scheme.setMetric(0, 17);
	description->storeScheme(&scheme);
	int32 margins = 0;
	// Counting the entries, not just finding one, shows that the stored metric took the place of
	// the skin's value 4 and was not added next to it.
	for(FTagNode* child : description->getSchemeNode()->getChildren())
		if(child->getKind() == kSkinSize && std::strcmp(child->getName(), "margin") == 0)
		{
			margins++;
			EXPECT_EQ(static_cast<FSizeNode*>(child)->getValue(), 17);
		}
	EXPECT_EQ(margins, 1) << "the skin's own entry is replaced";

	DescriptionPtr empty(new UIDescription);
	EXPECT_FALSE(empty->hasSchemeDefinitions());
	EXPECT_EQ(empty->getRoot()->countChildren(), 0);
	empty->getSchemeNode();
	empty->createMissingSections();
	// Five sections lie below the root and no kind appears twice, so the second call leaves in
	// place whatever section is already there.
	EXPECT_EQ(dump(*empty->getRoot()), "2 '' ''\n  25 '' ''\n  3 '' ''\n  6 '' ''\n  32 '' ''\n  37 '' ''\n");
}

TEST(SkinDescription, ClonesShareTheTreeAndOutliveEachOther)
{
	// Each pass starts from a fresh parse, so the two orders of release do not affect each other.
	for(bool originalFirst : {true, false})
	{
		std::string error;
		UIDescription* original = parseSkin("<template name='t' help='outer'><template name='inner'/></template>", &error);
		ASSERT_NE(original, nullptr) << error;
		auto* empty = static_cast<UIDescription*>(original->clone());
		EXPECT_TRUE(empty->getHelpPrefixes().empty());
		empty->release();

		// The prefixes are pushed before the second clone is taken, because a clone copies the
		// list as it stands. getHelpPrefix gives the last one pushed.
		original->pushHelpPrefix(original->getTemplate("t")->getHelp());
		original->pushHelpPrefix("second");
		auto* clone = static_cast<UIDescription*>(original->clone());
		ASSERT_EQ(clone->getHelpPrefixes().size(), 2u);
		EXPECT_EQ(clone->getHelpPrefixes()[0], "outer");
		EXPECT_EQ(clone->getHelpPrefix(), "second");
		// Both sides return the same node, so the tree is shared and not copied. The clone still
		// has a reference count of its own, starting at 1.
		EXPECT_EQ(clone->getTemplate("t"), original->getTemplate("t"));
		EXPECT_EQ(clone->getRefCount(), 1);
		if(originalFirst)
		{
			original->release();
			// The shared nodes name one description as their owner. When that one goes first, the
			// owner must change to the survivor, or the nodes would point at a destroyed object.
			// In the other order the owner stays the original.
			EXPECT_EQ(clone->getTemplate("t")->getDescription(), clone);
			clone->release();
		}
		else
		{
			clone->release();
			EXPECT_EQ(original->getTemplate("t")->getDescription(), original);
			original->release();
		}
	}
}

} // namespace
