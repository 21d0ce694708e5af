// Feeds outside bytes to the binary attribute reader and restores what it read into a fixed view
// tree holding a rack of two sections and a view list of two sizable items: once as the stored
// state of the tree and once as its stored sub-view tree.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "core/ComponentContext.h"
#include "files/FMemoryStream.h"
#include "gui/view/URackView.h"
#include "gui/view/UViewListView.h"
#include "gui/views/UExpandView.h"
#include "ui/context/Context.h"

#include <cstdint>

using namespace Quillmark;

namespace {

// Item views are plain views.
class FuzzListView : public UViewListView
{
public:
	FuzzListView(const Rect& rect, UViewListDescription* description)
	: UViewListView(rect, description, nullptr)
	{
		createItemViews(true);
	}

protected:
	UView* makeItemView(UViewListItem&) override { return new UView(Rect(0, 0, 30, 20), nullptr); }
};

void setUpOnce()
{
	static bool done = [] {
		Core::IAppContext* application = Core::createAppContext();
		static UI::Config config;
		UI::registerContext(application->registry(), config);
		return true;
	}();
	(void)done;
}

IPtr<UView> makeTree()
{
	IPtr<UView> root = owned(new UView(Rect(0, 0, 300, 200), nullptr));
	auto* rack = new URackView(Rect(0, 0, 150, 200), 0, nullptr);
	rack->setFlag(UView::kPersistentState, true);
	rack->addView(new UExpandView(Rect(0, 0, 150, 40), u"first"));
	rack->addView(new UExpandView(Rect(0, 40, 150, 80), u"second"));
	root->addView(rack);
	IPtr<UViewListDescription> description = owned(new UViewListDescription("", 0, 2, u"list"));
	for(const char8* name : {"a", "b"})
	{
		auto* item = new UViewListItem(name, UViewListItem::kSizable);
		item->minSize = 5;
		description->addItem(item);
		item->release();
	}
	root->addView(new FuzzListView(Rect(150, 0, 300, 200), description));
	return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	setUpOnce();
	FMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int64>(size));
	FBinArchive reader(&stream, FAttributeArchiveBase::kRead);
	IPtr<FAttributes> tree = owned(new FAttributes);
	if(!reader.readAttributes(*tree))
		return 0;
	IPtr<FAttributes> copy = owned(new FAttributes(*tree));
	IPtr<UView> root = makeTree();
	root->restoreViewTreeState(*tree);
	root->restoreSubViewTree(*copy, 0);
	IPtr<FAttributes> again = owned(new FAttributes);
	root->storeViewTreeState(*again);
	return 0;
}
