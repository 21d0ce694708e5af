// The new-workspace dialog on a skin of the test's own: typing names the layout, Return
// confirms only with a name, cancelling keeps what was typed for the caller to discard.
#include "WorkspaceTestSupport.h"

#include "base/values/StringValue.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIWizard.h"
#include "gui/workspace/UNewWorkspaceDialogController.h"
#include "ui/context/ViewContext.h"

namespace Quillmark::WindowTesting {
namespace {

// Runs the modal dialog from inside its own loop: the steps of a test are queued as jobs before
// the dialog opens, and the loop then carries them out in order. Each step looks up the dialog on
// top of the modal stack and works on its values or sends it a key. A last job asks a dialog that
// is still open to close, so a test whose steps do not confirm still comes back. What the dialog
// wrote is then read from the layout.
class NewWorkspaceDialogTest : public WorkspaceTest
{
protected:
	void SetUp() override
	{
		WorkspaceTest::SetUp();
		ASSERT_TRUE(wizard.parseDescription(
		    "<skin><templates>"
		    "<template name='NewWorkspaceDialog' title='New Workspace' buttons='ok cancel' size='0,0,240,80'>"
		    "<edit name='workspaceName' size='10,10,200,20'/>"
		    "</template>"
		    "</templates></skin>"));
	}
	void TearDown() override
	{
		// A failed test can leave dialogs open; they are closed from the top down while the
		// desktop of the base class still exists.
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		WorkspaceTest::TearDown();
	}
	// Runs the dialog on the layout with the steps posted into its loop; each step gets the
	// controller of the dialog on top of the modal stack.
	bool run(UWindowLayout* layout, bool global, std::vector<std::function<void(UNewWorkspaceDialogController*)>> steps)
	{
		// Lives until the function returns, so the test's skin is in place for the whole modal
		// loop.
		UIWizard::AlternateWizard current(&wizard);
		for(auto& step : steps)
			controller->postJob([this, step] {
				const auto& stack = desktop->getModalStack();
				// Looked up when the job runs, not when it is posted. A step that comes after the
				// dialog has closed gets null.
				IController* face = stack.empty() ? nullptr : stack.back()->getController();
				step(face ? objectCast<UNewWorkspaceDialogController>(face) : nullptr);
			});
		controller->postJob([this] {
			if(!desktop->getModalStack().empty())
				desktop->getModalStack().back()->requestClose();
		});
		// Does not return before the dialog is closed, which is why all jobs are posted ahead of
		// it.
		bool confirmed = UNewWorkspaceDialogController::run(layout, global, true);
		// Return in a step can close the dialog with jobs still queued. They are run here, while
		// the caller's variables that the steps refer to still exist.
		controller->processAll();
		return confirmed;
	}
	// Only the pointer is captured, so the text must outlive the loop, as a literal does.
	static std::function<void(UNewWorkspaceDialogController*)> type(const char16* text)
	{
		return [text](UNewWorkspaceDialogController* dialog) {
			ASSERT_NE(dialog, nullptr);
			auto* name = static_cast<Binding::StringValue*>(dialog->findValue(UNewWorkspaceDialogController::kNameTag));
			name->setStringAndCommit(text);
		};
	}
	static std::function<void(UNewWorkspaceDialogController*)> pressReturn()
	{
		return [](UNewWorkspaceDialogController* dialog) {
			ASSERT_NE(dialog, nullptr);
			UView* field = dialog->getDialogView();
			ASSERT_NE(field, nullptr);
			// Sent through the native view, so the key takes the way of a real key press and not a
			// direct call to the dialog.
			UI::ViewContext::dispatchKey(*field->getUIView(), UI::KeyEvent::kKeyDown, 0,
			                             UKeyCode(0, UKeyCode::kReturn, 0).getRaw());
		};
	}

	UIWizard wizard;
};

TEST_F(NewWorkspaceDialogTest, TypingNamesTheLayoutAndReturnConfirms)
{
	auto layout = owned(new UWindowLayout);
	bool stillOpen = false;
	// The second Return comes after "Mixing" was typed and emptied again. Were it accepted, the
	// dialog would close there and the name would not become "Mastering".
	EXPECT_TRUE(run(layout, true,
	                {pressReturn(),
	                 [&](UNewWorkspaceDialogController* dialog) { stillOpen = dialog != nullptr; },
	                 type(u"Mixing"), type(u""), pressReturn(), type(u"Mastering"), pressReturn()}));
	EXPECT_TRUE(stillOpen) << "Return with an empty name does nothing";
	EXPECT_EQ(layoutText(layout->getName()), "Mastering");
	EXPECT_FALSE(layout->belongsToProject());
	EXPECT_TRUE(layout->isLocked());
}

TEST_F(NewWorkspaceDialogTest, CancellingKeepsWhatWasTyped)
{
	auto layout = owned(new UWindowLayout);
	// -1 stands for a step that did not run, apart from 0 for a disabled button.
	int32 okEnabled = -1;
	EXPECT_FALSE(run(layout, false,
	                 {type(u"Draft"), type(u""),
	                  [&](UNewWorkspaceDialogController* dialog) {
		                  okEnabled = dialog->findValue(UNewWorkspaceDialogController::kOkTag)->isEnabled();
		                  // The dialog was started with global false; choosing type 0 is what
		                  // makes the layout no longer belong to the project.
		                  dialog->findValue(UNewWorkspaceDialogController::kTypeTag)->performEdit(0);
	                  }}));
	EXPECT_EQ(okEnabled, 0);
	EXPECT_EQ(layoutText(layout->getName()), "Draft") << "the last name that was not empty";
	EXPECT_FALSE(layout->belongsToProject());

	// Constructing the controller with global false is enough to give the layout back to the
	// project; no dialog is run.
	UNewWorkspaceDialogController plain(layout, false, false);
	EXPECT_FALSE(plain.getFlag("allowTypeConfiguration"));
	EXPECT_TRUE(layout->belongsToProject());
	UNewWorkspaceDialogController offered(layout, true, true);
	EXPECT_TRUE(offered.getFlag("allowTypeConfiguration"));
	EXPECT_FALSE(offered.getFlag("other"));
}

} // namespace
} // namespace Quillmark::WindowTesting
