#pragma once
// Makes the image a drag of a tree viewer's selection carries. An application installs a
// provider of its own renderer (Core::currentProvider of this interface) to give every tree
// viewer another drag image; without a provider the viewers draw the default image.

#include "core/ComponentProvider.h"

namespace Quillmark {

class GTreeViewerBase;
class UBitmap;

class IGTreeViewerDragIconRenderer
{
public:
	virtual ~IGTreeViewerDragIconRenderer() = default;
	// A new bitmap for the caller, or null for a drag without an image.
	virtual UBitmap* renderDragImage(GTreeViewerBase* viewer) = 0;
};

} // namespace Quillmark
