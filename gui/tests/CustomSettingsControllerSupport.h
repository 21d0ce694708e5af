#pragma once
// What the custom-settings controller tests share: the headless platform with the model event
// queue, a skin with a template per item, an owner controller that implements both hooks and
// records what it hears, and the making of models and bound views.

#include "../../platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "base/ToUtf8String.h"
#include "base/UpdateHandler.h"
#include "base/values/Value.h"
#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "gui/app/UBaseView.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/UpdateTimer.h"
#include "gui/customsettings/CustomSettingsView.h"
#include "gui/customsettings/CustomSettingsViewFactory.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quillmark::CustomSettings::Testing {

inline ItemPtr templateItem(const char* name, int32 type = kItemTemplate, int32 style = 0)
{
	ItemDesc desc;
	desc.name = name;
	desc.type = type;
	desc.style = style;
	desc.title = std::u16string(name, name + std::char_traits<char>::length(name));
	return ItemImpl::make(desc);
}

// Implements both hooks, makes a view for every node name listed in `made` and adds "Own" to
// context menus when told.
class Owner : public FController, public IViewHook, public IItemViewScope
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(!obj)
			return ResultNoInterface;
		if(implementsHooks)
		{
			SW_QUERY_INTERFACE(iid, obj, IViewHook)
			SW_QUERY_INTERFACE(iid, obj, IItemViewScope)
		}
		return FController::queryInterface(iid, obj);
	}
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }

	void viewCreated(UView* view) override { log.push_back(view ? "created view" : "created"); }
	void viewClosed(UView*) override { log.push_back("closed"); }
	void beforeUpdate(UView*) override { log.push_back("before"); }
	void afterUpdate(UView*) override { log.push_back("after"); }
	void beginItemView() override { log.push_back("begin"); }
	void endItemView() override { log.push_back("end"); }

	int32 notify(FMessage* message) override
	{
		log.push_back(message->getName());
		if(addsEntry && message->nameEquals("ContextMenuCS"))
			if(auto* menu = castTo<UMenu>(message->getObject("Menu")))
				menu->addCommandItem(u"Own", 7);
		return 0;
	}
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name);
		return found == values.end() ? nullptr : found->second.get();
	}
	UView* createView(FViewNode* node, UIDescription*) override
	{
		auto painted = colors.find(node->getName());
		if(painted != colors.end())
			return new ViewTesting::PaintView(Rect(0, 0, 40, 20), node->getName(), painted->second);
		if(!made.count(node->getName()))
			return nullptr;
		log.push_back(std::string("owner made ") + node->getName());
		return new UView(Rect(0, 0, 40, 20), nullptr);
	}

	std::vector<std::string> log;
	std::set<std::string> made;
	// Painted views of 40 x 20 in these colours.
	std::map<std::string, uint32> colors;
	std::map<std::string, IPtr<Binding::Value>> values;
	bool implementsHooks = true;
	bool addsEntry = false;
};

// Puts every visible item's view in a row, recording each build.
class RowFactory : public Core::ReferenceImpl<IViewFactory>
{
public:
	int32 getSizeHandleDirection() override { return kHorizontalHandles; }
	void createViews(Controller* controller, UView* container) override
	{
		builds++;
		if(!container)
			return;
		container->removeAllViews();
		int32 x = 0;
		for(const ItemPtr& child : controller->getModel()->getRootItem()->getChildren())
			if(controller->isItemVisible(child.get()))
				if(UView* view = controller->createItemView(child.get()))
				{
					Rect frame = view->getFrameRect();
					view->setRect(Rect(x, 0, x + frame.getWidth(), frame.getHeight()), false);
					x += frame.getWidth();
					container->addView(IPtr<UView>(owned(view)));
				}
	}
	UView* prepareItemView(Controller*, Item*, UView* view) override { return view; }

	int32 builds = 0;
};

class ControllerTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// Changes reach dependents through the process's update handler, as in the program.
		UpdateHandler::instance();
		previousWorker = Threading::getJobQueue().getWorker();
		::Quillmark::Model::registerDefaultEventQueue(*application, ::Quillmark::Model::getNoQueueWorker());
		ASSERT_TRUE(wizard.parseDescription(skinText()));
		// A plain top-level window: popups and back buffers as the program's windows have them.
		window->close();
		window = owned(new UWindow(Rect(40, 30, 440, 230), 0, u"host"));
		window->open();
	}
	void TearDown() override
	{
		drain();
		if(view && view->getParent())
			view->getParent()->removeView(view.get());
		view = nullptr;
		settings = nullptr;
		drain();
		application->registry().remove(Core::StringView(::Quillmark::Model::IEventQueue::interfaceName));
		Threading::getJobQueue().setWorker(previousWorker);
		HeadlessTest::TearDown();
	}
	virtual const char* skinText()
	{
		return "<skin><templates>"
		       "<template name='a' size='0,0,30,20'><view size='0,0,30,20'/></template>"
		       "<template name='b' size='0,0,40,20'><view size='0,0,40,20'/></template>"
		       "<template name='c' size='0,0,50,20'><view size='0,0,50,20'/></template>"
		       "<template name='x' size='0,0,20,20'><view size='0,0,20,20'/></template>"
		       "</templates></skin>";
	}
	static void drain()
	{
		while(Threading::getJobQueue().processAll() > 0)
		{
		}
	}
	// A model of the named template items, set up.
	ModelImplPtr makeModel(std::vector<ItemPtr> items, uint16 style = 0, const char16* title = u"")
	{
		ModelImplPtr model = ModelImpl::make();
		model->name = "Tools";
		model->style = style;
		model->title = title;
		for(const ItemPtr& item : items)
			model->addItem(item);
		model->finishSetup();
		return model;
	}
	// The controller of the model with the owner and a view in the test window.
	void bind(const ModelImplPtr& model, IViewFactory* factory = nullptr, UView* parent = nullptr)
	{
		settings = owned(new ControllerImpl(model.get()));
		settings->setOwner(owner);
		if(factory)
			settings->setViewFactory(factory);
		view = owned(settings->createView(Rect(0, 0, 200, 20)));
		(parent ? parent : window.get())->addView(view.get());
		drain();
	}
	// "title(tag)" per entry, "-" for separators, "!" after a disabled one, "*" after a checked one.
	static std::string describe(UMenu& menu)
	{
		std::string text;
		for(const IPtr<UMenuItem>& item : menu.getItems())
		{
			if(!text.empty())
				text += "|";
			if(item->isSeparator())
			{
				text += "-";
				continue;
			}
			text += toUtf8String(item->getTitle()) + "(" + std::to_string(item->getTag()) + ")";
			if(!item->isEnabled())
				text += "!";
			if(item->isChecked())
				text += "*";
		}
		return text;
	}
	// The context menu the view answers, or "unhandled".
	std::string contextMenu()
	{
		IPtr<UMenu> menu = owned(new UMenu);
		IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
		message->setObject("Menu", menu, 0);
		if(view->notify(message) != 1)
			return "unhandled";
		return describe(*menu);
	}

	::Quillmark::Model::IQueueWorker* previousWorker = nullptr;
	UIWizard wizard;
	UIWizard::AlternateWizard currentWizard{&wizard};
	IPtr<Owner> owner = owned(new Owner);
	IPtr<ControllerImpl> settings;
	IPtr<UView> view;
};

} // namespace Quillmark::CustomSettings::Testing
