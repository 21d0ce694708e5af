/*
 * Turns an integer value into the active state of a view and its children. A change of the value
 * reaches update(), which runs apply(); that picks the mask bit, stores the result and collapses
 * or hides at once, while greying out waits until getDrawable() is asked. The creator sets the
 * mode before the value, and the first attachment applies the state again, now with a parent.
 */
#include "app/DisabledView.h"

#include "base/values/Value.h"
#include "graphics/UBitmap.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UViewRenderIntoBitmapDrawable.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace Quillmark::WQD {

namespace DisabledViewDetail {

// Set while the desaturating drawable has been handed out and its rendering has not run yet:
// the rendering asks the view for its drawable again and must get the ordinary one.
bool desaturatedRenderPending = false;

UView* createFromParams(const AppUI::CreatorParams& params)
{
	auto* node = static_cast<FViewNode*>(params.getNode());
	return DisabledView::createFromSkin(node, params.getController());
}

} // namespace DisabledViewDetail

template <class Base>
DisabledViewT<Base>::DisabledViewT(const Rect& rect, Binding::Value* controllingValue, const char16* name,
                                   uint32 mask, float factor)
: Base(rect, name), value(controllingValue), enableMask(mask), scale(factor)
{
	if(value)
	{
		value->addDependent(this);
		apply();
	}
}

// The state is copied as it stands, without apply(). The drawable is left out because it is bound
// to the view it was made for; the copy makes its own when it first needs one.
template <class Base>
DisabledViewT<Base>::DisabledViewT(const DisabledViewT& other)
: Base(other), enableActive(other.enableActive), value(other.value), enableMask(other.enableMask), scale(other.scale),
  mode(other.mode), pendingApply(other.pendingApply), ownEnabled(other.ownEnabled)
{
	if(value)
		value->addDependent(this);
}

template <class Base>
DisabledViewT<Base>::~DisabledViewT()
{
	// Leaves the value's dependents while the reference still keeps the value alive, so that no
	// later change is reported to a destroyed view.
	if(value)
		value->removeDependent(this);
	value.reset();
	drawable.reset();
}

template <class Base>
int32 DisabledViewT<Base>::bitIndexOf(int32 number, float factor)
{
	// Adding 0.5 before the cut rounds positive results: 5 with scale 0.5 gives 2.5, then 3.0, so
	// bit 3. With scale 1, 33 gives 33.5, is cut to 33 and wraps to bit 1.
	float scaled = static_cast<float>(number) * factor + 0.5f;
	if(!std::isfinite(scaled))
		return 0;
	// Negative and very large values wrap like any other: the index is taken modulo 32 into
	// 0 to 31 instead of shifting by a count outside the word.
	double index = std::fmod(std::trunc(static_cast<double>(scaled)), 32.0);
	// fmod keeps the sign, so a remainder of -1 becomes 31.
	if(index < 0)
		index += 32.0;
	return static_cast<int32>(index);
}

template <class Base>
void DisabledViewT<Base>::apply()
{
	if(!value)
		return;
	// In the default mask only bit 0 is clear: at scale 1 the value 0 is inactive and 1 is active,
	// while 32 wraps to bit 0 and is inactive again.
	uint32 bit = uint32(1) << bitIndexOf(value->getValue(), scale);
	bool active = (enableMask & bit) != 0;
	// This can only switch the view off: an enabled value does not make up for a clear bit.
	if(enableActive && active)
		active = value->isEnabled();

	ownEnabled = active;
	// The base version is named because this class's own setEnabled() calls apply() and would
	// recurse without end.
	Base::setEnabled(active);

	if(mode == kCollapse || mode == kCollapseHorizontally || mode == kCollapseVertically)
	{
		if(active)
		{
			for(int32 i = 0; i < this->getChildCount(); i++)
				if(UView* child = this->getChild(i))
				{
					child->open();
					child->setEnabled(true);
				}
			this->sizeToFit(0, 0);
		}
		else
		{
			for(int32 i = 0; i < this->getChildCount(); i++)
				if(UView* child = this->getChild(i))
				{
					child->close();
					child->setEnabled(false);
				}
			Rect rect = this->getFrameRect();
			if(!rect.isEmpty())
			{
				// A 100 by 50 frame becomes 0 by 50 when collapsed horizontally, 100 by 0
				// vertically, and 0 by 0 with kCollapse.
				if(mode != kCollapseVertically)
					rect.right = rect.left;
				if(mode != kCollapseHorizontally)
					rect.bottom = rect.top;
				this->requestLayout();
				bool noAutosize = this->hasFlag(UView::kNoAutosize);
				this->setFlag(UView::kNoAutosize, true);
				if(UView* parent = this->getParent())
					parent->setChildViewRect(this, rect, this->isOpen());
				else
					this->setRect(rect, true);
				this->setFlag(UView::kNoAutosize, noAutosize);
			}
		}
		// In a layout container the view itself is opened or closed too, not just resized.
		if(UView* parent = this->getParent())
			if(parent->isLayoutContainer())
			{
				if(active)
					this->open();
				else
					this->close();
				parent->finishCreation();
			}
	}
	else if(mode == kHide)
	{
		for(int32 i = 0; i < this->getChildCount(); i++)
			if(UView* child = this->getChild(i))
			{
				if(active)
					child->open();
				else
					child->close();
			}
	}
	this->invalid();
}

template <class Base>
void DisabledViewT<Base>::update(CmObject* changed, int32 message)
{
	if(value && changed == static_cast<CmObject*>(value.get()))
		apply();
	Base::update(changed, message);
}

template <class Base>
void DisabledViewT<Base>::setEnabled(bool enabled)
{
	if(value)
		apply();
	else
	{
		ownEnabled = enabled;
		Base::setEnabled(enabled);
	}
}

template <class Base>
bool DisabledViewT<Base>::isEnabled() const
{
	return ownEnabled && Base::isEnabled();
}

template <class Base>
bool DisabledViewT<Base>::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	bool result = Base::setChildViewRect(child, rect, invalidate);
	// A child's new size changes the size this container needs. A nested collapsing view arrives
	// here as well, since apply() sets its frame through the parent.
	if(mode == kCollapse || mode == kCollapseHorizontally || mode == kCollapseVertically)
		this->sizeToFit(0, 0);
	return result;
}

template <class Base>
bool DisabledViewT<Base>::attached(UView* parent)
{
	bool result = Base::attached(parent);
	// At creation there was no parent, so apply() skipped its parent steps. Clearing the flag
	// keeps later attachments from repeating this.
	if(result && pendingApply)
	{
		pendingApply = false;
		apply();
	}
	return result;
}

template <class Base>
UI::IDrawable* DisabledViewT<Base>::getDrawable()
{
	// The pending flag is shared by all these views, so a greyed view inside another one being
	// rendered draws normally and is not desaturated twice.
	if(mode != kGreyOut || ownEnabled || DisabledViewDetail::desaturatedRenderPending)
		return Base::getDrawable();
	if(!drawable)
		drawable = std::make_unique<UViewRenderIntoBitmapDrawable>(
		    this, [](UView*, UBitmap* bitmap, const UI::ViewDrawData&) -> UBitmap* {
			    // Cleared before the null test, so that a rendering without a bitmap does not
			    // leave the flag set and greying switched off.
			    DisabledViewDetail::desaturatedRenderPending = false;
			    if(!bitmap)
				    return nullptr;
			    bitmap->desaturate(0.5f, 0.5f);
			    bitmap->addRef();
			    return bitmap;
		    });
	if(drawable->isRendering())
		return Base::getDrawable();
	DisabledViewDetail::desaturatedRenderPending = true;
	return drawable.get();
}

template class DisabledViewT<UView>;

UView* DisabledView::createFromSkin(FViewNode* node, IController* controller)
{
	if(!node)
		return nullptr;
	const char8* param = node->getAttributeText("param");
	if(!param || !*param)
		return nullptr;
	Binding::Value* value = UIWizard::getActiveWizard()->findIntValue(param, controller);
	if(!value)
		return nullptr;

	uint32 mask = kDefaultEnableMask;
	// XML names hold no blank, so the skin writes "enable-mask"; the blank form is read too for
	// descriptions made in code.
	const char8* maskText = node->getAttributeText("enable mask");
	if(!maskText || !*maskText)
		maskText = node->getAttributeText("enable-mask");
	if(maskText && *maskText)
	{
		// Read as hexadecimal, with or without "0x": "6" sets bits 1 and 2, so at scale 1 the
		// values 1 and 2 are active. Text that does not parse keeps the default.
		unsigned int parsed = 0;
		if(std::sscanf(maskText, "%x", &parsed) == 1)
			mask = parsed;
	}
	float factor = 1.0f;
	const char8* scaleText = node->getAttributeText("scale");
	if(scaleText && *scaleText)
	{
		float parsed = 0;
		if(std::sscanf(scaleText, "%f", &parsed) == 1)
			factor = parsed;
	}
	int32 viewMode = kGreyOut;
	const char8* modeText = node->getAttributeText("mode");
	if(modeText)
	{
		if(::strcasecmp(modeText, "hide") == 0)
			viewMode = kHide;
		else if(::strcasecmp(modeText, "collapse") == 0)
			viewMode = kCollapse;
		else if(::strcasecmp(modeText, "collapseh") == 0)
			viewMode = kCollapseHorizontally;
		else if(::strcasecmp(modeText, "collapsev") == 0)
			viewMode = kCollapseVertically;
	}

	String name(node->getName(), kCP_UTF8, -1, true);
	// The mode and the enable-active switch decide the first apply, so the view is made
	// without a value first and given it afterwards.
	auto* view = new DisabledView(node->getRect(), nullptr, name.text16(), mask, factor);
	view->mode = viewMode;
	// Presence alone switches this on; the attribute's text is not read.
	view->enableActive = node->hasAttribute("enable active") || node->hasAttribute("enable-active");
	view->value = value;
	// The reference that came with the lookup is given up only once the view holds its own, so the
	// value stays alive throughout.
	value->release();
	view->value->addDependent(view);
	view->apply();
	return view;
}

void DisabledView::registerCreator()
{
	static const bool registered = AppUI::registerAppView(
	    "disabledview", DisabledViewDetail::createFromParams,
	    [] { return static_cast<FTagNode*>(new AppUI::AppControlNode); });
	(void)registered;
}

} // namespace Quillmark::WQD
