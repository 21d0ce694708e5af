/*
 * Paints the leading selected entries of a viewer into a new bitmap as a stack of equal rows. The
 * first entry's label rect sets the size of each row, and the viewer's own drawEntry does the
 * painting.
 */
#include "gui/trees/NewGTreeViewerDragIconRenderer.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/trees/GTreeEntry.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GTreeViewerBase.h"

#include <algorithm>
#include <memory>

namespace Quillmark {

UBitmap* NewGTreeViewerDragIconRenderer::renderDragImage(GTreeViewerBase* viewer)
{
	GTreeSelection* selection = viewer ? viewer->getTreeSelection() : nullptr;
	if(!selection)
		return nullptr;
	const CmLinkedList& entries = selection->getEntries();
	const int32 rows = std::min(entries.count(), kMaxRows);
	if(rows <= 0)
		return nullptr;
	GTreeViewerBase::RowInfo first;
	first.entry = castTo<GTreeEntry>(entries.at(0));
	Rect label;
	if(!first.entry || !viewer->getRowRect(first, label) || label.getWidth() <= 0 || label.getHeight() <= 0)
		return nullptr;
	// With a first label of 120 by 18 and three selected entries, the image is 120 by 54.
	const int32 width = label.getWidth();
	const int32 height = label.getHeight();
	IPtr<UBitmap> image = owned(UBitmap::create(width, int32(std::min<int64>(int64(height) * rows, INT32_MAX)), 1.0));
	if(!image || !image->isValid())
		return nullptr;
	{
		// The inner block ends the port's life before the bitmap is handed over.
		auto port = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(image));
		port->clearRect(Rect(0, 0, width, height * rows));
		// Drawing may call the informer, which may change the selection: the entries are held.
		std::vector<IPtr<GTreeEntry>> drawn;
		// An element that is not an entry is kept as null, so the later rows keep their places and
		// its own row stays cleared.
		for(int32 i = 0; i < rows; i++)
			if(auto* entry = castTo<GTreeEntry>(entries.at(i)))
				drawn.emplace_back(entry);
			else
				drawn.emplace_back(nullptr);
		for(int32 i = 0; i < rows; i++)
			if(drawn[size_t(i)])
				viewer->drawEntry(*port, Rect(0, i * height, width, (i + 1) * height), drawn[size_t(i)], false, false,
				                  false);
	}
	return image.detach();
}

} // namespace Quillmark
