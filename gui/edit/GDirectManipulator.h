#pragma once
// A gesture that hands every pointer step straight to the viewer (`directManipulate`), so that
// the viewer edits while the button is held.

#include "gui/edit/GManipulator.h"

namespace Quillmark {

class GDirectManipulator : public GManipulator
{
public:
	SW_OBJECT_CLASS(GDirectManipulator, GManipulator)

	enum Options : int32
	{
		kScroll = 0x01,          // scroll when the pointer leaves the tracking area
		kNoClampY = 0x02,
		kNoClampX = 0x04,
		kSnap = 0x08,            // the viewer snaps every point
		kAxisLock = 0x10,        // the Command key locks the movement to one axis
		kReportSteps = 0x20,     // every phase also goes to the viewer's trackManipulator
		kNoCancel = 0x40,
		kModifierSteps = 0x80    // a change of the held modifier keys alone is a step
	};

	// The data is the viewer's to read.
	GDirectManipulator(UView* view, const Point& start, int32 options, int64 data);

	CmObject* clone() const override { return new GDirectManipulator(*this); }
	// True however the gesture ended (a cancel sets the cancelled mark, and the viewer, which
	// saw every step, decides what it means); false only when the view left its window.
	bool manipulate() override;
	// The viewer's answer to the point; phase 1 switches its direct manipulation on first, phase
	// 3 off afterwards.
	virtual int32 doManipulation(const Point& newPoint, const Point& previousPoint);

	int32 getOptions() const { return options; }
	int64 getData() const { return data; }
	bool isCancelled() const { return cancelled != 0; }
	const Point& getOffset() const { return offset; }
	// Added to every pointer position.
	void setOffset(const Point& value) { offset = value; }

private:
	enum Axis
	{
		kNoAxis,
		kHorizontal,
		kVertical
	};

	Axis chooseAxis(const Point& point) const;
	void keepAxis(Axis axis, Point& point) const;
	void snap(Point& point);
	// The viewer and, with kReportSteps, its trackManipulator, then the hooks.
	void tellAll(const Point& point, const Point& previous);

	int64 data = 0;
	int32 options = 0;
	uint8 cancelled = 0;
	Point offset;
};

} // namespace Quillmark
