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
	// Directions 2 and 3 on rects at least 15 high draw a double chevron.
	void drawArrow(GTK::IDevice& device, const Rect& rect, int32 direction) override;

	// A colour of the platform by name; standard Red when the platform has none.
	static GTK::Color getPlatformColor(const char8* name);

	// The platform told of an appearance change: reloads and tells the listeners when the
	// appearance differs from the stored one.
	void platformAppearanceChanged();

private:
	struct Impl;
	std::unique_ptr<Impl> impl;
};

} // namespace Quillmark
