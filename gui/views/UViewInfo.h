#pragma once
// One of the view inspector's panels: everything it knows about one view in lines of text (the
// class with its describers' tag, the frame, the attach edges, the size limits, the resize mode
// and the sizing priority) and the describers' descriptions; optionally the buttons that select
// the parent of the inspector's selected view and resize its window, and a thumbnail.

#include "gui/views/UFrame.h"

namespace Quillmark {

class ULabel;
class UImage;
class UTextView;

namespace Binding {
class Value;
}

class UViewInfo : public UFrame
{
public:
	SW_OBJECT_CLASS(UViewInfo, UFrame)

	static constexpr int32 kParentTag = 100;
	static constexpr int32 kSetSizeTag = 101;
	static constexpr int32 kLineCount = 7;
	// A wider or higher view gets no thumbnail.
	static constexpr int32 kMaxThumbnailExtent = 4000;

	UViewInfo(const Point& topLeft, const char16* title, bool withButtons, bool withImage);
	~UViewInfo() override;
	UViewInfo(const UViewInfo&) = delete;
	UViewInfo& operator=(const UViewInfo&) = delete;

	// Fills the panel from the view; null empties it. The view is not kept.
	void setView(UView* view);

	ULabel* getLine(int32 index) const;
	UTextView* getDescriptionView() const { return descriptions; }
	UImage* getImageView() const { return image; }
	Binding::Value* getParentValue() const { return parentValue; }
	Binding::Value* getSetSizeValue() const { return setSizeValue; }

	CmObject* clone() const override { return nullptr; }
	using UFrame::update;
	void update(CmObject* changed, int32 message) override;

private:
	Binding::Value* addButton(const char16* title, const Rect& rect, int32 tag);
	void selectParent();
	void askForSize();

	ULabel* lines[kLineCount] = {};
	UTextView* descriptions = nullptr;
	UImage* image = nullptr;
	// The buttons' values, alive while their buttons are children.
	Binding::Value* parentValue = nullptr;
	Binding::Value* setSizeValue = nullptr;
};

} // namespace Quillmark
