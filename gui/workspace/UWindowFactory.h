#pragma once
// A window factory knows one kind of window: it recognises its windows, stores a window's state
// into attributes and re-creates (or finds and reuses) the window from them. Every factory
// registers itself with the window manager when it is made; layouts reach factories only
// through the manager.

#include "base/CmObject.h"

namespace Quillmark {

class FAttributes;
class UWindow;

class UWindowFactory : public CmObject
{
public:
	SW_OBJECT_CLASS(UWindowFactory, CmObject)
	SW_CLASS_RECORD

	// Adds itself to the manager's registry, which takes a reference.
	UWindowFactory();
	UWindowFactory(const UWindowFactory&);
	UWindowFactory& operator=(const UWindowFactory&) = delete;

	// The identifier under which states are stored; null for a factory whose windows are not
	// stored.
	virtual const char8* getFactoryId() const = 0;
	virtual bool isFactoryOf(UWindow* window) = 0;
	// True when layouts may reuse or close the window and may store it.
	virtual bool acceptsWindow(UWindow* window, CmObject* context) = 0;
	virtual bool canStoreWindow(UWindow* window, CmObject* context) { return acceptsWindow(window, context); }
	virtual UWindow* createWindow(CmObject* context) { return nullptr; }
	virtual bool storeWindowState(UWindow* window, FAttributes& attributes, CmObject* context);
	// A new window (one reference for the caller) prepared from the attributes and opened.
	virtual UWindow* createWindowFromState(FAttributes& attributes, CmObject* context);

	// Prepares an existing window from the attributes and opens it.
	bool restoreWindowState(UWindow* window, FAttributes& attributes);

protected:
	// Restores the attributes when they were written for the window's attribute version, else
	// only its position and size; then opens the window.
	static void prepareWindow(UWindow& window, FAttributes& attributes);
};

// A factory of panels that keeps the full-screen state of the panel's base view.
class UPanelFactory : public UWindowFactory
{
public:
	SW_OBJECT_CLASS(UPanelFactory, UWindowFactory)
	SW_CLASS_RECORD

	static constexpr const char8* kUserStateKey = "PanelUserState";

	virtual UWindow* createPanel(CmObject* context) = 0;
	// An existing panel to reuse, or null (borrowed).
	virtual UWindow* findPanel(CmObject* context) = 0;

	bool storeWindowState(UWindow* window, FAttributes& attributes, CmObject* context) override;
	UWindow* createWindowFromState(FAttributes& attributes, CmObject* context) override;

protected:
	int32 userState = -1;
};

} // namespace Quillmark
