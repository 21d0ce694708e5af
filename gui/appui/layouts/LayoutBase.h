#pragma once
// What the placing layouts share: the product they work for, the measurements of its texts,
// symbol and widget taken afresh at every pass, the value-text width the skin asks for, and
// the handing of part rectangles to the product's renderers.

#include "base/Rect.h"
#include "base/Types.h"
#include "gui/appui/layouts/ILayout.h"

#include <atomic>

namespace Quillmark::AppUI {

class ISymbolAccessor;
class ITextAccessor;
class IWidgetAccessor;

namespace Layouts {

// lo when below it, else hi when above it: lo wins when the two cross.
inline int32 within(int32 value, int32 lo, int32 hi) { return value < lo ? lo : (value > hi ? hi : value); }
// The text flags' horizontal justification 0.
inline bool isCentred(uint32 justification) { return (justification & 0xF) == 0; }

// Built on the stack at the start of every pass; pixels in 32 bits, sizes, insets and the texts'
// widths, fitted widths and heights held within 0..2^24, so no sum of the placing layouts
// overflows.
struct LayoutMetrics
{
	static constexpr int32 kMaxSize = 1 << 24;

	float titleFontSize = 0;
	float valueFontSize = 0;
	int32 width = 0; // W
	int32 height = 0; // H
	int32 leftInset = 0; // L
	int32 rightInset = 0; // R
	int32 insets = 0; // L + R
	int32 widgetWidth = 0;
	int32 widgetHeight = 0;
	bool hasSymbol = false;
	bool hasTitle = false;
	bool hasValue = false;
	ITextAccessor* title = nullptr;
	ITextAccessor* value = nullptr;
	ISymbolAccessor* symbol = nullptr;
	IWidgetAccessor* widget = nullptr;

	// Nothing but zeros without a product.
	void measure(IProduct* product);

	int32 getTitleWidth() const;
	int32 getValueWidth() const;
	// The width the text then takes, 0 when it is hidden or there is none.
	int32 fitTitle(int32 availableWidth) const;
	int32 fitValue(int32 availableWidth) const;
	// 1 ("left") without a text.
	uint32 getTitleJust() const;
	uint32 getValueJust() const;
	void setValueJust(uint32 justification) const;
	// The text's height when fitted into the width; 0 without a text.
	int32 getTitleHeight(int32 availableWidth) const;
	int32 getValueHeight(int32 availableWidth) const;
	// The larger of the two, at least 1.
	int32 getLineCount() const;
	// H with a symbol, else 0.
	int32 getSymbolWidth() const { return hasSymbol ? height : 0; }
	bool hasWidget() const { return widget != nullptr; }
};

class LayoutBase : public Core::ReferenceImpl<ILayout, std::atomic<int>>
{
public:
	uint8 getPrimaryPart() override { return 5; }
	bool getWishSize(Point&) override { return false; }
	void attach(IProduct* newProduct) override { product = newProduct; }
	// The value-text width: the locale's unit width rounded up, replaced by the property bag's
	// "value-text-unit-width" (not rounded).
	void setup(const CreatorParams& params) override;

	// Given to every renderer of the part; nothing without a product.
	void setPartRect(uint8 part, const Rect& rect);
	// All zeros when no renderer has the part.
	Rect getPartRect(uint8 part);

	IProduct* getProduct() const { return product; }
	// Pixels; negative while not set.
	double getValueTextWidth() const { return valueTextWidth; }

protected:
	~LayoutBase() override = default;

	// False without a product.
	bool productHas(uint32 stateBits) const;
	// Set, and W below the value-text width.
	bool isNarrow(const LayoutMetrics& metrics) const { return valueTextWidth >= 0 && metrics.width < valueTextWidth; }
	// The value-text width in whole pixels, held like the sizes.
	int32 heldValueTextWidth() const;

	IProduct* product = nullptr;
	double valueTextWidth = -1.0;
};

// A layout whose gadget may be held within a value range of units.
class BoundedGadgetLayoutBase : public LayoutBase
{
public:
	static constexpr double kNoMinimum = 2147483647.0;
	static constexpr double kNoMaximum = -2147483648.0;

	// The locale's value display range, then the node's "value-unit-range", then the base's.
	void setup(const CreatorParams& params) override;

	// A bound of 0, or one that is not a finite number, leaves the previous one.
	void setRange(double minimum, double maximum);
	bool hasRange() const { return rangeMinimum != kNoMinimum && rangeMaximum != kNoMaximum; }
	// Within 25 × the bounds while the range is in force, else unchanged.
	int32 clampToRange(int32 pixelWidth) const;

protected:
	~BoundedGadgetLayoutBase() override = default;

	double rangeMinimum = kNoMinimum;
	double rangeMaximum = kNoMaximum;
};

// The answers every member of a family gives alike.
template <class Base, uint8 kPrimaryPart, uint16 kDirtyMask>
class PlacingLayout : public Base
{
public:
	uint8 getPrimaryPart() override { return kPrimaryPart; }
	uint16 getDirtyMask() override { return kDirtyMask; }
};

} // namespace Layouts
} // namespace Quillmark::AppUI
