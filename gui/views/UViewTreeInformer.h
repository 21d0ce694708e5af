#pragma once
// The view inspector's tree of the views of one window. Its root entry stands for the informer
// itself; below it sits the root view, below each view its children. Neither the entries nor
// the informer hold the views: a removal takes the removed view's entries out of the tree at
// once, and a posted job rebuilds the rest and restores the selection.
//
// Other parts of the system describe views through a process-wide list of describers.

#include "base/String.h"
#include "core/String.h"
#include "gui/trees/GTreeInformer.h"

#include <string>

namespace Quillmark {

class UView;
class UViewCore;

class UViewTreeInformer : public GTreeInformer
{
public:
	SW_OBJECT_CLASS(UViewTreeInformer, GTreeInformer)

	// True when the describer recognises the view; it may leave both texts empty.
	using Describer = bool (*)(UView* view, Core::String& tag, Core::String& description);

	// Describers are asked in the order they were registered.
	static void registerDescriber(Describer describer);
	static void unregisterDescriber(Describer describer);
	static int32_t countDescribers();
	// The tag of the first describer that answers, the descriptions of all that answer joined
	// by " | "; false when none answers.
	static bool describeView(UView* view, Core::String& tag, Core::String& description);
	// The class name, " | " and the tag when a describer gives one, and ` ("name")` for a named
	// view.
	static std::string makeViewLabel(UView* view);

	// Above this many entries a removal unloads the whole tree instead of looking entries up.
	static constexpr int32 kLargeTreeEntries = 5000;

	UViewTreeInformer();
	~UViewTreeInformer() override;
	UViewTreeInformer& operator=(const UViewTreeInformer&) = delete;

	UView* getRootView() const { return rootView; }
	bool getFollowsWindow() const { return followsWindow; }
	void setFollowsWindow(bool on) { followsWindow = on; }
	int32 getCountedEntries() const { return countedEntries; }

	// Makes the view's window the root (when following windows) and selects the view's entry.
	void showView(UView* view);
	// Called while a view is being removed: its entries (or, in a large tree, every entry below
	// the root) leave the tree now; a posted job rebuilds and shows the selection again.
	void reloadTree(UViewCore* core);
	// Reloads every entry below the root, expands them all and counts them.
	void refreshTree();

	const char16* getName(CmObject* object) override;
	bool hasSubObjects(CmObject*, GTreeEntry*) override { return true; }
	bool getSubObjects(CmObject* object, CmLinkedList& list, int32& outFlags) override;
	int32 countSubObjects(CmObject* object, bool foldersOnly) override;
	// The view of the viewer's focus entry becomes the inspector's selected view.
	void selectionChanged(CmObject* viewer) override;

private:
	void finishReload(bool large);
	void announceToViewers();

	UView* rootView = nullptr;
	// The view whose entry was selected when a reload began; never one of the removed views.
	UView* pendingSelection = nullptr;
	String nameBuffer;
	bool followsWindow = true;
	int32 countedEntries = 0;
};

} // namespace Quillmark
