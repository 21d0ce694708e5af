#pragma once
// The accordion kind of custom-settings view: a column of sections, one per shown top-level
// item, each with a header and, while open, the item's view. A rebuild keeps the sections of
// the items still shown, with their content, and drops the others.

#include "base/FUnknown.h"
#include "gui/customsettings/CustomSettingsViewFactory.h"

#include <atomic>

namespace Quillmark {

class IController;

namespace CustomSettings {

class Section;

// Answered by a header controller that wants other headers than the usual ones.
class IAccordionOptions : public FUnknown
{
public:
	SW_INTERFACE_IID(0x871DB3FE, 0x32F24600, 0x917E3A28, 0xA7429060)

	enum Options : uint32
	{
		kCompactHeaders = 0x1
	};
	virtual uint32 getAccordionOptions() = 0;

protected:
	virtual ~IAccordionOptions() = default;
};

class AccordionViewFactory : public Core::ReferenceImpl<IViewFactory, std::atomic<int>>
{
public:
	static constexpr int32 kHeaderHeight = 22;
	static constexpr int32 kSectionSpacing = 18;
	static constexpr int32 kCompactHeaderHeight = 19;
	static constexpr int32 kCompactSectionSpacing = 8;
	static constexpr double kContainerGap = 8;
	// Sections of items whose ID starts so get a line below while open.
	static constexpr const char8* kSeparatorPrefix = "Fadergrid ";
	// The name by which controllers recognise a header's description, and its template.
	static constexpr const char8* kHeaderName = "AccordionHeader";
	// The owner's sub-controller that makes the headers, when it has one.
	static constexpr const char8* kHeaderControllerName = "accordion";

	int32 getSizeHandleDirection() override { return kAccordionHandles; }
	void createViews(Controller* controller, UView* container) override;
	// Sections record no item sizes.
	UView* prepareItemView(Controller*, Item*, UView* view) override { return view; }
	IViewCoordinator* getViewCoordinator() override;

	// One reference for the caller; null without an owner controller or when the item's
	// condition fails.
	static Section* makeSection(Controller* controller, Item* item);
};

} // namespace CustomSettings
} // namespace Quillmark
