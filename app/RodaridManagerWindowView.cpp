#include "app/RodaridManagerWindowView.h"

#include "app/ProductInfoListController.h"
#include "base/values/Value.h"
#include "gui/app/IKeyboardHook.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UTextEdit.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/view/UScrollView.h"

#include <vector>

namespace Quillmark::WQD {

namespace RodaridManagerWindowViewDetail {

constexpr uint8 kEndKey = 9;
constexpr uint8 kHomeKey = 10;

UScrollView* listScrollView(UView& root)
{
	std::vector<UView*> pending{&root};
	while(!pending.empty())
	{
		UView* view = pending.back();
		pending.pop_back();
		if(auto* scroll = castTo<UScrollView>(view))
			return scroll;
		for(int32 index = view->getChildCount() - 1; index >= 0; index--)
			pending.push_back(view->getChild(index));
	}
	return nullptr;
}

} // namespace RodaridManagerWindowViewDetail

// Sees the keys before the views do, which would take the arrows and page keys for moving the
// focus; it leaves them to a focused text field (Home, End) or option menu (the arrows), and to
// other windows, the dialogs over this one among them.
class RodaridManagerWindowView::ListKeys : public IKeyboardHook
{
public:
	explicit ListKeys(RodaridManagerWindowView& owner) : owner(owner) {}

	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	bool onKeyDown(const UKeyCode& key) override
	{
		using namespace RodaridManagerWindowViewDetail;
		UDesktop* desktop = UDesktop::getInstance();
		if(!desktop || !desktop->getActiveWindow() || desktop->getActiveWindow() != owner.getWindow())
			return false;
		UView* focus = desktop->getDesktopFocusView();
		const bool arrow = key.virtualKey == UKeyCode::kUpArrow || key.virtualKey == UKeyCode::kDownArrow;
		const bool end = key.virtualKey == kHomeKey || key.virtualKey == kEndKey;
		if((arrow && castTo<UOptionMenu>(focus)) || (end && castTo<UTextEdit>(focus)))
			return false;
		return owner.scrollListByKey(key);
	}
	bool onKeyUp(const UKeyCode&) override { return false; }

private:
	RodaridManagerWindowView& owner;
};

RodaridManagerWindowView::RodaridManagerWindowView(const Rect& rect, int32 windowStyle)
: UBaseView(rect, windowStyle), listKeys(std::make_unique<ListKeys>(*this))
{
	UController::instance().addKeyboardHook(listKeys.get());
}

RodaridManagerWindowView::~RodaridManagerWindowView()
{
	UController::instance().removeKeyboardHook(listKeys.get());
}

void RodaridManagerWindowView::closeWindow()
{
	// The quit closes every window, this one among them, once the application agreed.
	UController::instance().quit(false);
}

bool RodaridManagerWindowView::scrollListByKey(const UKeyCode& key)
{
	using namespace RodaridManagerWindowViewDetail;
	if(key.modifiers != 0)
		return false;
	UScrollView* scroll = listScrollView(*this);
	if(!scroll)
		return false;
	bool taken = true;
	switch(key.virtualKey)
	{
		case UKeyCode::kUpArrow: taken = scroll->scrollByLine(-2); break;
		case UKeyCode::kDownArrow: taken = scroll->scrollByLine(2); break;
		case UKeyCode::kPageUp: taken = scroll->scrollByPage(-2); break;
		case UKeyCode::kPageDown: taken = scroll->scrollByPage(2); break;
		case kHomeKey:
		case kEndKey:
			if(Binding::Value* position = scroll->getVScrollValue())
				position->setValue(key.virtualKey == kHomeKey ? position->getMin() : position->getMax());
			break;
		default: return false;
	}
	// End pressed before the list had anything to scroll holds until its lines come; any other
	// of its keys lets it go.
	if(listController)
		listController->keepEndAsLinesCome(key.virtualKey == kEndKey);
	return taken;
}

void RodaridManagerWindowView::setListController(ProductInfoListController* list)
{
	listController = list;
}

} // namespace Quillmark::WQD
