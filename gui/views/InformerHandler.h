#pragma once
// What shows the informer's notices: one process-wide handler puts each notice into a small
// rounded box in a popup window placed against an anchor (a band along the top or bottom, or
// centred), replaces the notice on screen at once and closes it when its time is up. The three
// notice views draw a one-line text, a wrapped text, or a view inside the box.

#include "base/Timer.h"
#include "graphics/UColor.h"
#include "graphics/UFont.h"
#include "gui/view/UView.h"
#include "gui/views/Informer.h"
#include "ui/context/ViewListeners.h"

#include <vector>

namespace Quillmark {

class UPopupWindow;

namespace UI::Informer {

// The box: background and frame colours, the text colour chosen for the background.
class InformerViewBase : public UView
{
public:
	SW_OBJECT_CLASS(InformerViewBase, UView)

	// A background of 0 takes the scheme's "sequencer.informer".
	InformerViewBase(const String& text, uint32 color);
	InformerViewBase(const InformerViewBase& other) = default;

	int32 draw(const Rect& updateRect) override;
	// The box grows around the content and is applied through the parent when there is one.
	void applyFittedRect(const Rect& rect);

	const UFont& getFont() const { return font; }
	const UColor& getBackground() const { return background; }
	const UColor& getFrame() const { return frame; }

	// Luma of the background above which the text is black.
	static constexpr float kBrightLuma = 0.45f;
	// A hash of the UTF-16 units: h = (h × 64 + c) mod 5381.
	static uint32 hashText(const String& text);
	// Height / 8.
	static int32 cornerRadius(int32 height) { return height / 8; }

protected:
	// The rectangle grown by the font's size: trunc(f) left and right, trunc(0.66 f) above and
	// below.
	Rect grownByFont(const Rect& rect) const;

	UFont font;
	UColor background;
	UColor frame;
};

class InformerInformView : public InformerViewBase
{
public:
	SW_OBJECT_CLASS(InformerInformView, InformerViewBase)
	using InformerViewBase::InformerViewBase;
	CmObject* clone() const override { return new InformerInformView(*this); }
	int32 draw(const Rect& updateRect) override;
	void sizeToFit(int32 extraRight = 0, int32 extraBottom = 0) override;
};

class InformerMessageView : public InformerViewBase
{
public:
	SW_OBJECT_CLASS(InformerMessageView, InformerViewBase)
	InformerMessageView(const String& text, uint32 color, int32 width);
	CmObject* clone() const override { return new InformerMessageView(*this); }
	int32 draw(const Rect& updateRect) override;
	void sizeToFit(int32 extraRight = 0, int32 extraBottom = 0) override;
	int32 getWrapWidth() const { return wrapWidth; }

private:
	int32 wrapWidth;
};

class InformerWrapperView : public InformerViewBase
{
public:
	SW_OBJECT_CLASS(InformerWrapperView, InformerViewBase)
	// Takes the view out of its former parent and holds it as its only child.
	InformerWrapperView(UView* view, uint32 color);
	CmObject* clone() const override { return new InformerWrapperView(*this); }
};

class Handler : public FObject, public IHandler, public ITimerCallback, public UI::ViewAdapter<UI::IViewListener>
{
public:
	SW_OBJECT_CLASS(Handler, FObject)

	static constexpr int32 kTextDuration = 4000;
	static constexpr int32 kMessageDuration = 6000;
	static constexpr int32 kViewDuration = 2000;
	static constexpr int32 kScreenMargin = 8;
	static constexpr uint32 kPopupStyle = 0x04010000;
	static constexpr uint16 kBackgroundColorId = 11;

	// The process's handler, made on first use and installed as the informer's; null once
	// the process is ending.
	static Handler* instance();

	Handler();
	~Handler() override;

	void show(Kind kind, const Message& message) override;
	void showInform(const String& text, int32 placement, int32 duration, UView* anchor, uint32 color);
	void showMessage(const String& text, int32 width, int32 placement, int32 duration, UView* anchor, uint32 color);
	void showView(UView* view, int32 placement, int32 duration, UView* anchor, uint32 color);
	// The notice placed in a new, open popup; null when there is nowhere to show it.
	UPopupWindow* createPopup(InformerViewBase* notice, UView* anchor, int32 placement);
	// Replaces the notice on screen; the duration in milliseconds.
	void show(UPopupWindow* popup, int32 duration);
	// The notice's rectangle in its window.
	Rect computeRect(InformerViewBase* notice, UView* anchor, UWindow* window, int32 placement);

	void onTimer(Timer* timer) override;
	void viewClosed(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;

	UPopupWindow* getPopup() const { return popup; }
	bool hasTimer() const { return timer != nullptr; }
	const std::vector<uint32>& getSeenHashes() const { return seen; }

private:
	UPopupWindow* popup = nullptr;
	uint64 popupId = 0;
	IPtr<Timer> timer;
	std::vector<uint32> seen;

	// False when the text was seen before (and is dropped).
	bool passesOnceCheck(const String& text, int32 placement);
	void closeCurrent();
};

} // namespace UI::Informer

} // namespace Quillmark
