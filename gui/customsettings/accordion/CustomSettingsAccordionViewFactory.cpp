/*
 * Builds the accordion's column in the order of the model's items, reusing sections already in the
 * container by item ID and making the missing ones. createViews() first registers the model with
 * the shared coordinator, then gathers the sections, empties the container, inserts them again and
 * registers their headers. makeSection() builds a single section: it checks the item's condition,
 * gets a header from the header controller, lets the owner replace it and finally has the
 * coordinator restore the open state.
 */
#include "gui/customsettings/accordion/CustomSettingsAccordionViewFactory.h"

#include "base/ToUtf8String.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/accordion/CustomSettingsAccordionCoordinator.h"
#include "gui/customsettings/accordion/CustomSettingsSection.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UView.h"
#include "ui/context/View.h"

#include <map>

namespace Quillmark::CustomSettings {

namespace {

bool wantsCompactHeaders(IController* headerController)
{
	void* face = nullptr;
	// A controller that does not answer the interface gets the usual header height and spacing.
	if(headerController->queryInterface(IAccordionOptions::iid, &face) != ResultOk || !face)
		return false;
	IPtr<IAccordionOptions> options = owned(static_cast<IAccordionOptions*>(face));
	return (options->getAccordionOptions() & IAccordionOptions::kCompactHeaders) != 0;
}

// The owner's view for the description, else the skin's template, else a default header on
// the value the item's extra text names. One reference for the caller.
UView* makeHeader(Item* item, FControlNode& node, IController* headerController)
{
	if(UView* made = headerController->createView(&node, nullptr))
		return made;
	if(UIWizard* wizard = UIWizard::getCurrentWizard())
		if(UView* made = wizard->createView(AccordionViewFactory::kHeaderName, headerController, nullptr))
			return made;
	Binding::Value* value = item->getExtra().empty() ? nullptr : UIWizard::findValueByPath(headerController, item->getExtra().c_str());
	return new DefaultHeader(node.getRect(), item->getTitle().c_str(), value, 0);
}

} // namespace

IViewCoordinator* AccordionViewFactory::getViewCoordinator()
{
	return &AccordionCoordinator::instance();
}

void AccordionViewFactory::createViews(Controller* controller, UView* container)
{
	if(!container || !controller)
		return;
	ModelPtr model = controller->getModel();
	if(!model)
		return;
	AccordionCoordinator& coordinator = AccordionCoordinator::instance();
	// Registered before any section is made: a section restored to open asks isExclusive(), which
	// answers false for a model it does not know.
	if(ModelImpl* impl = controller->getImpl() ? controller->getImpl()->getModelImpl() : nullptr)
	{
		coordinator.registerExclusive(impl->name, impl->extraData.get(), (impl->style & kModelExclusiveExpand) != 0);
		impl->persistenceHandler = &coordinator;
	}
	giveFlowLayout(container, {{0, 0, 0, 0}, kContainerGap, Geometry::kVertical, UI::kDimensionNone, false});

	// Holds the container while its children are taken out and put back.
	IPtr<UView> keep(container);
	// If two children carry the same section ID, emplace() keeps the first.
	std::map<std::string, IPtr<UView>> existing;
	for(int32 index = 0; index < container->getChildCount(); index++)
		if(IPtr<IAccordionSection> section = sectionOf(container->getChild(index)))
			existing.emplace(section->getSectionID(), IPtr<UView>(container->getChild(index)));

	// Model order decides the new column, not the old positions. With A and B in the container and
	// the items now B, C and A, B and A are reused and C is made between them.
	std::vector<IPtr<UView>> sections;
	for(const ItemPtr& child : model->getRootItem()->getChildren())
	{
		// The section of an item that is now hidden stays behind in existing; it leaves the
		// container below and its last reference here goes with the map.
		if(!controller->isItemVisible(child.get()))
			continue;
		if(auto reused = existing.find(child->getID()); reused != existing.end())
		{
			// The container's reference comes out with the view.
			if(container->removeView(reused->second.get()))
				reused->second->release();
			sections.push_back(reused->second);
			existing.erase(reused);
		}
		else if(Section* made = makeSection(controller, child.get()))
			sections.push_back(owned<UView>(made));
	}
	// Clears what was not reused, so that the insertion indices can start from 0.
	container->removeAllViews();
	for(size_t index = 0; index < sections.size(); index++)
	{
		container->insertView(int32(index), sections[index]);
		// A control item's section has no header: its first child may be its content.
		auto* section = castTo<Section>(sections[index].get());
		// Done after insertion for new and reused sections alike; addHeader() ignores a header
		// that is still registered.
		if(UView* header = section ? section->getHeader() : nullptr)
			coordinator.addHeader(header);
	}
	container->requestLayout();
}

Section* AccordionViewFactory::makeSection(Controller* controller, Item* item)
{
	IController* owner = controller ? controller->getOwner() : nullptr;
	if(!owner || !item)
		return nullptr;
	UIWizard* wizard = UIWizard::getCurrentWizard();
	// Without a current wizard the condition cannot be evaluated, and the item gets its section
	// regardless.
	if(!item->getCondition().empty() && wizard && !wizard->evaluateCondition(item->getCondition().c_str(), owner))
		return nullptr;
	// An owner without the sub-controller makes the headers itself.
	IController* headerController = UIWizard::findControllerByPath(owner, kHeaderControllerName);
	if(!headerController)
		headerController = owner;
	const bool compact = wantsCompactHeaders(headerController);
	const int32 headerHeight = compact ? kCompactHeaderHeight : kHeaderHeight;
	const double spacing = compact ? kCompactSectionSpacing : kSectionSpacing;

	UView* view = controller->getView();
	// The width is 0 while the controller has no view.
	const Rect headerRect(0, 0, view ? view->getWidth() : 0, headerHeight);
	IPtr<Section> section = owned(new Section(headerRect, item->getID(), controller));
	// Searching backwards from position 0 can match only at the start, so this is a prefix test:
	// "Fadergrid 1" matches, "My Fadergrid 1" does not.
	if(item->getID().rfind(kSeparatorPrefix, 0) == 0)
		section->setDrawSeparator(true);
	giveFlowLayout(section.get(), {{1, 0, 1, 0}, spacing, Geometry::kVertical, UI::kDimensionNone, false});
	// A control item's section leaves here without a header and without being registered, so the
	// coordinator records no open state for it.
	if(item->isControl())
		return section.detach();

	// The item's own attributes are read first, so that the name, rectangle, title and tip set
	// afterwards take precedence.
	FControlNode node;
	if(CmArray* attributes = item->getAttributes())
		node.readAttributes(*attributes);
	node.setName(kHeaderName);
	node.setRect(headerRect);
	node.setTitle(utf16ToUtf8(item->getTitle().data(), item->getTitle().size()).c_str());
	node.setTip(utf16ToUtf8(item->getTooltip().data(), item->getTooltip().size()).c_str());
	UView* header = makeHeader(item, node, headerController);
	// Three outcomes: the same view is kept, another view replaces it, and null rejects it and
	// leaves the section without a header.
	if(UView* verified = owner->verifyView(header, &node); verified != header)
	{
		// The owner hands its replacement over with a reference; the view made here goes.
		header->release();
		header = verified;
	}
	if(!header)
		return section.detach();
	// Takes over the one reference that makeHeader() or the owner handed out and holds it to the
	// end of the function.
	IPtr<UView> keepHeader = owned(header);
	header->setRect(headerRect, false);
	header->setLayoutSpecToCurrentSize();
	if(UI::View* core = header->getUIView())
		UI::ViewContext::setLayoutMode(*core, UI::kDimensionHorizontal);
	header->setTooltip(item->getTooltip().c_str());
	section->addView(keepHeader);
	// Must follow addView(): opening the section sets the header's value, and getHeader() finds
	// the header only as the section's first child.
	AccordionCoordinator::instance().registerSection(item->getExtraData(), item->getID(), section.get(), item->isExpanded());
	// Gives the local reference to the caller; createViews() adopts it with owned().
	return section.detach();
}

} // namespace Quillmark::CustomSettings
