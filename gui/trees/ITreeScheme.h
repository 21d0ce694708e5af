/*
 * A reference-counted interface between the tree viewers and the object that styles them. Viewers
 * are announced through attached and removed, colours and metrics come from the getters, and each
 * drawing call gets a device and a rectangle. The setters pair with the getters, except that the
 * text colour has no setter and both margins are set in one call.
 */
#pragma once
// The look that every tree viewer of one informer shares: colours, the text font, the row and
// indent metrics and the drawing of the folder icon and the expander.

#include "base/Rect.h"
#include "core/IReference.h"
#include "graphics/gtk/Color.h"
#include "graphics/gtk/Font.h"

namespace Quillmark {

namespace GTK {
class IDevice;
}

// Viewers are passed as plain CmObject, so this header does not depend on a viewer class; an
// implementation that needs more must cast.
class CmObject;

class ITreeScheme : public Core::IReference
{
public:
	~ITreeScheme() override = default;

	// A viewer joined or left the informer.
	virtual void attached(CmObject* viewer) = 0;
	virtual void removed(CmObject* viewer) = 0;
	// One shared font object that the next call overwrites.
	virtual const GTK::Font& getTextFont() = 0;
	// Packed 0xAARRGGBB.
	virtual uint32 getTextColorValue() const = 0;
	// The colours come back as references, so an implementation must keep the objects alive after
	// the call; the text colour above is a plain value.
	virtual const GTK::Color& getBackgroundColor() const = 0;
	virtual const GTK::Color& getLineColor() const = 0;
	virtual const GTK::Color& getSeparatorColor() const = 0;
	virtual const GTK::Color& getSelectedTextColor() const = 0;
	virtual const GTK::Color& getFocusColor() const = 0;
	virtual const GTK::Color& getSelectionColor() const = 0;
	virtual const GTK::Color& getDropTargetColor() const = 0;
	virtual const GTK::Color& getFolderColor() const = 0;
	virtual const GTK::Color& getExtraColor() const = 0;
	virtual const GTK::Color& getGridColor() const = 0;
	virtual const GTK::Color& getRowSelectionColor() const = 0;
	virtual const GTK::Color& getDisabledTextColor() const = 0;
	virtual int32 getLineMode() const = 0;
	// Of the drawing calls this alone returns a result; the others report nothing to the caller.
	virtual bool drawFolderBitmap(GTK::IDevice& port, const Rect& rect, bool open, bool flag) = 0;
	virtual void drawFolderIcon(GTK::IDevice& port, const Rect& rect, bool open, bool flag) = 0;
	virtual void drawExpander(GTK::IDevice& port, const Rect& rect, bool expanded, bool hover) = 0;
	virtual void fillLabelBackground(GTK::IDevice& port, const Rect& rect) = 0;
	virtual void drawLabelBackground(GTK::IDevice& port, const Rect& rect) = 0;
	virtual void drawFocusFrame(GTK::IDevice& port, const Rect& rect) = 0;
	// The options come in as a parameter because the scheme is shared: viewers with different
	// options may draw through the same object.
	virtual void drawRowBackground(GTK::IDevice& port, const Rect& rect, int32 viewerOptions) = 0;
	// Pure like the rest, so a concrete scheme must define both. They also take up places in the
	// virtual table, and removing one shifts the methods declared after it.
	virtual void reserved1() = 0;
	virtual void reserved2() = 0;
	virtual int32 getRowHeight() const = 0;
	virtual int32 getIndent() const = 0;
	virtual int32 getExpanderWidth() const = 0;
	virtual int32 getLeftMargin() const = 0;
	virtual int32 getTopMargin() const = 0;
	virtual int32 getTextPadding() const = 0;
	virtual int32 getCellSpacing() const = 0;
	virtual int32 getExpanderSize() const = 0;
	// getTextFont hands out a shared object, so to alter one trait of the font, copy it, change
	// the copy and pass that here.
	virtual void setTextFont(const GTK::Font& font) = 0;
	// To change one margin alone, pass the present value of the other, from getLeftMargin or
	// getTopMargin.
	virtual void setMargins(int32 left, int32 top) = 0;
	virtual void setRowHeight(int32 value) = 0;
	virtual void setIndent(int32 value) = 0;
	virtual void setExpanderWidth(int32 value) = 0;
	virtual void setTextPadding(int32 value) = 0;
	virtual void setCellSpacing(int32 value) = 0;
	virtual void setExpanderSize(int32 value) = 0;
	virtual void setBackgroundColor(const GTK::Color& color) = 0;
	virtual void setLineColor(const GTK::Color& color) = 0;
	virtual void setSeparatorColor(const GTK::Color& color) = 0;
	virtual void setSelectedTextColor(const GTK::Color& color) = 0;
	virtual void setFocusColor(const GTK::Color& color) = 0;
	virtual void setSelectionColor(const GTK::Color& color) = 0;
	virtual void setDropTargetColor(const GTK::Color& color) = 0;
	virtual void setFolderColor(const GTK::Color& color) = 0;
	virtual void setExtraColor(const GTK::Color& color) = 0;
	virtual void setGridColor(const GTK::Color& color) = 0;
	virtual void setRowSelectionColor(const GTK::Color& color) = 0;
	virtual void setDisabledTextColor(const GTK::Color& color) = 0;
	virtual void setLineMode(int32 value) = 0;
};

} // namespace Quillmark
