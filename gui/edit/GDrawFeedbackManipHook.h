#pragma once
// A hook that draws feedback items into its manipulator's overlay at every phase but the end,
// and erases what it drew before it draws again and at the end.

#include "gui/edit/GManipulationHook.h"

#include "base/Rect.h"

#include <memory>
#include <vector>

namespace Quillmark {

class IDrawManipFeedback;

// One feedback item of the hook. An owned feedback goes with the last entry that refers to it:
// copies share it, so that it is destroyed once and never while a copy still draws it.
class GDrawFeedbackEntry : public CmObject
{
public:
	SW_OBJECT_CLASS(GDrawFeedbackEntry, CmObject)

	GDrawFeedbackEntry(IDrawManipFeedback* feedback, bool owned);

	CmObject* clone() const override { return new GDrawFeedbackEntry(*this); }
	IDrawManipFeedback* getFeedback() const { return feedback; }
	bool isOwned() const { return owned != 0; }

private:
	IDrawManipFeedback* feedback;
	std::shared_ptr<IDrawManipFeedback> keeper;
	uint8 owned;
};

class GDrawFeedbackManipHook : public GManipulationHook
{
public:
	SW_OBJECT_CLASS(GDrawFeedbackManipHook, GManipulationHook)

	// A null feedback adds no entry.
	GDrawFeedbackManipHook(IDrawManipFeedback* feedback, bool owned);
	// The drawn area and clones of the entries.
	GDrawFeedbackManipHook(const GDrawFeedbackManipHook& other);

	CmObject* clone() const override { return new GDrawFeedbackManipHook(*this); }
	void addFeedback(IDrawManipFeedback* feedback, bool owned);
	void onManipulation(GManipulator* manipulator, const Point& point) override;
	int32 getHookType() const override { return 0; }

	// Window coordinates of the overlay's target; empty when nothing is drawn.
	const Rect& getDrawnArea() const { return drawn; }

private:
	Rect drawn;
	std::vector<IPtr<GDrawFeedbackEntry>> entries;
};

} // namespace Quillmark
