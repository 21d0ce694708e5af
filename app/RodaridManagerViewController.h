#pragma once
// The controller of the main window's template: the page, sort order and name filter that the
// window's controls bind to and that it forwards to the library list, the about, support and
// options buttons, the progress line of scans and registrations, the default destination
// folder, the family switches of the window, and the refusal to close while libraries move.

#include "app/AppCommands.h"
#include "gui/skin/IController.h"
#include "gui/window/GuardedPtr.h"
#include "library/IRegisterFeedback.h"

#include <array>
#include <memory>
#include <set>
#include <string>

namespace Quillmark {

class UView;
class WQDState;
class WQDStateThreadProgress;

namespace Binding {
class IntValue;
class StringListValue;
class StringValue;
class Value;
} // namespace Binding

namespace WQD {

class ProductInfoListController;

class RodaridManagerViewController : public IRegisterFeedback, public FController
{
public:
	SW_OBJECT_CLASS(RodaridManagerViewController, FController)

	static constexpr int32 kFamilySwitches = 8;
	// The skin names of the family switch views: slot n shows family n, slot 7 all families.
	static const char8* const kFamilySwitchNames[kFamilySwitches];

	RodaridManagerViewController(WQDState* model, WQDStateThreadProgress* scanner);
	~RodaridManagerViewController() override;

	CmObject* clone() const override { return nullptr; }

	void setProgressText(bool show, const std::string& text) override;

	// "ProductInfoListController" and "PathController".
	FUnknown* getObject(const char8* name) override;
	// "RodaridPages", "SortMode", "NameFilter", "FilterIsActive", "ResetFilter",
	// "RegisterProgress", "ShowAbout", "SendSupportMail", "ShowOptions".
	Binding::Value* getValue(const char8* name) override;
	void update(CmObject* changed, int32 message) override;
	// A close request is refused (-1) while a library moves.
	int32 notify(FMessage* message) override;
	UView* verifyView(UView* view, FViewNode* node) override;
	// The main window's root view, once filled, scrolls this controller's list by its keys.
	void viewCreated(UView* view, FViewNode* node) override;

	ProductInfoListController* getListController() const { return listController; }
	void startScan();
	bool canClose(bool quitting);
	void appendMessage(const std::string& text);
	void queueMoveRequest(AppCommands* settings);
	void setLibraryFilter(std::set<FUID>* filter);
	AppCommands* prepareRunSettings(AppCommands* settings);
	std::string getDefaultPath() const;
	void setDefaultPath(const std::string& text);
	void loadDefaultPath();
	void storeDefaultPath();
	void showFamily(int32 family);
	// The sort menu waits, hidden, for the list's first scan: its end may choose another order.
	void showSortMenu();
	UView* getSortMenu() const { return sortMenu.get(); }
	UView* getFamilySwitch(int32 slot) const { return familySwitches[slot].get(); }
	// The path controller's "NotExisting" value, null without a path controller.
	void setDefaultPathMissingValue(Binding::Value* value);

	// The support information and the about box.
	void sendSupportMail();
	void showAboutBox();

private:
	IPtr<ProductInfoListController> listController;
	IPtr<FController> pathController;
	IPtr<Binding::IntValue> pages;
	IPtr<Binding::StringListValue> sortMode;
	IPtr<Binding::StringValue> nameFilter;
	IPtr<Binding::Value> filterIsActive;
	IPtr<Binding::Value> resetFilter;
	IPtr<Binding::StringValue> registerProgress;
	IPtr<Binding::Value> showAbout;
	IPtr<Binding::Value> supportMail;
	IPtr<Binding::Value> showOptions;
	IPtr<Binding::StringValue> defaultPath;
	IPtr<Binding::Value> defaultPathMissing;
	WQDState* model;
	WQDStateThreadProgress* scanner;
	std::array<GuardedPtr<UView>, kFamilySwitches> familySwitches;
	GuardedPtr<UView> sortMenu;
};

} // namespace WQD
} // namespace Quillmark
