// The about box on the headless platform: its version line, its labels where the box places
// them, its fade and its modal run.
#include "app/AboutBox.h"

#include "base/ToUtf8String.h"
#include "gui/app/UDesktop.h"
#include "gui/dialogs/UAboutDialog.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/ULabel.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <regex>

namespace Quillmark::WQD::aboutbox_test {

class AboutBoxTest : public HeadlessTesting::HeadlessTest
{
};

TEST_F(AboutBoxTest, TheVersionLineNamesTheProductVersionBuildAndTheBuildsMoment)
{
	EXPECT_TRUE(std::regex_match(buildDate(), std::regex("[0-9]{4}-(0[1-9]|1[0-2])-[0-3][0-9]"))) << buildDate();
	EXPECT_TRUE(std::regex_match(buildTime(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << buildTime();
	const std::string line = aboutVersionLine();
	EXPECT_TRUE(std::regex_match(line, std::regex("Shelfwright - Version [0-9]+\\.[0-9]+\\.[0-9]+ Build [0-9]+ \\(.*\\)"))) << line;
	// The 3 counts the two brackets and the space between date and time: 10 + 8 + 3 takes the last
	// 21 characters of the line.
	EXPECT_EQ(line.substr(line.size() - buildDate().size() - buildTime().size() - 3), "(" + buildDate() + " " + buildTime() + ")");
}

TEST_F(AboutBoxTest, TheBoxShowsItsThreeLabelsAndFades)
{
	std::vector<std::pair<std::string, Rect>> labels;
	std::string animation;
	bool hasStatus = false;
	// Posted before the box opens, so that it runs while the box is up. What the test checks is
	// copied out here, before the close. A failed ASSERT leaves only this lambda, and the test
	// goes on after it.
	controller->postJob([&] {
		auto* box = castTo<UAboutDialog>(desktop->getModalStack().empty() ? nullptr : desktop->getModalStack().back());
		ASSERT_NE(box, nullptr);
		if(auto* attribute = box->find("CoreAnimationClass"))
			animation = attribute->getString8() ? attribute->getString8() : "";
		for(int32 index = 0; index < box->getChildCount(); index++)
			if(auto* label = castTo<ULabel>(box->getChild(index)))
				labels.emplace_back(toUtf8String(label->getName()), label->getFrameRect());
		hasStatus = box->getStatusLabel() != nullptr;
		box->requestClose();
	});
	showAboutBox();
	controller->processAll();
	EXPECT_TRUE(desktop->getModalStack().empty());
	EXPECT_EQ(animation, "DissolveViewAnimation");
	EXPECT_TRUE(hasStatus);
	// Guards the unsigned subtractions below, which would wrap with fewer than three labels.
	// Counting from the end lets other labels come before these: with four, the name is at index
	// 1.
	ASSERT_GE(labels.size(), 3u);
	const auto& name = labels[labels.size() - 3];
	const auto& version = labels[labels.size() - 2];
	const auto& notice = labels[labels.size() - 1];
	EXPECT_EQ(name.first, "Shelfwright");
	EXPECT_EQ(version.first, aboutVersionLine());
	EXPECT_FALSE(notice.first.empty());
	EXPECT_EQ(notice.first.back(), ' ');
	// From the bottom: the name on the last 20 points, the notice above it, the version above.
	EXPECT_EQ(name.second.getHeight(), 20);
	// The rows stand 18 points apart: with the name's bottom at 200, the notice ends at 182 and
	// the version at 164.
	EXPECT_EQ(version.second.bottom, name.second.bottom - 36);
	EXPECT_EQ(notice.second.bottom, name.second.bottom - 18);
	EXPECT_EQ(version.second.left, name.second.left);
}

// Borderless and without a button, the box says how it closes, and closes so.
TEST_F(AboutBoxTest, TheNoticeSaysHowToCloseTheBoxAndEscapeOrAClickDoes)
{
	// An empty key stands for the click: isEmpty() below picks the mouse branch for it.
	const struct
	{
		const char* way;
		UKeyCode key;
	} ways[] = {{"Escape", UKeyCode(0, 6, 0)}, {"Command-W", UKeyCode(u'W', 0, UKeyCode::kCommand)}, {"a click", UKeyCode()}};
	for(const auto& way : ways)
	{
		std::string notice;
		bool closed = false;
		controller->postJob([&] {
			auto* box = castTo<UAboutDialog>(desktop->getModalStack().empty() ? nullptr : desktop->getModalStack().back());
			ASSERT_NE(box, nullptr);
			// The notice is read as the box's last child, which has to be a label, and before the
			// input that may close the box.
			notice = toUtf8String(castTo<ULabel>(box->getChild(box->getChildCount() - 1))->getName());
			if(!way.key.isEmpty())
				box->onKeyDown(way.key);
			else
			{
				UI::MouseEvent press;
				press.buttons = UI::MouseEvent::kLeftButton;
				press.buttonDown = 1;
				press.position = Geometry::Point{20, 20};
				// The press goes straight to the box, not through the desktop, so this checks the
				// box's own answer to a click.
				box->mouseDown(press);
			}
		});
		// Queued behind the job that sends the input, so it looks at the stack after that input
		// was handled. The flag starts as false: a job that never ran fails the test as well.
		controller->postJob([&] { closed = desktop->getModalStack().empty(); });
		showAboutBox();
		controller->processAll();
		EXPECT_NE(notice.find("Click or press Esc to close."), std::string::npos) << notice;
		EXPECT_TRUE(closed) << way.way;
		// Clears what a failed way left open. The check above wants the whole stack empty, so a
		// box left behind would make the next ways fail too.
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
	}
}

TEST_F(AboutBoxTest, WithTheProgramsSkinTheBoxShowsItsPicture)
{
	UIWizard wizard;
	// Declared after the wizard it points to, so that it is destroyed before the wizard is.
	UIWizard::AlternateWizard scope(&wizard);
	ASSERT_TRUE(wizard.loadSkin(std::string(SHELFWRIGHT_SKIN_DIR) + "/skin.xml"));
	// Without this check a skin that lacks the picture would show up only as a wrong box size
	// further down.
	ASSERT_TRUE(wizard.peekDescription()->getBitmap("bmAbout"));
	Rect client;
	controller->postJob([&] {
		auto* box = castTo<UAboutDialog>(desktop->getModalStack().empty() ? nullptr : desktop->getModalStack().back());
		ASSERT_NE(box, nullptr);
		client = box->getClientRect();
		savePicture(platformOf(*box), "about-box.png");
		box->requestClose();
	});
	showAboutBox();
	controller->processAll();
	// The box takes the picture's size (440 x 260) instead of the plain name box's 400 x 200.
	EXPECT_EQ(client.getWidth(), 440);
	EXPECT_EQ(client.getHeight(), 260);
}

} // namespace Quillmark::WQD::aboutbox_test
