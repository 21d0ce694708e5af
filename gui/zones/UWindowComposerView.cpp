/*
 * Builds a window's content by wrapping the first part that can be made in one extensible view per
 * side part, and keeps part visibility and sub-view sizes in the window's attributes. The composer
 * view delays building until it is attached, so attributes read earlier wait in pendingAttributes
 * and are applied there. Visibility lives in the controller's show values, which the parts, the
 * reading and the writing all share. An item view that cannot fit its parts marks itself, and the
 * next write then stores nothing and has the window type's defaults dropped.
 */
#include "gui/zones/UWindowComposerView.h"

#include "base/values/Value.h"
#include "components/FDefaultPool.h"
#include "core/NoEventQueue.h"
#include "gui/app/UDesktop.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark {

namespace UWindowComposerViewDetail {

// Parts are wrapped in this order, so a later side encloses the earlier ones: with a left and a
// top part of the same inner setting, the top part spans the width of the left part and the centre
// together.
constexpr int32 kSideOrder[] = {UWindowComposerItem::kLeft, UWindowComposerItem::kRight, UWindowComposerItem::kTop,
                                UWindowComposerItem::kBottom};

// The first two "sizelimit" values of the template: its minimum width and height; -1 for both
// without limits or without the template.
void templateMinimums(const std::string& name, int32& width, int32& height)
{
	width = height = -1;
	UIWizard* wizard = UIWizard::getCurrentWizard();
	UIDescription* skin = wizard ? wizard->getDescription() : nullptr;
	FTemplateNode* node = skin ? skin->getTemplate(name.c_str()) : nullptr;
	if(!node)
		return;
	int32 limits[4] = {0, 0, 0, 0};
	parseCommaSeparatedInts(node->findAttribute("sizelimit"), limits, 4);
	// Four zeros count as no limits and leave -1, while a single zero is kept: "200,100,0,0" gives
	// 200 and 100, and "0,0,500,400" gives 0 and 0.
	if(!limits[0] && !limits[1] && !limits[2] && !limits[3])
		return;
	width = limits[0];
	height = limits[1];
}

bool templateExists(const std::string& name)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	UIDescription* skin = wizard ? wizard->getDescription() : nullptr;
	return skin && skin->getTemplate(name.c_str());
}

// Falls back to the surrounding controller when the item names none, the name is not found or the
// object found is no IController. The result is borrowed and may be null.
IController* partController(UWindowComposerController& controller, const UWindowComposerItem& item)
{
	IController* outer = controller.getOuter();
	if(outer && !item.controllerName.empty())
		if(FUnknown* named = outer->getObject(item.controllerName.c_str()))
		{
			void* face = nullptr;
			if(named->queryInterface(IController::iid, &face) == ResultOk && face)
			{
				auto* found = static_cast<IController*>(face);
				// The surrounding controller holds it; this call only borrows it.
				found->release();
				return found;
			}
		}
	return outer;
}

// The side bits and the style bits do not overlap, so adding works like OR. A sizable top part
// gets 0x10a08 + 0x4001 = 0x14a09. A new bit must stay clear of the ones used here, or the sum
// carries into another flag.
int32 flagsFor(const UWindowComposerItem& item)
{
	int32 flags = 0x10a00;
	switch(item.getSide())
	{
		case UWindowComposerItem::kTop:
			flags = 0x10a08;
			break;
		case UWindowComposerItem::kLeft:
			flags = 0x10a20;
			break;
		case UWindowComposerItem::kRight:
			flags = 0x10a40;
			break;
		case UWindowComposerItem::kBottom:
			flags = 0x10a10;
			break;
		default:
			break;
	}
	if(item.style & UWindowComposerItem::kSizable)
		flags += 0x4001;
	if(item.style & UWindowComposerItem::kAttachInvert)
		flags += 0x2;
	if(item.style & UWindowComposerItem::kResize)
		flags += 0x4;
	if(item.style & UWindowComposerItem::kAdjustWindowPosition)
		flags += 0x8000;
	return flags;
}

} // namespace UWindowComposerViewDetail

// ---- item view ----

UWindowComposerItemView::UWindowComposerItemView(const Description& description) : UExtensibleView(description) {}

bool UWindowComposerItemView::writeAttributes(FAttributes& attributes)
{
	if(!UExtensibleView::writeAttributes(attributes))
		return false;
	return storeSubViewTree(attributes, 0);
}

// Reads in the order writeAttributes stores: the base class first, then the sub-view tree from the
// same attributes.
bool UWindowComposerItemView::readAttributes(FAttributes& attributes)
{
	if(!UExtensibleView::readAttributes(attributes))
		return false;
	return restoreSubViewTree(attributes, 0);
}

// Only the presence of the key counts; its value is not looked at.
bool UWindowComposerItemView::isMarkedCorrupted() const
{
	return FStrIDAttributeList::find(kCorruptedKey) != nullptr;
}

// Only the adjusted rect is handed back; the two part rectangles are worked out and dropped, so
// nothing moves here.
bool UWindowComposerItemView::constrainRect(Rect& rect)
{
	Rect baseRect, extensionRect;
	return fitParts(getFrameRect(), rect, baseRect, extensionRect);
}

bool UWindowComposerItemView::onSizedHook(const Rect& oldClient)
{
	UDesktop* desktop = UDesktop::getInstance();
	UView* extension = findExtension();
	UView* base = getBaseView();
	// Without both parts there is nothing to divide, and while the desktop defers maximizing the
	// base class handles the size change alone, so no corruption mark can be set in that phase.
	if((desktop && desktop->defersMaximizing()) || !extension || !base)
		return UExtensibleView::onSizedHook(oldClient);
	IPtr<UWindowComposerItemView> keep(this);
	// The parts still fill what the view was; the change to what it is now comes out of them.
	const Rect& baseFrame = base->getFrameRect();
	const Rect& extensionFrame = extension->getFrameRect();
	const Rect present(std::min(baseFrame.left, extensionFrame.left), std::min(baseFrame.top, extensionFrame.top),
	                   std::max(baseFrame.right, extensionFrame.right), std::max(baseFrame.bottom, extensionFrame.bottom));
	Rect settled = getClientBounds();
	Rect baseRect, extensionRect;
	// Marked both when the fit fails and when it succeeds only for a size other than the one the
	// view really has. The parts are still laid out below with whatever fitParts gave.
	if(!fitParts(present, settled, baseRect, extensionRect) || settled != getClientBounds())
		FStrIDAttributeList::setInt(kCorruptedKey, 1);
	base->setRect(baseRect, true);
	extension->setRect(extensionRect, true);
	placeSeparator();
	// The rest of a size change, the parts being where they belong already.
	return UExtensibleView::onSizedHook(getClientBounds());
}

// ---- composer view ----

UWindowComposerView::UWindowComposerView(const Rect& rect, UWindowComposerController* controller)
: UView(rect, nullptr), controller(controller)
{
	setFlag(kPersistentState, true);
}

// The copy shares the controller, and with it the show values, and any attributes still waiting.
// It also takes over the composed flag, so a copy of a composed view does not build its content
// again when attached.
UWindowComposerView::UWindowComposerView(const UWindowComposerView& other)
: UView(other),
  controller(other.controller),
  pendingAttributes(other.pendingAttributes),
  composed(other.composed),
  savedFrame(other.savedFrame)
{
}

UView* UWindowComposerView::createFromNode(FViewNode* node, IController* outer, const Rect& rect)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	UIDescription* skin = wizard ? wizard->getDescription() : nullptr;
	FTagNode* resource = skin && node ? skin->findWindowComposer(node->getName()) : nullptr;
	if(!resource)
		return nullptr;
	IPtr<UWindowComposerDescription> description = owned(UWindowComposerDescription::fromNode(*resource));
	IPtr<UWindowComposerController> controller = owned(new UWindowComposerController(description, outer));
	return new UWindowComposerView(rect, controller);
}

UView* UWindowComposerView::composeView(UWindowComposerController* controller, const Rect& rect)
{
	using namespace UWindowComposerViewDetail;
	UWindowComposerDescription* description = controller ? controller->getDescription() : nullptr;
	UIWizard* wizard = UIWizard::getCurrentWizard();
	if(!description || !wizard)
		return nullptr;
	std::vector<UWindowComposerItem*> order;
	// Only the first centre item is used. Further ones are left out altogether, since the side
	// loop below looks for the four sides only.
	for(int32 i = 0; i < description->countItems(); i++)
		if(description->getItem(i)->getSide() == UWindowComposerItem::kCenter)
		{
			order.push_back(description->getItem(i));
			break;
		}
	// Inner parts are wrapped before outer ones. Within one side the group is taken in reverse, so
	// the part declared first ends up outermost: left items A, B are wrapped as B, then A.
	for(bool inner : {true, false})
		for(int32 side : kSideOrder)
		{
			std::vector<UWindowComposerItem*> group;
			for(int32 i = 0; i < description->countItems(); i++)
			{
				UWindowComposerItem* item = description->getItem(i);
				if(item->getSide() == side && item->isInner() == inner)
					group.push_back(item);
			}
			order.insert(order.end(), group.rbegin(), group.rend());
		}

	UView* composed = nullptr;
	int32 centerWidth = -1, centerHeight = -1;
	for(UWindowComposerItem* item : order)
	{
		// The first item that yields a view becomes the innermost content, whatever its side, and
		// gets no wrapper or show value. Its minimum sizes serve as the centre's for every wrapper
		// that follows.
		if(!composed)
		{
			templateMinimums(item->name, centerWidth, centerHeight);
			UView* made = wizard->createView(item->name.c_str(), partController(*controller, *item), nullptr);
			composed = made ? UIWizard::collapseSingleChildContainer(made) : nullptr;
			continue;
		}
		if(!templateExists(item->name))
			continue;
		int32 itemWidth = -1, itemHeight = -1;
		templateMinimums(item->name, itemWidth, itemHeight);
		UExtensibleView::Description part;
		part.rect = Rect(0, 0, rect.getWidth(), rect.getHeight());
		part.extendValue = controller->findShowValue(*item);
		part.style = flagsFor(*item);
		part.baseView = composed;
		part.controller = partController(*controller, *item);
		part.templateName = item->name;
		// The extension's minimum goes to the side it lies on and the centre's to the other. With
		// a part minimum of 120 and a centre minimum of 300, a left part gives 120 and 300, a
		// right part 300 and 120.
		switch(item->getSide())
		{
			case UWindowComposerItem::kTop:
				part.minTopLeft = itemHeight;
				part.minBottomRight = centerHeight;
				break;
			case UWindowComposerItem::kLeft:
				part.minTopLeft = itemWidth;
				part.minBottomRight = centerWidth;
				break;
			case UWindowComposerItem::kRight:
				part.minTopLeft = centerWidth;
				part.minBottomRight = itemWidth;
				break;
			case UWindowComposerItem::kBottom:
				part.minTopLeft = centerHeight;
				part.minBottomRight = itemHeight;
				break;
			default:
				break;
		}
		IController* outer = controller->getOuter();
		part.sizeValue = outer && !item->separatorValue.empty() ? outer->getValue(item->separatorValue.c_str()) : nullptr;
		part.wizard = wizard != UIWizard::getInstance() ? wizard : nullptr;
		auto* view = new UWindowComposerItemView(part);
		view->configure(part);
		composed = view;
	}
	return composed;
}

// The old children go first, so the view is left empty when nothing can be composed.
void UWindowComposerView::composeInto(UWindowComposerController* controller, UView* view)
{
	if(!view)
		return;
	view->removeAllViews();
	if(UView* content = composeView(controller, view->getClientBounds()))
	{
		content->setRect(view->getClientBounds(), false);
		content->setAttachFlags(kAttachMask);
		view->addView(content);
	}
}

bool UWindowComposerView::attached(UView* parent)
{
	bool result = UView::attached(parent);
	IPtr<UWindowComposerView> keep(this);
	if(controller && !composed)
	{
		removeAllViews();
		if(UView* content = composeView(controller, getClientBounds()))
		{
			content->setRect(getClientBounds(), false);
			content->setAttachFlags(kAttachMask);
			content->finishCreation();
			addView(content);
		}
	}
	// Set even when nothing was built, so attaching again does not try a second time and later
	// reads are applied directly.
	composed = true;
	if(pendingAttributes)
	{
		IPtr<FAttributes> pending = std::move(pendingAttributes);
		Rect current = getFrameRect();
		bool useSaved = !savedFrame.isEmpty();
		// Stored sizes belong to the frame the view had when they were read. If that was 800 wide
		// and the view is now 1000, they are restored at 800, and going back to 1000 lets the
		// parts share out the 200 as a resize.
		if(useSaved)
			setRect(savedFrame, false);
		restoreSubViewTree(*pending, 0);
		if(useSaved)
			setRect(current, false);
		savedFrame = Rect();
		switchOffFailedConditions();
	}
	return result;
}

void UWindowComposerView::applyShowStates(FAttributes& attributes)
{
	UWindowComposerDescription* description = controller ? controller->getDescription() : nullptr;
	if(!description)
		return;
	for(int32 i = 0; i < description->countItems(); i++)
	{
		UWindowComposerItem& item = *description->getItem(i);
		Binding::Value* show = item.takesPart() ? controller->findShowValue(item) : nullptr;
		if(!show)
			continue;
		int64 stored = 0;
		// The item's titleKey is tried first, then its title, if that converts to 8-bit text. When
		// neither is stored, the show value stays as it is.
		bool found = attributes.getInt64(item.titleKey.c_str(), stored);
		if(!found)
		{
			String title = item.title;
			title.toMultiByte(kCP_System);
			found = !title.isWideString() && title.text8() && attributes.getInt64(title.text8(), stored);
		}
		if(!found)
			continue;
		// The controller reacts at once (an exclusive group switches its other parts off).
		show->setImmediateUpdate(true);
		show->setIntValue(stored != 0 ? 1 : 0, true);
		show->setImmediateUpdate(false);
	}
}

// Runs after a restore because stored states may have switched on a part whose condition does not
// hold now. Without a surrounding controller nothing is switched off.
void UWindowComposerView::switchOffFailedConditions()
{
	UWindowComposerDescription* description = controller ? controller->getDescription() : nullptr;
	if(!description || !controller->getOuter())
		return;
	for(int32 i = 0; i < description->countItems(); i++)
	{
		UWindowComposerItem& item = *description->getItem(i);
		if(!item.takesPart() || item.condition.empty() || controller->conditionHolds(item))
			continue;
		if(Binding::Value* show = controller->findShowValue(item))
		{
			show->setImmediateUpdate(true);
			show->setIntValue(0, true);
			show->setImmediateUpdate(false);
		}
	}
}

bool UWindowComposerView::readAttributes(FAttributes& attributes)
{
	// Without "ViewAttr" the stored show states are ignored too, and attributes still waiting from
	// an earlier read are dropped.
	FAttributes* stored = attributes.getAttributes("ViewAttr");
	pendingAttributes = stored;
	if(!stored)
		return true;
	// Show values live in the controller, so they can be set before any part exists; the parts are
	// then built with them, and the sizes are restored afterwards.
	applyShowStates(attributes);
	if(!composed)
	{
		savedFrame = getFrameRect();
		return true;
	}
	IPtr<FAttributes> pending = std::move(pendingAttributes);
	restoreSubViewTree(*pending, 0);
	switchOffFailedConditions();
	return true;
}

bool UWindowComposerView::writeAttributes(FAttributes& attributes)
{
	// Returns success with nothing written, neither show states nor sizes, so sizes that did not
	// fit are not stored again.
	if(checkSubViewSizeCorruption())
		return true;
	if(UWindowComposerDescription* description = controller ? controller->getDescription() : nullptr)
		for(int32 i = 0; i < description->countItems(); i++)
		{
			UWindowComposerItem& item = *description->getItem(i);
			Binding::Value* show = item.takesPart() ? controller->findShowValue(item) : nullptr;
			if(show)
				attributes.setInt64(item.titleKey.c_str(), show->getValue() != 0 ? 1 : 0);
		}
	IPtr<FAttributes> tree = owned(new FAttributes);
	bool ok = storeSubViewTree(*tree, 0);
	// The detached reference passes to the attributes. If storing the tree fails, the show states
	// above are already written but "ViewAttr" is not.
	if(ok)
		attributes.setObject("ViewAttr", tree.detach(), FAttributes::kAdopted);
	return ok;
}

bool UWindowComposerView::checkSubViewSizeCorruption()
{
	// Follows the first child from wrapper to wrapper, outermost to innermost, and stops at the
	// first view that is no item view. One marked wrapper is enough.
	for(UView* view = getChildCount() > 0 ? getChild(0) : nullptr; view;
	    view = view->getChildCount() > 0 ? view->getChild(0) : nullptr)
	{
		auto* item = castTo<UWindowComposerItemView>(view);
		if(!item)
			break;
		if(!item->isMarkedCorrupted())
			continue;
		if(UWindow* window = getWindow())
		{
			std::string typeName = window->getWindowTypeName();
			int32 type = window->getWindowType();
			// The job carries its own copy of the type name and looks up the pool when it runs, so
			// it does not need the window to be alive by then.
			Model::JobPtr job = Model::makeJob([typeName, type] {
				(void)type;
				if(FDefaultPool* pool = UWindow::getDefaultPool())
					pool->removeDefaults(typeName.c_str());
			});
			if(Model::IEventQueue* queue = Model::getEventQueue())
				queue->post(job);
			// A queue that took no job leaves it here: the defaults go now.
			if(job)
				job->call();
		}
		return true;
	}
	return false;
}

} // namespace Quillmark
