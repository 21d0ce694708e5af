#pragma once
// The one-shot editor of a native menu: every change of a mirrored menu is made inside the
// native menu's runUpdater, which calls the updater at once with an accessor valid only for
// that call. The updater is disarmed when runUpdater returns, so that a platform that kept it
// and calls it later changes nothing.

#include "ui/platform/IMenu.h"
#include "ui/platform/IWindowPeer.h"

#include <functional>

namespace Quillmark {

class MenuUpdater : public UI::Platform::CountedPlatformObject<UI::Platform::IMenuUpdater>
{
public:
	using Function = std::function<tresult(UI::Platform::IMenu* menu, UI::Platform::IMenuAccessor* accessor)>;

	// The native menu's answer; 2 for a null menu.
	static tresult run(UI::Platform::IMenu* menu, Function function);

	tresult queryInterface(const FUID& iid, void** object) override;
	tresult updateMenu(UI::Platform::IMenu* menu, UI::Platform::IMenuAccessor* accessor) override;

private:
	explicit MenuUpdater(Function function) : function(std::move(function)) {}
	~MenuUpdater() override = default;

	Function function;
	bool armed = true;
};

} // namespace Quillmark
