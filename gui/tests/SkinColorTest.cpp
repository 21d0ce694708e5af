// Skin colours: the order in which a name is resolved, reloads that change the colour on their
// own, and copies that each hold exactly one registration with the wizard.

#include "files/tests/FilesTestSupport.h"
#include "gui/skin/SkinColor.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <fstream>
#include <memory>

namespace Quillmark {

namespace SkinColorTestDetail {

class SkinColorTest : public Testing::TemporaryRoot
{
protected:
	void TearDown() override
	{
		IPtr<UIDescription> empty = owned(new UIDescription);
		UIWizard::getInstance()->setDescription(empty);
		Testing::TemporaryRoot::TearDown();
	}
	void writeSkin(const char* accent)
	{
		std::ofstream(folder + "/skin.xml", std::ios::trunc)
		    << "<skin><scheme><color name='skinColorAccent' color='" << accent << "'/></scheme></skin>";
	}
};

TEST_F(SkinColorTest, NamesResolveThroughSkinSchemeTextAndFallback)
{
	writeSkin("#102030");
	UIWizard* wizard = UIWizard::getInstance();
	ASSERT_TRUE(wizard->loadSkin(folder + "/skin.xml"));
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	scheme->setNamedColor("skinColorAccent", GTK::Color(0xFF00FF00u));
	scheme->setNamedColor("skinColorSchemeOnly", GTK::Color(0xFF0000FFu));

	struct Case
	{
		const char* name;
		uint32 expected;
	};
	const Case cases[] = {
	    {"skinColorAccent", 0xFF102030u},     // the skin wins over the scheme
	    {"skinColorSchemeOnly", 0xFF0000FFu}, // the scheme's named colour
	    {"#FF0000", 0xFFFF0000u},             // the name is colour text
	    {"skinColorNowhere", 0xFF445566u},    // the fallback
	    {"", 0xFF445566u},                    // an empty name always gives the fallback
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Scheme::SkinColor fromColor(c.name, GTK::Color(0xFF445566u));
		EXPECT_EQ(fromColor.toARGB(), c.expected);
		Scheme::SkinColor fromText(c.name, "#445566");
		EXPECT_EQ(fromText.toARGB(), c.expected);
	}
	// The three ways of giving the fallback store it as 8-bit channels.
	Scheme::SkinColor indexed("", GTK::kRedColor);
	EXPECT_EQ(indexed.getFallback(), GTK::Color(GTK::kRedColor).toARGB());
	EXPECT_EQ(indexed.toARGB(), GTK::Color(GTK::kRedColor).toARGB());
	Scheme::SkinColor unreadable("", "no colour at all");
	EXPECT_EQ(unreadable.toARGB(), 0xFF000000u);
	EXPECT_EQ(Scheme::SkinColor(nullptr, GTK::Color(0x80112233u)).getFallback(), 0x80112233u);
}

TEST_F(SkinColorTest, AReloadChangesTheColourWithoutAnyCall)
{
	writeSkin("#102030");
	UIWizard* wizard = UIWizard::getInstance();
	ASSERT_TRUE(wizard->loadSkin(folder + "/skin.xml"));
	Scheme::SkinColor accent("skinColorAccent", GTK::Color(0xFF000000u));
	Scheme::SkinColor copy(accent);
	Scheme::SkinColor assigned("", GTK::Color(0xFFFFFFFFu));
	assigned = accent;
	EXPECT_EQ(accent.toARGB(), 0xFF102030u);
	EXPECT_EQ(assigned.toARGB(), 0xFF102030u);

	writeSkin("#A0B0C0");
	ASSERT_TRUE(wizard->reloadDescription());
	EXPECT_EQ(accent.toARGB(), 0xFFA0B0C0u);
	EXPECT_EQ(copy.toARGB(), 0xFFA0B0C0u);
	EXPECT_EQ(assigned.toARGB(), 0xFFA0B0C0u);
}

TEST_F(SkinColorTest, CopiesAndAssignmentsHoldOneRegistrationEach)
{
	UIWizard* wizard = UIWizard::getInstance();
	const int32 before = wizard->countSkinDependents();
	{
		Scheme::SkinColor original("skinColorAccent", GTK::Color(0xFF112233u));
		EXPECT_EQ(wizard->countSkinDependents(), before + 1);
		auto copy = std::make_unique<Scheme::SkinColor>(original);
		EXPECT_EQ(wizard->countSkinDependents(), before + 2);
		Scheme::SkinColor other("", "#000000");
		other = original;
		other = *copy;
		EXPECT_EQ(other.getName(), "skinColorAccent");
		EXPECT_EQ(other.getFallback(), 0xFF112233u);
		EXPECT_EQ(wizard->countSkinDependents(), before + 3);
		copy.reset();
		EXPECT_EQ(wizard->countSkinDependents(), before + 2);
		// A reload reaches the ones left and none that went.
		writeSkin("#010203");
		ASSERT_TRUE(wizard->loadSkin(folder + "/skin.xml"));
		ASSERT_TRUE(wizard->reloadDescription());
		EXPECT_EQ(original.toARGB(), 0xFF010203u);
		EXPECT_EQ(other.toARGB(), 0xFF010203u);
	}
	EXPECT_EQ(wizard->countSkinDependents(), before);
}

} // namespace SkinColorTestDetail

} // namespace Quillmark
