#include "gui/views/UViewTreeInformer.h"

#include "gui/view/UView.h"

#include <algorithm>
#include <vector>

namespace Quillmark {

namespace UViewTreeInformerDetail {

std::vector<UViewTreeInformer::DescriptionProvider>& providers()
{
	static std::vector<UViewTreeInformer::DescriptionProvider> list;
	return list;
}

} // namespace UViewTreeInformerDetail

void UViewTreeInformer::addDescriptionProvider(DescriptionProvider provider)
{
	if(provider)
		UViewTreeInformerDetail::providers().push_back(provider);
}

void UViewTreeInformer::removeDescriptionProvider(DescriptionProvider provider)
{
	auto& list = UViewTreeInformerDetail::providers();
	list.erase(std::remove(list.begin(), list.end(), provider), list.end());
}

int32_t UViewTreeInformer::countDescriptionProviders()
{
	return int32_t(UViewTreeInformerDetail::providers().size());
}

bool UViewTreeInformer::describeView(UView* view, Core::String& text)
{
	// A snapshot: a provider may register others while it is asked.
	std::vector<DescriptionProvider> list = UViewTreeInformerDetail::providers();
	for(DescriptionProvider provider : list)
	{
		Core::String found;
		if(provider(view, found))
		{
			text = std::move(found);
			return true;
		}
	}
	return false;
}

std::string UViewTreeInformer::makeViewLabel(UView* view)
{
	if(!view)
		return std::string();
	std::string label = view->isA();
	Core::String text;
	if(describeView(view, text) && !text.empty())
		label += " | " + text;
	return label;
}

} // namespace Quillmark
