#include "gui/appui/views/AppColorSlot.h"

#include <memory>
#include <unordered_map>

namespace Quillmark::AppUI {

const Colors::AppColor& appColorSlot(uint16 colorId)
{
	// Never destroyed: views drawn during the exit still find their colours.
	static auto* slots = new std::unordered_map<uint16, std::unique_ptr<Colors::AppColor>>;
	std::unique_ptr<Colors::AppColor>& slot = (*slots)[colorId];
	if(!slot)
		slot = std::make_unique<Colors::AppColor>(colorId);
	return *slot;
}

} // namespace Quillmark::AppUI
