#pragma once
// The looks of one matrix view: twelve colours and the list font, taken from the global scheme
// and adjusted by the properties of the skin element that made the view.

#include "core/IReference.h"
#include "graphics/UColor.h"
#include "graphics/gtk/Font.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class UScheme;
class UScrollView;

namespace GTK {
class IDevice;
}

// (name, value) pairs of a skin element's properties, in their order.
using SchemeProperties = std::vector<std::pair<std::string, std::string>>;

class UMatrixScheme : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// The colour indices.
	enum ColorIndex : int32
	{
		kBackColor = 0,
		kForeColor = 1,
		kSelectColor = 2,
		kSelectedTextColor = 3,
		kSortedTextColor = 4,
		kDimmedTextColor = 5,
		kLineColor1 = 6,
		kLineColor2 = 7,
		kFocusColor = 8,
		kFocusOnSelectColor = 9,
		kInactiveFocusColor = 10,
		kStripedRowColor = 11,
		kColorCount = 12
	};

	virtual void resetColors() = 0;
	virtual int32 getRowHeight() const = 0;
	virtual void reserved7() = 0;
	virtual GTK::Font getFont() const = 0;
	virtual void applyProperties(UScrollView* view, const SchemeProperties& properties) = 0;
	// True when the scheme drew the view's background itself.
	virtual bool drawBackground(GTK::IDevice& device, const Rect& size) = 0;
	// The two state drawings of check and state cells (the state, and whether the cell is
	// live); the default scheme draws nothing.
	virtual void drawFirstState(GTK::IDevice& device, const Rect& cell, bool state, bool live) = 0;
	virtual void drawSecondState(GTK::IDevice& device, const Rect& cell, bool state, bool live) = 0;
	virtual void reserved13() = 0;
	// A check box centred in the cell, through the current scheme in the list's colours: lists
	// that show an item's on-state as a box (the custom-settings setup list) draw it here.
	virtual void drawCheckBox(GTK::IDevice& device, const Rect& cell, bool checked, bool enabled);

	static constexpr int32 kCheckBoxSize = 13;

	// Index 0 to 11; any other index answers the first colour.
	const UColor& getColor(int32 index) const { return colors[index >= 0 && index < kColorCount ? index : 0]; }
	void setColor(int32 index, const GTK::Color& color)
	{
		if(index >= 0 && index < kColorCount)
			colors[index] = color;
	}
	// The colour of that name in the scheme (a default colour when it has none) becomes the
	// colour with the index.
	void setColorFromSchemeName(const UScheme* scheme, int32 index, const char8* name);

protected:
	UColor colors[kColorCount];
};

class UDefaultMatrixScheme : public UMatrixScheme
{
public:
	UDefaultMatrixScheme() { resetColors(); }

	void resetColors() override;
	int32 getRowHeight() const override;
	void reserved7() override {}
	GTK::Font getFont() const override;
	void applyProperties(UScrollView* view, const SchemeProperties& properties) override;
	bool drawBackground(GTK::IDevice&, const Rect&) override { return false; }
	void drawFirstState(GTK::IDevice&, const Rect&, bool, bool) override {}
	void drawSecondState(GTK::IDevice&, const Rect&, bool, bool) override {}
	void reserved13() override {}

	// The skin property that sets a colour, null for colours no property sets.
	static const char8* propertyName(int32 index);
	// The global scheme's metric and font role.
	static constexpr int32 kListRowHeightMetric = 7;
	static constexpr int32 kListFont = 11;
};

} // namespace Quillmark
