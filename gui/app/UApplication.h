#pragma once
// The application object, as far as the menus need it so far: its name, the list of menus that
// components add to every menu bar, and the hook every menu calls while it is destroyed. The
// application makes itself the controller's application object and gives the command manager
// the menus.

#include "base/CmObject.h"
#include "base/String.h"

#include <vector>

namespace Quillmark {

class UMenu;

class UApplication : public CmObject
{
public:
	SW_OBJECT_CLASS(UApplication, CmObject)

	explicit UApplication(const char8* name = nullptr);
	~UApplication() override;

	// The controller's application object when it is one, else null.
	static UApplication* getApplication();

	const String& getApplicationName() const { return applicationName; }
	void setApplicationName(const String& text) { applicationName = text; }

	// Menus shown in the menu bars built from now on (held).
	void addMenu(UMenu* menu);
	// Removes the first entry of the menu; nothing when absent.
	void removeMenu(UMenu* menu);
	const std::vector<IPtr<UMenu>>& getExtraMenus() const { return extraMenus; }

	// Called by every menu while it is destroyed; nothing here.
	virtual void menuDestroyed(UMenu* menu) {}

private:
	String applicationName;
	std::vector<IPtr<UMenu>> extraMenus;
};

} // namespace Quillmark
