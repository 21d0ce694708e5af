#pragma once
// What the UI tests share: a fixture with a fresh application context and a registered UI
// root context, and a small layout that stacks its children.

#include "core/ComponentContext.h"
#include "ui/context/Context.h"
#include "ui/context/View.h"
#include "ui/layout/LayoutBase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quillmark::UI::Test {

class UiContextTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		application = Core::createAppContext();
		ASSERT_TRUE(registerContext(application->registry(), config));
	}
	void TearDown() override
	{
		unregisterContext(application->registry());
		Core::createAppContext();
	}

	Core::IAppContext* application = nullptr;
	Config config;
};

// Stacks the visible children top to bottom at their preferred heights over the panel's width.
// Counts its calls, remembers which children were visible when it arranged, and can be told
// to answer an arrangement that breaks a limit.
class StackLayout : public Layout::LayoutBase
{
public:
	SizeLimits measure(const Layout::Input& input, const SizeLimits& own) override
	{
		measures++;
		SizeLimits sum;
		sum.maxSize = {own.maxSize.width, 0};
		for(uint32 i = 0; i < input.infos->count(); i++)
		{
			const Layout::Info& info = *input.infos->at(i);
			if(!info.visible)
				continue;
			sum.size.width = std::max(sum.size.width, info.size.width);
			sum.minSize.width = std::max(sum.minSize.width, info.minSize.width);
			sum.size.height += info.size.height;
			sum.minSize.height += info.minSize.height;
			sum.maxSize.height += info.maxSize.height;
		}
		return sum;
	}

	Layout::Output arrange(const Layout::Input& input) override
	{
		arranges++;
		visibleWhenArranged.clear();
		Layout::Output output;
		double y = input.panel.origin.y;
		for(uint32 i = 0; i < input.infos->count(); i++)
		{
			const Layout::Info& info = *input.infos->at(i);
			visibleWhenArranged.push_back(info.visible);
			Layout::SceneItem item;
			item.visible = info.visible;
			if(info.visible)
			{
				item.bounds = {{input.panel.origin.x, y}, {input.panel.size.width, info.size.height}};
				y += info.size.height;
			}
			output.scene.add(item);
		}
		if(breakMinimumWidth)
		{
			output.valid = false;
			output.constraints.minWidth = false;
		}
		return output;
	}

	bool supportsInnerResize() override { return true; }

	Layout::Output arrangeDragged(const Layout::Input& input, const Layout::DividerDrag& drag) override
	{
		// The divider follows the pointer: the child before it ends there, the one after takes the rest.
		Layout::Output output = arrange(input);
		if(drag.before < output.scene.count() && drag.after < output.scene.count() && drag.boxes)
		{
			const Geometry::Rect* before = drag.boxes->at(drag.before);
			const Geometry::Rect* after = drag.boxes->at(drag.after);
			double end = after->origin.y + after->size.height;
			output.scene[drag.before].bounds.size.height = drag.position.y - before->origin.y;
			output.scene[drag.after].bounds.origin.y = drag.position.y;
			output.scene[drag.after].bounds.size.height = end - drag.position.y;
		}
		return output;
	}

	int measures = 0;
	int arranges = 0;
	bool breakMinimumWidth = false;
	std::vector<bool> visibleWhenArranged;
};

// A layout made for a test and installed on the core; the test holds a reference of its own.
template <class T = StackLayout>
Core::RefPtr<T> installNewLayout(View& view)
{
	auto layout = Core::RefPtr<T>::adopt(new T);
	ViewContext::setLayout(view, LayoutRef::share(layout.get()));
	return layout;
}

inline SizeLimits limitsOf(double width, double height)
{
	SizeLimits limits;
	limits.size = {width, height};
	return limits;
}

} // namespace Quillmark::UI::Test
