#pragma once
// A rubber band that selects the objects inside it: the band follows the pointer, and the
// finished band adds what the viewer collects in it to the viewer's selection (or, with the
// Command key, toggles it).

#include "gui/edit/GManipulator.h"

namespace Quillmark {

class URubberBand;

class GSelectManipulator : public GManipulator
{
public:
	SW_OBJECT_CLASS(GSelectManipulator, GManipulator)

	// The band starts empty at the start point; its right and bottom edges follow the pointer
	// and may cross their opposite edges.
	GSelectManipulator(UView* view, const Point& start, GSelection* selection);
	// The band stays the original's: the copy has none and does not track.
	GSelectManipulator(const GSelectManipulator& other);
	// Deletes the band, which erases it.
	~GSelectManipulator() override;

	CmObject* clone() const override { return new GSelectManipulator(*this); }
	// False without a band, after a cancel and when the view left its window.
	bool manipulate() override;
	bool interpret() override;
	bool isModifying() const override { return false; }
	// The band's rectangle (empty without a band).
	virtual void getSelectRect(Rect& rect) const;

	static constexpr uint16 kBandMode = 0x8028;

private:
	URubberBand* band = nullptr; // one reference
};

} // namespace Quillmark
