// A skin's scheme section applied to a scheme, and a scheme written back into a skin.

#include "gui/skin/SkinNodes.h"
#include "gui/tests/SkinTestSupport.h"
#include "gui/view/UScheme.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

// Parses a skin's scheme section, applies it to a scheme and checks the entries, then writes a
// scheme into a node tree and applies that tree to a second scheme to compare the two. Fixed
// colours, metrics and fonts are read by index, while a colour whose name is no fixed entry is
// looked up by name. The class below clears the flag that lets a scheme take a skin, for the
// refusal case.
class ClosedScheme : public UScheme
{
public:
	ClosedScheme() { acceptsSkin = 0; }
};

// Looks at direct children only, so nodes nested deeper are not counted.
int32 countKind(const FTagNode& node, SkinNodeKind kind)
{
	int32 count = 0;
	for(FTagNode* child : node.getChildren())
		count += child->getKind() == kind ? 1 : 0;
	return count;
}

} // namespace

TEST(SchemeSkin, TheSchemeSectionSetsFixedEntriesAndKeepsOtherColoursByName)
{
	std::string error;
	// The order of the two "valuebar" nodes matters: red comes first, so finding green later shows
	// that the last one wins.
	IPtr<UIDescription> description = owned(SkinTesting::parseSkin(
	    "<skin><scheme>"
	    "<color name='windowback' color='#102030'/><color name='valuebar' color='red'/>"
	    "<color name='valuebar' color='#00FF00'/><color name='labelcolor' color='nocolour'/>"
	    "<size name='scrollbarwidth' size='21'/><size name='nosuchmetric' size='3'/>"
	    "<font name='monospaced' face='DejaVu Sans Mono' size='15' style='bold'/>"
	    "<font name='column' size='9'/><font name='nosuchrole' face='X'/>"
	    "</scheme></skin>",
	    &error));
	ASSERT_TRUE(description) << error;
	IPtr<UScheme> scheme = owned(new UScheme);
	scheme->resetToDefaults();
	// Taken before the skin is applied, as the reference for showing that the unparsable
	// "labelcolor" leaves its entry alone.
	GTK::Color label = scheme->getColor(UScheme::kLabelColor).getColor();

	EXPECT_TRUE(scheme->applySkinScheme(*description->getSchemeNode()));
	EXPECT_EQ(scheme->getColor(17).getColor().toARGB(), 0xFF102030u);
	EXPECT_EQ(scheme->getPen(17).getColor().toARGB(), 0xFF102030u) << "pen and brush of the entry";
	GTK::Color named;
	ASSERT_TRUE(scheme->findNamedColor("valuebar", named));
	EXPECT_EQ(named.toARGB(), 0xFF00FF00u) << "a second colour of a name only changes the colour";
	EXPECT_EQ(scheme->getColor(UScheme::kLabelColor).getColor(), label) << "a colour that does not parse";
	EXPECT_FALSE(scheme->hasNamedColor("labelcolor"));
	EXPECT_EQ(scheme->getMetric(6), 21);
	EXPECT_EQ(scheme->getFont(9).getName().compare(String(u"DejaVu Sans Mono")), 0);
	EXPECT_EQ(scheme->getFont(9).getSize(), 15);
	EXPECT_EQ(scheme->getFont(9).getStyle(), 1);
	// Without a face the node still gives a font: its own size, the defaults for the rest.
	EXPECT_EQ(scheme->getFont(13).getSize(), 9);

	// The cast makes the pointer a base one, so that owned() yields the declared IPtr<UScheme>.
	IPtr<UScheme> closed = owned(static_cast<UScheme*>(new ClosedScheme));
	closed->resetToDefaults();
	EXPECT_FALSE(closed->applySkinScheme(*description->getSchemeNode()));
	// A refused section must change nothing, neither a fixed entry nor a named colour, so both are
	// checked besides the return value.
	EXPECT_NE(closed->getColor(17).getColor().toARGB(), 0xFF102030u);
	EXPECT_FALSE(closed->hasNamedColor("valuebar"));
}

TEST(SchemeSkin, SchemesWriteThemselvesBackIntoASkin)
{
	IPtr<UScheme> scheme = owned(new UScheme);
	scheme->resetToDefaults();
	// Entry 30 and metric 3 are set apart from the defaults, so the comparison at the end covers
	// changed values too.
	scheme->setColor(30, GTK::Color(0xFF123456u));
	scheme->setMetric(3, 17);
	scheme->setNamedColor("valuebar", GTK::Color(GTK::kRedColor));
	FSchemeNode node;
	// Leftovers of two kinds: the colour is written with replace and the size without, so one
	// should vanish and the other survive.
	node.addChild(new FColorNode("stale"));
	node.addChild(new FSizeNode("stale"));

	scheme->writeColorsToSkin(node, true);
	scheme->writeMetricsToSkin(node, false);
	scheme->writeFontsToSkin(node, true);
	EXPECT_EQ(countKind(node, kSkinColor), UScheme::kColorCount) << "the old colour went first; named ones are not written";
	EXPECT_EQ(countKind(node, kSkinSize), UScheme::kMetricCount + 1) << "without replace the old size stays";
	EXPECT_EQ(countKind(node, kSkinFont), UScheme::kFontCount);
	// Writing again with replace must not pile up nodes: the count stays at kColorCount instead of
	// doubling.
	scheme->writeColorsToSkin(node, true);
	EXPECT_EQ(countKind(node, kSkinColor), UScheme::kColorCount);

	// What was written gives the same scheme again.
	IPtr<UScheme> copy = owned(new UScheme);
	// The node still holds the "stale" size, which must not disturb the metrics compared below.
	EXPECT_TRUE(copy->applySkinScheme(node));
	for(int32 index = 0; index < UScheme::kColorCount; index++)
		EXPECT_EQ(copy->getColor(index).getColor(), scheme->getColor(index).getColor()) << index;
	for(int32 index = 0; index < UScheme::kMetricCount; index++)
		EXPECT_EQ(copy->getMetric(index), scheme->getMetric(index)) << index;
	for(int32 role = 0; role < UScheme::kFontCount; role++)
		EXPECT_TRUE(copy->getFont(role) == scheme->getFont(role)) << role;
}

} // namespace Quillmark
