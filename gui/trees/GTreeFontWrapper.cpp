/*
 * Chooses the font for one entry's text and puts the device's earlier font back on destruction.
 * The base wrapper starts from the informer's font; the entry's own font reaches the device only
 * when getEntryFont accepts.
 */
#include "gui/trees/GTreeFontWrapper.h"

#include "graphics/UFont.h"
#include "graphics/gtk/IDevice.h"
#include "gui/trees/GTreeInformer.h"
#include "gui/trees/ITreeScheme.h"

namespace Quillmark {

namespace {

const GTK::Font& textFontOf(GTreeInformer& informer)
{
	static const GTK::Font fallback;
	const GTK::Font* font = informer.getTextFont();
	return font ? *font : fallback;
}

} // namespace

GTreeFontWrapper::GTreeFontWrapper(GTK::IDevice& device, GTreeInformer& informer, GTreeEntry* entry, bool highlighted,
                                   bool enabled)
: UFontWrapper(device, textFontOf(informer), informer.getBitmapFont())
{
	auto offered = owned(new UFont);
	// The scheme's colour is set first, so an informer that leaves the colour alone still gets it.
	if(ITreeScheme* scheme = informer.getScheme())
		offered->setColor(GTK::Color(scheme->getTextColorValue()));
	if(!informer.getEntryFont(entry, *offered))
		return;
	port = &device;
	// Must be read before setFont below replaces it, since both the restore and the selected or
	// disabled colour depend on it.
	saved = device.getFont();
	if(!enabled || highlighted)
		offered->setColor(saved.getColor());
	device.setFont(*offered);
	font = *offered;
}

GTreeFontWrapper::~GTreeFontWrapper()
{
	if(port)
		port->setFont(saved);
}

} // namespace Quillmark
