#pragma once
// The "Modifiers" page towards the preference dialog: it records the pool's masks when the page
// opens and before the stored masks are applied, so that it can revert and reset to them, and
// hands the page's views to its view controller while the page is open.

#include "base/CmObject.h"
#include "gui/preferences/IPreferenceSearchController.h"
#include "gui/preferences/StandardController.h"
#include "gui/skin/IController.h"
#include "gui/undo/EditModifiersPreference.h"

namespace Quillmark {

class FAttributes;
class EditModifierViewController;

class EditModifierPreferenceController : public CmObject,
                                         public Preferences::IPreferenceController,
                                         public Preferences::IPreferenceSearchController,
                                         public IEditModifiersStorageListener,
                                         public UDelegatingController
{
public:
	SW_OBJECT_CLASS(EditModifierPreferenceController, CmObject)

	EditModifierPreferenceController();
	~EditModifierPreferenceController() override;
	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	int32 notify(FMessage* message) override { return UDelegatingController::notify(message); }

	bool isValid() override { return true; }
	// The masks from before the stored ones were applied.
	void restoreInitialValue() override { resetToDefaults(); }
	// The masks from when the page opened.
	void restoreSavedValue() override { revertChanges(); }
	void saveValue() override { openPage(); }
	void finish() override { closePage(); }

	void resetToDefaults();
	void revertChanges();
	void openPage();
	void closePage();

	bool setSearchText(std::u16string_view text) override;
	void clearSearchText() override;

	void beforeRestore() override;

	EditModifierViewController* getViewController() const { return viewController; }

private:
	IPtr<EditModifierViewController> viewController;
	IPtr<FAttributes> openingState;
	IPtr<FAttributes> defaultState;

	// The pool's masks as they are now; null without a pool.
	static IPtr<FAttributes> capturePool();
	static void applyState(FAttributes* state);
	void applyAndRedraw(FAttributes* state);
};

} // namespace Quillmark
