#pragma once
// The one coordinator of every accordion section of the process: it watches the headers'
// values and opens or closes their sections when a header is clicked, remembers per item ID
// whether a section is open and per model whether its sections open exclusively (one at a
// time), writes both into the model's stored states and adds "Expand Sections Exclusively" to
// the custom-settings context menu. Changes of the exclusive option are announced through the
// exclusivity service to whoever listens.

#include "base/CmObject.h"
#include "gui/views/IAccordionSection.h"
#include "core/ITChangeListener.h"
#include "core/ListenerList.h"
#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/customsettings/CustomSettingsViewFactory.h"
#include "ui/context/ViewListeners.h"

#include <map>
#include <string>
#include <vector>

namespace Quillmark {

class UMenu;
class UView;

namespace Binding {
class Value;
}

namespace CustomSettings {

class Section;

struct ExclusivityChangeEvent
{
	std::string modelName;
	bool exclusive = false;
};
using ExclusivityListener = Core::ITChangeListener<ExclusivityChangeEvent, true>;

class IExclusivityHandler
{
public:
	virtual ~IExclusivityHandler() = default;
	virtual bool addListener(ExclusivityListener* listener) = 0;
	virtual bool removeListener(ExclusivityListener* listener) = 0;
	virtual void announce(const std::string& modelName, bool exclusive) = 0;
	virtual void copyExclusiveOption(const std::string& from, const std::string& to) = 0;
};

// The process's default provider of the exclusivity service makes one of these.
class ExclusivitySyncHandler : public IExclusivityHandler
{
public:
	bool addListener(ExclusivityListener* listener) override { return listeners.addListener(listener); }
	bool removeListener(ExclusivityListener* listener) override { return listeners.removeListener(listener); }
	void announce(const std::string& modelName, bool exclusive) override;
	void copyExclusiveOption(const std::string& from, const std::string& to) override;

	// Installed once at start-up, dropping any handler the provider held.
	static void install();

private:
	::Quillmark::Model::ListenerList<ExclusivityListener*> listeners;
};

// The expansion value of a header: the value of the view itself when it is a control, else of
// the first control below it, a proxy followed to its final target; null when none.
Binding::Value* findHeaderValue(UView* header);
// The section face of the view, counted, or null.
IPtr<IAccordionSection> sectionOf(UView* view);

class AccordionCoordinator : public UI::ViewAdapter<UI::IViewListener>,
                             public UI::MouseAdapter<UI::IMouseListener>,
                             public CmObject,
                             public IPersistenceHandler,
                             public IViewCoordinator
{
public:
	SW_OBJECT_CLASS_NAMED("AccordionCoordinator", CmObject)

	// The first tag of the "Expand Sections Exclusively" entries, one per model in name order.
	static constexpr int32 kFirstMenuTag = 4312;
	static constexpr const char8* kExpandedAttribute = "Expanded";
	static constexpr const char8* kExclusiveAttribute = "Exclusive";

	AccordionCoordinator() = default;
	AccordionCoordinator(const AccordionCoordinator&) = delete;
	AccordionCoordinator& operator=(const AccordionCoordinator&) = delete;

	// Made on first use, released at exit.
	static AccordionCoordinator& instance();

	CmObject* clone() const override { return nullptr; }
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// Stored values are read only at the first registration of a name; a stored value that is
	// not a number counts as absent.
	void registerExclusive(const std::string& modelName, FAttributes* extraData, bool byDefault);
	void registerExpanded(const std::string& itemID, FAttributes* extraData, bool byDefault);
	// Registers the ID and opens or closes the section to the registered state.
	void registerSection(FAttributes* extraData, const std::string& itemID, IAccordionSection* section, bool byDefault);

	void addHeader(UView* header);
	void removeHeader(UView* header);

	// Closes the other sections of the model beside the one that stays (without one: the first
	// open section of a registered header stays), when the model's option, inverted while
	// Command was held at the last header press, is on.
	void applyExclusivity(Model* model, Section* staying);

	// IPersistenceHandler: only registered IDs and names are written.
	void storeItemState(const std::string& itemID, FAttributes& attributes) override;
	void storeModelState(const std::string& modelName, FAttributes& attributes) override;

	// IViewCoordinator: the model's entry, checked while its option is on.
	void appendContextMenu(ControllerImpl* controller, UMenu* menu) override;
	// "MenuSelect" of one of the entries toggles its model's option; 1 when handled.
	int32 notify(FMessage* message) override;
	// Message 1 of a header value opens or closes the sections of its headers; 2 and 3 forget it.
	void update(CmObject* changed, int32 message) override;
	// A dying value no longer answers the object query: it is known by its address.
	void update(FUnknown* changed, int32 message) override;

	// UI::IViewListener: a header view going away leaves the coordinator.
	void viewRemoving(const UI::ViewEvent& event) override;
	void viewRemoved(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;
	// UI::IMouseListener: notes whether Command is held.
	void mouseDown(UI::MouseEvent& event) override;

	// ---- the rest ----
	bool setExpandedState(const std::string& itemID, bool expanded);
	// Opens or closes the section to the state registered for its name.
	void restoreSection(IAccordionSection* section);
	bool isExclusive(const std::string& modelName) const;
	void copyExclusiveOption(const std::string& from, const std::string& to);
	// The registered header that is the view's first child, and its expansion value.
	UView* findHeader(UView* view) const;
	Binding::Value* findHeaderValueOf(UView* view) const;

	bool isRegisteredHeader(const UView* header) const;
	int32 countHeaderValueUses(Binding::Value* value) const;
	const std::map<std::string, bool>& getExpandedStates() const { return expandedStates; }
	const std::map<std::string, bool>& getExclusiveStates() const { return exclusiveStates; }
	bool isCommandHeld() const { return commandHeld; }

protected:
	// Leaves the header views and values it still listens to.
	~AccordionCoordinator() override;

private:
	struct Header
	{
		UView* view;
		uint64 viewId;
		// The value counted for this header; cleared when the value dies.
		Binding::Value* value;
	};

	void countValue(Binding::Value* value);
	void dropValueCount(Binding::Value* value);
	void forgetValue(Binding::Value* value);
	void headerGone(uint64 viewId, bool viewAlive);

	std::vector<Header> headers;
	std::map<std::string, bool> expandedStates;
	std::map<Binding::Value*, int32> headerValues;
	std::map<std::string, bool> exclusiveStates;
	bool commandHeld = false;
};

} // namespace CustomSettings
} // namespace Quillmark
