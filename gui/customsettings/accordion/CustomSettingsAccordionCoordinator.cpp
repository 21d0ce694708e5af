/*
 * Ties the open state of sections to the values of their header controls, and keeps that state by
 * item ID beside each model's exclusive option. When a watched header value changes, update()
 * records the state, opens or closes the section and lays out its container; a section that opens
 * has applyExclusivity() close the others. The register calls fill both maps, and a state can be
 * set, restored or stored only for a name registered before. mouseDown() notes the Command key for
 * the change that follows, so a press must reach it before the value is edited.
 */
#include "gui/customsettings/accordion/CustomSettingsAccordionCoordinator.h"

#include "base/FMessage.h"
#include "base/OneTimeProcedure.h"
#include "components/TranslatedString.h"
#include "core/ComponentProvider.h"
#include "gui/app/UController.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/customsettings/accordion/CustomSettingsSection.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/values/ValueProxy.h"
#include "gui/view/UView.h"

#include <algorithm>
#include <cstring>

namespace Quillmark::CustomSettings {

namespace {

const TranslatedString& expandExclusivelyText()
{
	// Constructed on the first call, not during static initialisation.
	static const TranslatedString text(u"Expand Sections Exclusively", "CustomSettings");
	return text;
}

constexpr uint32 kMakeVisibleMode = 2;
constexpr int32 kWillDestroy = 3;

bool installExclusivitySyncHandler()
{
	ExclusivitySyncHandler::install();
	return true;
}

const OneTimeProcedure exclusivityProcedure(&installExclusivitySyncHandler, "ExclusivitySyncHandler", 50);

IExclusivityHandler* exclusivityHandler()
{
	// Null when no provider is current; notify() then toggles the option without announcing it.
	Core::ITProvider<IExclusivityHandler>* provider = Core::currentProvider<IExclusivityHandler>;
	return provider ? provider->get() : nullptr;
}

// A stored integer; text that is no number counts as absent.
bool readStoredFlag(FAttributes* data, const char8* name, bool& flag)
{
	// The caller's default survives in flag unless a number is read. A stored 1 or 5 turns the
	// flag on, 0 or -1 turns it off.
	int64 stored = 0;
	if(!data || !data->getInt64(name, stored))
		return false;
	flag = stored > 0;
	return true;
}

} // namespace

// ---- the exclusivity service ----

void ExclusivitySyncHandler::install()
{
	Core::installDefaultProvider<IExclusivityHandler, ExclusivitySyncHandler>();
}

void ExclusivitySyncHandler::announce(const std::string& modelName, bool exclusive)
{
	const ExclusivityChangeEvent event{modelName, exclusive};
	listeners.forEach([&event](ExclusivityListener* listener) { listener->onChange(event); });
}

void ExclusivitySyncHandler::copyExclusiveOption(const std::string& from, const std::string& to)
{
	AccordionCoordinator::instance().copyExclusiveOption(from, to);
}

// ---- header values ----

IPtr<IAccordionSection> sectionOf(UView* view)
{
	void* face = nullptr;
	if(!view || view->queryInterface(IAccordionSection::iid, &face) != ResultOk || !face)
		return {};
	// The query handed out a counted reference; owned() takes it over without adding another.
	return owned(static_cast<IAccordionSection*>(face));
}

Binding::Value* findHeaderValue(UView* header)
{
	auto* control = castTo<UControl>(header);
	if(!control && header)
	{
		UView* found = nullptr;
		if(!findChildViewOfClass(header, ViewClassFilter{UControl::kClassName}, found))
			control = castTo<UControl>(found);
	}
	if(!control)
		return nullptr;
	Binding::Value* value = control->getValue();
	// Headers bound through different proxies to one target yield the same value here, so the
	// coordinator watches it once. A proxy without a final target is returned as it is.
	if(auto* proxy = castTo<Binding::ValueProxy>(value))
		if(Binding::Value* target = proxy->getFinalTarget())
			value = target;
	return value;
}

// ---- the coordinator ----

AccordionCoordinator& AccordionCoordinator::instance()
{
	// Released at exit, when header views may still live: the destructor leaves them.
	static IPtr<AccordionCoordinator> coordinator = owned(new AccordionCoordinator);
	return *coordinator;
}

AccordionCoordinator::~AccordionCoordinator()
{
	for(const Header& header : headers)
	{
		header.view->removeViewListener(this);
		header.view->removeMouseListener(this);
	}
	headers.clear();
	// countValue() added one dependent per distinct value, however many headers share it, so one
	// removal each is enough. The cast picks the same CmObject base that was passed there.
	for(const auto& [value, count] : headerValues)
		value->removeDependent(static_cast<CmObject*>(this));
	headerValues.clear();
}

tresult AccordionCoordinator::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IPersistenceHandler)
	return CmObject::queryInterface(iid, obj);
}

void AccordionCoordinator::registerExclusive(const std::string& modelName, FAttributes* extraData, bool byDefault)
{
	// createViews() calls this on each rebuild; returning early keeps an option toggled in the
	// menu from falling back to the stored or default one.
	if(exclusiveStates.count(modelName))
		return;
	bool exclusive = byDefault;
	// With byDefault true, a stored 0 starts the option off, while nothing stored leaves it on.
	readStoredFlag(extraData, kExclusiveAttribute, exclusive);
	exclusiveStates[modelName] = exclusive;
}

void AccordionCoordinator::registerExpanded(const std::string& itemID, FAttributes* extraData, bool byDefault)
{
	// A section made anew for a known item takes the state last recorded here, not the one in
	// extraData.
	if(expandedStates.count(itemID))
		return;
	bool expanded = byDefault;
	readStoredFlag(extraData, kExpandedAttribute, expanded);
	expandedStates[itemID] = expanded;
}

void AccordionCoordinator::registerSection(FAttributes* extraData, const std::string& itemID, IAccordionSection* section,
                                           bool byDefault)
{
	// The state is filed under itemID, but restoreSection() looks it up under the section's own
	// ID: the two must be equal for this state to be applied.
	registerExpanded(itemID, extraData, byDefault);
	restoreSection(section);
}

void AccordionCoordinator::restoreSection(IAccordionSection* section)
{
	if(!section)
		return;
	auto found = expandedStates.find(section->getSectionID());
	// An ID that was never registered leaves the section as it is.
	if(found == expandedStates.end())
		return;
	if(found->second)
		section->expandSection();
	else
		section->collapseSection();
}

bool AccordionCoordinator::setExpandedState(const std::string& itemID, bool expanded)
{
	auto found = expandedStates.find(itemID);
	// Only registerExpanded() creates entries; an unknown ID is refused here instead of being
	// added.
	if(found == expandedStates.end())
		return false;
	found->second = expanded;
	return true;
}

bool AccordionCoordinator::isExclusive(const std::string& modelName) const
{
	auto found = exclusiveStates.find(modelName);
	// The inequality inverts the option while Command is held: on and not held gives true, on and
	// held gives false, off and held gives true. An unregistered model is never exclusive,
	// whatever the key.
	return found != exclusiveStates.end() && found->second != commandHeld;
}

void AccordionCoordinator::copyExclusiveOption(const std::string& from, const std::string& to)
{
	auto source = exclusiveStates.find(from);
	auto target = exclusiveStates.find(to);
	// Copies the flag alone: no name is added, no open section is closed and no listener is told.
	if(source != exclusiveStates.end() && target != exclusiveStates.end())
		target->second = source->second;
}

// ---- headers ----

void AccordionCoordinator::addHeader(UView* header)
{
	// createViews() also passes the headers of reused sections, so one that is still registered
	// must not be listened to or counted twice.
	if(!header || isRegisteredHeader(header))
		return;
	Binding::Value* value = findHeaderValue(header);
	// The ID is kept because view events name the view by ID. The value is resolved once and kept,
	// so that leaving drops the count of the very value that was counted, even if the control has
	// been given another since.
	headers.push_back({header, header->getUIView() ? header->getUIView()->id : 0, value});
	header->addViewListener(this);
	header->addMouseListener(this);
	countValue(value);
}

void AccordionCoordinator::removeHeader(UView* header)
{
	auto found = std::find_if(headers.begin(), headers.end(), [header](const Header& entry) { return entry.view == header; });
	if(found != headers.end())
		headerGone(found->viewId, true);
}

void AccordionCoordinator::headerGone(uint64 viewId, bool viewAlive)
{
	auto found = std::find_if(headers.begin(), headers.end(), [viewId](const Header& entry) { return entry.viewId == viewId; });
	// A view on its way out can be reported more than once, as removing, removed and destroyed.
	// The first report erases the entry and later ones end here.
	if(!viewId || found == headers.end())
		return;
	// Copied because erase() invalidates the iterator, while the view and value are still needed
	// below.
	const Header header = *found;
	headers.erase(found);
	// A view that is being destroyed drops its listeners itself.
	if(viewAlive)
	{
		header.view->removeViewListener(this);
		header.view->removeMouseListener(this);
	}
	dropValueCount(header.value);
}

bool AccordionCoordinator::isRegisteredHeader(const UView* header) const
{
	return std::any_of(headers.begin(), headers.end(), [header](const Header& entry) { return entry.view == header; });
}

int32 AccordionCoordinator::countHeaderValueUses(Binding::Value* value) const
{
	auto found = headerValues.find(value);
	return found == headerValues.end() ? 0 : found->second;
}

void AccordionCoordinator::countValue(Binding::Value* value)
{
	if(!value)
		return;
	// Only the step from 0 to 1 adds the dependent. Three headers on one value leave a count of 3
	// and one dependent, so one change gives one pass in update().
	if(headerValues[value]++ == 0)
		value->addDependent(static_cast<CmObject*>(this));
}

void AccordionCoordinator::dropValueCount(Binding::Value* value)
{
	auto found = headerValues.find(value);
	if(!value || found == headerValues.end())
		return;
	// The counterpart of countValue(): from 2 to 1 the value stays watched, from 1 to 0 it is let
	// go.
	if(--found->second > 0)
		return;
	headerValues.erase(found);
	value->removeDependent(static_cast<CmObject*>(this));
}

void AccordionCoordinator::forgetValue(Binding::Value* value)
{
	// The value is going: it is not asked to drop the dependent, and no header leaving later
	// touches it again.
	headerValues.erase(value);
	for(Header& header : headers)
		if(header.value == value)
			header.value = nullptr;
}

void AccordionCoordinator::viewRemoving(const UI::ViewEvent& event)
{
	headerGone(event.viewId, true);
}

void AccordionCoordinator::viewRemoved(const UI::ViewEvent& event)
{
	headerGone(event.viewId, true);
}

void AccordionCoordinator::viewDestroyed(const UI::ViewEvent& event)
{
	headerGone(event.viewId, false);
}

void AccordionCoordinator::mouseDown(UI::MouseEvent&)
{
	// Stays set until update() has dealt with a changed value or the next press overwrites it.
	commandHeld = (UController::instance().getModifiers() & UI::MouseEvent::kCommand) != 0;
}

UView* AccordionCoordinator::findHeader(UView* view) const
{
	UView* first = view && view->getChildCount() > 0 ? view->getChild(0) : nullptr;
	return first && isRegisteredHeader(first) ? first : nullptr;
}

Binding::Value* AccordionCoordinator::findHeaderValueOf(UView* view) const
{
	UView* header = findHeader(view);
	return header ? findHeaderValue(header) : nullptr;
}

void AccordionCoordinator::update(FUnknown* changed, int32 message)
{
	// A dying value no longer answers the object query: it is known by its address.
	if(message == kDestroyed || message == kWillDestroy)
		for(const auto& [value, count] : headerValues)
			if(changed && changed == value->asUnknown())
			{
				// forgetValue() erases the entry this loop stands on, so the function has to
				// return at once; advancing the iterator afterwards would be undefined behaviour.
				forgetValue(value);
				return;
			}
	CmObject::update(changed, message);
}

void AccordionCoordinator::update(CmObject* changed, int32 message)
{
	// The sender is looked up by address and not dereferenced, so this also works for one that is
	// being destroyed.
	auto counted = std::find_if(headerValues.begin(), headerValues.end(), [changed](const auto& entry) {
		return static_cast<CmObject*>(entry.first) == changed;
	});
	if(!changed || counted == headerValues.end())
		return;
	Binding::Value* value = counted->first;
	if(message == kDestroyed || message == kWillDestroy)
	{
		forgetValue(value);
		return;
	}
	if(message != kChanged)
		return;

	// Opening and closing sections runs code outside this class, so the coordinator and the value
	// are held until the pass ends.
	IPtr<CmObject> keep(this);
	IPtr<Binding::Value> keepValue(value);
	// Expanding can add headers: the pass walks the ones counted now.
	std::vector<IPtr<UView>> affected;
	// Counted references keep a header usable for getParent() even if an earlier section's change
	// removes it, and the separate list stays valid if headers grows and reallocates.
	for(const Header& header : headers)
		if(header.value == value)
			affected.emplace_back(header.view);
	UView* firstExpanded = nullptr;
	for(const IPtr<UView>& header : affected)
	{
		UView* sectionView = header->getParent();
		IPtr<IAccordionSection> section = sectionOf(sectionView);
		if(!section)
			continue;
		// Recorded before the container is checked, so a section without one still has its state
		// kept, although it is neither opened nor closed here.
		setExpandedState(section->getSectionID(), section->isSectionExpanded());
		UView* container = sectionView->getParent();
		if(!container)
			continue;
		// With a range of 0 to 1, the value 1 opens the section and 0 closes it. Anything short of
		// the maximum closes.
		if(value->getValue() == value->getMax())
		{
			section->expandSection();
			if(!firstExpanded)
				firstExpanded = sectionView;
		}
		else
			section->collapseSection();
		// Laid out at once, so that the frame rectangle used for scrolling below is the new one.
		container->requestLayout();
		container->layoutNow();
	}
	// Scrolls once after the whole pass. When several headers share the value, the first section
	// opened is the one brought into view.
	if(firstExpanded && firstExpanded->getParent())
		firstExpanded->getParent()->makeRectVisible(firstExpanded->getFrameRect(), kMakeVisibleMode);
	// Cleared last because isExclusive() reads it while the sections open above. Left set, it
	// would also invert the option for later changes made without a press.
	commandHeld = false;
}

// ---- exclusive expansion ----

void AccordionCoordinator::applyExclusivity(Model* model, Section* staying)
{
	if(!model)
		return;
	IPtr<CmObject> keep(this);
	IPtr<Section> stays(staying);
	// notify() passes no section when the option is turned on. The first open one in order of
	// header registration then stays, and sections of other models, or whose controller is gone,
	// are passed over.
	if(!stays)
		for(const Header& header : headers)
		{
			auto* section = castTo<Section>(header.view->getParent());
			ControllerImpl* controller = section ? section->getSettingsController() : nullptr;
			if(controller && controller->getModel().get() == model && section->isExpanded())
			{
				stays = IPtr<Section>(section);
				break;
			}
		}
	// The option is asked once, before any sibling closes: closing one can lead back into
	// update(), which clears commandHeld.
	if(!stays || !isExclusive(model->getName()))
		return;

	// The siblings are collected with references before the first one closes, so the loop below
	// does not depend on the container's child list staying unchanged.
	const std::string stayingID = stays->getItemID();
	std::map<std::string, IPtr<IAccordionSection>> siblings;
	if(UView* container = stays->getParent())
		for(int32 index = 0; index < container->getChildCount(); index++)
			if(UView* child = container->getChild(index); child != stays.get())
				if(IPtr<IAccordionSection> other = sectionOf(child))
					siblings.emplace(other->getSectionID(), other);
	// Walks the model's items rather than the siblings, to reach those without a section here. If
	// A stays, B is shown open and C is hidden but recorded as open, then B is collapsed and C's
	// record is set to closed, so C does not come back open beside A.
	for(const ItemPtr& child : model->getRootItem()->getChildren())
	{
		const std::string& id = child->getID();
		if(id == stayingID)
			continue;
		auto sibling = siblings.find(id);
		if(sibling != siblings.end())
		{
			if(sibling->second->isSectionExpanded())
				sibling->second->collapseSection();
		}
		else if(auto state = expandedStates.find(id); state != expandedStates.end() && state->second)
			state->second = false;
	}
}

// ---- stored states ----

void AccordionCoordinator::storeItemState(const std::string& itemID, FAttributes& attributes)
{
	auto found = expandedStates.find(itemID);
	if(found != expandedStates.end())
		attributes.setInt64(kExpandedAttribute, found->second ? 1 : 0);
}

// Writes the option itself as 1 or 0; the inversion by the Command key is not stored.
void AccordionCoordinator::storeModelState(const std::string& modelName, FAttributes& attributes)
{
	auto found = exclusiveStates.find(modelName);
	if(found != exclusiveStates.end())
		attributes.setInt64(kExclusiveAttribute, found->second ? 1 : 0);
}

// ---- the menu entry ----

void AccordionCoordinator::appendContextMenu(ControllerImpl* controller, UMenu* menu)
{
	ModelPtr model = controller ? controller->getModel() : ModelPtr();
	if(!model || !menu)
		return;
	auto found = exclusiveStates.find(model->getName());
	if(found == exclusiveStates.end())
		return;
	// The tag encodes the model's place in name order: with models A, B and C registered, B has
	// position 1 and tag 4313. notify() reverses this.
	const int32 position = int32(std::distance(exclusiveStates.begin(), found));
	if(UMenuItem* entry = menu->addCommandItem(expandExclusivelyText().text(), kFirstMenuTag + position, this))
		entry->setChecked(found->second);
}

int32 AccordionCoordinator::notify(FMessage* message)
{
	if(!message || std::strcmp(message->getName(), "MenuSelect") != 0)
		return 0;
	// Tag 4314 gives position 2. A tag below the first or past the last model is not one of these
	// entries and is reported as not handled.
	const int64 position = message->getInt("Tag") - kFirstMenuTag;
	if(position < 0 || position >= int64(exclusiveStates.size()))
		return 0;
	IPtr<CmObject> keep(this);
	auto entry = std::next(exclusiveStates.begin(), position);
	// A copy of the name, so the calls below do not depend on the map entry.
	const std::string name = entry->first;
	const bool exclusive = entry->second = !entry->second;
	// Turning the option on closes the surplus sections at once; turning it off leaves open what
	// is open. If the cache has no such model, only the flag changes.
	if(exclusive)
		if(ModelPtr model = ModelCache::instance().find(name))
			applyExclusivity(model.get(), nullptr);
	// Announced last, when the flag is set and the sections have been dealt with.
	if(IExclusivityHandler* handler = exclusivityHandler())
		handler->announce(name, exclusive);
	return 1;
}

} // namespace Quillmark::CustomSettings
