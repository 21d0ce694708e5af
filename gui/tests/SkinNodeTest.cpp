/*
 * Checks the building blocks of a skin from the bottom up: the table that turns element names into
 * nodes, the node classes with their copying, archiving and attributes, and the text readers those
 * nodes depend on. Nodes come either straight from the table by kind number or from a short piece
 * of skin XML, which parseSkin turns into a description whose templates and tag lists are then
 * inspected. Kind numbers are written out as literals, so renumbering a kind breaks these tests.
 * The creator for extra element names and the count of live nodes are static state, and the tests
 * that change them put them back before they end.
 */
#include "gui/tests/SkinTestSupport.h"

#include "files/FMemoryStream.h"
#include "gui/skin/FLayoutItemNode.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/SplitString.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/skin/UTagList.h"
#include "gui/view/UScheme.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quillmark;
using namespace Quillmark::SkinTesting;

namespace {

// Takes ownership at once, so the node is freed even when an assertion leaves the test early.
std::unique_ptr<FTagNode> nodeOf(SkinNodeKind kind)
{
	return std::unique_ptr<FTagNode>(SkinTagTable::createNode(kind));
}

TEST(SkinTagTable, EveryNameGivesItsKindAndClass)
{
	// These kinds have a name in the table but no node class of their own, so a node made for them
	// reports kind 0. For example, "shape" is found as kind 22, yet its node answers 0.
	const SkinNodeKind classless[] = {0, 20, 22, 23, 28, 29};
	for(SkinNodeKind kind = 0; kind < kSkinKindCount; kind++)
	{
		const char8* name = SkinTagTable::getName(kind);
		ASSERT_NE(name, nullptr) << kind;
		// Name and kind must map back to each other, so a name listed twice would fail here for
		// one of its two kinds.
		EXPECT_EQ(SkinTagTable::findKind(name), kind) << name;
		auto node = nodeOf(kind);
		bool hasClass = std::find(std::begin(classless), std::end(classless), kind) == std::end(classless);
		EXPECT_EQ(node->getKind(), hasClass ? kind : 0) << name;
		EXPECT_TRUE(node->isKind(0)) << name;
		EXPECT_TRUE(node->isKind(node->getKind())) << name;
		// createInstance is virtual in effect: called through the base pointer, it gives a new
		// node of the same kind, which the caller owns.
		std::unique_ptr<FTagNode> fresh(node->createInstance());
		EXPECT_EQ(fresh->getKind(), node->getKind()) << name;
	}
	// The lookup is bounded: 134 is the last kind with a name, and one past it gives null.
	EXPECT_EQ(SkinTagTable::getName(135), nullptr);
	EXPECT_STREQ(SkinTagTable::getName(134), "locale");
	EXPECT_STREQ(SkinTagTable::getName(87), "a");
	// The search respects case: "button" is a known element further down, while "Button" gives -1.
	EXPECT_EQ(SkinTagTable::findKind("Button"), -1);
	EXPECT_EQ(SkinTagTable::findKind("shape"), 22);
	// With no creator set, an unknown element still gives a plain node of kind 0 and not null, so
	// callers need no null check here.
	std::unique_ptr<FTagNode> other(SkinTagTable::createNodeForElement("table-view"));
	EXPECT_EQ(other->getKind(), 0);

	// Names outside the table go to the newer control layer's creator, which may decline.
	SkinTagTable::setAppNodeCreator([](const char8* name) -> FTagNode* {
		return std::strcmp(name, "table-view") == 0 ? new FViewNode : nullptr;
	});
	std::unique_ptr<FTagNode> app(SkinTagTable::createNodeForElement("table-view"));
	std::unique_ptr<FTagNode> declined(SkinTagTable::createNodeForElement("spacer"));
	std::unique_ptr<FTagNode> known(SkinTagTable::createNodeForElement("button"));
	// The creator is shared by the whole process, so it is cleared before the test ends and cannot
	// change what later tests get for unknown names.
	SkinTagTable::setAppNodeCreator(nullptr);
	EXPECT_EQ(app->getKind(), 49);
	// The creator returned null for "spacer", which falls back to the plain node.
	EXPECT_EQ(declined->getKind(), 0);
	EXPECT_EQ(known->getKind(), 55);
}

TEST(SkinNodes, TextNodesKeepTheirClassJustification)
{
	std::string error;
	UIDescription* description = parseSkin("<template name='t'><optmenu/><optmenu just='center'/><text/>"
	                                       "<text just='bogus'/><valuebox just='right|bottom'/></template>",
	                                       &error);
	ASSERT_NE(description, nullptr) << error;
	FTagNode* tree = description->getTemplate("t");
	// In document order: an optmenu without "just" starts at 1, and a written "center" replaces
	// that with 0. A text node starts at 0 and stays there when the word is unknown, and
	// "right|bottom" combines to 0x22.
	const int32 expected[] = {1, 0, 0, 0, 0x22};
	for(int32 i = 0; i < 5; i++)
		EXPECT_EQ(static_cast<FTextDisplayNode*>(tree->getChild(i))->getJustification(), expected[i]) << i;
	description->release();
}

TEST(SkinNodes, KindTestsFollowTheClassTree)
{
	struct Case
	{
		SkinNodeKind kind;
		std::vector<SkinNodeKind> yes;
		std::vector<SkinNodeKind> no;
	};
	// The test goes up the class tree only: 68 is also a 67, but 67 is not a 68. Numbers say
	// nothing about ancestry, since 123 derives from the higher 124, and 60 from 78.
	const Case cases[] = {
	    {17, {0, 7, 12, 17}, {13, 49}},
	    {68, {0, 49, 66, 67, 68}, {69, 51}},
	    {67, {0, 49, 66, 67}, {68}},
	    {30, {0, 30, 110}, {49}},
	    {101, {0, 49, 51, 101}, {66}},
	    {38, {0, 38}, {49, 39}},
	    {95, {0, 95}, {49, 94}},
	    {134, {0, 134}, {49}},
	    {31, {0, 5, 31}, {49}},
	    {60, {0, 49, 78, 60}, {79}},
	    {114, {0, 49, 112, 114}, {113}},
	    {116, {0, 116}, {124}},
	    {117, {0, 116, 117}, {124, 118}},
	    {122, {0, 116, 122}, {124}},
	    {123, {0, 123, 124}, {116}},
	    {127, {0, 124, 126, 127}, {116, 128}},
	    {131, {0, 124, 126, 131}, {116}},
	};
	for(const Case& c : cases)
	{
		auto node = nodeOf(c.kind);
		for(SkinNodeKind kind : c.yes)
			EXPECT_TRUE(node->isKind(kind)) << c.kind << " is " << kind;
		for(SkinNodeKind kind : c.no)
			EXPECT_FALSE(node->isKind(kind)) << c.kind << " is not " << kind;
	}
	UPropertyCollection collection;
	// The collection has no kind of its own and answers with 49, so only its class name tells it
	// apart.
	EXPECT_EQ(collection.getKind(), 49);
	EXPECT_TRUE(collection.isKind(49));
	EXPECT_TRUE(collection.isTypeOf("FObject", true));
	// The second argument decides whether base classes count; without it only the exact class name
	// matches.
	EXPECT_FALSE(collection.isTypeOf("FObject", false));
	EXPECT_STREQ(collection.isA(), "UPropertyCollection");
}

// Counts the deletions of its instances, so that double or missing deletes show.
class CountedNode : public FTagNode
{
public:
	static int32 alive;
	CountedNode() { alive++; }
	// A copy must count itself as well, or its destructor would take the count below the real
	// number. Passing the other node to the base is what brings its children along.
	CountedNode(const CountedNode& other) : FTagNode(other) { alive++; }
	~CountedNode() override { alive--; }
	// Without this override a copied tree would not hold CountedNode objects, and the count of 6
	// below could not be reached.
	FTagNode* createCopy() const override { return new CountedNode(*this); }
};
int32 CountedNode::alive = 0;

TEST(SkinNodes, CopiesOwnTheirChildrenAndDeleteThemOnce)
{
	{
		auto* root = new FViewNode;
		root->setName("root");
		auto* child = new CountedNode;
		child->addChild(new CountedNode);
		root->addChild(child);
		root->addChild(new CountedNode);
		// Two children and one grandchild; the root is an FViewNode and is not counted.
		EXPECT_EQ(CountedNode::alive, 3);

		std::unique_ptr<FTagNode> copy(root->createCopy());
		EXPECT_EQ(CountedNode::alive, 6);
		EXPECT_EQ(copy->getKind(), 49);
		EXPECT_STREQ(copy->getName(), "root");
		ASSERT_EQ(copy->countChildren(), 2);
		EXPECT_NE(copy->getChild(0), root->getChild(0));
		EXPECT_EQ(copy->getChild(0)->getParent(), copy.get());
		EXPECT_EQ(copy->getChild(0)->getChild(0)->getParent(), copy->getChild(0));

		// Unlike createCopy, this takes over the class only, without name or children.
		std::unique_ptr<FTagNode> empty(root->createInstance());
		EXPECT_EQ(empty->countChildren(), 0);
		EXPECT_STREQ(empty->getName(), "");
		delete root;
		// The root took its own three nodes with it and the copy's three remain. If the two trees
		// shared children, the count would already be 0 and the copy would delete them again.
		EXPECT_EQ(CountedNode::alive, 3);
	}
	EXPECT_EQ(CountedNode::alive, 0);

	FTagNode parent;
	parent.addChild(new FColorNode("a"));
	parent.addChild(new FSizeNode("b"));
	parent.addChild(new FColorNode("c"));
	// Returns how many were removed, here "a" and "c". The remaining node moves up to index 0.
	EXPECT_EQ(parent.removeChildrenOfKind(26), 2);
	ASSERT_EQ(parent.countChildren(), 1);
	EXPECT_STREQ(parent.getChild(0)->getName(), "b");
	EXPECT_EQ(parent.findChild("b"), parent.getChild(0));
	// The kind narrows the search, so a matching name on a node of another kind is not found.
	EXPECT_EQ(parent.findChild("b", 26), nullptr);
}

TEST(SkinNodes, BinaryArchiveHoldsNameAndData)
{
	FMemoryStream stream;
	FButtonNode button;
	button.setName("ok");
	button.setData("default");
	ASSERT_TRUE(button.writeArchive(stream));
	// Writing leaves the position at the end, so reading has to start over.
	stream.rewind();
	FButtonNode read;
	ASSERT_TRUE(read.readArchive(stream));
	EXPECT_STREQ(read.getName(), "ok");
	EXPECT_STREQ(read.getData(), "default");
	EXPECT_FALSE(read.readArchive(stream)) << "nothing left to read";

	FMemoryStream untouched;
	// Nodes of these kinds refuse the archive. The size of 0 checked below shows that not even the
	// name was written before the refusal.
	for(SkinNodeKind kind : {104, 106, 63, 65, 100, 105, 111, 102, 103})
	{
		auto node = nodeOf(kind);
		node->setName("x");
		EXPECT_FALSE(node->writeArchive(untouched)) << kind;
		EXPECT_FALSE(node->readArchive(stream)) << kind;
	}
	int64 size = -1;
	untouched.getStreamSize(&size);
	EXPECT_EQ(size, 0);

	// A length beyond any text of a skin is refused before anything is allocated.
	uint8 huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 'a'};
	FMemoryStream damaged(huge, sizeof huge);
	EXPECT_FALSE(read.readArchive(damaged));
}

TEST(SkinNodes, LayoutNodesKeepTheirAttributes)
{
	std::string error;
	// The deleter releases the description on every way out, including a failed assertion.
	std::unique_ptr<UIDescription, void (*)(UIDescription*)> description(
	    parseSkin("<skin><templates><template name='t'>"
	              "<border-layout/><layout/>"
	              "<north pos='south' grow='2'/><grid-item shrink='0'/><flow-item grow='1' shrink='3' z='a' b='c'/>"
	              "</template></templates></skin>",
	              &error),
	    [](UIDescription* d) { d->release(); });
	ASSERT_TRUE(description) << error;
	FTagNode* tree = description->getTemplate("t");
	ASSERT_EQ(tree->countChildren(), 5);
	auto item = [&](int32 i) { return static_cast<FLayoutItemNode*>(tree->getChild(i)); };

	using Map = std::map<std::string, std::string>;
	// A specific layout element records its tag as "type", while a plain "layout" records nothing.
	EXPECT_EQ(item(0)->getAttributeMap(), (Map{{"type", "border-layout"}}));
	EXPECT_EQ(item(1)->getAttributeMap(), Map{});
	EXPECT_EQ(item(2)->getKind(), 128);
	// The written "pos" wins over the position in the element's name. A single grow value also
	// serves as shrink, so grow 2 gives shrink 2; in the next item shrink 0 gives grow 0. When
	// both are written, each keeps its own value.
	EXPECT_EQ(item(2)->getAttributeMap(), (Map{{"type", "border-item"}, {"pos", "south"}, {"grow", "2"}, {"shrink", "2"}}));
	EXPECT_STREQ(item(3)->getAttribute("grow"), "0");
	EXPECT_STREQ(item(4)->getAttribute("shrink"), "3");
	EXPECT_EQ(item(4)->getAttribute("margin"), nullptr);

	XmlAttributeList written;
	item(4)->writeAttributes(written);
	std::string order;
	for(int32 i = 0; i < written.count(); i++)
		order += std::string(static_cast<FXmlAttribute*>(written.at(i))->name.text8()) + " ";
	// Name and data come first, then the others in alphabetical order, so the output does not
	// depend on the order in the skin, where z stood before b.
	EXPECT_EQ(order, "name data b grow shrink type z ");
}

TEST(SkinNodes, TagListsKeepTheirItems)
{
	std::string error;
	UIDescription* description = parseSkin("<skin><resources>"
	                                       "<taglist name='l'><item name='A' title='Erste' data='1'/><bitmap name='x'/>"
	                                       "<item name='B' title='\xC3\xBC'/><item name='A' data='3'/></taglist>"
	                                       "<taglist name='none'><bitmap name='y'/></taglist>"
	                                       "</resources></skin>",
	                                       &error);
	ASSERT_NE(description, nullptr) << error;
	UTagList* list = description->getTagList("l");
	ASSERT_NE(list, nullptr);
	// The bitmap between the items is skipped, while the second item named "A" is kept as an entry
	// of its own.
	ASSERT_EQ(list->count(), 3);
	EXPECT_EQ(list->at(0).title, u"Erste");
	EXPECT_EQ(list->at(1).title, u"\u00FC");
	EXPECT_EQ(list->at(2).data, "3");
	EXPECT_EQ(list->indexOf("A"), 0);
	EXPECT_EQ(list->countNamed("A"), 2);
	EXPECT_EQ(list->indexOf("C"), -1);
	// An index outside the list gives an empty item on either side, not a failure.
	EXPECT_EQ(list->at(-1).name, "");
	EXPECT_EQ(list->at(3).title, u"");
	EXPECT_STREQ(list->isA(), "UTagList");
	// getTagList hands the caller a reference, which has to be released separately from the
	// description.
	list->release();
	// A list without a single item gives null, just like a name that does not exist.
	EXPECT_EQ(description->getTagList("none"), nullptr);
	EXPECT_EQ(description->getTagList("absent"), nullptr);

	UTagList grown;
	for(int32 i = 0; i < 11; i++)
		grown.getItems().add(UTagList::Item{std::to_string(i), u"", ""});
	// Room grows in blocks, so the eleventh item leaves space for 20 and not every addition has to
	// reallocate.
	EXPECT_EQ(grown.getItems().capacity(), 20);
	description->release();
}

TEST(SkinText, SplitStringCutsAtEverySeparator)
{
	using Pieces = std::vector<std::string>;
	struct Case
	{
		const char* text;
		Pieces kept;
		Pieces dropped;
	};
	// With empty pieces kept, n separators always give n + 1 pieces: "a//b" has two and gives
	// three. Empty text therefore gives one empty piece, or none when empty pieces are dropped.
	const Case cases[] = {
	    {"a/b", {"a", "b"}, {"a", "b"}},
	    {"a//b", {"a", "", "b"}, {"a", "b"}},
	    {"a/", {"a", ""}, {"a"}},
	    {"/a", {"", "a"}, {"a"}},
	    {"", {""}, {}},
	    {"abc", {"abc"}, {"abc"}},
	};
	for(const Case& c : cases)
	{
		EXPECT_EQ(splitString(c.text, '/', false), c.kept) << c.text;
		EXPECT_EQ(splitString(c.text, '/', true), c.dropped) << c.text;
	}
}

TEST(SkinText, KeywordsAreWholeWords)
{
	const SkinKeyword* rowColumn = rowColumnStyleKeywords();
	struct Case
	{
		const char* text;
		int32 flags;
	};
	// A keyword inside a longer word does not match: "equalsizeattached" sets 0x200 but not the
	// 0x100 of "equalsize". A hyphen belongs to the word, so "horizontal-x" gives 0, but a digit
	// ends it, so "horizontal2" still gives 0x1.
	const Case cases[] = {
	    {"horizontal", 0x1},
	    {"vertical|equalsize", 0x102},
	    {"vertical  equalsizeattached", 0x202},
	    {"equalsizeattached equalsize", 0x300},
	    {"alignright", 0x10000},
	    {"alignright alignbottom", 0x10000},
	    {"fitinparent", 0x20000},
	    {"horizontal-x", 0},
	    {"xhorizontal", 0},
	    {"horizontal2", 0x1},
	};
	for(const Case& c : cases)
	{
		int32 flags = -1;
		// The result says whether there was text to read, not whether a keyword matched:
		// "xhorizontal" returns true with flags 0.
		EXPECT_TRUE(parseKeywordFlags(c.text, rowColumn, flags)) << c.text;
		EXPECT_EQ(flags, c.flags) << c.text;
	}
	int32 flags = 7;
	EXPECT_FALSE(parseKeywordFlags("", rowColumn, flags));
	// The flags are cleared even on failure, so the earlier 7 does not survive.
	EXPECT_EQ(flags, 0);
	EXPECT_FALSE(parseKeywordFlags(nullptr, rowColumn, flags));

	// Entries that share a name all contribute, 1 | 4 = 5. The null name ends the table.
	const SkinKeyword twice[] = {{"both", 1}, {"both", 4}, {nullptr, 0}};
	EXPECT_TRUE(parseKeywordFlags("both", twice, flags));
	EXPECT_EQ(flags, 5);

	int32 value = 0;
	EXPECT_TRUE(parseKeywordValue(" solidoval ", frameStyleKeywords(), value));
	EXPECT_EQ(value, -3);
	// Single values need the whole word too; "solid" is only the beginning of "solidoval".
	EXPECT_FALSE(parseKeywordValue("solid", frameStyleKeywords(), value));
	std::string text;
	// 0x103 is 0x1 + 0x2 + 0x100, written with bars that the parser accepts again.
	formatKeywordFlags(0x103, rowColumn, text);
	EXPECT_EQ(text, "horizontal|vertical|equalsize");
	EXPECT_TRUE(formatKeywordValue(17, frameStyleKeywords(), text));
	EXPECT_EQ(text, "separator");

	EXPECT_EQ(parseJustification("center", 5), 0);
	EXPECT_EQ(parseJustification("left top", 5), 0x11);
	// The second argument is returned when no keyword is found. "center" also has no bits, but it
	// is a known word and gives 0, not 5.
	EXPECT_EQ(parseJustification("middle", 5), 5);
	formatJustification(0x22, text);
	EXPECT_EQ(text, "right|bottom");
	formatJustification(0, text);
	EXPECT_EQ(text, "center");
}

TEST(SkinText, NumberListsAndColours)
{
	double doubles[4] = {};
	EXPECT_EQ(parseCommaSeparatedDoubles("1, 0.7", doubles, 4), 2);
	EXPECT_DOUBLE_EQ(doubles[1], 0.7);
	// The star stands for no limit, and reading stops at the first piece that is no number. The 4
	// after "x" is never reached, so the count is 2.
	EXPECT_EQ(parseCommaSeparatedDoubles("*,2,x,4", doubles, 4), 2);
	EXPECT_DOUBLE_EQ(doubles[0], kSkinUnboundedDouble);
	EXPECT_EQ(parseCommaSeparatedDoubles(nullptr, doubles, 4), 0);
	int32 ints[4] = {};
	EXPECT_EQ(parseCommaSeparatedInts("0, 0, 84, 10", ints, 4), 4);
	EXPECT_EQ(ints[2], 84);
	EXPECT_EQ(parseCommaSeparatedInts("*,5", ints, 4), 2);
	EXPECT_EQ(ints[0], 2147483647);
	// A number too large for int32 ends the reading like bad text; it is not clamped.
	EXPECT_EQ(parseCommaSeparatedInts("99999999999", ints, 4), 0);
	EXPECT_TRUE(parseSkinBool("yes"));
	EXPECT_TRUE(parseSkinBool("true"));
	EXPECT_TRUE(parseSkinBool("1"));
	EXPECT_FALSE(parseSkinBool("on"));

	GTK::Color color(GTK::kBlueColor);
	EXPECT_TRUE(parseSkinColor("#FF8000", color));
	// Six digits carry no alpha, so the colour becomes opaque.
	EXPECT_EQ(color.toARGB(), 0xFFFF8000u);
	EXPECT_TRUE(parseSkinColor("labelcolor", color));
	EXPECT_EQ(color, UScheme::getDefault()->getColor(UScheme::kLabelColor).getColor());
	GTK::Color kept(GTK::kBlueColor);
	EXPECT_FALSE(parseSkinColor("nosuchcolour", kept));
	EXPECT_FALSE(parseSkinColor("", kept));
	// A failed reading leaves the caller's colour as it was, which lets callers preset a default.
	EXPECT_EQ(kept, GTK::Color(GTK::kBlueColor));
}

TEST(SkinText, AttributeListReadings)
{
	XmlAttributeList list;
	XmlAttributeList::setValue(list, "n", "12");
	XmlAttributeList::setValue(list, "empty", "");
	XmlAttributeList::setValue(list, "rect", "1,2,30,40");
	XmlAttributeList::setValue(list, "colour", "0xFF102030");
	XmlAttributeList::setValue(list, "n", "13");
	// Setting "n" again replaced its value, so five calls leave four attributes.
	EXPECT_EQ(list.count(), 4);
	int32 number = 5;
	EXPECT_TRUE(XmlAttributeList::getInt(list, "n", number));
	EXPECT_EQ(number, 13);
	number = 5;
	// Empty text is no number: the call fails and leaves the preset 5 alone.
	EXPECT_FALSE(XmlAttributeList::getInt(list, "empty", number));
	EXPECT_FALSE(XmlAttributeList::getInt(list, "absent", number));
	EXPECT_EQ(number, 5);
	EXPECT_STREQ(XmlAttributeList::getValue(list, "absent"), "");
	// getValue gives empty text for a missing attribute, so only findValue can tell a missing one
	// from an empty one.
	EXPECT_EQ(XmlAttributeList::findValue(list, "absent"), nullptr);
	Rect rect;
	EXPECT_TRUE(XmlAttributeList::getRect(list, "rect", rect));
	// The text holds left, top, width and height, while Rect holds edges: 1 + 30 = 31 and 2 + 40 =
	// 42.
	EXPECT_EQ(rect, Rect(1, 2, 31, 42));
	uint32 packed = 0;
	EXPECT_TRUE(XmlAttributeList::getColor(list, "colour", packed));
	EXPECT_EQ(packed, 0xFF102030u);
	EXPECT_FALSE(XmlAttributeList::getColor(list, "rect", packed));
	XmlAttributeList::setValue(list, "huge", "2147483647,0,1,1");
	EXPECT_FALSE(XmlAttributeList::getRect(list, "huge", rect)) << "an edge beyond int32 is refused";
	FViewNode far;
	XmlAttributeList farAttributes;
	XmlAttributeList::setValue(farAttributes, "size", "2147483647,-2147483648,10,-10");
	far.readAttributes(farAttributes);
	// A view clamps its size where getRect refuses it: 2147483647 + 10 stays at the largest int32
	// and -2147483648 - 10 at the smallest.
	EXPECT_EQ(far.getRect(), Rect(2147483647, -2147483648, 2147483647, -2147483648));
	int32 flags = 3;
	EXPECT_FALSE(XmlAttributeList::getFlags(list, "absent", attachKeywords(), flags));
	// Unlike getInt, getFlags overwrites the preset value when the attribute is missing.
	EXPECT_EQ(flags, 0);

	XmlAttributeList copy(list);
	XmlAttributeList::setValue(copy, "n", "1");
	EXPECT_STREQ(XmlAttributeList::getValue(list, "n"), "13") << "the copy owns its attributes";
	XmlAttributeList merged;
	XmlAttributeList::setValue(merged, "n", "0");
	// Merging overwrites attributes that exist already and adds the others, so "n" goes from 0 to
	// 13 and both lists end with the same count.
	merged.merge(list);
	EXPECT_EQ(merged.count(), list.count());
	EXPECT_STREQ(XmlAttributeList::getValue(merged, "n"), "13");
}

} // namespace
