/*
 * Gives skin nodes their layout settings at the moment they receive a parent. Each override passes
 * the parent on to FTagNode and writes limits, resize direction or the adaptive mark onto the node
 * itself. The divider and the controller node first look at what the skin has set and leave it in
 * place.
 */
#include "gui/appui/views/AppViewNodes.h"

#include "gui/appui/core/LocaleData.h"
#include "gui/appui/core/LocaleDataCache.h"

#include <cstdint>

namespace Quillmark::AppUI::Views {

namespace {

constexpr SkinNodeKind kContainerNodeKind = static_cast<SkinNodeKind>(115);

// A null pointer keeps that side: a minimum of 80 by 20 with only a height of 0 given becomes 80
// by 0.
void setMinimum(FViewNode& node, const int32* width, const int32* height)
{
	int32 size[2] = {0, 0};
	node.getMinSize(size);
	if(width)
		size[0] = *width;
	if(height)
		size[1] = *height;
	node.setMinSize(size);
}

} // namespace

void AdaptiveSpacerNode::setParent(FTagNode* node)
{
	FTagNode::setParent(node);
	const int32 none[2] = {0, 0};
	setMinSize(none);
	setAttribute("adaptive", "true");
}

void FixedHeightSpacerNode::setParent(FTagNode* node)
{
	FTagNode::setParent(node);
	const int32 zero = 0;
	setMinimum(*this, nullptr, &zero);
	setResizable("horizontal");
}

void FixedWidthSpacerNode::setParent(FTagNode* node)
{
	FTagNode::setParent(node);
	const int32 zero = 0;
	setMinimum(*this, &zero, nullptr);
	setResizable("vertical");
}

void VertiDividerNode::setParent(FTagNode* node)
{
	// This test has to come before setRect below, which would make the rectangle non-empty.
	if(!getRect().isEmpty())
	{
		FTagNode::setParent(node);
		return;
	}
	setRect(Rect(0, 0, 1, 25));
	FTagNode::setParent(node);
	const int32 minimum[2] = {1, 1};
	const int32 maximum[2] = {1, INT32_MAX};
	setMinSize(minimum);
	setMaxSize(maximum);
	setResizable("vertical");
	setAttribute("adaptive", "true");
}

void ControllerViewNode::setParent(FTagNode* node)
{
	FTagNode::setParent(node);
	LocaleData localeData;
	LocaleDataCache::findLocaleData(this, localeData);
	calcViewRect(*this, localeData);
	if(getAdaptive() || getResizable())
		return;
	// Looks through the ancestors at any depth, not just the direct parent.
	for(FTagNode* up = getParent(); up; up = up->getParent())
		if(up->isKind(kContainerNodeKind))
		{
			setResizable("horizontal");
			return;
		}
}

} // namespace Quillmark::AppUI::Views
