// The buttons that the Option key turns into their variant: "Selected" and "Details" of one line
// act on every open line of the page, and the about button opens the support information
// instead of the about box. Without the key each acts on its own.

#include "MainWindowTestSupport.h"

#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UTextEditorDialog.h"
#include "gui/dialogs/UAboutDialog.h"

namespace Quillmark::MainWindowTesting {

class OptionKeyTest : public MainWindowTest
{
protected:
	void SetUp() override
	{
		MainWindowTest::SetUp();
		addLibrary({"Acme Audio", "Strings", 0, 1, 1100, 1, 0});
		addLibrary({"Acme Audio", "Brass", 0, 1, 5000, 10, 0});
		addLibrary({"Piano Works", "Grand", 0, 1, 3000, 20, 0});
		openWindow();
		list->setPage(7);
	}
	void TearDown() override
	{
		UController::instance().setModifiers(0);
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		MainWindowTest::TearDown();
	}

	std::vector<int32> valuesOf(const char8* name)
	{
		std::vector<int32> values;
		for(const char* library : {"Brass", "Grand", "Strings"})
			values.push_back(list->findRowByLibraryName(library)->getValue(name)->getValue());
		return values;
	}
};

TEST_F(OptionKeyTest, SelectedAndDetailsActOnEveryLineWithTheKey)
{
	const struct
	{
		const char8* value;
		uint32 modifiers;
		std::vector<int32> expected; // Brass, Grand, Strings after Grand's button was turned on
	} cases[] = {
	    {"Selected", 0, {0, 1, 0}},
	    {"Selected", 2, {1, 1, 1}},
	    {"Details", 0, {0, 1, 0}},
	    {"Details", 2, {1, 1, 1}},
	    {"Details", 4, {0, 1, 0}}, // Command is not Option
	};
	for(const auto& c : cases)
	{
		const std::string label = std::string(c.value) + " with modifiers " + std::to_string(c.modifiers);
		UController::instance().setModifiers(0);
		for(const char* library : {"Brass", "Grand", "Strings"})
			list->findRowByLibraryName(library)->getValue(c.value)->performEdit(0);
		UController::instance().setModifiers(c.modifiers);
		list->findRowByLibraryName("Grand")->getValue(c.value)->performEdit(1);
		EXPECT_EQ(valuesOf(c.value), c.expected) << label;
	}
	// Off with the key turns every line off again.
	UController::instance().setModifiers(2);
	list->findRowByLibraryName("Brass")->getValue("Details")->performEdit(0);
	EXPECT_EQ(valuesOf("Details"), (std::vector<int32>{0, 0, 0}));
}

TEST_F(OptionKeyTest, TheAboutButtonWithTheKeyOpensTheSupportInformation)
{
	for(const uint32 modifiers : {0u, 2u})
	{
		bool aboutBox = false;
		bool support = false;
		HeadlessTest::controller->postJob([&] {
			UWindow* shown = desktop->getModalStack().empty() ? nullptr : desktop->getModalStack().back();
			aboutBox = castTo<UAboutDialog>(shown) != nullptr;
			support = castTo<UTextEditorDialog>(shown) != nullptr;
			if(shown)
				shown->requestClose();
		});
		UController::instance().setModifiers(modifiers);
		controller->getValue("ShowAbout")->performEdit(1);
		HeadlessTest::controller->processAll();
		EXPECT_EQ(aboutBox, modifiers == 0) << modifiers;
		EXPECT_EQ(support, modifiers == 2) << modifiers;
		controller->getValue("ShowAbout")->performEdit(0);
	}
}

} // namespace Quillmark::MainWindowTesting
