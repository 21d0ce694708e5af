#pragma once
// A placeholder that builds its one child from the template that a "substitute-target"
// element names, and builds it anew whenever its value changes, so that a skin swaps or
// refreshes a whole sub-view by touching a value. The template is read again at every change.

#include "core/IReference.h"
#include "gui/controls/UControl.h"
#include "gui/skin/XmlAttributeList.h"

#include <vector>

namespace Quillmark {

class IController;

namespace AppUI {

class CreatorParams;

// The attributes of one control element inside a substitute.
class SubstituteDesc : public Core::ReferenceImpl<Core::IReference>
{
public:
	explicit SubstituteDesc(const XmlAttributeList& attributes) : attributes(attributes) {}

	// The empty text when absent.
	const char8* getAttribute(const char8* name) const { return XmlAttributeList::getValue(attributes, name); }

private:
	XmlAttributeList attributes;
};

using SubstituteDescPtr = Core::ReferencePtr<SubstituteDesc>;

class SubstituteBase : public UControl
{
public:
	SW_OBJECT_CLASS(SubstituteBase, UControl)

	// Over the control value, at the locale's rectangle, with a description for every control
	// element inside the node that has attributes.
	explicit SubstituteBase(const CreatorParams& params);
	~SubstituteBase() override;

	// One reference for the caller, or null.
	virtual SubstituteDescPtr chooseDescription() = 0;

	bool attached(UView* parent) override;
	void update(CmObject* changed, int32 message) override;
	using UControl::update;
	// "Wheel" is taken without effect.
	int32 notify(FMessage* message) override;

	// Drops the child and makes the chosen description's view the only one. A change of the
	// value while the view is made (the template's controller sets it) is answered by one more
	// rebuild afterwards; what that one changes is not followed again.
	void rebuild();
	// The view the description's "view" attribute names (one reference for the caller): a
	// template of the wizard, else what the controller makes of a node of that type; null when
	// neither makes one.
	UView* createSubstituteView(const SubstituteDesc* description);

	IController* getController() const override { return controller; }
	const std::vector<SubstituteDescPtr>& getDescriptions() const { return descriptions; }

private:
	// Held: a description made in code hands a controller that lives only while it is built.
	IController* controller = nullptr;
	std::vector<SubstituteDescPtr> descriptions;
	bool rebuilding = false;
	bool rebuildPending = false;

	void buildOnce();
};

class Substitute final : public SubstituteBase
{
public:
	SW_OBJECT_CLASS(Substitute, SubstituteBase)

	explicit Substitute(const CreatorParams& params) : SubstituteBase(params) {}
	CmObject* clone() const override { return nullptr; }

	// The first description.
	SubstituteDescPtr chooseDescription() override;
};

} // namespace AppUI
} // namespace Quillmark
