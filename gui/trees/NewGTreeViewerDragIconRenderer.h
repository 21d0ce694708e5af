#pragma once
// The default drag image: the labels of the first ten selected entries, one under the other, each
// in the first entry's label rect and from the left edge whatever its depth.

#include "gui/trees/IGTreeViewerDragIconRenderer.h"

namespace Quillmark {

class NewGTreeViewerDragIconRenderer : public IGTreeViewerDragIconRenderer
{
public:
	// Null without a selected entry, or when the first selected element is not a shown entry
	// with a label.
	UBitmap* renderDragImage(GTreeViewerBase* viewer) override;

	static constexpr int32 kMaxRows = 10;
};

} // namespace Quillmark
