#pragma once
// A base view with an extension that a bound value shows and removes: the extension is made
// from a skin template and placed on one side of the base view, optionally with a separator
// between the two. In place the base view gives the extension its room; in window-resize mode
// the view, and its window with it, grows by the extension instead. The split can follow a
// second value, and with "remember-ext" the parts' rectangles are kept in the view's stored
// attributes ("AddedMembers").

#include "gui/view/UView.h"

#include <string>

namespace Quillmark {

class FAttributes;
class IController;
class UIWizard;
class USeparatorView;

namespace Binding {
class Value;
}

class UExtensibleView : public UView
{
public:
	SW_OBJECT_CLASS(UExtensibleView, UView)

	enum Style : int32
	{
		kSeparator = 0x1,
		kInvert = 0x2,
		kResize = 0x4,
		kTop = 0x8,
		kBottom = 0x10,
		kLeft = 0x20,
		kRight = 0x40,
		kFullSeparator = 0x80,
		kResetSeparator = 0x100,
		kRememberExtension = 0x200,
		kAdjustExtensionBase = 0x400,
		kNoDefaultSize = 0x800,
		kNoTopLeftEnlarge = 0x1000,
		kNoBottomRightEnlarge = 0x2000,
		kSeparatorBeneathExtension = 0x4000,
		kAdjustWindowPosition = 0x8000,
		kCheckSizeLimits = 0x10000 // derived classes: the parts are checked against their limits
	};

	// What the creator and derived views fill. Nothing in it is held by the record.
	struct Description
	{
		Rect rect;
		Binding::Value* extendValue = nullptr;
		int32 style = 0;
		UView* baseView = nullptr;
		IController* controller = nullptr;
		std::string templateName;
		int32 minTopLeft = -1;
		int32 minBottomRight = -1;
		int32 separatorSize = 0;
		Binding::Value* sizeValue = nullptr;
		UIWizard* wizard = nullptr;
	};

	static constexpr const char8* kStateKey = "AddedMembers";
	// Where the window-size guard keeps the size that the parts could not be fitted into.
	static constexpr const char8* kNeededRectKey = "ExtensibleNeededRect";

	// A new view configured from the description.
	static UExtensibleView* create(const Description& description);

	explicit UExtensibleView(const Description& description);
	// The copy has the settings and a copy of the state, but no base view, extension,
	// separator, values, controller or wizard.
	UExtensibleView(const UExtensibleView& other);
	~UExtensibleView() override;

	CmObject* clone() const override { return new UExtensibleView(*this); }

	// May be called again with a new description.
	bool configure(const Description& description);

	void update(CmObject* changed, int32 message) override;
	using UView::update;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	// "Reset Position" puts the extension back to its created extent.
	int32 notify(FMessage* message) override;
	bool onSized(const Rect& oldClient) override;
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	// The parts side by side, each within its own limits; the part that stretches with the view
	// takes the change.
	bool constrainRect(Rect& rect) override;
	bool attached(UView* parent) override;
	// A part that asks for room along the axis takes it from its partner first; the rest grows
	// the view, the asking part alone stretching.
	bool resizeBy(UView* requester, int32& dx, int32& dy) override;
	// The partner's shared edge, and the separator, follow the part's new edge.
	bool setChildRectForResize(UView* child, const Rect& rect, bool invalidate) override;
	virtual bool onSizedHook(const Rect& oldClient) { return UView::onSized(oldClient); }

	// ---- the parts ----
	void extend();
	void collapse();
	void saveExtendedRects();
	void removeExtension();
	void restoreBase();
	void computeLayout(UView* extension, Rect& baseRect, Rect& extensionRect);
	void applyLayout(UView* extension, const Rect& baseRect, const Rect& extensionRect);
	void createSeparator();
	UView* findExtension() const;
	USeparatorView* findSeparator() const;
	void setExtendedRects(int32 extent);
	// Takes the change from `present` to `wanted` out of the parts, each within its limits:
	// along the axis the base view first (with "inv" the extension) and the other part the rest,
	// across it both parts the whole change. `wanted` becomes what they accept, at its own
	// top-left. True when it stays as it was.
	bool fitParts(const Rect& present, Rect& wanted, Rect& baseRect, Rect& extensionRect);
	// Both parts within their limits, side by side again; `needed` is the room they take then.
	// True when both accepted their rectangles.
	bool constrainParts(UView* extension, Rect& baseRect, Rect& extensionRect, Rect& needed);
	// Puts the separator between the parts as they are and lets the size value follow it.
	void placeSeparator();
	void setSizeValue(Binding::Value* value);
	void moveSeparatorTo(int32 extent);
	// The extension's extent for a normalized position, and back; equal or inverted bounds
	// give 0.
	// The extension's smallest and largest size along the view's direction.
	void getSizeRange(double& smallest, double& largest);
	int32 sizeFromValue(double position);
	double valueFromSize(int32 extent);
	int32 getSeparatorStyle() const;
	bool isWindowResizeMode();
	// In a window that has its platform window.
	bool isRealised() const;

	UView* getBaseView() const { return baseView; }
	int32 getStyle() const { return style; }
	int32 getSeparatorThickness() const { return separatorThickness; }
	// The persistent state, made on first use.
	FAttributes& getState();
	bool isHorizontal() const { return (style & (kLeft | kRight)) != 0; }
	bool isExtensionBefore() const { return (style & (kTop | kLeft)) != 0; }

	// The largest distance of a stored edge from 0. Far beyond any view, and small enough that
	// the sums of stored rectangles (a delta is added back to a rectangle) and their extents
	// stay far inside int32.
	static constexpr int64 kMaxStoredEdge = int64(1) << 24;

	// Reads a stored rectangle ("L", "T", "R", "B"); false when it is missing or out of range:
	// extents must not be negative and no edge may lie further than kMaxStoredEdge from 0.
	static bool readStoredRect(FAttributes* state, const char8* key, Rect& rect);
	static void writeStoredRect(FAttributes& state, const char8* key, const Rect& rect);

private:
	int32 minBottomRight = -1;
	int32 minTopLeft = -1;
	Binding::Value* extendValue = nullptr;
	int32 style = 0;
	FAttributes* state = nullptr;
	FAttributes* extensionAttributes = nullptr;
	UView* baseView = nullptr;
	IController* controller = nullptr;
	std::string templateName;
	int32 separatorThickness = 0;
	UIWizard* wizard = nullptr;
	Binding::Value* sizeValue = nullptr;
	bool movingSeparator = false;

	void bindExtendValue(Binding::Value* value);
	int32 extentOf(const Rect& rect) const { return isHorizontal() ? rect.getWidth() : rect.getHeight(); }
	bool isExtendWanted();
	void sendToController(const char8* name, const char8* key, CmObject* object);
	void moveWindowBy(const Point& before, const Point& after);
	// Moves the base rectangle against the extension's side of it (remembered rectangles).
	void makeAdjacent(Rect& baseRect, Rect& extensionRect) const;
	bool growsWindow() const;
	// The base view that is, or holds, an extensible view showing an extension in
	// "adjust-extbase" mode; null otherwise.
	UExtensibleView* findExtendedInner() const;
};

} // namespace Quillmark
