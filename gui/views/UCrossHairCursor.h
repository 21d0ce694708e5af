#pragma once
// A cross-hair over a view: one horizontal and one vertical cursor line that cross at a point
// and follow the mouse. The lines come from the cursor-line factory and draw themselves; the
// cross-hair works out where they lie. Its appearance comes from the global cross-hair
// preference, with fixed defaults while there is none.
//
// Positions and rectangles are in the coordinates of the view's window.

#include "base/CmObject.h"
#include "base/Rect.h"

#include <memory>
#include <optional>

namespace Quillmark {

class CrossHairPreference;
class ICursorLine;
class UView;

namespace Preferences {
class Path;
}

class UCrossHairCursor : public CmObject
{
public:
	SW_OBJECT_CLASS(UCrossHairCursor, CmObject)

	enum HideFlags : int32
	{
		kNoHorizontalLine = 0x1,
		kNoVerticalLine = 0x2
	};

	// White at alpha 0xE6.
	static uint32 defaultColor();

	// Both lines are shown over the view at once, off the screen until the cross-hair shows.
	UCrossHairCursor(UView& view, int32 hideFlags);
	~UCrossHairCursor() override;
	UCrossHairCursor(const UCrossHairCursor&) = delete;
	UCrossHairCursor& operator=(const UCrossHairCursor&) = delete;
	// A copy would share the lines.
	CmObject* clone() const override { return nullptr; }

	// Takes the appearance of the global preference (or the defaults) into both lines; a line
	// the preference hides stays hidden for good.
	void applyPreferences();
	void show();
	void hide();
	// Touches only the lines whose coordinate changed.
	void moveTo(const Point& point);
	// For views whose lines paint in the view's own drawing; the update rectangle is in window
	// coordinates.
	void draw(const Rect& update);
	// Empty while not shown or hidden by a flag.
	void getLineRects(Rect& horizontal, Rect& vertical) const;

	const Point& getPosition() const { return position; }
	// Neither of these two moves the lines.
	void setPosition(const Point& point) { position = point; }
	void setShownFlag(bool shown);
	bool isShown() const { return (state & kShown) != 0; }
	int32 getHideFlags() const { return hideFlags; }

	ICursorLine* getHorizontalLine() const { return horizontalLine.get(); }
	ICursorLine* getVerticalLine() const { return verticalLine.get(); }

	// ---- the global preference ----
	// Makes it anew under the path (when a preference manager is installed), with the colour
	// given or the default one, always at alpha 0xE6; it migrates the settings of older versions.
	static void makePreference(const Preferences::Path& path, std::optional<uint32> color = std::nullopt);
	// Null until made.
	static CrossHairPreference* getPreference();
	static void releasePreference();

	static bool isVerticalLineShown();
	static bool isHorizontalLineShown();
	static int32 getLineWidth();
	static uint32 getLineColor();
	static bool getOutline();
	// Without a preference they answer the state given.
	static bool setVerticalLineShown(bool state);
	static bool setHorizontalLineShown(bool state);

private:
	enum State : int32
	{
		kShown = 0x1
	};
	// Skip bits as the hide flags: 0x1 leaves the horizontal line, 0x2 the vertical one.
	void updateLines(int32 skip);

	int32 hideFlags;
	int32 state = 0;
	int32 width = 0;
	uint32 color = 0;
	bool outline = false;
	Point position;
	std::unique_ptr<ICursorLine> horizontalLine;
	std::unique_ptr<ICursorLine> verticalLine;
};

} // namespace Quillmark
