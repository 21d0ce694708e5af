#pragma once
// Sections of skin templates: a group whose first child is a header and whose second is the
// content; an expandable section opens and closes its content by an expand value, which its
// header's heading control drives. The header rounds its lower corners only while collapsed,
// unless the skin fixed its posture.

#include "base/String.h"
#include "gui/appui/views/FrameViews.h"

namespace Quillmark {

namespace Binding {
class Value;
}

namespace AppUI {

class SectionHeaderView;
class SectionView;

class SectionGroupView : public UView
{
public:
	SW_OBJECT_CLASS(SectionGroupView, UView)

	SectionGroupView();
	CmObject* clone() const override { return nullptr; }

	virtual bool isExpanded() { return true; }
	// The first child when it is a header, else null.
	SectionHeaderView* getHeader() const;
	// The second child when it is a content frame, else null.
	SectionView* getRodarid() const;
};

class ExpandSectionView final : public SectionGroupView
{
public:
	SW_OBJECT_CLASS(ExpandSectionView, SectionGroupView)

	struct Description
	{
		// Without one the section keeps its state in a value of its own.
		Binding::Value* value = nullptr;
		bool initiallyExpanded = false;
	};

	explicit ExpandSectionView(const Description& description);
	~ExpandSectionView() override;
	CmObject* clone() const override { return nullptr; }

	// The value above its minimum.
	bool isExpanded() override;
	bool attached(UView* parent) override;
	void update(CmObject* changed, int32 message) override;
	using SectionGroupView::update;

	void setRodaridOpen(bool open);
	void expand();
	void collapse();
	Binding::Value* getExpandValue() const { return value; }

private:
	Binding::Value* value = nullptr;

	void hold(Binding::Value* newValue);
	void drop();
};

class SectionHeaderView final : public FrameViewBase
{
public:
	SW_OBJECT_CLASS(SectionHeaderView, FrameViewBase)

	static constexpr uint16 kExpandedPosture = kPostureColumn | kPostureTop | kPostureUnderscore;

	struct Description
	{
		String title;
		// An "expand-heading" control instead of a bold title.
		bool expandable = false;
	};

	// A posture other than 0 is fixed: the shape no longer follows the expand state.
	SectionHeaderView(const Description& description, uint16 posture);
	~SectionHeaderView() override;

	// Binds the heading control, when there is one, to the value.
	void setExpandValue(Binding::Value* newValue);
	Binding::Value* getExpandValue() const { return value; }
	bool isExpanded();
	// Takes the value of the expandable section it is attached to.
	bool attached(UView* parent) override;
	void update(CmObject* changed, int32 message) override;
	using FrameViewBase::update;
	void updateColors() override;

private:
	Binding::Value* value = nullptr;
	bool fixedPosture;

	void createHeading(const Description& description);
	void updatePosture();
	void drop();
};

// The content frame of a section: inside a section group only its lower corners are round.
class SectionView final : public FrameViewBase
{
public:
	SW_OBJECT_CLASS(SectionView, FrameViewBase)

	static constexpr uint16 kInGroupPosture = kPostureColumn | kPostureBottom;

	explicit SectionView(uint16 posture);

	bool attached(UView* parent) override;
	void updateColors() override;
	bool isInGroup() const { return inGroup; }

private:
	bool inGroup = false;
};

} // namespace AppUI
} // namespace Quillmark
