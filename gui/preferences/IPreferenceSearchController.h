#pragma once
// The face of a preference page that narrows what it shows to a search text.

#include "base/FUnknown.h"

#include <string_view>

namespace Quillmark::Preferences {

class IPreferenceSearchController : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0B7C34, 0x4D1A4F3B, 0x9C2E61A7, 0x3B8D0F24)

	// True when the page still shows something.
	virtual bool setSearchText(std::u16string_view text) = 0;
	virtual void clearSearchText() = 0;

protected:
	~IPreferenceSearchController() = default;
};

} // namespace Quillmark::Preferences
