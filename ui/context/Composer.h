#pragma once
// The composer changes the composition of a view tree: it installs layouts, places views into
// areas, clears, moves, shows and hides areas, and tells its listeners of each change. It
// searches through the area finder registered in the same registry.

#include "core/ListenerList.h"
#include "core/NonCopyable.h"
#include "ui/context/AreaFinder.h"

namespace Quillmark::UI {

class IComposerListener
{
public:
	virtual void viewAdded(View& container, View& view) = 0;
	virtual void viewRemoving(View& parent, View& view) = 0;
	// The old layout is alive during the call.
	virtual void layoutChanged(View& target, ILayout* oldLayout, ILayout* newLayout) = 0;
	virtual void visibilityChanged(View& view) = 0;
	virtual void compositionChanged(void* argument) = 0;

protected:
	~IComposerListener() = default;
};

class IComposer : public IAreaFinder
{
public:
	static constexpr const char8* interfaceName = "UI::IComposer";

	// The root's layout.
	virtual bool setLayout(View& view, ILayout* layout) = 0;
	// The layout of the root (empty name) or of the parent of the view of that name; false
	// when there is no such view or it has that layout already.
	virtual bool setLayoutAt(View& root, ILayout* layout, Core::StringView name) = 0;
	// Moves the view into the area, destroying the view that was there; false when the area
	// is not found or the view cannot go there.
	virtual bool placeView(View& root, Core::StringView area, View& view) = 0;
	// Destroys the view in the area; false when there was none.
	virtual bool clearArea(View& root, Core::StringView area) = 0;
	virtual bool moveArea(View& root, Core::StringView from, Core::StringView to) = 0;
	// False when the area has no view or its visibility is that already.
	virtual bool setAreaVisible(View& root, Core::StringView area, bool visible) = 0;
	virtual bool isAreaVisible(View& root, Core::StringView area) = 0;
	virtual int32 notifyCompositionChanged(void* argument) = 0;
	// A listener already present is refused.
	virtual bool addListener(IComposerListener* listener) = 0;
	virtual bool removeListener(IComposerListener* listener) = 0;
};

namespace Composer {

class Context : public IComposer, public Core::NonCopyable
{
public:
	// Watches the registry's area finder, so that the one in use is always the one registered.
	explicit Context(Core::IComponentRegistry& registry);
	~Context() override;

	View* findView(View& root, Core::StringView name) override;
	Area findViewArea(View& root, Core::StringView name) override;
	Area findMappingArea(View& root, Core::StringView area) override;
	Area findLayoutArea(View& root, Core::StringView area) override;
	Area findArea(View& root, Core::StringView area) override;
	AreaList collectAreas(View& root, bool recursive) override;
	AreaList collectAllAreas(View& root) override;

	bool setLayout(View& view, ILayout* layout) override;
	bool setLayoutAt(View& root, ILayout* layout, Core::StringView name) override;
	bool placeView(View& root, Core::StringView area, View& view) override;
	bool clearArea(View& root, Core::StringView area) override;
	bool moveArea(View& root, Core::StringView from, Core::StringView to) override;
	bool setAreaVisible(View& root, Core::StringView area, bool visible) override;
	bool isAreaVisible(View& root, Core::StringView area) override;
	int32 notifyCompositionChanged(void* argument) override;
	bool addListener(IComposerListener* listener) override;
	bool removeListener(IComposerListener* listener) override;

	IAreaFinder* getAreaFinder() const { return areaFinder; }

private:
	static void areaFinderChanged(void* context, void* object, int32 cleared);
	// Takes the view out of its parent; its mapping goes back to the parent's layout.
	bool removeView(View& view, bool destroy);
	template <class Call>
	void tellListeners(Call call);

	IAreaFinder* areaFinder = nullptr;
	Core::IComponentRegistry* registry;
	Model::ListenerList<IComposerListener*> listeners;
};

void install(Core::IComponentRegistry& registry);

} // namespace Composer

} // namespace Quillmark::UI
