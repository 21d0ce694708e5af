#pragma once
// What a product and its layout ask a text renderer (title or value): font size, alignment,
// widths, fitting to a width and the lines of a multi-line text.

#include "base/Types.h"

namespace Quillmark::AppUI {

class IProduct;

class ITextAccessor
{
public:
	virtual void updateFontSize(IProduct* product) = 0;
	virtual void updateText(IProduct* product) = 0;
	virtual float getFontSize() = 0;
	virtual uint8 getFontSizePercent() = 0;
	virtual uint32 getAlignment() = 0;
	virtual void setAlignment(uint32 alignment) = 0;
	virtual int32 getTextWidth() = 0;
	// Answers the shown width.
	virtual int32 fitToWidth(int32 width) = 0;
	virtual int32 getShownWidth() = 0;
	virtual bool isTruncated() = 0;
	virtual int32 getLineCount() = 0;
	virtual int32 getTextHeight() = 0;
	virtual int32 getLineSpacing() = 0;

protected:
	virtual ~ITextAccessor() = default;
};

} // namespace Quillmark::AppUI
