#pragma once
// The tree of the application's open windows: the desktop at the root, the top-level windows
// below it and each window's child windows below that. It is rebuilt whenever the desktop tells
// of a window change. The entries hold their windows, so a selection never names a freed one.

#include "gui/app/IDesktopWindowListener.h"
#include "gui/trees/GTreeInformer.h"

namespace Quillmark {

class IWindowsInformerSelectionListener
{
public:
	virtual void windowsSelectionChanged() = 0;

protected:
	~IWindowsInformerSelectionListener() = default;
};

class GWindowsInformer : public GTreeInformer, public DesktopWindowListenerAdapter
{
public:
	SW_OBJECT_CLASS(GWindowsInformer, GTreeInformer)

	// Names read-only, no moves.
	static constexpr int32 kInformerFlags = 0x5;

	GWindowsInformer();
	~GWindowsInformer() override;
	GWindowsInformer& operator=(const GWindowsInformer&) = delete;

	// The same tree, flags, viewers, scheme and listener; it does not listen to the desktop.
	CmObject* clone() const override;

	// Not owned; null for none.
	void setSelectionListener(IWindowsInformerSelectionListener* listener) { selectionListener = listener; }
	IWindowsInformerSelectionListener* getSelectionListener() const { return selectionListener; }

	// Empties the viewers' selections and rebuilds the tree from the desktop's windows.
	void windowsChanged();

	const char16* getName(CmObject* object) override;
	int32 getIcon(CmObject* object, bool open, IPtr<UBitmap>& icon) override { return -1; }
	bool hasSubObjects(CmObject* object, GTreeEntry* parent) override;
	bool getSubObjects(CmObject* object, CmLinkedList& list, int32& outFlags) override;
	// Only a double click brings the entry's window to front.
	bool activate(GTreeEntry* entry, const Rect& cell, int32 column, CmObject* viewer, int32 kind) override;
	void selectionChanged(CmObject* viewer) override;

	void windowAdded(UWindow*) override { windowsChanged(); }
	void windowRemoved(UWindow*) override { windowsChanged(); }
	void childWindowAdded(UWindow*, UWindow*) override { windowsChanged(); }
	void childWindowRemoved(UWindow*, UWindow*) override { windowsChanged(); }
	void windowTitleChanged(UWindow*) override { windowsChanged(); }

private:
	GWindowsInformer(const GWindowsInformer& other);

	IWindowsInformerSelectionListener* selectionListener = nullptr;
	bool listening = false;
};

} // namespace Quillmark
