#pragma once
// The scheme of the platform's appearance: colours, the label colour of every font and two
// metrics come from the platform scheme and follow its light or dark mode; registered as
// "system" and closed to skin scheme sections.

#include "gui/view/UScheme.h"

#include <memory>

namespace Quillmark {

class ISystemSchemeChangeListener
{
public:
	virtual void onSystemSchemeChanged() = 0;

protected:
	~ISystemSchemeChangeListener() = default;
};

class USystemScheme : public UScheme
{
public:
	SW_OBJECT_CLASS(USystemScheme, UScheme)

	USystemScheme();
	~USystemScheme() override;

	// Not copied.
	CmObject* clone() const override { return nullptr; }

	// False when already present.
	bool addSystemSchemeListener(ISystemSchemeChangeListener* listener);
	bool removeSystemSchemeListener(ISystemSchemeChangeListener* listener);
	// 1 to 4 as the platform reports it, else 0.
	int32 getAppearance() const;

	// "data" and "smalldata" use the "message" font.
	const GTK::Font& getFont(int32 role) const override;
	bool resetColors() override;
	bool resetFonts() override;
	bool resetMetrics() override;
	// Text and help buttons and sliders as the base scheme makes them; null for every other
	// type (see the definition).
	UView* createControl(int32 type, const Rect& rect, int32 style, Binding::Value* value, const char16* title) override;

	// ---- the flat look; each part falls back to the bevelled one without a draw device ----
	void drawWorkAreaFrame(GTK::IDevice& device, const Rect& rect, bool notch) override;
	void drawDialogFrame(GTK::IDevice& device, const Rect& rect, const char16* title) override;
	void drawGroupFrame(GTK::IDevice& device, const Rect& rect, const char16* title) override;
	void drawButton(GTK::IDevice& device, const Rect& rect, const char16* text) override;
	void drawPushedButton(GTK::IDevice& device, const Rect& rect, const char16* text, int32 faceColor) override;
	void drawDataFieldFrame(GTK::IDevice& device, const Rect& rect) override;
	void drawDialogAreaFrame(GTK::IDevice& device, const Rect& rect) override;
	void drawRaisedPanel(GTK::IDevice& device, const Rect& rect) override;
	void drawFramedFace(GTK::IDevice& device, const Rect& rect) override;
	void drawBox(GTK::IDevice& device, const Rect& rect, bool primary) override;
	void drawTopTab(GTK::IDevice& device, const Rect& rect, bool active) override;
	void drawBottomTab(GTK::IDevice& device, const Rect& rect, bool active) override;
	// Always flat: a pressed header is filled, and every header ends in a separator line.
	void drawColumnHeader(GTK::IDevice& device, const Rect& rect, bool flag, bool pressed) override;
	// Always flat: a translucent fill, light when raised, shadowed when sunken.
	void drawEdge(GTK::IDevice& device, const Rect& rect, bool raised) override;
	// A disclosure triangle in the fill and frame colours, pointing down when expanded (state
	// 1) and right otherwise; the mark colour is not used.
	void drawExpandBox(GTK::IDevice& device, const Rect& rect, int32 state, const GTK::Color& frame,
	                   const GTK::Color& fill, const GTK::Color& mark) override;
	// Directions 2 and 3 on rects at least 15 high draw a double chevron.
	void drawArrow(GTK::IDevice& device, const Rect& rect, int32 direction) override;

	// One part in the flat look, a filled and outlined (partly rounded) rectangle in platform
	// colours: 1 work area, 2 dialog frame, 3 group frame, 4 button, 5 pushed button, 6 data
	// field, 7 dialog area, 10 and 11 boxes, 12 to 15 active and inactive top and bottom tabs.
	// False, drawing nothing, for other kinds and on a device without a draw device.
	virtual bool drawSystemPart(GTK::IDevice& device, const Rect& rect, int32 kind);

	// A colour of the platform by name; standard Red when the platform has none.
	static GTK::Color getPlatformColor(const char8* name);

	// The platform told of an appearance change: reloads and tells the listeners when the
	// appearance differs from the stored one.
	void platformAppearanceChanged();

private:
	// Fills a dialog or group frame's title box and draws the title in it.
	void drawFrameTitle(GTK::IDevice& device, const Rect& box, const char16* title);

	struct Impl;
	std::unique_ptr<Impl> impl;
};

} // namespace Quillmark
