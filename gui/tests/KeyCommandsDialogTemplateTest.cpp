// Opening the Key Commands dialog on the headless platform: the skin's own template or the
// built-in one, one dialog at a time, and nothing without a wizard's skin or a controller class.

#include "WindowTestSupport.h"

#include "base/ClassFactory.h"
#include "gui/commands/GCommandManager.h"
#include "gui/commands/keycommandsdialog/GCommandEditController.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"

#include <optional>

namespace Quillmark::WindowTesting {

namespace KeyCommandsDialogTesting {

class TestEditController : public FController
{
public:
	SW_OBJECT_CLASS_NAMED("GCommandEditController", FController)
	static FUnknown* make() { return static_cast<IController*>(new TestEditController); }
};

class KeyCommandsDialogTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UIWizard::deleteInstance();
		// The opener alone is under test: the real controller steps aside for the test's own.
		ClassFactory::instance()->unregisterClass(&GCommandEditController::classRecord);
	}
	void TearDown() override
	{
		for(const auto& window : desktop->getWindowsByControllerId("GCommandEditController"))
			window->close();
		if(record)
			ClassFactory::instance()->unregisterClass(&*record);
		ClassFactory::instance()->registerClass(&GCommandEditController::classRecord);
		UIWizard::deleteInstance();
		WindowCoreTest::TearDown();
	}
	void registerController() { record.emplace("GCommandEditController", &TestEditController::make); }
	std::optional<MetaClass> record;
	GCommandManager& manager = GCommandManager::instance();
};

} // namespace KeyCommandsDialogTesting

using KeyCommandsDialogTesting::KeyCommandsDialogTest;

TEST_F(KeyCommandsDialogTest, TheBuiltInTemplateOpensOneDialog)
{
	// An empty wizard has no skin: nothing opens.
	manager.openKeyCommandsDialog("KeyCommands");
	EXPECT_EQ(UIWizard::getInstance()->peekDescription(), nullptr);

	ASSERT_TRUE(UIWizard::getInstance()->parseDescription("<skin><templates></templates></skin>"));
	// No controller class: the template is made, no dialog opens.
	manager.openKeyCommandsDialog("KeyCommands");
	EXPECT_NE(UIWizard::getInstance()->getDescription()->getTemplate("KeyCommands"), nullptr);
	EXPECT_EQ(desktop->findWindowByControllerId("GCommandEditController"), nullptr);

	registerController();
	manager.openKeyCommandsDialog("KeyCommands");
	UWindow* dialog = desktop->findWindowByControllerId("GCommandEditController");
	ASSERT_NE(dialog, nullptr);
	manager.openKeyCommandsDialog("KeyCommands");
	EXPECT_EQ(desktop->findWindowByControllerId("GCommandEditController"), dialog);
	EXPECT_EQ(desktop->getWindowsByControllerId("GCommandEditController").size(), 1u);
}

TEST_F(KeyCommandsDialogTest, TheSkinsOwnTemplateWins)
{
	ASSERT_TRUE(UIWizard::getInstance()->parseDescription(
	    "<skin><templates><template name='KeyCommands' title='Own' size='0,0,200,120'/></templates></skin>"));
	registerController();
	manager.openKeyCommandsDialog("KeyCommands");
	UWindow* dialog = desktop->findWindowByControllerId("GCommandEditController");
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(UIWizard::getInstance()->getDescription()->getTemplate("KeyCommands")->getAttributeText("title"), std::string("Own"));
}

} // namespace Quillmark::WindowTesting
