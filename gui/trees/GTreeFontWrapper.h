#pragma once
// The font of one entry's text while it is drawn: the informer's text font (or its bitmap font),
// replaced on the port by the entry's own font when the informer has one, and the port's font
// restored when the wrapper goes, however the drawing is left.

#include "graphics/UFontWrapper.h"

namespace Quillmark {

class GTreeEntry;
class GTreeInformer;

class GTreeFontWrapper : public UFontWrapper
{
public:
	// Selected and disabled texts keep the colour the port's font has for them.
	GTreeFontWrapper(GTK::IDevice& port, GTreeInformer& informer, GTreeEntry* entry, bool highlighted, bool enabled);
	GTreeFontWrapper(const GTreeFontWrapper&) = delete;
	GTreeFontWrapper& operator=(const GTreeFontWrapper&) = delete;
	~GTreeFontWrapper() override;

private:
	GTK::IDevice* port = nullptr; // only when the entry's font was applied
	GTK::Font saved;
};

} // namespace Quillmark
