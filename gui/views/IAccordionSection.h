#pragma once
// A section of an accordion: panels among a view's siblings that an accordion coordinator opens
// and closes, found by asking the siblings for this interface.

#include "base/FUnknown.h"

namespace Quillmark {

class IAccordionSection : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5C1E0A47, 0x3B9D4F26, 0x9E8A7C13, 0xD4F06B82)

	virtual bool expandSection() = 0;
	virtual bool collapseSection() = 0;
	virtual bool isSectionExpanded() = 0;
	virtual const char8* getSectionID() = 0;
	virtual void sectionHook() = 0;

protected:
	~IAccordionSection() = default;
};

} // namespace Quillmark
