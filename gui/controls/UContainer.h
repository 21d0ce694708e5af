#pragma once
// The container view whose children the user may resize along the gaps of its layout: it finds
// the resize handles (strips over the gaps that the layout lets the user drag), tells
// listeners when a user resize starts and ends, and keeps its window's registry of containers
// up to date. A container is not cloned.

#include "gui/view/UView.h"
#include "ui/context/UserResizingControl.h"

#include <vector>

namespace Quillmark {

class UContainer : public UView, public UI::UserResizingControlBase
{
public:
	SW_OBJECT_CLASS(UContainer, UView)
	SW_CLASS_RECORD

	// A strip over a gap, in the container's local coordinates.
	struct ResizeHandle
	{
		Rect rect;
		uint8 orientation = 0; // 0: a horizontal strip (the gap between stacked children), 1: vertical
	};

	UContainer() = default;
	UContainer(const Rect& rect, const char16* name) : UView(rect, name) {}

	CmObject* clone() const override { return nullptr; }

	// The handles of the gaps that the layout lets the user drag; thickness -1 makes each as
	// thick as its gap. False when there is none.
	static bool collectResizeHandles(UView* view, std::vector<ResizeHandle>& handles, int32 thickness);
	static void invalidateResizeHandles(UView* view);

	// The children's frames under the container's view name in "LayoutPersistence", when the
	// container has a name and its layout keeps sizes.
	bool writeAttributes(FAttributes& attributes) override;
	// Each child in order takes the next stored frame as its layout size, up to the first child
	// without one; frames with negative or oversized extents are refused.
	bool readAttributes(FAttributes& attributes) override;
	// The children, then the handles over the gaps.
	int32 draw(const Rect& updateRect) override;
	bool onSized(const Rect& oldClient) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;

	static constexpr const char8* kPersistenceKey = "LayoutPersistence";
	// The largest extent a stored frame may give a child.
	static constexpr int32 kMaximumStoredExtent = 1 << 20;

private:
	// Named, with a layout that keeps sizes.
	bool persists() const;
};

// Which containers lie in which window: each window's list is rebuilt from its view tree when
// it is asked for after a container was attached, sized or removed.
namespace UContainerRegistry {

// The containers of the window in tree order (each before the containers inside it); none
// unless the window is realised.
void getContainersOfWindow(UWindow* window, std::vector<UContainer*>& containers);
// The window's list is out of date.
void update(UWindow* window);

} // namespace UContainerRegistry

} // namespace Quillmark
