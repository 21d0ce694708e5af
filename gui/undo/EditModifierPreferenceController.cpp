/*
 * Takes snapshots of the modifier pool's masks and writes one back when the dialog resets or
 * reverts. The default snapshot comes from beforeRestore, the opening one from openPage, which
 * also creates the view controller that the page's views come from. closePage drops the view
 * controller and the opening snapshot, while the default one stays, so a reset works again the
 * next time.
 */
#include "gui/undo/EditModifierPreferenceController.h"

#include "archive/FAttributes.h"
#include "gui/lists/UMatrixView.h"
#include "gui/undo/EditModifierViewController.h"
#include "gui/undo/GEditModifiers.h"

namespace Quillmark {

EditModifierPreferenceController::EditModifierPreferenceController() = default;

EditModifierPreferenceController::~EditModifierPreferenceController() = default;

tresult EditModifierPreferenceController::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultNoInterface;
	SW_QUERY_INTERFACE(iid, obj, Preferences::IPreferenceController)
	SW_QUERY_INTERFACE(iid, obj, Preferences::IPreferenceSearchController)
	SW_QUERY_INTERFACE(iid, obj, IEditModifiersStorageListener)
	SW_QUERY_INTERFACE(iid, obj, IController)
	if(iid == FUnknown::iid)
	{
		// FUnknown is answered through one fixed interface base, so repeated queries give the same
		// pointer.
		addRef();
		*obj = static_cast<Preferences::IPreferenceController*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

IPtr<FAttributes> EditModifierPreferenceController::capturePool()
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	if(!pool)
		return {};
	IPtr<FAttributes> state = owned(new FAttributes);
	pool->writeAttributes(*state);
	return state;
}

void EditModifierPreferenceController::applyState(FAttributes* state)
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	if(state && pool)
		pool->readAttributes(*state);
}

void EditModifierPreferenceController::applyAndRedraw(FAttributes* state)
{
	// A null state means the matching snapshot was not taken or is gone, as with a revert after
	// closePage; the pool then keeps its masks.
	if(!state || !GEditModifierPool::instance())
		return;
	applyState(state);
	// The table exists once its view was asked for; before that the masks change without a redraw.
	EditModifierMatrixDef* table = viewController ? viewController->getTableModel() : nullptr;
	if(UMatrixView* view = table ? table->getMatrixView() : nullptr)
		view->invalid();
}

void EditModifierPreferenceController::resetToDefaults()
{
	applyAndRedraw(defaultState);
}

void EditModifierPreferenceController::revertChanges()
{
	applyAndRedraw(openingState);
}

void EditModifierPreferenceController::openPage()
{
	if(GEditModifierPool::instance())
		openingState = capturePool();
	viewController = owned(new EditModifierViewController);
	setController(viewController);
}

void EditModifierPreferenceController::closePage()
{
	openingState = nullptr;
	// The forwarding ends before this object's reference to the view controller goes.
	setController(nullptr);
	viewController = nullptr;
}

bool EditModifierPreferenceController::setSearchText(std::u16string_view text)
{
	if(!viewController)
		return false;
	viewController->setSearchText(text);
	return viewController->fillCategories();
}

void EditModifierPreferenceController::clearSearchText()
{
	if(!viewController)
		return;
	viewController->setSearchText(u"");
	viewController->fillCategories();
}

void EditModifierPreferenceController::beforeRestore()
{
	if(GEditModifierPool::instance())
		defaultState = capturePool();
}

} // namespace Quillmark
