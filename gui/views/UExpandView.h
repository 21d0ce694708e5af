#pragma once
// A collapsible section: a title part (the base view) and a content part laid out after it
// along one axis. Expanding adds the content, made from a skin template, and grows the view by
// its extent; collapsing takes it away again. Both follow a bound value, can be animated, can
// be started by a press into the title part, keep the keyboard focus where it was, and can
// coordinate with the sibling sections of a group so that opening one closes the others.

#include "gui/IValueAnimationTarget.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UView.h"
#include "gui/views/IAccordionSection.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillmark {

namespace Binding {
class Value;
}

class UExpandView : public UView, public IValueAnimationTarget, public IAccordionSection
{
public:
	SW_OBJECT_CLASS(UExpandView, UView)
	SW_CLASS_RECORD

	// The skin's "style" keywords.
	enum Style : int32
	{
		kVertical = 0x1,
		kStartExpand = 0x2,
		kStaticExpand = 0x4,
		kTitleExpand = 0x8,
		kOverlap = 0x10,
		kAnimationDeny = 0x20,
		kAlwaysOpen = 0x40,
		kNoShowRect = 0x80,
		kShowRectReset = 0x100
	};
	// The animation tags of setAnimatedValue.
	static constexpr int32 kExpandAnimation = 0;
	static constexpr int32 kCollapseAnimation = 1;

	// Remembers where the keyboard focus is inside a view, as child indexes; letting it go
	// chases the focus from the view at that path again.
	class FocusIndexPathRestorer : public FObject
	{
	public:
		explicit FocusIndexPathRestorer(UView* holder);
		~FocusIndexPathRestorer() override;
		const std::vector<int32>& getPath() const { return path; }

	private:
		UView* holder = nullptr;
		std::vector<int32> path;
	};

	UExpandView() = default;
	// A section without templates: it never expands.
	UExpandView(const Rect& rect, const char16* name) : UView(rect, name) {}
	// The value and the controller may be null; the value gets a reference of the view's own.
	UExpandView(const Rect& rect, int32 style, const char16* name, const char8* baseTemplate, const char8* contentTemplate,
	            IController* controller, Binding::Value* value, const char8* id);
	// Copies the settings; holds neither the original's base and content views nor its focus
	// restorer, and takes its own reference on the value.
	UExpandView(const UExpandView& other);
	~UExpandView() override;

	CmObject* clone() const override { return new UExpandView(*this); }

	// Builds a template from the skin of a plug-in whose controller the section was given, when
	// the current skin has none of that name (installed by the plug-in layer; null: none).
	using PluginSkinCreator = UView* (*)(IController* controller, const char8* templateName);
	static void setPluginSkinCreator(PluginSkinCreator creator);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	// True when the operation started or completed.
	virtual bool expand();
	virtual bool collapse(int32 minimumDuration);
	// What racks and accordions call.
	virtual void setExpanded(bool on);
	bool isExpanded() const { return expanded; }
	bool isCollapsing() const { return collapsing; }
	const char8* getID() const { return id.c_str(); }
	int32 getStyle() const { return style; }
	int32 getCollapsedSize() const { return collapsedSize; }
	int32 getTargetSize() const { return targetSize; }
	int32 getAnimationDuration() const { return animationDuration; }
	UView* getBaseView() const { return baseView.get(); }
	UView* getContent() const { return content.get(); }
	Binding::Value* getBoundValue() const { return value; }
	IController* getExpandController() const { return controller; }

	// Modes of toggleInGroup.
	enum GroupMode : int32
	{
		kCollapseInGroup = 0,
		kExpandAll = 1,
		kExpandAlone = 2
	};
	bool toggleInGroup(int32 mode);

	// IAccordionSection
	bool expandSection() override { return expand(); }
	bool collapseSection() override { return collapse(0); }
	bool isSectionExpanded() override { return expanded; }
	const char8* getSectionID() override { return getID(); }
	void sectionHook() override {}

	// IValueAnimationTarget: tag 0 steps an expansion, tag 1 a collapse.
	void setAnimatedValue(int32 tag, double x) override;

	void update(CmObject* changed, int32 message) override;
	bool onMouseDown(const Point& where) override;
	bool isParentOf(const UView* view) const override;
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;

	// Registers the skin creators of the expansion box and the double-click handler.
	static bool registerSkinCreators();

private:
	int32 groupState = 0;
	int32 groupOffset = 0;
	int32 animationDuration = -1;
	int32 style = 0;
	int32 collapsedSize = -1;
	int32 targetSize = -1;
	Rect savedContentRect;
	bool followContent = true;
	std::string baseTemplate;
	IPtr<UView> baseView;
	std::string contentTemplate;
	IPtr<UView> content;
	IController* controller = nullptr;
	IPtr<IController> heldController;
	FObject* controllerObject = nullptr;
	std::string id;
	Binding::Value* value = nullptr;
	IPtr<FocusIndexPathRestorer> focusRestorer;
	bool expanded = false;
	bool collapsing = false;
	bool restartFromCurrent = false;

	bool isVertical() const { return (style & kVertical) != 0; }
	int32 extentOf(const Rect& rect) const { return isVertical() ? rect.getHeight() : rect.getWidth(); }
	void setFarEdge(Rect& rect, int32 extent) const;
	bool animationsEnabled() const;
	void sizeAlongAxis();
	void applyOwnRect(const Rect& rect);
	void stopDependingOnController();
	UView* createFromTemplate(const std::string& name, std::optional<UIWizard::ContentBuildScope>& scope);
	void createBaseView();
	void placeContent(Rect& rect) const;
	void startExpandAnimation(const Rect& target);
	void startCollapseAnimation(int32 minimumDuration);
	void finishExpand(const Rect& target, bool setValue);
	void finishCollapse();
	void retargetExpandAnimation(const Rect& rect);
	void removeBaseView();
	void takeOutChild(UView* child);
	void setValueTo(int32 to);
};

} // namespace Quillmark
