#pragma once
// Shorter forms of a control's texts, which a text renderer tries in order when the whole text
// does not fit. A bound value, or the object that listens to it, may offer it.

#include "base/FUnknown.h"

#include <string>
#include <vector>

namespace Quillmark::AppUI {

class IShortTextProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5C2E91A4, 0x3B7D4F60, 0x8E19A2C7, 0x41D6F03B)

	// Longest first; the renderer takes the first that fits.
	virtual void getShortValueTexts(std::vector<std::u16string>& texts) = 0;
	virtual void getShortTitleTexts(std::vector<std::u16string>& texts) = 0;

protected:
	~IShortTextProvider() = default;
};

} // namespace Quillmark::AppUI
